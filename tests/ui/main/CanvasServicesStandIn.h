#pragma once
// What the window gives the canvas, for canvases made without a window: a main timeline of one
// 8 x 8 red bitmap at (0, 0), its project at `Project`, the run's files in `Preview`. A service
// asked while its `fail…` flag is set raises a run-time error.
#include "core/vb/VbError.h"
#include "tests/support/ModelProjects.h"
#include "ui/main/CanvasServices.h"

class CanvasServicesStandIn : public CanvasServices {
public:
    CanvasServicesStandIn() {
        using namespace modelproject;
        auto layer = AddLayer(*content.colMainLayer, Bitmap(content, Color(255, 0, 0), 8, 8));
        AddKey(layer, 1, 1);
    }
    const SymbolCollection& colSymbol() const override {
        if (failSymbols)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("colSymbol"));
        return content.colSymbol;
    }
    std::shared_ptr<LayerCollection> ColEditLayer() const override { return content.colMainLayer; }
    std::shared_ptr<clsLayer> EditLayer() const override {
        if (failEditLayer)
            vb::raise(vb::err::ObjectNotSet, QStringLiteral("EditLayer"));
        return content.colMainLayer->Item(1);
    }
    std::int32_t SWFVersion() const override { return 8; }
    float ProjectFrameRate() const override { return 12; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return nullptr; }
    QString ProjectPath() const override { return Project; }
    QString PreviewFolder() const override { return Preview; }
    QString strEditSwfPath() const override { return path; }
    void strEditSwfPath(const QString& value) override { path = value; }
    bool blLoading() const override { return false; }
    std::optional<std::int32_t> BackGroundBarsColor() const override { return std::nullopt; }

    ProjectContent content;
    QString Project; // stored form
    QString Preview; // native
    QString path;
    bool failSymbols = false;
    bool failEditLayer = false;
};
