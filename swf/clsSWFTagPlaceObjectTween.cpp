/*
 * Computes the in-between placements of a motion tween. pathPoint turns a position ratio into a
 * point on a TweenPath of straight and quadratic curve segments, whose Total fields are running
 * lengths. InterpolatePlace mixes two key placements linearly by a property ratio and takes the
 * position from that point. The TweenSearch and prevPositionRatio_ carry over between the calls of
 * one run, so each search starts from the segment where the last one stopped.
 */
#include "core/mdlMainGeometry.h"
#include "core/vb/convert.h"
#include "model/filters/clsFilterData.h"
#include "swf/RoundedLong.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <algorithm>
#include <array>

namespace {

// The point at distance `d` (twips) along the path, continuing the search state.
PointF pathPoint(const TweenPath& path, std::int32_t positionRatio, bool backward,
                 clsSWFTagPlaceObject::TweenSearch& search) {
    // Ratio 0 is the path's start point, and the search state is left untouched.
    if (positionRatio == 0)
        return path.front().Points.front();
    const auto last = static_cast<std::int32_t>(path.size()) - 1;
    // The target arc length: a 1000-twip path at ratio 32768 gives about 500.01.
    float d = static_cast<float>(static_cast<double>(path.back().Total) *
                                 (static_cast<double>(positionRatio) / 65535.0));
    std::int32_t index = std::clamp(search.Segment, 0, last);
    // Ratios beyond 0..65535 (custom curves) stop the search at the first or last segment.
    if (backward) {
        // Steps back past the segments whose running total reaches d, then one forward: totals
        // 100, 300, 600 with d = 250 stop at index 0 and land on segment 1.
        while (index >= 0 && path[static_cast<size_t>(index)].Total >= d)
            --index;
        // Beyond the path's end the search stays on the last segment.
        index = std::min(index + 1, last);
    } else {
        // Stops at the first segment whose running total reaches d, or at the last one.
        while (index < last && path[static_cast<size_t>(index)].Total < d)
            ++index;
    }
    // d becomes the distance into the segment: 250 - 100 = 150 in the example above.
    if (index != 0)
        d -= path[static_cast<size_t>(index) - 1].Total;
    // A new segment restarts the curve search, because Param and Length belong to the old segment.
    if (index != search.Segment) {
        search.Segment = index;
        search.Param = 0;
        search.Length = 0;
    }
    const TweenSegment& segment = path[static_cast<size_t>(index)];
    // A zero-length segment gives its start point, so the division below never divides by zero.
    if (segment.Length == 0)
        return segment.Points.front();
    if (segment.Kind == TweenSegment::Curve && segment.Points.size() == 3) {
        const std::array<PointF, 3> p{segment.Points[0], segment.Points[1], segment.Points[2]};
        const double s =
            mdlMain::FindBezierParamByLength(p, d, search.Param, search.Length, segment.Steps);
        const double u = 1 - s;
        // The quadratic Bézier (1-s)² P0 + 2(1-s)s P1 + s² P2.
        return {static_cast<float>(2 * u * s * p[1].x + u * u * p[0].x + s * s * p[2].x),
                static_cast<float>(2 * u * s * p[1].y + u * u * p[0].y + s * s * p[2].y)};
    }
    // Length 200 and d = 150 give f = 0.75, three quarters of the way to the end.
    const double f = static_cast<double>(d) / segment.Length;
    search.Param = 1 - f;
    const PointF a = segment.Points.front();
    const PointF b = segment.Points.back();
    return {static_cast<float>(a.x * (1 - f) + b.x * f),
            static_cast<float>(a.y * (1 - f) + b.y * f)};
}

} // namespace

clsSWFTagPlaceObject clsSWFTagPlaceObject::InterpolatePlace(const clsSWFTagPlaceObject& end,
                                                            std::int32_t positionRatio,
                                                            std::int32_t propertyRatio,
                                                            const TweenPath& path,
                                                            TweenSearch& search) {
    // The weights sum to 1: ratio 16384 gives about 0.75 and 0.25, so scales 1 and 2 mix to about
    // 1.25.
    const double src = (65535.0 - propertyRatio) / 65535.0;
    const double dst = propertyRatio / 65535.0;
    auto mixF = [&](float a, float b) { return static_cast<float>(a * src + b * dst); };
    auto mixI = [&](std::int32_t a, std::int32_t b) { return SaturatedLong(a * src + b * dst); };
    // With no curve search under way, the previous ratio is reset, so the first step counts as
    // forward.
    if (search.Param == 0)
        prevPositionRatio_ = positionRatio;

    clsSWFTagPlaceObject between;
    between.Depth(Depth_);
    between.PlaceCnt(PlaceCnt_);
    between.ClippingDepth(ClippingDepth_);
    // Without a path, the translation stays this placement's own and is not mixed toward end.
    if (end.blMatrixMorphing_) {
        PointF point{static_cast<float>(TranslateX_), static_cast<float>(TranslateY_)};
        if (!path.empty())
            point = pathPoint(path, positionRatio, positionRatio < prevPositionRatio_, search);
        between.SetMatrix(
            mixF(ScaleX_, end.ScaleX_), mixF(ScaleY_, end.ScaleY_), mixF(Rotate_, end.Rotate_),
            SaturatedLong(point.x), SaturatedLong(point.y), mixI(CtrlX_, end.CtrlX_),
            mixI(CtrlY_, end.CtrlY_), mixF(SkewX_, end.SkewX_), mixF(SkewY_, end.SkewY_));
    }
    if (end.blColorMorphing_)
        between.SetColorTransform(mixI(MultRed_, end.MultRed_), mixI(MultGreen_, end.MultGreen_),
                                  mixI(MultBlue_, end.MultBlue_), mixI(AddRed_, end.AddRed_),
                                  mixI(AddGreen_, end.AddGreen_), mixI(AddBlue_, end.AddBlue_),
                                  mixI(MultAlpha_, end.MultAlpha_), mixI(AddAlpha_, end.AddAlpha_));
    if (end.blFilterMorphing_ && (FilterCount_ != 0 || end.FilterCount_ != 0)) {
        // A side without a set morphs as one without filters.
        const clsFilterData none;
        const clsFilterData& from = inFilter_ ? *inFilter_ : none;
        const clsFilterData& to = end.inFilter_ ? *end.inFilter_ : none;
        between.inFilter(from.Morphing(to, src, dst));
    }
    // Kept so that the next call can tell whether the ratio moved backward.
    prevPositionRatio_ = positionRatio;
    return between;
}
