#pragma once

#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <cstdint>
#include <memory>

// Elements placed for the edit-handle tests.
namespace edit_bounds_test {

inline clsLayerObjElement& elementOf(const clsLayer& layer, std::int32_t index) {
    return *layer.Object(index)->Element();
}

struct Placement {
    float x = 0, y = 0, offsetX = 0, offsetY = 0;
    float scaleX = 1, scaleY = 1, angle = 0, skewX = 0, skewY = 0;
};

inline void place(clsLayerObjElement& e, const Placement& p) {
    e.X(p.x);
    e.Y(p.y);
    e.OffsetX(p.offsetX);
    e.OffsetY(p.offsetY);
    e.ScaleX(p.scaleX);
    e.ScaleY(p.scaleY);
    e.Angle(p.angle);
    e.SkewX(p.skewX);
    e.SkewY(p.skewY);
}

inline void addTweenPoint(clsLayerObjElement& e, float x, float y, std::int32_t type) {
    auto point = std::make_shared<clsTweenPointData>();
    point->X(x);
    point->Y(y);
    point->PointType(type);
    e.Addtp(point);
}

// The path of the first key frame of a tweened layer: a straight point at stage (100, 45), a
// curve point at (100, 85), and the second key frame at (140, 85).
inline void addPath(const clsLayer& layer) {
    auto& element = elementOf(layer, 1);
    addTweenPoint(element, 100, 45, clsTweenPointData::OnPath);
    addTweenPoint(element, 100, 85, clsTweenPointData::Control);
    elementOf(layer, 2).Point(PointF{140, 85});
}

} // namespace edit_bounds_test
