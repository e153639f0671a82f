/*
 * Builds tween geometry in twips. BuildTweenPath walks an element's tween points into straight and
 * quadratic segments, storing in each segment its own length and the running total.
 * BuildCurveTable splits an easing curve into quadratic pieces stored as coefficients. Between
 * consecutive control points, the midpoint becomes an on-curve point.
 */
#include "generate/mdlSWFAuthoringTween.h"

#include "core/mdlMainGeometry.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"

#include <cmath>
#include <optional>

namespace mdlSWFAuthoring {
namespace {

// An index past the end grows the path, and any gap is filled with default segments.
void store(TweenPath& path, std::int32_t index, TweenSegment segment) {
    if (index >= static_cast<std::int32_t>(path.size()))
        path.resize(static_cast<size_t>(index) + 1);
    path[static_cast<size_t>(index)] = std::move(segment);
}

EasingCurveEntry piece(PointF s, PointF c, PointF e) {
    // x is stored as the coefficients of s.x + 2t(c.x − s.x) + t²(s.x − 2c.x + e.x), and y as its
    // three control values.
    return {s.x - 2 * c.x + e.x, c.x - s.x, s.x, s.y, c.y, e.y};
}

} // namespace

double GetDistance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

void AddLineSegment(TweenPath& path, std::int32_t index, PointF& start, PointF end) {
    store(path, index, StraightSegment(start, end));
    start = end;
}

void AddCurveSegment(TweenPath& path, std::int32_t index, PointF& start, PointF control,
                     PointF end) {
    store(path, index, CurveSegment(start, control, end));
    start = end;
}

void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                    POINT origin) {
    // Pixels become twips relative to the origin. With origin (10, 10), the pixel (11, 10) becomes
    // (20, 0).
    auto twips = [&origin](PointF p) {
        return PointF{static_cast<float>((static_cast<double>(p.x) - origin.x) * 20.0),
                      static_cast<float>((static_cast<double>(p.y) - origin.y) * 20.0)};
    };
    path.clear();
    PointF start = twips(PointF{element.X(), element.Y()});
    std::optional<PointF> control;
    float total = 0;
    // Each segment's Total is the arc length from the path's start to its end, accumulated in
    // order.
    auto added = [&] {
        total += path.back().Length;
        path.back().Total = total;
    };
    const std::int32_t count = element.tpCount();
    for (std::int32_t i = 1; i <= count; ++i) {
        const auto point = element.TweenPoint(i);
        const PointF p = twips(point->PointXY());
        const auto index = static_cast<std::int32_t>(path.size());
        // A first control point is only held. A second one in a row closes a curve at their
        // midpoint and becomes the new held control.
        if (point->PointType() == clsTweenPointData::Control) {
            if (!control) {
                control = p;
                continue;
            }
            const PointF mid{(control->x + p.x) / 2, (control->y + p.y) / 2};
            AddCurveSegment(path, index, start, *control, mid);
            control = p;
        } else if (control) {
            AddCurveSegment(path, index, start, *control, p);
            control.reset();
        } else {
            AddLineSegment(path, index, start, p);
        }
        added();
    }
    const PointF e = twips(endPoint);
    const auto index = static_cast<std::int32_t>(path.size());
    // A control point still held curves into the end point. Because this step always adds a
    // segment, the path never ends up empty.
    if (control)
        AddCurveSegment(path, index, start, *control, e);
    else
        AddLineSegment(path, index, start, e);
    added();
}

bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve) {
    if (curve.size() <= 1)
        return false;
    const size_t n = curve.size() - 1;
    // There are n pieces plus one final entry. For three points, piece 0 runs from (0,0) via
    // curve[0] to the midpoint of curve[0] and curve[1], piece 1 runs from there via curve[1] to
    // curve[2], and entry 2 holds only curve[2].x in x0.
    table.assign(n + 1, EasingCurveEntry{});
    PointF s{0, 0};
    PointF c = curve[0];
    for (size_t i = 1; i < n; ++i) {
        const PointF m{(curve[i].x + c.x) / 2, (curve[i].y + c.y) / 2};
        table[i - 1] = piece(s, c, m);
        s = m;
        c = curve[i];
    }
    table[n - 1] = piece(s, c, curve[n]);
    table[n].x0 = curve[n].x;
    return true;
}

} // namespace mdlSWFAuthoring
