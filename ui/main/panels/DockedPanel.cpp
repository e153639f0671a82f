/*
 * Builds a panel frame and moves it between a hidden host widget and a docking pane. The
 * constructor makes the host and the fraEdit picture box as the host's child, and hands the box to
 * clsFrame, which keeps the caption and height. dock and Undock move the box between pane and
 * host. showFrame and frameVisible mark the end of a fill. The destructor deletes the box wherever
 * it currently sits.
 */
#include "ui/main/panels/DockedPanel.h"

#include "ui/main/ScriptEditing.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/PictureBox.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

void CommitOnLeaveOrEnter(QLineEdit* box, std::function<void()> commit) {
    auto options = ControlWatch::Defaults();
    // The lambda takes its own copy of commit before commit is moved into the focus-out watch
    // below. Keys other than Return and Enter return false, so they still reach the box.
    options.onKey = [commit](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        commit();
        return true;
    };
    ControlWatch::On(box, QEvent::FocusOut, std::move(commit), std::move(options));
}

void LockScriptEditor(ScriptEditing* editor) {
    // Does nothing when no editor is given or its form is not loaded.
    if (editor && editor->IsLoaded()) {
        editor->frmFrame(nullptr);
        editor->SetScriptText(3, QString());
    }
}

DockedPanel::DockedPanel(const char* name, float minimumHeight)
    : host_(std::make_unique<QWidget>()), minimumHeight_(minimumHeight) {
    // The name is read as Latin-1.
    host_->setObjectName(QString::fromLatin1(name));
    fraEdit_ = new PictureBox(host_.get());
    fraEdit_->setObjectName(QStringLiteral("fraEdit"));
    // The size is in twips, cut to whole pixels by integer division. At 15 twips per pixel this
    // gives 386 by 299 pixels.
    fraEdit_->setGeometry(0, 0, 5790 / PictureBox::TwipsPerPixel, 4485 / PictureBox::TwipsPerPixel);
    QFont caption(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    caption.setBold(true);
    fraEdit_->setFont(caption);
    frame_.PictureBox(fraEdit_);
}

// This runs before host_ is destroyed, so the box is not deleted a second time with the host's
// children. The QPointer is null if a pane already destroyed the box, and deleting null does
// nothing.
DockedPanel::~DockedPanel() {
    // A frame still docked goes with the panel.
    delete fraEdit_.data();
}

QWidget* DockedPanel::FramehWnd() const {
    return fraEdit_;
}

void DockedPanel::Resize(std::int32_t height) {
    // For example, a height of 100 with a minimum of 300.5 sets 300.5.
    frame_.height(std::max(float(height), minimumHeight_));
}

bool DockedPanel::Docked(const QWidget* pane) const {
    return fraEdit_ && pane && fraEdit_->parentWidget() == pane;
}

void DockedPanel::Undock() {
    // The box is moved only when it is not already in the host.
    if (fraEdit_ && fraEdit_->parentWidget() != host_.get()) {
        fraEdit_->hide();
        fraEdit_->setParent(host_.get());
    }
}

void DockedPanel::dock(QWidget* pane) {
    // The box is hidden even when it is already in the pane, and stays hidden until showFrame. A
    // null pane keeps the current parent. Lowering puts the box behind the pane's other children.
    fraEdit_->hide();
    if (pane && fraEdit_->parentWidget() != pane) {
        fraEdit_->setParent(pane);
        fraEdit_->move(0, 0);
    }
    fraEdit_->lower();
}

void DockedPanel::showFrame() {
    fraEdit_->show();
}

bool DockedPanel::frameVisible() const {
    return fraEdit_ && !fraEdit_->isHidden();
}
