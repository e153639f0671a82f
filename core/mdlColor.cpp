/*
 * Converts colours kept as 32-bit values with red in the low byte, reading them as unsigned so
 * shifts never spread the sign bit.
 */
#include "core/mdlColor.h"

namespace mdlColor {

QString ColorToHtml(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return QStringLiteral("#%1%2%3")
        .arg(u & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((u >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((u >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::int32_t SwapRB(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    // For example 0x00112233 becomes 0x00332211.
    return static_cast<std::int32_t>((u & 0xFF00FF00u) | ((u & 0xFF) << 16) | ((u >> 16) & 0xFF));
}

} // namespace mdlColor
