/*
 * Builds motion-path segments with their lengths: a straight segment measures its chord, and a
 * curve integrates its quadratic arc in a number of steps set by its control polygon.
 */
#include "swf/TweenPath.h"

#include "core/mdlMainGeometry.h"

#include <cmath>

namespace {

double distance(PointF a, PointF b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

TweenSegment StraightSegment(PointF start, PointF end) {
    TweenSegment segment;
    segment.Kind = TweenSegment::Straight;
    segment.Points = {start, end};
    segment.Length = static_cast<float>(distance(start, end));
    return segment;
}

TweenSegment CurveSegment(PointF start, PointF control, PointF end) {
    TweenSegment segment;
    segment.Kind = TweenSegment::Curve;
    segment.Points = {start, control, end};
    // E.g. start (0,0), control (30,40), end (60,0): 50 + 50 = 100, so 5 steps.
    segment.Steps = (distance(control, start) + distance(control, end)) / 20.0;
    // Steps is 0 only when all three points coincide, and the length is then 0 without
    // integrating.
    segment.Length = segment.Steps > 0
                         ? mdlMain::GetQuadBezierLength({start, control, end}, segment.Steps)
                         : 0.0f;
    return segment;
}
