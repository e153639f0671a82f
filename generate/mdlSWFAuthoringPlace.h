#pragma once

#include "core/PointTypes.h"

#include <cstdint>
#include <memory>

class clsLayerObjElement;
class clsSWFTagPlaceObject;

namespace mdlSWFAuthoring {

// The element's matrix relative to `origin` (pixels) into `place`.
void SetElementMatrix(clsSWFTagPlaceObject& place, const clsLayerObjElement& element, POINT origin);
// The element's colour transform into `place`: its colour filter when on, else its brightness
// and opacity over unchanged colours.
void SetElementColor(clsSWFTagPlaceObject& place, const clsLayerObjElement& element);

// The placement of a key frame's element: character `id` (0 moves what is at the depth) at
// `depth`, its matrix relative to `origin` (pixels), its colour, and from SWF 8 its blend mode
// and filters, matched to `neighbour` (the element at the other end of a tween, or none).
std::shared_ptr<clsSWFTagPlaceObject> NewPlaceObject(std::int32_t id, std::int32_t depth,
                                                     const clsLayerObjElement& element,
                                                     POINT origin,
                                                     const clsLayerObjElement* neighbour);

} // namespace mdlSWFAuthoring
