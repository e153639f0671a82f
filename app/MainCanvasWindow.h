#pragma once

#include "ui/main/CanvasServices.h"

#include <memory>

class MainCanvas;
class frmMain;

// The main window's side of the canvas: builds the canvas on the window's placed controls and the
// shared editing state and answers its requests from the window and the open project.
class MainCanvasWindow : public CanvasServices {
public:
    explicit MainCanvasWindow(frmMain& window);
    ~MainCanvasWindow() override;

    MainCanvas& Canvas() const { return *canvas_; }
    const std::shared_ptr<MainCanvas>& SharedCanvas() const { return canvas_; }

    const SymbolCollection& colSymbol() const override;
    std::shared_ptr<LayerCollection> ColEditLayer() const override;
    std::shared_ptr<clsLayer> EditLayer() const override;
    std::int32_t SWFVersion() const override;
    float ProjectFrameRate() const override;
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override;
    QString ProjectPath() const override;
    QString PreviewFolder() const override;
    QString strEditSwfPath() const override;
    void strEditSwfPath(const QString& path) override;
    bool blLoading() const override;
    std::optional<std::int32_t> BackGroundBarsColor() const override;
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override;
    void SetStatusText(const QString& text) override;
    void SelectLayers(std::int32_t row, std::int32_t key, std::int32_t count) override;
    QScrollBar* vscDataTbl() const override;
    void ShowElementPlacement(const clsLayerObjElement& element) override;
    std::optional<PointF> InputXY(PointF point) override;

private:
    frmMain& window_;
    std::shared_ptr<MainCanvas> canvas_;
};
