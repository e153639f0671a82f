#pragma once

#include "ui/main/EditState.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/widgets/clsFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class clsLayer;

// Holds the key-frame panel's place until the panels arrive: the start-frame and frame-count
// boxes of the edited layer's selected key frame, refilled by ShowEditFrame, and the frame
// range in lblSelFrame. It docks nothing and applies no panel box.
class KeyFramePanelStandIn : public KeyFramePanels {
public:
    // The boxes are made inside `pane`; `editLayer` gives the window's edited layer.
    KeyFramePanelStandIn(QWidget* pane, QLabel* lblSelFrame, std::shared_ptr<EditState> edit,
                         std::function<std::shared_ptr<clsLayer>()> editLayer);
    ~KeyFramePanelStandIn() override;

    QLineEdit* txtSFrame() const { return txtSFrame_; }
    QLineEdit* txtFrameCnt() const { return txtFrameCnt_; }
    QWidget* Frame() const { return frame_; }

    void ShowEditFrame() override;
    void SetSelFrame(std::int32_t which, std::int32_t frame) override;
    void ShowSpriteTree() override {}
    void LoadFramePanels() override {}
    void UnloadFramePanels() override {}
    QWidget* FramehWnd(FramePanel) override { return nullptr; }
    void FrameCaption(FramePanel, const QString&) override {}
    // That of the background panel's group frame, whose caption is always "背景".
    std::int32_t BorderTop() const override;
    void Resize(FramePanel, std::int32_t) override {}
    void AddFrameToolTips(ToolTipWindow&) override {}
    bool NumTextBox_Validate(FramePanel, clsNumTextBox&) override { return false; }
    void ShowElementPlacement(const clsLayerObjElement&) override {}
    void EraseEasingClipboard() override {}
    // No background panel: the canvas takes the background layer's key frame.
    std::optional<std::int32_t> BackGroundBarsColor() const override { return std::nullopt; }

    // Redraws the canvas from a new edit movie, as a filled panel does at its end.
    std::function<void()> ShowEditView;

private:
    QPointer<QWidget> frame_;
    QPointer<QLineEdit> txtSFrame_;
    QPointer<QLineEdit> txtFrameCnt_;
    QPointer<QLabel> lblSelFrame_;
    // A hidden box with the background panel's group frame, measured for BorderTop.
    clsFrame fraBackGround_;
    std::shared_ptr<EditState> edit_;
    std::function<std::shared_ptr<clsLayer>()> editLayer_;
};
