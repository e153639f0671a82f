#pragma once

#include "core/PointTypes.h"

#include <cstdint>
#include <vector>

// One segment of a motion path, in twips relative to the movie's origin.
struct TweenSegment {
    enum : std::int32_t { Straight = 0, Curve = 1 };
    std::int32_t Kind = Straight;
    // Start and end; for a curve start, control and end.
    std::vector<PointF> Points;
    float Length = 0;
    // The lengths of this segment and all before it.
    float Total = 0;
    // Curves: integration steps of the length, the control polygon's length / 20.
    double Steps = 0;
};

// A motion path: its segments in path order, each starting where the one before ends.
using TweenPath = std::vector<TweenSegment>;

// A straight segment from start to end, with its length (Total left to the caller).
TweenSegment StraightSegment(PointF start, PointF end);
// A quadratic curve segment, with its integration steps and arc length; three coinciding points
// have no length.
TweenSegment CurveSegment(PointF start, PointF control, PointF end);

// One quadratic piece of a custom easing curve: x(s) = A s^2 + 2 B s + x0 and
// y(s) = (1-s)^2 y0 + 2 s (1-s) y1 + s^2 y2 for s in 0..1. The entry after the last piece holds
// only x0, the x where the curve ends.
struct EasingCurveEntry {
    float A = 0;
    float B = 0;
    float x0 = 0;
    float y0 = 0;
    float y1 = 0;
    float y2 = 0;
};

using EasingCurveTable = std::vector<EasingCurveEntry>;
