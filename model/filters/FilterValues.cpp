/*
 * Holds the value rules the filters share: limiting and four-decimal rounding for float setters,
 * mixing two values by weights and clamping the mix into the target type before converting it, and
 * packing float cells into little-endian bytes.
 */
#include "model/filters/FilterValues.h"

#include "core/vb/convert.h"
#include "core/vb/rounding.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>

float LimitFilterSingle(float value, float minimum, float maximum) {
    // A value beyond a limit returns the limit itself without rounding. For example, 40000 against
    // the coordinate limits gives 32767.99 as stored in a float.
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    // The rounding is done in double. For example, 1.23456 × 10000 = 12345.6 rounds to 12346, and
    // divided by 10000 that is 1.2346, then narrowed to the nearest float.
    return static_cast<float>(vb::RoundHalfEven(static_cast<double>(value) * 10000.0) / 10000.0);
}

namespace {

// The mix taken within minimum..maximum.
double mix(double value, double other, double sourceWeight, double destinationWeight,
           double minimum, double maximum) {
    // The clamp keeps each conversion in range. For example, weights 1.2 and -0.2 mix bytes 250
    // and 0 to 300, which is clamped to 255.
    return std::clamp(value * sourceWeight + other * destinationWeight, minimum, maximum);
}

} // namespace

float MorphSingle(float value, float other, double sourceWeight, double destinationWeight) {
    return vb::CSng(mix(value, other, sourceWeight, destinationWeight, -FLT_MAX, FLT_MAX));
}

std::uint8_t MorphByte(std::uint8_t value, std::uint8_t other, double sourceWeight,
                       double destinationWeight) {
    return vb::CByte(mix(value, other, sourceWeight, destinationWeight, 0, 255));
}

std::int32_t MorphLong(std::int32_t value, std::int32_t other, double sourceWeight,
                       double destinationWeight) {
    return vb::CLng(mix(value, other, sourceWeight, destinationWeight, INT32_MIN, INT32_MAX));
}

QByteArray FilterMatrixBytes(std::span<const float> cells) {
    // The buffer is sized and zero-filled first. Each cell's bit pattern then fills the next four
    // bytes, least significant first.
    QByteArray bytes(static_cast<qsizetype>(cells.size() * sizeof(float)), '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    for (const float cell : cells) {
        qToLittleEndian(std::bit_cast<std::uint32_t>(cell), out);
        out += sizeof(float);
    }
    return bytes;
}
