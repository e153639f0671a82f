#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;
class clsNumTextBox;

// Watches the events of a control for the forms that need more than its signals: the focus
// gained or lost, a label clicked, the keys of a box. Every watch passes the control's focus
// events through ControlEvents::FocusKept, so a focus leaving for another program is noted on the
// control whoever watches it.
//
// It also keeps the one number box check the focus still owes. A box left, with an edit not yet
// checked, for a control that does not validate (a Cancel button) or for another program is
// checked as soon as the focus next goes to a control of its window that validates, before that
// control gets the focus; the box is checked as if it had been left then. A value it refuses
// keeps the focus in the box: the control that was to get the focus sees none of it, and a press
// on a button that caused the check does not run the button's command.
class ControlWatch : public QObject {
public:
    struct Options {
        // Runs only while the owner lives (the control may outlive its form); none: as long as the
        // control lives.
        QObject* owner;
        // A focus the control kept coming back (from a pop-up menu, another program or a dialog)
        // runs the handler too; by default it is no new gain of the focus.
        bool keptFocusCounts;
        // A pop-up menu taking the keys runs a FocusOut handler; the control gets the focus back
        // when the menu closes.
        bool popupFocusOutCounts;
        // Sees the control's key presses (Qt key codes); true swallows the key.
        std::function<bool(int key)> onKey;
    };
    static Options Defaults() { return {nullptr, false, true, {}}; }

    // Runs `run` whenever `control` receives an event of `type`, leaving the event to the control.
    static void On(QObject* control, QEvent::Type type, std::function<void()> run);
    static void On(QObject* control, QEvent::Type type, std::function<void()> run, Options options);

    // `box` loses the focus with an edit its number box has not checked: the focus went to a
    // control that does not validate, or to another program.
    static void Owe(QLineEdit* box, clsNumTextBox* number);
    // `box` has been checked: it owes nothing.
    static void Checked(const QLineEdit* box);
    // Runs `check` (true: the value is refused) for `box`, which `taker` taking the focus asks
    // for. A refusal gives the focus back to the box; `taker` (none when the focus was only taken
    // away) sees no focus event meanwhile, and the press on a button that made it take the focus
    // does not click it: a press still to come is dropped with its release, one that arrived
    // already lets the button up and loses its release. Answers the refusal.
    static bool CheckBeforeFocus(QLineEdit* box, QWidget* taker,
                                 const std::function<bool()>& check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ControlWatch(QObject* control, QEvent::Type type, std::function<void()> run, Options options);

    QEvent::Type type_;
    std::function<void()> run_;
    // Null once the owner given in the options is gone.
    QPointer<QObject> owner_;
    Options options_;
};
