#pragma once

#include "core/vb/convert.h"

#include <cstdint>

// vb::CLng kept in line for the writer's per-placement values: each in-between rounds a dozen
// mixed values and its matrix two more, and the call with its library floor was a tenth of
// generation's time. Adding and taking away 1.5 * 2^52 rounds to the nearest integer, ties to
// even, as vb::CLng does; values outside the 32-bit range (and NaN) go to vb::CLng, which raises.
inline std::int32_t RoundedLong(double v) {
    constexpr double kShift = 6755399441055744.0;
    if (v > -2147483648.5 && v < 2147483647.5)
        return static_cast<std::int32_t>((v + kShift) - kShift);
    return vb::CLng(v);
}

// RoundedLong for the values a tween interpolates: where a custom easing curve overshoots they
// may pass the 32-bit range, which they then take the nearer end of instead of raising.
inline std::int32_t SaturatedLong(double v) {
    if (!(v > -2147483648.5))
        return v < 0 ? INT32_MIN : 0; // NaN gives 0
    if (!(v < 2147483647.5))
        return INT32_MAX;
    return RoundedLong(v);
}
