#pragma once

#include "core/PointTypes.h"

#include <array>
#include <cstdint>

// The drawing surface of a picture box, as the curve drawing of the easing editors uses it: a
// current position, a pen (its colour is the picture's, set by the caller) and a fill colour for
// closed figures. The user interface implements it over its painter; tests record the calls.
class PictureCanvas {
public:
    virtual ~PictureCanvas() = default;

    // The colour that fills ellipses: RGB with red in the low byte.
    virtual void FillColor(std::uint32_t rgb) = 0;

    // Moves the current position without drawing.
    virtual void MoveTo(POINT point) = 0;

    // Draws a straight line from the current position to `point`, which becomes current.
    virtual void LineTo(POINT point) = 0;

    // Draws the ellipse inside the box (right and bottom excluded), outlined with the pen and
    // filled with the fill colour. The current position does not move.
    virtual void Ellipse(const RECT& box) = 0;

    // Draws a cubic Bezier from the current position with the two control points points[0] and
    // points[1] to points[2], which becomes current.
    virtual void PolyBezierTo(const std::array<POINT, 3>& points) = 0;
};
