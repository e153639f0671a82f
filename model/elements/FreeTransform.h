#pragma once

#include "core/PointTypes.h"

#include <array>
#include <cstdint>

// Where the free transformation of a vector element puts a point of the vector image. The image
// is the box from (0, 0) to (width, height) in twips; the corners (upper left, upper right,
// lower right, lower left, in the image's own coordinates) are the positions its four corners
// move to. The point (x, y) goes to the intersection of the line joining the points at x/width
// along the top and the bottom edge with the line joining the points at y/height along the left
// and the right edge. Corners at the box's own corners leave every point where it is.
//
// Degenerate cases: a zero width or height counts the point as lying on the first edge; where
// the two lines are parallel (a quadrilateral folded onto a line) or meet beyond any coordinate,
// the midpoint of the top and bottom points is taken. Points are Singles on the way; the result
// is rounded to whole twips, halves to even, and kept inside what a movie's coordinates hold
// (TwipsField).
// `angle`, when given, receives the direction (degrees, mdlMain::GetAngle) of the line from the
// top point to the bottom point: how far a gradient at the point turns.
POINT MapFreeTransPoint(std::int32_t width, std::int32_t height,
                        const std::array<POINT, 4>& corners, double x, double y,
                        float* angle = nullptr);
