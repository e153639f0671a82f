/*
 * Draws bitmaps through a QPainter. Each call first converts the bitmap with image::DibToRgb32
 * into a new RGB32 QImage that owns its pixels, then draws that image. SetStretchBltMode only
 * stores the mode, and StretchDIBits alone reads it. A bitmap that does not convert draws nothing.
 */
#include "ui/widgets/PainterDibDevice.h"

#include "platform/image/Dib.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <optional>

namespace {

// The bitmap as an image that owns its pixels; a null image when the layout cannot be read.
QImage toImage(QByteArrayView bitmapInfo, QByteArrayView bits) {
    const std::optional<image::Rgb32Image> rgb = image::DibToRgb32(bitmapInfo, bits);
    if (!rgb)
        return {};
    QImage out(rgb->width, rgb->height, QImage::Format_RGB32);
    // rgb->pixels holds rows of width 4-byte pixels, with row y starting at element y * width;
    // each row is copied into the matching scanline of out.
    for (int y = 0; y < rgb->height; ++y)
        std::memcpy(out.scanLine(y), rgb->pixels.data() + std::size_t(y) * rgb->width,
                    std::size_t(rgb->width) * 4);
    return out;
}

} // namespace

std::int32_t PainterDibDevice::SetStretchBltMode(std::int32_t mode) {
    // Returns the mode that was in force before, so a caller can put it back.
    const std::int32_t previous = mode_;
    mode_ = mode;
    return previous;
}

void PainterDibDevice::SetDIBitsToDevice(std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, QByteArrayView bitmapInfo,
                                         QByteArrayView bits) {
    const QImage image = toImage(bitmapInfo, bits);
    // Copies the bitmap's top-left width by height pixels, unscaled, with that corner at (x, y).
    if (!image.isNull())
        painter_.drawImage(QPoint(x, y), image, QRect(0, 0, width, height));
}

void PainterDibDevice::StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height, std::int32_t srcWidth,
                                     std::int32_t srcHeight, QByteArrayView bitmapInfo,
                                     QByteArrayView bits) {
    const QImage image = toImage(bitmapInfo, bits);
    if (image.isNull())
        return;
    // save and restore keep the smoothing hint from affecting later drawing on the same painter.
    painter_.save();
    // Only HALFTONE smooths; COLORONCOLOR, and any other mode, takes the nearest pixel.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, mode_ == HALFTONE);
    painter_.drawImage(QRect(x, y, width, height), image, QRect(0, 0, srcWidth, srcHeight));
    painter_.restore();
}
