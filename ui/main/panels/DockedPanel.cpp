#include "ui/main/panels/DockedPanel.h"

#include "ui/main/ScriptEditing.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/PictureBox.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

// Runs a step on events of one type of the watched control, and optionally on its keys.
class ControlWatch : public QObject {
public:
    // `onKey` answers whether the key is swallowed.
    ControlWatch(QObject* parent, QEvent::Type type, std::function<void()> run,
                 std::function<bool(int key)> onKey = {})
        : QObject(parent), type_(type), run_(std::move(run)), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The focus coming back to a control that kept it is no new gain of the focus.
        const bool kept = ControlEvents::FocusKept(watched, *event);
        if (event->type() == type_ && !kept)
            run_();
        else if (event->type() == QEvent::KeyPress && onKey_)
            return onKey_(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
    std::function<bool(int)> onKey_;
};

} // namespace

void OnEvent(QWidget* control, QEvent::Type type, std::function<void()> run) {
    control->installEventFilter(new ControlWatch(control, type, std::move(run)));
}

void CommitOnLeaveOrEnter(QLineEdit* box, std::function<void()> commit) {
    auto onKey = [commit](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        commit();
        return true;
    };
    box->installEventFilter(
        new ControlWatch(box, QEvent::FocusOut, std::move(commit), std::move(onKey)));
}

void LockScriptEditor(ScriptEditing* editor) {
    if (editor && editor->IsLoaded()) {
        editor->frmFrame(nullptr);
        editor->SetScriptText(3, QString());
    }
}

DockedPanel::DockedPanel(const char* name, float minimumHeight)
    : host_(std::make_unique<QWidget>()), minimumHeight_(minimumHeight) {
    host_->setObjectName(QString::fromLatin1(name));
    fraEdit_ = new PictureBox(host_.get());
    fraEdit_->setObjectName(QStringLiteral("fraEdit"));
    fraEdit_->setGeometry(0, 0, 5790 / PictureBox::TwipsPerPixel, 4485 / PictureBox::TwipsPerPixel);
    QFont caption(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    caption.setBold(true);
    fraEdit_->setFont(caption);
    frame_.PictureBox(fraEdit_);
}

DockedPanel::~DockedPanel() {
    // A frame still docked goes with the panel.
    delete fraEdit_.data();
}

QWidget* DockedPanel::FramehWnd() const {
    return fraEdit_;
}

void DockedPanel::Resize(std::int32_t height) {
    frame_.height(std::max(float(height), minimumHeight_));
}

bool DockedPanel::Docked(const QWidget* pane) const {
    return fraEdit_ && pane && fraEdit_->parentWidget() == pane;
}

void DockedPanel::Undock() {
    if (fraEdit_ && fraEdit_->parentWidget() != host_.get()) {
        fraEdit_->hide();
        fraEdit_->setParent(host_.get());
    }
}

void DockedPanel::dock(QWidget* pane) {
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
