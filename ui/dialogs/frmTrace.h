#pragma once

#include "core/StringBuffer.h"

#include <QWidget>

class QPlainTextEdit;
class PictureBox;
class clsCmdPictureBox;

// The trace window: shows the program-wide trace log and can empty it. One window at most is
// loaded at a time; closing it destroys it, and reopening shows the whole log again.
class frmTrace : public QWidget {
public:
    explicit frmTrace(QWidget* owner = nullptr);
    ~frmTrace() override;

    // The loaded trace window, or nullptr.
    static frmTrace* Loaded();
    // Shows the window modeless, owned by `owner`, in front; a window loaded comes forward.
    static void ShowTrace(QWidget* owner);

    // Adds text at the end of the box.
    void AppendText(const QString& text);

    PictureBox* picCmdClear;
    clsCmdPictureBox* m_CmdClear;
    QPlainTextEdit* txtTrace;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void m_CmdClear_Click();
};

namespace mdlMain {

// The trace log of the whole run: every text the previewed movies traced since start.
StringBuffer& TraceBuffer();

// Appends `text` and a line break to the log and, while the trace window is loaded, to the end
// of its box.
void AppendTrace(const QString& text);

// Whether a form of this kind is loaded (the trace window is the only one asked about).
template <typename Form>
bool IsFormLoaded() {
    return Form::Loaded() != nullptr;
}

} // namespace mdlMain
