#include "ui/widgets/PictureBoxCanvas.h"

#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

PictureBoxCanvas::PictureBoxCanvas(PictureBox& box) : box_(box), lines_(box.Image()) {}

QRgb PictureBoxCanvas::pen() {
    lines_.XorMix(box_.XorMode());
    return SysColor::ToQColor(box_.ForeColor()).rgb();
}

std::optional<QRgb> PictureBoxCanvas::fill() const {
    if (hollow_)
        return std::nullopt;
    return fill_;
}

void PictureBoxCanvas::FillColor(std::uint32_t rgb) {
    fill_ = SysColor::ToQColor(rgb).rgb();
}

void PictureBoxCanvas::MoveTo(POINT point) {
    lines_.MoveTo(point.x, point.y);
}

void PictureBoxCanvas::LineTo(POINT point) {
    lines_.LineTo(point.x, point.y, pen());
}

void PictureBoxCanvas::Ellipse(const RECT& box) {
    lines_.Ellipse(box.left, box.top, box.right, box.bottom, pen(), fill());
}

void PictureBoxCanvas::PolyBezierTo(const std::array<POINT, 3>& points) {
    lines_.PolyBezierTo({QPoint(points[0].x, points[0].y), QPoint(points[1].x, points[1].y),
                         QPoint(points[2].x, points[2].y)},
                        pen());
}

void PictureBoxCanvas::Rectangle(const RECT& box) {
    const QRgb outline = pen();
    if (const auto inside = fill())
        lines_.Rectangle(box.left, box.top, box.right, box.bottom, outline, *inside);
    else
        lines_.Frame(box.left, box.top, box.right, box.bottom, outline);
}
