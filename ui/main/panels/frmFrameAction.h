#pragma once

#include "ui/main/ScriptEditing.h"
#include "ui/main/panels/DockedPanel.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TimelineEditor;
class TimelineServices;
class clsLayer;
class clsObjFrameAction;

// The frame action panel: the comment and the script of a frame action key frame. A free-text
// script is shown and opened in the script editor; a simple action is edited with the simple
// action controls embedded in the panel. Simple-action changes of one display merge into one
// undo step; switching to free mode starts a new one, and switching back merges with it.
class frmFrameAction : public DockedPanel, public ScriptTarget {
public:
    // `editLayer` gives the window's edited layer, whose selected key frame takes the script the
    // script editor commits.
    frmFrameAction(TimelineEditor& editor, TimelineServices& services,
                   std::function<std::shared_ptr<clsLayer>()> editLayer);
    ~frmFrameAction() override;

    // Docks the frame into `pane` and shows the action of `layer`'s selected key frame.
    void InitFraFrameAction(QWidget* pane, const std::shared_ptr<clsLayer>& layer,
                            std::shared_ptr<clsObjFrameAction> object);
    // The script editor's committed text: stored as free text in the selected key frame's
    // action, when there is one and the text or the mode differs.
    void Script(const QString& text) override;
    // The panel at least 4560 twips high; the script frame, its label and the edit button follow.
    void Resize(std::int32_t height) override;
    // The display counter: 0 after the load, then 1 to 511 and round again, one per fill.
    std::int32_t nInitCount() const { return nInitCount_; }

    // Handlers.
    void chkSimple_Click();
    void cmdEditScript_Click();
    void ScriptChange(const QString& script);
    void txtFrameActionComment_Validate();

    // A script as the label shows it: each tab as four blanks.
    static QString LabelText(const QString& script);

private:
    // Makes the simple action controls of the installed script editing (once) and embeds them.
    void embedSimpleEditor();
    // Gives the simple action controls back and lets them go.
    void releaseSimpleEditor();
    QString scriptTag() const;

    TimelineEditor& editor_;
    TimelineServices& services_;
    std::function<std::shared_ptr<clsLayer>()> editLayer_;
    std::shared_ptr<clsObjFrameAction> inObjFrameAction_;
    std::int32_t nInitCount_ = 0;
    std::int32_t nFreeModeCount_ = 0;

    std::unique_ptr<SimpleScriptEditor> m_frmScriptEditor_;
    // The script editing that made the simple editor, and where its controls came from.
    ScriptEditing* simpleOwner_ = nullptr;
    QPointer<QWidget> picFraSimpleScript_;
    QPointer<QWidget> simpleHome_;

    QPointer<PictureBox> picFraScript_;
    QPointer<QLineEdit> txtFrameActionComment_;
    QPointer<QCheckBox> chkSimple_;
    QPointer<QLabel> lblScript_;
    QPointer<QPushButton> cmdEditScript_;
    clsFrame fraScript_;
};
