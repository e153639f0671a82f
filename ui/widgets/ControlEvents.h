#pragma once

#include <Qt>

#include <cstdint>

class QEvent;
class QKeyEvent;
class QObject;

// The arguments form controls pass with their notifications, read from Qt events: mouse buttons
// (1 left, 2 right, 4 middle), the shift state (1 Shift, 2 Ctrl, 4 Alt), Windows virtual-key
// codes and typed character codes.
namespace ControlEvents {

std::int16_t Button(Qt::MouseButtons buttons);
std::int16_t Shift(Qt::KeyboardModifiers modifiers);
// The shift state that KeyDown and KeyUp report: the press of Shift, Ctrl or Alt counts the
// key's own bit and its release no longer does, whatever the event's modifiers say (X11 gives
// the modifiers as they were before the key).
std::int16_t Shift(const QKeyEvent& event);

// The virtual-key code of a key event; 0 for a key without one.
std::int32_t KeyCode(const QKeyEvent& event);

// The character code a key event types (13 for Enter, 27 for Esc, 8 for Backspace, the control
// codes of Ctrl+letter); 0 when it types nothing (Delete, the arrows).
std::int32_t KeyAscii(const QKeyEvent& event);

// Whether a focus event of `control` only returns the focus the control kept: a FocusIn after a
// pop-up menu took the keys, or after the control's window lost the activation to another
// program and got it back, or into a text box that still holds text typed since the program
// last set it or its number box accepted it (it was left unchecked, whatever window or control
// came in between). The control's edit stayed as it was, unchecked: for the control's own
// handlers this is no new gain of the focus, and the text it returns to stays the one it had
// before. A FocusOut to another program is noted on the control here, so every watcher of a
// control's focus passes each of its events.
bool FocusKept(QObject* control, const QEvent& event);

} // namespace ControlEvents
