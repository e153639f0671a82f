#pragma once
// A canvas that draws nothing: it records the sizes the main window gives it and has the
// background a test sets, as the canvas takes it from the background layer.
#include "ui/main/CanvasEditing.h"

#include <utility>
#include <vector>

struct RecordingCanvas : CanvasEditing {
    std::vector<std::pair<int, int>> sizes;
    std::int32_t background = 0xFFFFFF;
    void ShowEditSWFBitmap(std::int32_t) override {}
    void ShowEditSWFBitmap2() override {}
    void ShowEditSwf() override {}
    void SetCanvasSize(std::int32_t w, std::int32_t h) override { sizes.emplace_back(w, h); }
    void LoadEditSwf() override {}
    void DrawFlashToPicture() override {}
    void Quality(std::int32_t) override {}
    bool blDrawAllLine() const override { return false; }
    void blDrawAllLine(bool) override {}
    void chkGrid_Click() override {}
    void mnuMouseSelect_Click() override {}
    void mnuDispAllLine_Click() override {}
    void mnuCurFrameDisp_Click() override {}
    void mnuCanvasBlank_Click() override {}
    void cboCanvasScale_Click() override {}
    QString GetEditSwfFolder() const override { return {}; }
    std::int32_t BackgroundColor() const override { return background; }
};
