#pragma once

#include "core/PointTypes.h"
#include "swf/TweenPath.h"

#include <cstdint>
#include <vector>

class clsLayerObjElement;

// The geometry of tweens: motion paths of straight and quadratic segments measured by arc
// length, and the pieces of custom easing curves.
namespace mdlSWFAuthoring {

double GetDistance(double dx, double dy);
// Fills entry `index` of the path with the straight segment start-end; start moves to end.
void AddLineSegment(TweenPath& path, std::int32_t index, PointF& start, PointF end);
// Fills entry `index` with the quadratic segment start-control-end; start moves to end.
void AddCurveSegment(TweenPath& path, std::int32_t index, PointF& start, PointF control,
                     PointF end);
// The motion path of the element from its position through its tween points to `endPoint`
// (pixels), in twips relative to `origin` (pixels). Two control points in a row meet at their
// midpoint; without tween points the path is one straight segment.
void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                    POINT origin);
// The pieces of a custom easing curve from (0, 0) through its control points to its last
// point. False, leaving the table alone, when the curve has only its last point.
bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve);

} // namespace mdlSWFAuthoring
