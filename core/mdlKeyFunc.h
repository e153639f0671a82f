#pragma once

#include <QString>

#include <cstdint>

// Names of keys by their Windows virtual-key codes, which the short-cut lists keep on disk.
// (Synthetic key presses are a widget service: ui/widgets/SendKey.h.)
namespace mdlKeyFunc {

// "Num 0".."Num 9" for 96..105, "F1".."F16" for 112..127, the fixed names ("Enter", "←", ...),
// and otherwise the character the key types on a Japanese keyboard without modifiers ("A", "7",
// ":", ...); "" for a code that types nothing.
QString GetKeyName(std::int32_t code);

} // namespace mdlKeyFunc
