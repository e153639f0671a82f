#pragma once

#include <algorithm>
#include <cstdint>

// The widest coordinate a movie holds: a MATRIX translation, a RECT corner and a shape's move
// are signed fields whose 5-bit bit count says at most 31 bits. Twips, 20 to the pixel.
namespace TwipsField {

inline constexpr std::int32_t Max = (1 << 30) - 1;
inline constexpr std::int32_t Min = -Max - 1;
// The most whole pixels whose twips the field holds, either way.
inline constexpr std::int32_t MaxPixels = Max / 20;

// `twips` at the nearer end of the field when it lies beyond.
constexpr std::int32_t Clamp(std::int64_t twips) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(twips, Min, Max));
}

} // namespace TwipsField
