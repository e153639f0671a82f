#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class clsLayer;
class clsSymbolData;
class clsUndoRedo;

// What the symbol list's item commands (duplicate, properties, reload, opening the source file,
// removal) ask of the main window beyond the list's own services. The window implements it;
// tests drive the real window.
class SymbolCommandServices {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    virtual ~SymbolCommandServices() = default;

    // The edited timeline's layers and its edited layer (none when the timeline has no layers).
    virtual std::shared_ptr<LayerCollection> ColEditLayer() = 0;
    virtual std::shared_ptr<clsLayer> EditLayer() = 0;
    // The history edits are recorded into now: the project's, or with one history per sprite
    // the edited sprite's own.
    virtual std::shared_ptr<clsUndoRedo> m_cUndoRedo() = 0;
    // Records a timeline that is not the edited one (a sprite's, or the main one without
    // `sprite`) into `history`: stage 1 a step, 2 the pending state; an empty history is made
    // with this state as its only one.
    virtual void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                                  const std::shared_ptr<LayerCollection>& layers,
                                  const std::shared_ptr<clsSymbolData>& sprite,
                                  std::int32_t stage) = 0;
    // The layer clipboard: the layers of the symbols `removed` answers true for leave it.
    virtual void
    RemoveSymbolsFromLayerClip(const std::function<bool(const clsSymbolData&)>& removed) = 0;
    // Makes `row` of the edited timeline the edited layer and redraws (the table, the timeline,
    // the key-frame pane and the canvas).
    virtual void SelectLayers(std::int32_t row, std::int32_t key, std::int32_t count) = 0;
    // Refills the key-frame pane for the edited layer.
    virtual void ShowEditFrame() = 0;
    // The canvas: the edited timeline's size, and a full rebuild of the shown frame.
    virtual void SetCanvasSize(std::int32_t width, std::int32_t height) = 0;
    virtual void ShowEditSWFBitmap(std::int32_t frame) = 0;
    // The caption naming the edited timeline above the layer table.
    virtual void lblEditName(const QString& caption) = 0;
};
