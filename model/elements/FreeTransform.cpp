#include "model/elements/FreeTransform.h"

#include "core/vb/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Vec {
    double x;
    double y;
};

Vec at(const POINT& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

Vec along(const Vec& from, const Vec& to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

std::int32_t toTwips(double value) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(vb::RoundHalfEven(value), lo, hi));
}

} // namespace

POINT MapFreeTransPoint(std::int32_t width, std::int32_t height,
                        const std::array<POINT, 4>& corners, double x, double y) {
    const double u = width != 0 ? x / width : 0.0;
    const double v = height != 0 ? y / height : 0.0;
    const Vec c0 = at(corners[0]), c1 = at(corners[1]), c2 = at(corners[2]), c3 = at(corners[3]);
    const Vec top = along(c0, c1, u);
    const Vec bottom = along(c3, c2, u);
    const Vec left = along(c0, c3, v);
    const Vec right = along(c1, c2, v);

    // top + s·(bottom − top) = left + r·(right − left), solved for s by Cramer's rule.
    const Vec d1{bottom.x - top.x, bottom.y - top.y};
    const Vec d2{right.x - left.x, right.y - left.y};
    const double det = d1.x * d2.y - d1.y * d2.x;
    Vec p;
    if (det == 0.0) {
        p = along(top, bottom, v);
    } else {
        const double s = ((left.x - top.x) * d2.y - (left.y - top.y) * d2.x) / det;
        p = along(top, bottom, s);
    }
    return {toTwips(p.x), toTwips(p.y)};
}
