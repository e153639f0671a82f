#pragma once

#include <QString>

#include <cstdint>

// Colour conversions. Colours are RGB Longs with red in the low byte.
namespace mdlColor {

// "#" and two upper-case hexadecimal digits each for red, green and blue: 255 gives "#FF0000".
QString ColorToHtml(std::int32_t c);

// The colour with its lowest and third bytes exchanged (red and blue); the highest byte stays.
std::int32_t SwapRB(std::int32_t c);

} // namespace mdlColor
