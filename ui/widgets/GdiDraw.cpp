/*
 * Draws in the manner of GDI: boxes have exclusive right and bottom edges, and lines leave out
 * their end point. The free functions paint through a QPainter with antialiasing off, or invert a
 * dotted focus outline in an image. Scanlines writes pixels straight into an image's rows, clipped
 * to a box, either as opaque colours or, when xor_ is set, by flipping their RGB bits. It keeps a
 * current point, a pen style and a pattern phase, so a path is a MoveTo followed by LineTo or
 * PolyBezierTo calls, each starting where the last ended.
 */
#include "ui/widgets/GdiDraw.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace GdiDraw {

// The outline runs over the fill's edge pixels: a box from 0 to 4 gets a 3-wide rectangle, which
// the 1-pixel pen draws over pixels 0 to 3. An invalid colour leaves out its part.
void Rectangle(QPainter& painter, int left, int top, int right, int bottom, const QColor& pen,
               const QColor& fill) {
    if (right <= left || bottom <= top)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (fill.isValid())
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), fill);
    if (pen.isValid()) {
        painter.setPen(QPen(pen, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    painter.restore();
}

void Line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour) {
    // Only level or upright lines are drawn, without their end point: from y 5 to y 1 fills rows 2
    // to 5. A slanting line or a single point draws nothing.
    if (x1 == x2 && y1 != y2)
        painter.fillRect(QRect(QPoint(x1, std::min(y1, y2 + 1)), QPoint(x1, std::max(y1, y2 - 1))),
                         colour);
    else if (y1 == y2 && x1 != x2)
        painter.fillRect(QRect(QPoint(std::min(x1, x2 + 1), y1), QPoint(std::max(x1, x2 - 1), y1)),
                         colour);
}

void Polygon(QPainter& painter, const QPolygon& points, const QColor& pen, const QColor& fill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(pen, 1));
    painter.setBrush(fill);
    painter.drawPolygon(points);
    // Aliased polygons leave out the pixels of their last rows; lines and points do not.
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The modulo closes the outline from the last point back to the first.
        painter.drawLine(points[i], points[(i + 1) % points.size()]);
        painter.drawPoint(points[i]);
    }
    painter.restore();
}

namespace {

// Flipping the low 24 bits inverts the colour and keeps alpha; pixels off the image are skipped.
void invert(QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
}

} // namespace

void DrawFocusRect(QImage& image, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    // Every outline pixel whose distance in x plus y from the top left corner is even, each once.
    const auto dot = [&](int x, int y) {
        if (((x - left) + (y - top)) % 2 == 0)
            invert(image, x, y);
    };
    // The top and bottom rows take the corners and the sides leave them out. The guards keep a
    // one-row or one-column box from inverting a pixel twice, which would undo it.
    for (int x = left; x < right; ++x) {
        dot(x, top);
        if (bottom - 1 > top)
            dot(x, bottom - 1);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        dot(left, y);
        if (right - 1 > left)
            dot(right - 1, y);
    }
}

// Rows are read as QRgb values, so the image must hold 32 bits per pixel; the clip starts as the
// whole image.
Scanlines::Scanlines(QImage& image)
    : image_(image), bits_(image.bits()), stride_(image.bytesPerLine()), clip_(image.rect()) {}

void Scanlines::Clip(int left, int top, int right, int bottom) {
    // The half-open box becomes an inclusive rectangle cut to the image, so no later write leaves
    // the image.
    clip_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image_.rect());
}

void Scanlines::NoClip() {
    clip_ = image_.rect();
}

// Narrows the caller's half-open box to the clip in place; false when nothing is left.
bool Scanlines::cut(int& left, int& top, int& right, int& bottom) const {
    left = std::max(left, clip_.left());
    top = std::max(top, clip_.top());
    right = std::min(right, clip_.right() + 1);
    bottom = std::min(bottom, clip_.bottom() + 1);
    return left < right && top < bottom;
}

void Scanlines::span(int y, int left, int right, QRgb colour) {
    // There is no bounds check here: every caller clips the span first.
    auto* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    if (xor_) {
        const QRgb bits = colour & 0x00FFFFFFu;
        for (int x = left; x < right; ++x)
            line[x] ^= bits;
    } else {
        // Setting forces full alpha; the XOR branch leaves alpha as it was.
        std::fill(line + left, line + right, colour | 0xFF000000u);
    }
}

void Scanlines::FillRect(int left, int top, int right, int bottom, QRgb colour) {
    if (!cut(left, top, right, bottom))
        return;
    for (int y = top; y < bottom; ++y)
        span(y, left, right, colour);
}

void Scanlines::Frame(int left, int top, int right, int bottom, QRgb pen) {
    if (right <= left || bottom <= top)
        return;
    // Top and bottom rows span the full width and the sides only the rows between, so no pixel is
    // written twice, which matters when drawing by XOR.
    FillRect(left, top, right, top + 1, pen);
    if (bottom - 1 > top)
        FillRect(left, bottom - 1, right, bottom, pen);
    FillRect(left, top + 1, left + 1, bottom - 1, pen);
    if (right - 1 > left)
        FillRect(right - 1, top + 1, right, bottom - 1, pen);
}

void Scanlines::Rectangle(int left, int top, int right, int bottom, QRgb pen, QRgb brush) {
    if (right <= left || bottom <= top)
        return;
    // The fill stops a pixel inside the frame, so the two never overlap; a box two pixels wide or
    // high gets no fill.
    FillRect(left + 1, top + 1, right - 1, bottom - 1, brush);
    Frame(left, top, right, bottom, pen);
}

void Scanlines::Line(int x1, int y1, int x2, int y2, QRgb colour) {
    // Solid, so the phase plays no part; the end point is left out as in line.
    line(x1, y1, x2, y2, PenStyle::Solid, 0, colour);
}

namespace {

// Whether the pattern draws the pixel at position `phase` along the line.
bool patternOn(Scanlines::PenStyle style, std::int64_t phase) {
    switch (style) {
    // Dot draws 3 pixels and skips 3; DashDot, over 24, draws 9, skips 6, draws 3 and skips 6.
    case Scanlines::PenStyle::Dot:
        return phase % 6 < 3;
    case Scanlines::PenStyle::DashDot: {
        const std::int64_t p = phase % 24;
        return p < 9 || (p >= 15 && p < 18);
    }
    default:
        return true;
    }
}

} // namespace

void Scanlines::line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     PenStyle style, std::int64_t phase, QRgb colour) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    // Steps i run from 0 to steps - 1, so the end point is never drawn.
    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0 || clip_.isEmpty())
        return;
    // A solid level or upright line is a run of pixels (a timeline draws thousands of frame
    // lines per row).
    if (style == PenStyle::Solid && (dx == 0 || dy == 0)) {
        // The run becomes a half-open box without the end point: from x 5 to x 2, left is 3 and
        // right 6, giving pixels 3 to 5.
        const std::int64_t left = dx < 0 ? x2 + 1 : x1;
        const std::int64_t top = dy < 0 ? y2 + 1 : y1;
        const std::int64_t right = dx == 0 ? x1 + 1 : dx < 0 ? x1 + 1 : x2;
        const std::int64_t bottom = dy == 0 ? y1 + 1 : dy < 0 ? y1 + 1 : y2;
        const auto within = [](std::int64_t v, int low, int high) {
            return int(std::clamp<std::int64_t>(v, low, high));
        };
        // Cut to one past the clip on every side first, so the ends fit an int.
        FillRect(within(left, clip_.left() - 1, clip_.right() + 1),
                 within(top, clip_.top() - 1, clip_.bottom() + 1),
                 within(right, clip_.left() - 1, clip_.right() + 1),
                 within(bottom, clip_.top() - 1, clip_.bottom() + 1), colour);
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major1 = xMajor ? x1 : y1;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minor1 = xMajor ? y1 : x1;
    const std::int64_t minorRun = xMajor ? dy : dx;
    const std::int64_t low = xMajor ? clip_.left() : clip_.top();
    const std::int64_t high = xMajor ? clip_.right() : clip_.bottom();
    // Steps i whose major coordinate major1 + i * majorSign lies in the clip.
    std::int64_t first = majorSign > 0 ? low - major1 : major1 - high;
    std::int64_t last = majorSign > 0 ? high - major1 : major1 - low;
    // With major1 = -100, a clip from 0 to 9 and a rising line, only steps 100 to 109 are tried,
    // so far-off ends cost no idle steps.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);
    for (std::int64_t i = first; i <= last; ++i) {
        if (!patternOn(style, phase + i))
            continue;
        // The minor coordinate rounded to the nearest pixel, halves away from the start.
        // Far end points need more than 64 bits here (steps and runs reach 2^32).
        __extension__ using Wide = unsigned __int128;
        // offset = floor((2 i |run| + steps) / (2 steps)), which is i |run| / steps rounded; with
        // i = 1, run 1 and steps 2, the half becomes 1.
        const Wide twice = Wide(2) * Wide(i) * Wide(std::llabs(minorRun)) + Wide(steps);
        const std::int64_t offset =
            std::int64_t(twice / (Wide(2) * Wide(steps))) * (minorRun < 0 ? -1 : 1);
        const std::int64_t major = major1 + i * majorSign;
        const std::int64_t minor = minor1 + offset;
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (x < clip_.left() || x > clip_.right() || y < clip_.top() || y > clip_.bottom())
            continue;
        span(int(y), int(x), int(x) + 1, colour);
    }
}

void Scanlines::Pen(PenStyle style) {
    pen_ = style;
    phase_ = 0;
}

void Scanlines::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
    phase_ = 0;
}

void Scanlines::LineTo(int x, int y, QRgb colour) {
    line(x_, y_, x, y, pen_, phase_, colour);
    // The phase moves on by the line's steps modulo 24, a period of both patterns, so a dashed
    // polyline carries its pattern over each joint: after a 10-step line the next starts at 10.
    phase_ =
        (phase_ + std::max(std::llabs(std::int64_t(x) - x_), std::llabs(std::int64_t(y) - y_))) %
        24;
    x_ = x;
    y_ = y;
}

void Scanlines::PolyBezierTo(const std::array<QPoint, 3>& points, QRgb colour) {
    const double px[4] = {double(x_), double(points[0].x()), double(points[1].x()),
                          double(points[2].x())};
    const double py[4] = {double(y_), double(points[0].y()), double(points[1].y()),
                          double(points[2].y())};
    // Pieces of about 4 pixels along the control polygon, at most 1024.
    double length = 0;
    for (int k = 1; k < 4; ++k)
        length += std::hypot(px[k] - px[k - 1], py[k] - py[k - 1]);
    // A control polygon 40 pixels long gives 10 pieces. The curve's points at t = 0.1 to 0.9 are
    // rounded, and the exact end point is drawn last.
    const int pieces = int(std::clamp(std::ceil(length / 4), 1.0, 1024.0));
    for (int k = 1; k < pieces; ++k) {
        const double t = double(k) / pieces;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        LineTo(int(std::lround(a * px[0] + b * px[1] + c * px[2] + d * px[3])),
               int(std::lround(a * py[0] + b * py[1] + c * py[2] + d * py[3])), colour);
    }
    LineTo(points[2].x(), points[2].y(), colour);
}

void Scanlines::Ellipse(int left, int top, int right, int bottom, QRgb pen,
                        std::optional<QRgb> brush) {
    if (right <= left || bottom <= top)
        return;
    // Pixel centres inside the ellipse that fills the box; a row's inside pixels form one span.
    const double cx = (double(left) + right) / 2;
    const double cy = (double(top) + bottom) / 2;
    const double a = (double(right) - left) / 2;
    const double b = (double(bottom) - top) / 2;
    struct Span {
        std::int64_t l = 1;
        std::int64_t r = 0; // empty when r < l
    };
    const auto spanOf = [&](std::int64_t y) {
        Span s;
        if (y < top || y >= bottom)
            return s;
        // A row's pixels are inside when their centres (x + 0.5, y + 0.5) lie within the ellipse;
        // the 1e-9 keeps centres exactly on its edge, and rows outside the box are empty.
        const double v = (double(y) + 0.5 - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1 - v * v)) + 1e-9;
        s.l = std::max<std::int64_t>(left, std::int64_t(std::ceil(cx - half - 0.5)));
        s.r = std::min<std::int64_t>(right - 1, std::int64_t(std::floor(cx + half - 0.5)));
        return s;
    };
    const std::int64_t firstRow = std::max<std::int64_t>(top, clip_.top());
    const std::int64_t lastRow = std::min<std::int64_t>(bottom - 1, clip_.bottom());
    const auto put = [&](std::int64_t y, std::int64_t l, std::int64_t r, QRgb colour) {
        l = std::max<std::int64_t>(l, clip_.left());
        r = std::min<std::int64_t>(r, clip_.right());
        if (l <= r)
            span(int(y), int(l), int(r) + 1, colour);
    };
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const Span row = spanOf(y);
        if (row.r < row.l)
            continue;
        // Inside pixels whose four neighbours are all inside; the rest of the row is outline.
        const Span above = spanOf(y - 1);
        const Span below = spanOf(y + 1);
        // A 3 by 3 box gives three full rows, and only the centre pixel is fill.
        const std::int64_t innerL = std::max({row.l + 1, above.l, below.l});
        const std::int64_t innerR = std::min({row.r - 1, above.r, below.r});
        if (innerR < innerL) {
            put(y, row.l, row.r, pen);
            continue;
        }
        put(y, row.l, innerL - 1, pen);
        // Without a brush the inside is left untouched and only the outline is drawn.
        if (brush)
            put(y, innerL, innerR, *brush);
        put(y, innerR + 1, row.r, pen);
    }
}

void Scanlines::SetPixel(int x, int y, QRgb colour) {
    // A one-pixel FillRect, so it is clipped and follows the XOR mode.
    FillRect(x, y, x + 1, y + 1, colour);
}

void Scanlines::HatchBDiagonal(int left, int top, int right, int bottom, int originX, int originY,
                               QRgb colour) {
    if (!cut(left, top, right, bottom))
        return;
    for (int y = top; y < bottom; ++y) {
        // The first x of the row with (x - originX + y - originY) mod 8 = 7, then every 8th.
        const int phase = (((7 - (y - originY) + originX - left) % 8) + 8) % 8;
        // The + 8 keeps the phase non-negative when the first % gives a negative value. With
        // origin and left at 0, row 0 starts at x 7 and row 1 at x 6, so the lines rise to the
        // right, and boxes with one origin hatch in step.
        for (int x = left + phase; x < right; x += 8)
            span(y, x, x + 1, colour);
    }
}

} // namespace GdiDraw
