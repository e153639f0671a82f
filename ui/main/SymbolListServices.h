#pragma once

#include "core/prompt.h"
#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>

class DragItem;
class SymbolPropertyDialogs;
class ToolTipWindow;
class clsFontAdmin;
class clsLayer;
class clsProject;
class clsSymbolData;
class clsUndoRedo;

// What the symbol list asks of the main window. The window implements it; tests install a
// recording fake.
class SymbolListServices {
public:
    virtual ~SymbolListServices() = default;

    // The open project: its symbol list, frame rate and modified state.
    virtual clsProject& Project() = 0;
    // Edits the main timeline (-1) or the sprite at that list position, selecting `row` and
    // `key` (0: the key-frame selection stays).
    virtual void SetLayers(std::int32_t sprite, std::int32_t& row, std::int32_t& key) = 0;
    // Records the edited timeline into the active history (stage 2 keeps the pending state).
    virtual void AddUndoRedoData(std::int32_t stage, const QString& tag) = 0;
    // One undo history per sprite, else one for all timelines.
    virtual bool blUndoRedoSprite() const = 0;
    // Redraws the layer table and the timeline.
    virtual void DispLayers() = 0;
    // Set while a modal dialog opened from the list is open.
    virtual prompt::ModalFlag& blShowModal() = 0;
    // The symbol property dialogs; none until they are installed.
    virtual SymbolPropertyDialogs* PropertyDialogs() = 0;
    // The fonts the sprite previews embed.
    virtual std::shared_ptr<clsFontAdmin> inFontAdmin() = 0;
    // The window's tooltip window; none before the load made it.
    virtual ToolTipWindow* hToolTip() = 0;

    // The sound player window, shown modally over the open sound (MP3 and wave: times in
    // hundredths of a second and samples; MIDI: ticks).
    struct SoundPlay {
        std::int32_t eFormat = 0;
        std::int32_t sampleRate = 0;
        std::int32_t StartTime = 0;
        std::int32_t StopTime = 0;
        std::int64_t StartSample = 0;
        std::int64_t StopSample = 0;
    };
    virtual void ShowSoundPlay(const SoundPlay& play) = 0;

    // Replaces what the status box shows.
    virtual void SetStatusText(const QString& text) { (void)text; }
    // Records a sprite's layers into `history`, creating it with one state when there is none.
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;
    virtual void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                                  const std::shared_ptr<LayerCollection>& layers,
                                  const std::shared_ptr<clsSymbolData>& sprite,
                                  std::int32_t stage) {
        (void)history;
        (void)layers;
        (void)sprite;
        (void)stage;
    }

    // The edited timeline's layers; none without a timeline.
    virtual std::shared_ptr<LayerCollection> ColEditLayer() { return nullptr; }
    // Selects `count` layer rows from `first` and makes the first the edited layer.
    virtual void SelectLayers(std::int32_t first, std::int32_t keyFrame, std::int32_t count) {
        (void)first;
        (void)keyFrame;
        (void)count;
    }
    // The name of the edited timeline as its caption shows it.
    virtual QString EditName() { return {}; }
    // The caption shown again for the symbols as they are now (an edited sprite's new ID).
    virtual void ShowEditCaption() {}
    // The row drag of the main window; none without a timeline.
    virtual DragItem* lblDragItem() { return nullptr; }
};
