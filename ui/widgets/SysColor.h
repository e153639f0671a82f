#pragma once

#include <QColor>

#include <cstdint>

// Colours of the widgets: 32-bit values with red in the low byte, then green and blue. A value
// with the high bit set names a system colour by its index in the low byte; this is the one
// place that maps those to the application palette.
namespace SysColor {

// System colours the widgets use by default.
inline constexpr std::uint32_t ButtonFace = 0x8000000Fu;
inline constexpr std::uint32_t ButtonText = 0x80000012u;
inline constexpr std::uint32_t GrayText = 0x80000011u;
inline constexpr std::uint32_t WindowBackground = 0x80000005u;
inline constexpr std::uint32_t WindowText = 0x80000008u;
inline constexpr std::uint32_t Highlight = 0x8000000Du;
inline constexpr std::uint32_t HighlightText = 0x8000000Eu;
inline constexpr std::uint32_t ButtonShadow = 0x80000010u;

// RGB(r, g, b) with red in the low byte.
constexpr std::uint32_t RGB(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 255) | static_cast<std::uint32_t>(g & 255) << 8 |
           static_cast<std::uint32_t>(b & 255) << 16;
}

// The colour a value stands for; a system colour is read from the application palette.
QColor ToQColor(std::uint32_t colour);

// The RGB value (red low) of a colour; the alpha is dropped.
std::uint32_t FromQColor(const QColor& colour);

// A system colour resolved to its RGB value; an RGB value is returned as it is.
std::uint32_t Resolve(std::uint32_t colour);

} // namespace SysColor
