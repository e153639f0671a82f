#include "ui/widgets/ControlEvents.h"

#include "ui/widgets/SendKey.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ControlEvents {

std::int16_t Button(Qt::MouseButtons buttons) {
    std::int16_t b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

std::int16_t Shift(Qt::KeyboardModifiers modifiers) {
    std::int16_t s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    return s;
}

std::int16_t Shift(const QKeyEvent& event) {
    std::int16_t own = 0;
    switch (event.key()) {
    case Qt::Key_Shift:
        own = 1;
        break;
    case Qt::Key_Control:
        own = 2;
        break;
    case Qt::Key_Alt:
        own = 4;
        break;
    default:
        break;
    }
    const std::int16_t held = Shift(event.modifiers());
    if (event.type() == QEvent::KeyRelease)
        return std::int16_t(held & ~own);
    return std::int16_t(held | own);
}

std::int32_t KeyCode(const QKeyEvent& event) {
    return mdlKeyFunc::VirtualKeyOf(event.key(), event.modifiers() & Qt::KeypadModifier);
}

std::int32_t KeyAscii(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Delete:
        // X11 gives Delete the text "\x7f", yet the key deletes and types nothing.
        return 0;
    default:
        break;
    }
    // Ctrl+letter types the control code of the letter (Ctrl+C 3, Ctrl+V 22), whatever text the
    // event carries.
    if ((event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return event.key() - Qt::Key_A + 1;
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

bool FocusKept(QObject* control, const QEvent& event) {
    if (event.type() != QEvent::FocusIn && event.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    if (reason == Qt::PopupFocusReason)
        return event.type() == QEvent::FocusIn;
    // Set when the focus left with the activation and no window of this program took it over.
    static const char* const leftToAnotherProgram = "focusLeftToAnotherProgram";
    if (event.type() == QEvent::FocusOut) {
        control->setProperty(leftToAnotherProgram, reason == Qt::ActiveWindowFocusReason &&
                                                       !QApplication::activeWindow());
        return false;
    }
    // A modal dialog of the program, or a control that does not validate, may have had the
    // focus meanwhile: the typed text is no value to go back to.
    if (const auto* box = qobject_cast<const QLineEdit*>(control); box && box->isModified())
        return true;
    return reason == Qt::ActiveWindowFocusReason &&
           control->property(leftToAnotherProgram).toBool();
}

} // namespace ControlEvents
