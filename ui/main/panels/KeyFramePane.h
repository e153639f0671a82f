#pragma once

#include "ui/main/EditState.h"
#include "ui/main/KeyFramePanels.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TimelineEditor;
class TimelineServices;
class DockedPanel;
class clsLayer;
class frmFrameBackGround;
class frmFrameLabel;
class frmFrameSound;
class frmFrameAction;
class frmFrameBitmap;
struct ElementPanelHost;

// The key-frame pane of the main window: the start-frame and frame-count boxes, the enabled,
// held and tween boxes, the step and copy buttons of the edited layer's selected key frame, and
// the frame range in lblSelFrame. The boxes and buttons are made inside the window's
// picEditFrame; the frame boxes are handed to the timeline editor, which validates them through
// the shared number box.
class KeyFramePane : public KeyFramePanels {
public:
    struct Controls {
        PictureBox* picEditFrame = nullptr;
        QLabel* lblSelFrame = nullptr;
    };
    // `editLayer` gives the window's edited layer; `services` the window's redraws and undo steps.
    KeyFramePane(const Controls& controls, std::shared_ptr<EditState> edit, TimelineEditor& editor,
                 TimelineServices& services, std::function<std::shared_ptr<clsLayer>()> editLayer);
    ~KeyFramePane() override;

    void ShowEditFrame() override;
    void SetSelFrame(std::int32_t which, std::int32_t frame) override;
    // The window opens the sprite tree itself.
    void ShowSpriteTree() override {}
    // Loads the panel forms not loaded yet; a form is also loaded when it is first used.
    void LoadFramePanels() override;
    // Gives each panel's frame back to its form and unloads the form with the object it shows.
    void UnloadFramePanels() override;
    QWidget* FramehWnd(FramePanel panel) override;
    void FrameCaption(FramePanel panel, const QString& text) override;
    // That of the background panel's group frame, whose caption is always "背景".
    std::int32_t BorderTop() const override;
    void Resize(FramePanel panel, std::int32_t height) override;
    std::int32_t WholeHeight() const override;
    void AddFrameToolTips(ToolTipWindow& hToolTip) override;
    bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) override;
    void ShowElementPlacement(const clsLayerObjElement& element) override;
    // The easing dialogs' clipboard, shared by the whole program.
    void EraseEasingClipboard() override;
    std::optional<std::int32_t> BackGroundBarsColor() const override;
    // The frame action panel and the element panel take the script editor's text.
    ScriptTarget* PanelScript(FramePanel panel) override;
    // Builds the element panel, which asks the window for its seams beyond the timeline's.
    void InstallElementPanel(ElementPanelHost host);

    // The handlers of the pane's own controls.
    void chkFixed_Click();
    void chkTween_Click();
    void chkObjVisible_Click();
    // index 0 copies the previous key frame, 1 the next one; any other index does nothing.
    void cmdCopyLObject_Click(int index);
    void cmdEditObjPrevious_Click();
    void cmdEditObjNext_Click();

private:
    // The pane as for no edited layer: the key-frame controls hidden, the script editor locked,
    // the canvas redrawn.
    void showNoKeyFrame();
    void fill(clsLayer& layer);
    // Sets the tag to "MouseDown" when the mouse presses the box and clears it once the
    // release has toggled it, so that only a mouse click records an undo step.
    void watchMouse(QCheckBox* box, QString& tag);
    std::int32_t editedType(const clsLayer& layer) const;
    // The panel form of a kind; none for the element panel until it is installed.
    DockedPanel* panel(FramePanel which) const;
    frmFrameBackGround& background() const;
    frmFrameLabel& label() const;
    frmFrameSound& sound() const;
    frmFrameAction& action() const;

    std::shared_ptr<EditState> edit_;
    TimelineEditor& editor_;
    TimelineServices& services_;
    std::function<std::shared_ptr<clsLayer>()> editLayer_;

    QPointer<PictureBox> picEditFrame_;
    QPointer<QLabel> lblSelFrame_;
    QPointer<PictureBox> picEditFrameNum_;
    QPointer<QLineEdit> txtSFrame_;
    QPointer<QLineEdit> txtFrameCnt_;
    QPointer<QCheckBox> chkObjVisible_;
    QPointer<QCheckBox> chkFixed_;
    QPointer<QCheckBox> chkTween_;
    QPointer<QPushButton> cmdEditObjPrevious_;
    QPointer<QPushButton> cmdEditObjNext_;
    std::array<QPointer<QPushButton>, 3> cmdCopyLObject_;
    QString chkFixedTag_;
    QString chkTweenTag_;
    // Loaded on first use, also from const members.
    mutable std::unique_ptr<frmFrameBackGround> background_;
    mutable std::unique_ptr<frmFrameLabel> label_;
    mutable std::unique_ptr<frmFrameSound> sound_;
    mutable std::unique_ptr<frmFrameAction> action_;
    std::unique_ptr<frmFrameBitmap> bitmap_;
};
