#pragma once

#include <QColor>
#include <QPolygon>
#include <QRect>

class QImage;
class QPainter;

// Figures drawn the way the widgets' pictures expect them, pixel for pixel: the right and bottom
// coordinates of a box are left out, pens are 1 pixel wide unless given, nothing is smoothed.
namespace GdiDraw {

// The box from (left, top) to (right, bottom), right and bottom left out: outlined in `pen`
// (no outline when invalid) and filled with `fill` (no fill when invalid).
void Rectangle(QPainter& painter, int left, int top, int right, int bottom, const QColor& pen,
               const QColor& fill);

// A horizontal or vertical line from (x1, y1) to (x2, y2), the end point left out.
void Line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);

// The closed figure through `points`, filled with `fill` and outlined in `pen` with every vertex
// and edge pixel drawn.
void Polygon(QPainter& painter, const QPolygon& points, const QColor& pen, const QColor& fill);

// The dotted focus rectangle from (left, top) to (right, bottom), right and bottom left out: every
// second pixel of the outline inverted, so drawing it twice removes it.
void DrawFocusRect(QImage& image, int left, int top, int right, int bottom);

} // namespace GdiDraw
