/*
 * Keeps a program-wide trace log and a window that shows it. AppendTrace adds each line to a
 * function-static buffer and, when a window is registered in `loaded`, to that window's box as
 * well. ShowTrace creates the window on demand or brings the existing one forward. The constructor
 * registers the window and copies the whole buffer into it. closeEvent and the destructor
 * unregister it, and WA_DeleteOnClose destroys it on close.
 */
#include "ui/dialogs/frmTrace.h"

#include "ui/dialogs/WindowPlacementOf.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/MultiLineTextBox.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/ShowInFront.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// The one registered trace window, or nullptr.
frmTrace* loaded = nullptr;

} // namespace

frmTrace::frmTrace(QWidget* owner) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("トレース"));
    resize(8025 / PictureBox::TwipsPerPixel, 4050 / PictureBox::TwipsPerPixel);

    picCmdClear = new PictureBox(this);
    ControlPlace::Left(picCmdClear, 0);
    ControlPlace::Top(picCmdClear, 0);
    ControlPlace::Width(picCmdClear, 735);
    ControlPlace::Height(picCmdClear, 330);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    font.setBold(true);
    picCmdClear->setFont(font);
    m_CmdClear = new clsCmdPictureBox(this);
    m_CmdClear->PictureBox(picCmdClear);
    m_CmdClear->Caption(QStringLiteral("クリア"));
    connect(m_CmdClear, &clsCmdPictureBox::Click, this, [this] { m_CmdClear_Click(); });

    txtTrace = new MultiLineTextBox(this);
    txtTrace->setReadOnly(true);
    txtTrace->setLineWrapMode(QPlainTextEdit::NoWrap);
    ControlPlace::Left(txtTrace, 0);
    ControlPlace::Top(txtTrace, 345);
    // The box starts with everything logged so far.
    txtTrace->setPlainText(mdlMain::TraceBuffer().Text());
    WindowPlacementOf::Restore(this, QStringLiteral("Trace"));
    // From here on, AppendTrace also writes to this window.
    loaded = this;
}

frmTrace::~frmTrace() {
    // The window may already have been unregistered by closeEvent.
    if (loaded == this)
        loaded = nullptr;
}

frmTrace* frmTrace::Loaded() {
    return loaded;
}

void frmTrace::ShowTrace(QWidget* owner) {
    ShowInFront(loaded ? loaded : new frmTrace(owner));
}

void frmTrace::AppendText(const QString& text) {
    // Insert at the end without a paragraph break: the log's own line breaks are kept.
    QTextCursor cursor(txtTrace->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    // Scrolls to the end so the newest line stays in view.
    txtTrace->verticalScrollBar()->setValue(txtTrace->verticalScrollBar()->maximum());
}

void frmTrace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // The box fills the width below its own top, with the height kept at 0 or more.
    txtTrace->setGeometry(0, txtTrace->y(), width(), std::max(0, height() - txtTrace->y()));
}

void frmTrace::closeEvent(QCloseEvent* event) {
    // Unloaded at once: text traced from now on goes to the log only.
    if (loaded == this)
        loaded = nullptr;
    // Saved under the same key that the constructor restores from.
    WindowPlacementOf::Save(this, QStringLiteral("Trace"));
    QWidget::closeEvent(event);
}

void frmTrace::m_CmdClear_Click() {
    // Empties the log itself, not only the box.
    mdlMain::TraceBuffer().Clear();
    txtTrace->clear();
}

namespace mdlMain {

StringBuffer& TraceBuffer() {
    static StringBuffer buffer;
    return buffer;
}

void AppendTrace(const QString& text) {
    // The line break is added once, so the buffer and the box receive the same text.
    const QString line = text + QLatin1Char('\n');
    TraceBuffer().Append(line);
    if (frmTrace* window = frmTrace::Loaded())
        window->AppendText(line);
}

} // namespace mdlMain
