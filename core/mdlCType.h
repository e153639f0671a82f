#pragma once

#include "core/PointTypes.h"

#include <cstdint>

// Makers of the plane's point and rectangle records.
namespace mdlCType {

// Fills `rect` with the four values and returns a copy of it.
inline RECT MakeRect(RECT& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) {
    rect = RECT{left, top, right, bottom};
    return rect;
}

// A point of the two values, unchanged. Whole-pixel points are POINT{x, y}.
inline PointF MakePointF(float x, float y) {
    return PointF{x, y};
}

// The stage position (X, Y) of a placed element, in pixels. Any element type that answers X()
// and Y() as Singles will do; the placed elements live above this layer.
template <typename Element>
PointF GetElementPoint(const Element& element) {
    return PointF{element.X(), element.Y()};
}

} // namespace mdlCType
