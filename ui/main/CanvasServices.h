#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QScrollBar;
class clsFontAdmin;
class clsLayer;
class clsLayerObjElement;
class clsSymbolData;

// What the canvas asks of the main window: the open project, the edited timeline and the run's
// files. The main window implements it; tests may install their own.
class CanvasServices {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    virtual ~CanvasServices() = default;

    virtual const SymbolCollection& colSymbol() const = 0;
    // The edited timeline's layers (index 1 at the top) and its edited layer (none when the
    // timeline has no layers).
    virtual std::shared_ptr<LayerCollection> ColEditLayer() const = 0;
    virtual std::shared_ptr<clsLayer> EditLayer() const = 0;
    virtual std::int32_t SWFVersion() const = 0;
    virtual float ProjectFrameRate() const = 0;
    virtual std::shared_ptr<clsFontAdmin> inFontAdmin() const = 0;
    // The open project's path, stored form; empty before it is first saved.
    virtual QString ProjectPath() const = 0;
    // The run's private folder of preview and edit files (native).
    virtual QString PreviewFolder() const = 0;
    // The edit movie written last (native; "" none): the window deletes it at close.
    virtual QString strEditSwfPath() const = 0;
    virtual void strEditSwfPath(const QString& path) = 0;
    // The main window is loading: the view's controls only keep their state.
    virtual bool blLoading() const = 0;
    // The background panel's colour bars while it shows the background layer (0xRRGGBB); none
    // while no such panel is shown.
    virtual std::optional<std::int32_t> BackGroundBarsColor() const = 0;

    // ---- What the mouse and keyboard of the canvas ask; a window without them does nothing.
    // Records the edited timeline as an undo step.
    virtual void AddUndoRedoData(std::int32_t /*stage*/, const QString& /*tag*/) {}
    // Replaces the status box's text; "" clears it.
    virtual void SetStatusText(const QString& /*text*/) {}
    // Makes `row` the edited layer (with `key` other than 0 that key frame) and redraws the
    // tables, the key-frame pane and the canvas.
    virtual void SelectLayers(std::int32_t /*row*/, std::int32_t /*key*/, std::int32_t /*count*/) {}
    // The layer table's scroll bar: its value the first shown row, its page step the rows shown.
    virtual QScrollBar* vscDataTbl() const { return nullptr; }
    // The element panel shows the placement values of the element after a drag.
    virtual void ShowElementPlacement(const clsLayerObjElement& /*element*/) {}
    // The coordinate dialog for a point (stage pixels), modal; none when it was cancelled.
    virtual std::optional<PointF> InputXY(PointF /*point*/) { return std::nullopt; }
};
