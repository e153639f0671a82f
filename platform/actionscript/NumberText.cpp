/*
 * Formats a double as script text: NaN, signed Infinity and zero (negative zero too) by name,
 * whole values below 1e21 without a point, and all others in std::to_chars shortest round-trip
 * form.
 */
#include "platform/actionscript/NumberText.h"

#include <charconv>
#include <cmath>

namespace aclib {

QString numberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 0);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace aclib
