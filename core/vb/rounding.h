#pragma once

#include <cmath>

namespace vb {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). The result is still a double; converting it to an integer type is the caller's
// range check (see CLng and friends in convert.h).
inline double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// A Single kept to one decimal place: what CSng reads back from its FormatFixed(value, 1) text
// ("#0.0", halves away from zero, no sign on a zero), computed without the text.
inline float SingleOneDecimal(float value) {
    // From 2^23 on every Single is a whole number, which the text holds to within its 15
    // significant digits, far closer than the next Single.
    if (!std::isfinite(value) || std::fabs(value) >= 8388608.0f)
        return value;
    // Below 2^23: value × 10 is exact in a double, and a Single lies either on a tie x.x5 or at
    // least 2^-23 / 20 of its size away from one, so the text's 15 digits decide nothing. The
    // quotient is within 2^-53 of the tenths, which lie at least 2^-23 / 10 of their size away
    // from a halfway point between two Singles (or are Singles): rounding it again to a Single
    // gives the Single nearest to the tenths, as reading the text does.
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    return tenths == 0.0 ? 0.0f : static_cast<float>(tenths / 10.0);
}

} // namespace vb
