#pragma once

#include <Qt>

#include <cstdint>

class QKeyEvent;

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

} // namespace ControlEvents
