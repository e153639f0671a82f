#pragma once
// Key-frame panels that answer every request with nothing: test fakes derive from it and record
// only what their test looks at.
#include "ui/main/KeyFramePanels.h"

class QuietKeyFramePanels : public KeyFramePanels {
public:
    void ShowEditFrame() override {}
    void SetSelFrame(std::int32_t, std::int32_t) override {}
    void ShowSpriteTree() override {}
    void LoadFramePanels() override {}
    void UnloadFramePanels() override {}
    QWidget* FramehWnd(FramePanel) override { return nullptr; }
    void FrameCaption(FramePanel, const QString&) override {}
    ScriptTarget* PanelScript(FramePanel) override { return nullptr; }
    std::int32_t BorderTop() const override { return 0; }
    void Resize(FramePanel, std::int32_t) override {}
    std::int32_t WholeHeight() const override { return 0; }
    void AddFrameToolTips(ToolTipWindow&) override {}
    bool NumTextBox_Validate(FramePanel, clsNumTextBox&) override { return false; }
    void ShowElementPlacement(const clsLayerObjElement&) override {}
    void EraseEasingClipboard() override {}
    std::optional<std::int32_t> BackGroundBarsColor() const override { return std::nullopt; }
};
