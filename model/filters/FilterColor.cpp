/*
 * Converts a filter colour between its three channel bytes, a packed RGB number and a "#RRGGBB"
 * text, and blends two colours channel by channel through MorphByte.
 */
#include "model/filters/FilterColor.h"

#include "model/filters/FilterValues.h"

void FilterColor::RGB(std::int32_t value) {
    // The value is read unsigned, so a negative number still splits by byte. For example,
    // 0x0000FFFF gives R 255, G 255, B 0, and the top byte is dropped.
    const auto bits = static_cast<std::uint32_t>(value);
    R = static_cast<std::uint8_t>(bits & 0xFF);
    G = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
    B = static_cast<std::uint8_t>((bits >> 16) & 0xFF);
}

QString FilterColor::Text() const {
    const auto hex = [](std::uint8_t channel) {
        // Each channel is padded to two digits, so 10 becomes "0A", not "A".
        return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(R) + hex(G) + hex(B);
}

FilterColor FilterColor::Morph(const FilterColor& other, double sourceWeight,
                               double destinationWeight) const {
    FilterColor result;
    result.R = MorphByte(R, other.R, sourceWeight, destinationWeight);
    result.G = MorphByte(G, other.G, sourceWeight, destinationWeight);
    result.B = MorphByte(B, other.B, sourceWeight, destinationWeight);
    return result;
}
