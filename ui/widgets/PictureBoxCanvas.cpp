/*
 * Draws figures into a picture box's image through a GdiDraw::Scanlines that is bound to that
 * image when the canvas is built. Each figure call first calls pen(), which reads the box's
 * ForeColor and XorMode at that moment. When the pen is wider than one pixel, nib() repeats the
 * figure at every offset of the square nib, and then the figure is drawn once more unshifted. The
 * thick figure therefore spreads up and left of the one-pixel figure. The fill colour and the
 * hollow flag are kept here, and fill() combines them into the inside colour.
 */
#include "ui/widgets/PictureBoxCanvas.h"

#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

PictureBoxCanvas::PictureBoxCanvas(PictureBox& box) : box_(box), lines_(box.Image()) {}

QRgb PictureBoxCanvas::pen() {
    // The XOR mix is set again for every figure, so a change to the box's XorMode between two
    // calls takes effect on the next figure.
    lines_.XorMix(box_.XorMode());
    return SysColor::ToQColor(box_.ForeColor()).rgb();
}

std::optional<QRgb> PictureBoxCanvas::fill() const {
    // Hollow takes precedence over any fill colour that was set. An empty optional tells the
    // figure calls to leave the inside untouched.
    if (hollow_)
        return std::nullopt;
    return fill_;
}

template <class Draw>
void PictureBoxCanvas::nib(const Draw& draw) const {
    // With width 3 the offsets are (1,0), (2,0), (0,1), (1,1), (2,1), (0,2), (1,2) and (2,2),
    // eight in all. With width 1 the lambda never runs.
    for (int dy = 0; dy < penWidth_; ++dy)
        for (int dx = 0; dx < penWidth_; ++dx)
            if (dx || dy)
                draw(QPoint(dx, dy));
}

void PictureBoxCanvas::FillColor(std::uint32_t rgb) {
    fill_ = SysColor::ToQColor(rgb).rgb();
}

void PictureBoxCanvas::MoveTo(POINT point) {
    lines_.MoveTo(point.x, point.y);
}

void PictureBoxCanvas::LineTo(POINT point) {
    const QRgb colour = pen();
    const QPoint from = lines_.CurrentPosition();
    nib([&](QPoint d) {
        lines_.Line(from.x() - d.x(), from.y() - d.y(), point.x - d.x(), point.y - d.y(), colour);
    });
    // The unshifted line is drawn last, and through LineTo rather than Line. This leaves the
    // current position at `point`, ready for the next LineTo.
    lines_.LineTo(point.x, point.y, colour);
}

void PictureBoxCanvas::Ellipse(const RECT& box) {
    const QRgb outline = pen();
    const auto inside = fill();
    nib([&](QPoint d) {
        lines_.Ellipse(box.left - d.x(), box.top - d.y(), box.right - d.x(), box.bottom - d.y(),
                       outline, inside);
    });
    lines_.Ellipse(box.left, box.top, box.right, box.bottom, outline, inside);
}

void PictureBoxCanvas::PolyBezierTo(const std::array<POINT, 3>& points) {
    const QRgb colour = pen();
    const auto moved = [&points](QPoint d) {
        return std::array<QPoint, 3>{QPoint(points[0].x, points[0].y) - d,
                                     QPoint(points[1].x, points[1].y) - d,
                                     QPoint(points[2].x, points[2].y) - d};
    };
    // The nib loop moves the current position for each shifted copy, so it only runs when there
    // are offsets to draw.
    if (penWidth_ > 1) {
        const QPoint from = lines_.CurrentPosition();
        nib([&](QPoint d) {
            lines_.MoveTo(from.x() - d.x(), from.y() - d.y());
            lines_.PolyBezierTo(moved(d), colour);
        });
        // The shifted copies left the current position at their own ends, so it is put back to the
        // start before the unshifted curve is drawn.
        lines_.MoveTo(from.x(), from.y());
    }
    lines_.PolyBezierTo(moved(QPoint()), colour);
}

void PictureBoxCanvas::Rectangle(const RECT& box) {
    const QRgb outline = pen();
    const auto inside = fill();
    const auto draw = [&](QPoint d) {
        const int l = box.left - d.x(), t = box.top - d.y();
        const int r = box.right - d.x(), b = box.bottom - d.y();
        if (inside)
            lines_.Rectangle(l, t, r, b, outline, *inside);
        else
            lines_.Frame(l, t, r, b, outline);
    };
    nib(draw);
    // Offset (0, 0) is the one-pixel rectangle, which nib skips, so it is drawn here last.
    draw(QPoint());
}
