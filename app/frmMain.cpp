#include "app/frmMain.h"

#include "core/prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

namespace {

QString withoutQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    project_.window.FocusActiveForm = [this] { FocusActiveForm(); };
    project_.window.ProjectReplaced = [this] { ShowMainCaption(); };
    ShowMainCaption();
}

frmMain::~frmMain() = default;

void frmMain::ShowMainCaption() {
    setWindowTitle(project_.Caption());
}

void frmMain::LinkExecute(const QString& text) {
    if (blShowModal)
        return;
    project_.OpenProject(withoutQuotes(text));
    ShowMainCaption();
}

void frmMain::FocusActiveForm() {
    // Taking the focus away runs the control's validation, which commits or refuses its edit.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
}

bool frmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !strCommandLine.isEmpty()) {
        const QString path = withoutQuotes(strCommandLine);
        strCommandLine.clear();
        project_.OpenProject(path);
        ShowMainCaption();
    }
    return QMainWindow::event(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (!blLoadFailed) {
        // A value being typed counts as a change: commit it before asking.
        FocusActiveForm();
        if (project_.IsProjectModified()) {
            const prompt::Answer answer = prompt::MsgBox(
                QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？"),
                prompt::Buttons::YesNoCancel, prompt::Icon::Exclamation);
            if (answer == prompt::Answer::Cancel) {
                e->ignore();
                return;
            }
            if (answer == prompt::Answer::Yes) {
                project_.mnuSave();
                if (project_.IsProjectModified()) {
                    e->ignore();
                    return;
                }
            }
        }
    }
    e->accept();
}
