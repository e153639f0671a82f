#include "ui/widgets/GdiDraw.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace GdiDraw {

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
        painter.drawLine(points[i], points[(i + 1) % points.size()]);
        painter.drawPoint(points[i]);
    }
    painter.restore();
}

namespace {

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

Scanlines::Scanlines(QImage& image)
    : image_(image), bits_(image.bits()), stride_(image.bytesPerLine()), clip_(image.rect()) {}

void Scanlines::Clip(int left, int top, int right, int bottom) {
    clip_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image_.rect());
}

void Scanlines::NoClip() {
    clip_ = image_.rect();
}

bool Scanlines::cut(int& left, int& top, int& right, int& bottom) const {
    left = std::max(left, clip_.left());
    top = std::max(top, clip_.top());
    right = std::min(right, clip_.right() + 1);
    bottom = std::min(bottom, clip_.bottom() + 1);
    return left < right && top < bottom;
}

void Scanlines::span(int y, int left, int right, QRgb colour) {
    auto* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    if (xor_) {
        const QRgb bits = colour & 0x00FFFFFFu;
        for (int x = left; x < right; ++x)
            line[x] ^= bits;
    } else {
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
    FillRect(left + 1, top + 1, right - 1, bottom - 1, brush);
    Frame(left, top, right, bottom, pen);
}

void Scanlines::Line(int x1, int y1, int x2, int y2, QRgb colour) {
    if (x1 == x2 && y1 != y2)
        FillRect(x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1, y2 - 1) + 1, colour);
    else if (y1 == y2 && x1 != x2)
        FillRect(std::min(x1, x2 + 1), y1, std::max(x1, x2 - 1) + 1, y1 + 1, colour);
}

void Scanlines::SetPixel(int x, int y, QRgb colour) {
    FillRect(x, y, x + 1, y + 1, colour);
}

void Scanlines::HatchBDiagonal(int left, int top, int right, int bottom, int originX,
                               int originY, QRgb colour) {
    if (!cut(left, top, right, bottom))
        return;
    for (int y = top; y < bottom; ++y) {
        // The first x of the row with (x - originX + y - originY) mod 8 = 7, then every 8th.
        const int phase = (((7 - (y - originY) + originX - left) % 8) + 8) % 8;
        for (int x = left + phase; x < right; x += 8)
            span(y, x, x + 1, colour);
    }
}

} // namespace GdiDraw
