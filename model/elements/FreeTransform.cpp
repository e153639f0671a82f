#include "model/elements/FreeTransform.h"

#include "core/TwipsField.h"
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "core/vb/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

PointF along(POINT from, POINT to, double t) {
    return {static_cast<float>(from.x + (static_cast<double>(to.x) - from.x) * t),
            static_cast<float>(from.y + (static_cast<double>(to.y) - from.y) * t)};
}

PointF midpoint(PointF a, PointF b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Drawings that reach past their box, or corners far out, take points beyond what a movie's
// coordinates hold: those stop at the field's end, so that every mapped shape can be written.
std::int32_t toTwips(float value) {
    constexpr double lo = TwipsField::Min;
    constexpr double hi = TwipsField::Max;
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(vb::RoundHalfEven(value), lo, hi));
}

} // namespace

POINT MapFreeTransPoint(std::int32_t width, std::int32_t height,
                        const std::array<POINT, 4>& corners, double x, double y, float* angle) {
    const double u = width != 0 ? x / width : 0.0;
    const double v = height != 0 ? y / height : 0.0;
    const PointF top = along(corners[0], corners[1], u);
    const PointF bottom = along(corners[3], corners[2], u);
    const PointF left = along(corners[0], corners[3], v);
    const PointF right = along(corners[1], corners[2], v);
    if (angle)
        *angle = mdlMain::GetAngle(top, bottom);
    PointF p;
    try {
        p = mdlMain::GetLineIntersection(top, bottom, right, left, top, bottom);
    } catch (const vb::VbError& e) {
        // Lines so nearly parallel that they meet beyond any coordinate: as parallel ones.
        if (e.number() != vb::err::Overflow)
            throw;
        p = midpoint(top, bottom);
    }
    return {toTwips(p.x), toTwips(p.y)};
}
