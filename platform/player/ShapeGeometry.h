#pragma once

#include "platform/player/SwfMovie.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace player {

// A shape's outline assembled for drawing, in twips. Each edge bounds the fill on its left
// (fill style 0) and the one on its right (fill style 1); the edges of one fill are joined end to
// start into closed contours, so overlapping and touching regions of different fills stay apart.
struct ShapeLayer {
    enum Kind : std::uint8_t { Fill, Stroke };
    Kind kind = Fill;
    std::int32_t style = 0; // index into the shape's fills or lines, 0-based
    QPainterPath path;
};

struct ShapeGeometry {
    std::vector<ShapeLayer> layers; // in drawing order: per style group, fills then lines
};

ShapeGeometry BuildGeometry(const std::vector<ShapeRecord>& records, std::size_t fillCount,
                            std::size_t lineCount);

// The union of every fill of the records as one winding path (glyphs, masks).
QPainterPath FilledOutline(const std::vector<ShapeRecord>& records);

// A morph shape at `t` (0 start, 1 end): records, fills and lines interpolated.
Shape MorphAt(const MorphShape& morph, double t);

} // namespace player
