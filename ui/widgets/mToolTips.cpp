/*
 * Shows the program's own tooltips for the tools of an owner window. Each tool gets this object as
 * an event filter, and its ToolTip event makes show() fill and place one reusable frameless label.
 * While that tip is up, the object filters the whole application so that endsTip can catch
 * whatever should hide it, until Pop() removes that filter again. show() and Pop() report to the
 * owner by sending WM_NOTIFY with TTN_SHOW and TTN_POP. ShownTip reads those notifications and,
 * between them, sends the shown tool WM_MOUSEMOVE once a second; CreateToolTipWindow chooses the
 * style and colours from a common-controls version.
 */
#include "ui/widgets/mToolTips.h"

#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/clsSubClass.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>

#include <algorithm>

// The colours start from the application palette; TipBkColor and TipTextColor replace them, and
// show() reads them each time a tip appears.
ToolTipWindow::ToolTipWindow(QWidget* owner, std::int32_t style)
    : QObject(owner), owner_(owner), style_(style) {
    const QPalette palette = QGuiApplication::palette();
    back_ = palette.color(QPalette::ToolTipBase);
    text_ = palette.color(QPalette::ToolTipText);
}

// The application-wide filter is removed in case a tip is still up, and per-tool filters only from
// tools that still exist.
ToolTipWindow::~ToolTipWindow() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    for (const Tool& tool : tools_)
        if (tool.widget)
            tool.widget->removeEventFilter(this);
    delete tip_;
}

void ToolTipWindow::AddTool(QWidget* tool, const QString& text, std::intptr_t id) {
    if (!tool)
        return;
    // Removing the tool first keeps each widget in the list at most once; adding it again moves it
    // to the end with the new text and id.
    DelTool(tool);
    tools_.push_back({tool, text, id});
    tool->installEventFilter(this);
}

std::vector<std::pair<QWidget*, QString>> ToolTipWindow::ToolList() const {
    std::vector<std::pair<QWidget*, QString>> list;
    list.reserve(tools_.size());
    // A tool widget destroyed since it was added is listed as a null pointer.
    for (const Tool& t : tools_)
        list.emplace_back(t.widget.data(), t.text);
    return list;
}

void ToolTipWindow::DelTool(QWidget* tool) {
    const auto it = std::find_if(tools_.begin(), tools_.end(),
                                 [tool](const Tool& t) { return t.widget == tool; });
    if (it == tools_.end())
        return;
    // The comparison is by id, so a tip shown for another tool with the same id is popped as well.
    if (showing_ && shown_ == it->id)
        Pop();
    tool->removeEventFilter(this);
    tools_.erase(it);
}

void ToolTipWindow::UpdateTipText(QWidget* tool, const QString& text) {
    // Every entry for the widget is updated; a tip already on screen keeps its old text until it
    // is shown again.
    for (Tool& t : tools_)
        if (t.widget == tool)
            t.text = text;
}

const QLabel* ToolTipWindow::Tip() const {
    return showing_ ? tip_.get() : nullptr;
}

void ToolTipWindow::notify(std::int32_t code, std::intptr_t id) {
    if (!owner_)
        return;
    // The header lives on this stack frame, so its address is valid only during the SendMessage
    // call. Without an owner, nothing is sent.
    modSubClass::NMHDR header{this, id, code};
    modSubClass::SendMessage(owner_, modSubClass::WM_NOTIFY, id,
                             reinterpret_cast<std::intptr_t>(&header));
}

void ToolTipWindow::show(const Tool& tool, const QPoint& globalPos) {
    // Empty text shows nothing and leaves any tip already on screen; otherwise a previous tip is
    // popped first, so the owner gets TTN_POP before the new TTN_SHOW.
    if (tool.text.isEmpty())
        return;
    if (showing_)
        Pop();
    if (!tip_) {
        // A tool window of the owner's window: the window manager keeps it above that window
        // and below other programs' windows (a tooltip window would stay above everything).
        tip_ = new QLabel(owner_ ? owner_->window() : nullptr,
                          Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        tip_->setAttribute(Qt::WA_ShowWithoutActivating);
        tip_->setWordWrap(true);
        tip_->setTextFormat(Qt::PlainText);
    }
    // Balloons have rounded corners; both wrap at the maximum width and keep line breaks.
    const QString radius = (style_ & TTS_BALLOON) ? QStringLiteral("8px") : QStringLiteral("0");
    // The style sheet is rebuilt on every show, so colour changes made after construction take
    // effect on the next tip.
    tip_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid "
                                       "%2; border-radius: %3; padding: 3px; }")
                            .arg(back_.name(), text_.name(), radius));
    tip_->setText(tool.text);
    if (maxTipWidth_ > 0)
        tip_->setMaximumWidth(maxTipWidth_);
    tip_->adjustSize();
    // The tip is placed 20 pixels below the point the help event reports.
    tip_->move(globalPos + QPoint(0, 20));
    tip_->show();
    showing_ = true;
    shown_ = tool.id;
    shownTool_ = tool.widget;
    // What ends the tip may happen anywhere in the program.
    QCoreApplication::instance()->installEventFilter(this);
    notify(TTN_SHOW, tool.id);
}

void ToolTipWindow::Pop() {
    if (!showing_)
        return;
    // showing_ is cleared before notify, so a Pop() called again from the owner's TTN_POP handler
    // returns at once. shown_ is kept so the notification names the right tool.
    showing_ = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (tip_)
        tip_->hide();
    shownTool_ = nullptr;
    notify(TTN_POP, shown_);
}

bool ToolTipWindow::endsTip(QObject* watched, QEvent* event) const {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseMove: {
        // A move over another control: the tool may have missed its leave (a popup grabbed
        // the mouse in between).
        auto* widget = qobject_cast<QWidget*>(watched);
        // A move over the shown tool or one of its children keeps the tip; a move over any other
        // widget ends it.
        return widget && widget != shownTool_ && !(shownTool_ && shownTool_->isAncestorOf(widget));
    }
    case QEvent::Show: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Any top-level window that shows ends the tip, apart from the tip's own label.
        return widget && widget->isWindow() && widget != tip_;
    }
    case QEvent::WindowDeactivate:
        return owner_ && watched == owner_->window();
    case QEvent::ApplicationStateChange:
        return QGuiApplication::applicationState() != Qt::ApplicationActive;
    default:
        return false;
    }
}

bool ToolTipWindow::eventFilter(QObject* watched, QEvent* event) {
    // While a tip shows, every event in the program is checked first; only after that do events on
    // tools matter.
    if (showing_ && endsTip(watched, event))
        Pop();
    const auto it = std::find_if(tools_.begin(), tools_.end(),
                                 [watched](const Tool& t) { return t.widget == watched; });
    if (it == tools_.end())
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        // Shown whether or not the owner is active.
        show(*it, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        // Leaving, pressing on or hiding a tool hides only a tip that was shown for that tool's
        // id, and the event still reaches the tool.
        if (showing_ && shown_ == it->id)
            Pop();
        break;
    default:
        break;
    }
    return false;
}

namespace mToolTips {

ToolTipWindow* CreateToolTipWindow(QWidget* owner) {
    // These start at 4.0 and are handed to GetComctlVersion by reference.
    std::int32_t major = 4;
    std::int32_t minor = 0;
    mdlMain::GetComctlVersion(major, minor);
    return CreateToolTipWindow(owner, major, minor);
}

ToolTipWindow* CreateToolTipWindow(QWidget* owner, std::int32_t major, std::int32_t minor) {
    if (!owner)
        return nullptr;
    // The version is packed as major * 1000 + minor: 5.80 gives 5080 (balloons and colours), 4.71
    // gives 4071 (colours only), and 4.0 gives 4000 (neither).
    const std::int32_t v = major * 1000 + minor;
    std::int32_t style = ToolTipWindow::TTS_ALWAYSTIP;
    if (v >= 5080)
        style |= ToolTipWindow::TTS_BALLOON;
    auto* window = new ToolTipWindow(owner, style);
    window->MaxTipWidth(1000);
    if (v >= 4070) {
        window->TipBkColor(QColor(56, 112, 168));
        window->TipTextColor(QColor(255, 255, 255));
    }
    return window;
}

} // namespace mToolTips

ShownTip::ShownTip() {
    // The timer is set up here but starts only on TTN_SHOW; when it fires after the tool is gone,
    // it stops itself.
    tmrToolTip.setInterval(1000);
    QObject::connect(&tmrToolTip, &QTimer::timeout, [this] {
        if (!tool_) {
            tmrToolTip.stop();
            return;
        }
        modSubClass::SendMessage(tool_, modSubClass::WM_MOUSEMOVE, 0, 0);
    });
}

void ShownTip::Notify(std::intptr_t lParam) {
    // A zero lParam and codes other than TTN_SHOW and TTN_POP are ignored.
    if (lParam == 0)
        return;
    const auto* header = reinterpret_cast<const modSubClass::NMHDR*>(lParam);
    if (header->code == ToolTipWindow::TTN_SHOW) {
        // idFrom is read as the tool's widget, so this fits only tooltip windows whose tools were
        // added with their widget's address as id.
        tool_ = reinterpret_cast<QWidget*>(header->idFrom);
        tmrToolTip.start();
    } else if (header->code == ToolTipWindow::TTN_POP) {
        tmrToolTip.stop();
        tool_ = nullptr;
    }
}
