#pragma once

#include <cstdint>

// Synthetic key presses for keyboard navigation (a member of the key module).
namespace mdlKeyFunc {

// Presses the modifiers of `shift` (1 Shift, 2 Ctrl, 4 Alt, in that order) and the key of the
// Windows virtual-key code `code`; with `release`, releases the key and then the modifiers in the
// same order. The key events are posted to the focused object of the application. The modifier
// keys themselves (16, 17, 18) send nothing.
void SendKey(std::int32_t code, std::int32_t shift, bool release);

// The Qt key of a virtual-key code (Qt::Key_unknown for a code without one).
int QtKeyOf(std::int32_t code);

// The virtual-key code of a Qt key (`keypad`: the key event carries the keypad flag); 0 for a key
// without one. The inverse of the keys SendKey presses.
std::int32_t VirtualKeyOf(int key, bool keypad);

} // namespace mdlKeyFunc
