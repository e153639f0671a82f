#pragma once

#include "core/vb/List.h"
#include "ui/main/KeyFramePanels.h"

#include <QString>

#include <cstdint>
#include <memory>

class ScriptEditing;
class ScriptTarget;
class ToolTipWindow;
class clsLayer;
class clsNumTextBox;

// What the timeline asks of the main window and of the panels around it. The main window
// implements it (its own steps, and those of the canvas and the key-frame panels while they are
// installed); tests install a recording fake.
class TimelineServices {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    virtual ~TimelineServices() = default;

    // The layers of the edited timeline (the main movie's or a sprite's), index 1 at the top.
    virtual std::shared_ptr<LayerCollection> ColEditLayer() = 0;
    // Frames per second of the project.
    virtual float ProjectFrameRate() const = 0;

    // Records a snapshot of the edited timeline in the attached undo history: stage 0 starts a
    // new history, 1 adds a step; a non-empty tag equal to the last step's merges, "" never.
    virtual void AddUndoRedoData(std::int32_t stage, const QString& tag) = 0;
    // which 0 sets the frame cursor, any other value the other end of the frame selection, and
    // the selection label shows both.
    virtual void SetSelFrame(std::int32_t which, std::int32_t frame) = 0;
    // The last active form commits its pending edit.
    virtual void FocusActiveForm() = 0;

    // The canvas shows a frame of the edited timeline (0: the cursor frame when the canvas
    // follows the cursor, else the start of the edited layer's selected key frame).
    virtual void ShowEditSWFBitmap(std::int32_t frame) = 0;
    // The canvas shows its view and overlay again, the edit movie unchanged.
    virtual void ShowEditSwf() {}
    // The key-frame panel shows the edited layer's selected key frame.
    virtual void ShowEditFrame() = 0;

    // Places the window's controls around the timeline after its width or first frame changed
    // (splitter, scroll bars, line-scale button, tool bars, selection label).
    virtual void LayoutTimeLineArea() = 0;
    // The canvas shows the layers behind the edited one ("後面"), in front of it ("前面").
    virtual bool VisibleBackLayer() const = 0;
    virtual bool VisibleForwardLayer() const = 0;

    // The line-scale pop-up closed: its button follows the mouse with capture again.
    virtual void LineScaleButtonTracking() = 0;

    // Layer editing. Symbol rows dropped on the layer table: one layer per symbol of the rows
    // selected in the symbol grid at `row`, into the folder there or after it; the number of
    // layers added (none until the symbol list is installed).
    virtual std::int32_t AddSymbolsToLayers(std::int32_t /*row*/, bool /*into*/, bool /*after*/) {
        return 0;
    }
    // The layer properties dialog of the edited layer, applied with its redraws and undo step.
    virtual void mnuLayerProperty_Click() {}
    // The name of the edited timeline as the caption above the layer table shows it.
    virtual QString EditName() const { return {}; }
    // ---- What the key-frame editing asks beyond the above. The defaults stand for a window
    // whose key-frame panels, script editor and tooltips are not installed.

    // The main window's flag of an open modal dialog, raised around the panels' dialogs.
    virtual void blShowModal(bool value) { (void)value; }
    // The window's tooltip window, whose tool for the timeline gets the tip text.
    virtual ToolTipWindow* hToolTip() { return nullptr; }
    // Applies the value of a key-frame panel's box that the shared number box is bound to: the
    // sound panel's, the background panel's or the element panel's; true when an undo step is to
    // be recorded.
    virtual bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) {
        (void)panel;
        (void)box;
        return false;
    }
    // The script editor and the panel forms that take its committed text; none until installed.
    virtual ScriptEditing* ScriptEditor() { return nullptr; }
    virtual ScriptTarget* FramePanelScript(FramePanel panel) {
        (void)panel;
        return nullptr;
    }
    // The script editor's dock frame in the window is shown; hiding it lays out the canvas area
    // again.
    virtual bool picFraScriptEditorVisible() const { return false; }
    virtual void HideScriptEditorDock() {}

    // The part of a sound key frame the sound preview window plays: rate in Hz, the key frame's
    // start frame, the format code, times in hundredths of a second, samples at that rate.
    struct SoundPart {
        std::int32_t sampleRate = 0;
        std::int32_t StartFrame = 0;
        std::int32_t eFormat = 0;
        std::int32_t StartTime = 0;
        std::int64_t StartSample = 0;
        std::int32_t StopTime = 0;
        std::int64_t StopSample = 0;
    };
    // Shows the sound preview window over the sound open in the player, modally, the window's
    // open-dialog flag set meanwhile; nothing without a window.
    virtual void ShowSoundPlay(const SoundPart& part) { (void)part; }
};
