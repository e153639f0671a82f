#pragma once

#include <QString>

#include <cstdint>

// Keys by their Windows virtual-key codes, which the short-cut lists keep on disk. One table
// serves the key names, the keys the program synthesises and the codes read from key events.
// (Synthetic key presses are a widget service: ui/widgets/SendKey.h.)
namespace mdlKeyFunc {

// One virtual key: its display name, the Qt key (a Qt::Key value; 0 for none), the text it
// types without modifiers, whether it lies on the numeric keypad, and the text it types with
// Shift on a Japanese keyboard (Qt names a shifted key after that text: Shift+1 is "!").
struct KeyInfo {
    QString name;
    int qtKey = 0;
    QString text;
    bool keypad = false;
    QString shifted;
};

// The key of a virtual-key code (only the low byte counts); an empty one for a code without a
// key.
const KeyInfo& KeyOf(std::int32_t code);

// "Num 0".."Num 9" for 96..105, "F1".."F16" for 112..127, the fixed names ("Enter", "←", ...),
// and otherwise the character the key types on a Japanese keyboard without modifiers ("A", "7",
// ":", ...); "" for a code that types nothing.
QString GetKeyName(std::int32_t code);

} // namespace mdlKeyFunc
