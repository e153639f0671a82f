#pragma once

#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>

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

// Figures written straight into the scanlines of an RGB32 picture, for surfaces redrawn often
// (a QPainter call per figure costs far more than the few pixels it sets). Everything is cut to
// the picture and to the clip rectangle; right and bottom coordinates are left out as above.
// In XOR mix every pixel drawn is XORed with the colour instead of set to it.
class Scanlines {
public:
    // The picture must be Format_RGB32 (or ARGB32) and outlive the writer, and nothing else may
    // copy or resize it while the writer draws: the writer keeps the address of its pixels (a
    // timeline row sets thousands of short spans, and asking the picture for each line costs
    // more than the pixels set).
    explicit Scanlines(QImage& image);

    // Clipping to a rectangle (right and bottom left out), always inside the picture; NoClip
    // returns to the whole picture.
    void Clip(int left, int top, int right, int bottom);
    void NoClip();
    QRect ClipRect() const { return clip_; }

    bool XorMix() const { return xor_; }
    void XorMix(bool on) { xor_ = on; }

    // The solid box, right and bottom left out.
    void FillRect(int left, int top, int right, int bottom, QRgb colour);
    // GDI Rectangle with a one-pixel pen and a solid brush: the outline on the box's outer
    // pixels, the inside filled; right and bottom left out.
    void Rectangle(int left, int top, int right, int bottom, QRgb pen, QRgb brush);
    // The outline alone (a hollow brush).
    void Frame(int left, int top, int right, int bottom, QRgb pen);
    // A solid line from (x1, y1) to (x2, y2) of any slope, the end point left out; the current
    // position and the pen's pattern stay as they are.
    void Line(int x1, int y1, int x2, int y2, QRgb colour);

    // The pen's pattern for MoveTo and LineTo, in pixels along the line: solid, dotted (3 on,
    // 3 off) or dash-dot (9 on, 6 off, 3 on, 6 off). Setting it restarts the pattern.
    enum class PenStyle { Solid, Dot, DashDot };
    PenStyle Pen() const { return pen_; }
    void Pen(PenStyle style);
    // Moves the current position and restarts the pattern.
    void MoveTo(int x, int y);
    // A line from the current position to (x, y) in the pen's pattern, the end point left out;
    // the pattern runs on into the next LineTo, and (x, y) becomes current. Only the pixels
    // inside the clip are visited, so far-away end points cost nothing.
    void LineTo(int x, int y, QRgb colour);
    // The cubic Bezier from the current position through the control points points[0] and
    // points[1] to points[2], as joined LineTo pieces; points[2] becomes current.
    void PolyBezierTo(const std::array<QPoint, 3>& points, QRgb colour);
    QPoint CurrentPosition() const { return QPoint(x_, y_); }

    // The ellipse inscribed in the box (right and bottom left out): its outline pixels in `pen`,
    // the pixels inside them in `brush` (none for a hollow brush). Each pixel is drawn once, so
    // in XOR mix drawing it twice removes it.
    void Ellipse(int left, int top, int right, int bottom, QRgb pen, std::optional<QRgb> brush);

    // One pixel.
    void SetPixel(int x, int y, QRgb colour);
    // The inside of a Rectangle painted with a hatched brush of the style HS_BDIAGONAL (lines
    // rising to the right) whose origin is (originX, originY) and a transparent background:
    // the pixels where (x - originX + y - originY) mod 8 is 7 take the colour, the others stay.
    void HatchBDiagonal(int left, int top, int right, int bottom, int originX, int originY,
                        QRgb colour);

private:
    // The rectangle cut to the clip; false when nothing is left.
    bool cut(int& left, int& top, int& right, int& bottom) const;
    void span(int y, int left, int right, QRgb colour);
    // The pixels of the line from (x1, y1) for `steps` steps along its longer axis; `phase` is
    // the pattern position of its first pixel.
    void line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, PenStyle style,
              std::int64_t phase, QRgb colour);

    QImage& image_;
    uchar* bits_;
    qsizetype stride_;
    QRect clip_;
    bool xor_ = false;
    PenStyle pen_ = PenStyle::Solid;
    int x_ = 0;
    int y_ = 0;
    // Pattern position of the next LineTo's first pixel.
    std::int64_t phase_ = 0;
};

} // namespace GdiDraw
