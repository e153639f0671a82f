#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

// The value rules shared by the filters: the limits and four-decimal rounding of the shadow
// family's float setters, and the interpolation of a tween's in-between filter.

// Limits of BlurX, BlurY, Angle and Distance (pixels, degrees) and of Strength.
inline constexpr float kFilterSingleMin = -32768.0f;
inline constexpr float kFilterSingleMax = 32767.99f; // 32767.990234375
inline constexpr float kFilterStrengthMin = 0.0f;
inline constexpr float kFilterStrengthMax = 255.99f; // 255.9900054931640625

// What a clamping float setter stores: below `minimum` the minimum, above `maximum` the maximum,
// otherwise the value rounded to four decimals (halves to even, in double precision).
float LimitFilterSingle(float value, float minimum, float maximum);

// The setters of BlurX, BlurY, Angle and Distance, and of Strength.
inline float LimitFilterCoordinate(float value) {
    return LimitFilterSingle(value, kFilterSingleMin, kFilterSingleMax);
}
inline float LimitFilterStrength(float value) {
    return LimitFilterSingle(value, kFilterStrengthMin, kFilterStrengthMax);
}

// value × sourceWeight + other × destinationWeight in double precision, then converted: to the
// nearest Single, or rounded halves to even into a byte or a 32-bit integer. The weights add up
// to 1 but leave 0..1 where a custom easing curve overshoots, so the mix may pass either end: a
// result outside the type's range takes the nearer end (0 or 255 for a byte), never an error.
float MorphSingle(float value, float other, double sourceWeight, double destinationWeight);
std::uint8_t MorphByte(std::uint8_t value, std::uint8_t other, double sourceWeight,
                       double destinationWeight);
std::int32_t MorphLong(std::int32_t value, std::int32_t other, double sourceWeight,
                       double destinationWeight);

// Matrix cells as the SWF filter records hold them: 4-byte IEEE floats, little-endian, in order.
QByteArray FilterMatrixBytes(std::span<const float> cells);
