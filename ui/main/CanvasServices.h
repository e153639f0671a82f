#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class clsFontAdmin;
class clsLayer;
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
};
