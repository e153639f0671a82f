#include "ui/widgets/ControlWatch.h"

#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <utility>

namespace {

// The application's record of the check the focus owes, and of the press a refused check drops.
// It sees every event before the receiver's own watches do, so a box owed its check is checked
// before the control taking the focus runs its focus handlers (a shared number box follows the
// focus in them).
class OwedCheck : public QObject {
public:
    static OwedCheck& Instance() {
        static QPointer<OwedCheck> instance;
        if (!instance) {
            instance = new OwedCheck(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(instance);
        }
        return *instance;
    }

    QPointer<QLineEdit> box;
    QPointer<clsNumTextBox> number;
    // Sees no focus event while a check it caused runs, nor when the focus goes back to the box.
    QPointer<QWidget> hidden;
    // The button whose press gave it the focus, until that press arrives.
    QPointer<QWidget> refusedPress;
    // Takes no mouse event until its buttons are released.
    QPointer<QObject> swallowing;
    // Checks refused so far.
    unsigned refusals = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (hidden && watched == hidden)
                return true;
            return checkOwed(watched);
        case QEvent::FocusOut:
            return hidden && watched == hidden;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return press(watched);
        case QEvent::MouseMove:
            if (!swallowing || watched != swallowing)
                return false;
            // A box shown meanwhile may have taken the release.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                swallowing = nullptr;
                return false;
            }
            return true;
        case QEvent::Shortcut:
            return shortcut(watched);
        case QEvent::MouseButtonRelease:
            if (!swallowing || watched != swallowing)
                return false;
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                swallowing = nullptr;
            return true;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // `watched` takes the focus: a box of its window owed its check is checked first.
    bool checkOwed(QObject* watched) {
        auto* taker = qobject_cast<QWidget*>(watched);
        if (!box || !taker || taker == box || taker->window() != box->window() ||
            !clsNumTextBox::CausesValidation(taker))
            return false;
        // Paid now, whatever the check answers.
        const QPointer<QLineEdit> owed = std::exchange(box, nullptr);
        const QPointer<clsNumTextBox> by = std::exchange(number, nullptr);
        // Text the program set since holds no edit to check.
        if (!by || !owed->isModified() || !owed->isVisible())
            return false;
        if (by->TextObject() != owed)
            by->Follow(owed);
        return ControlWatch::CheckBeforeFocus(owed, taker,
                                              [by] { return by && by->m_Object_Validate(); });
    }

    // A button taken by its access key while a box of its window holds an edit not yet checked
    // takes the focus first, as a press does: when the box refuses the value, the button is not
    // clicked. (Otherwise the key leaves the focus where it is.)
    bool shortcut(QObject* watched) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button->focusPolicy() == Qt::NoFocus || button->hasFocus())
            return false;
        const auto* edited = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const bool pending =
            (box && box->window() == button->window()) ||
            (edited && edited->isModified() && edited->window() == button->window());
        if (!pending)
            return false;
        const auto before = refusals;
        button->setFocus(Qt::ShortcutFocusReason);
        return refusals != before;
    }

    bool press(QObject* watched) {
        // A press lost its release to a box shown meanwhile: this is a new one.
        swallowing = nullptr;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!refusedPress || !widget)
            return false;
        if (widget == refusedPress || refusedPress->isAncestorOf(widget)) {
            refusedPress = nullptr;
            swallowing = watched;
            return true;
        }
        // Presses in a box shown by the check leave it for the press on its window.
        if (widget->window() == refusedPress->window())
            refusedPress = nullptr;
        return false;
    }
};

} // namespace

ControlWatch::ControlWatch(QObject* control, QEvent::Type type, std::function<void()> run,
                           Options options)
    : QObject(control), type_(type), run_(std::move(run)), owner_(options.owner),
      options_(std::move(options)) {
    control->installEventFilter(this);
}

void ControlWatch::On(QObject* control, QEvent::Type type, std::function<void()> run) {
    On(control, type, std::move(run), Defaults());
}

void ControlWatch::On(QObject* control, QEvent::Type type, std::function<void()> run,
                      Options options) {
    new ControlWatch(control, type, std::move(run), std::move(options));
}

bool ControlWatch::eventFilter(QObject* watched, QEvent* event) {
    const bool kept = ControlEvents::FocusKept(watched, *event);
    if (options_.owner && !owner_)
        return false;
    if (event->type() == type_) {
        const bool popupOut = event->type() == QEvent::FocusOut &&
                              static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if ((!kept || options_.keptFocusCounts) && (!popupOut || options_.popupFocusOutCounts))
            run_();
        return false;
    }
    if (event->type() == QEvent::KeyPress && options_.onKey)
        return options_.onKey(static_cast<QKeyEvent*>(event)->key());
    return false;
}

void ControlWatch::Owe(QLineEdit* box, clsNumTextBox* number) {
    auto& owed = OwedCheck::Instance();
    owed.box = box;
    owed.number = number;
}

void ControlWatch::Checked(const QLineEdit* box) {
    auto& owed = OwedCheck::Instance();
    if (owed.box == box) {
        owed.box = nullptr;
        owed.number = nullptr;
    }
}

bool ControlWatch::CheckBeforeFocus(QLineEdit* box, QWidget* taker,
                                    const std::function<bool()>& check) {
    auto& owed = OwedCheck::Instance();
    const QPointer<QLineEdit> guard = box;
    // Read before the check: a box it shows takes the mouse.
    const bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
    const QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(taker);
    // The press that made the button take the focus has reached it already when the window was
    // activated only after it (without a window manager the program activates its window on
    // the press); otherwise it comes after the focus.
    const bool pressArrived = pressed && button && button->isDown();
    // Restored however the check ends: an owner's handler may fail on the way to the event loop.
    const QScopedValueRollback<QPointer<QWidget>> hidden(owed.hidden, taker);
    const bool refused = check();
    if (refused)
        ++owed.refusals;
    if (refused && guard) {
        if (pressArrived) {
            // Let up, and its moves and release dropped: it does not click.
            if (button)
                button->setDown(false);
            owed.swallowing = button;
        } else if (pressed && button) {
            owed.refusedPress = taker;
        }
        guard->setFocus(Qt::OtherFocusReason);
    }
    return refused;
}
