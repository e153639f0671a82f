#pragma once

#include "core/DibDevice.h"

class QPainter;

// Draws bitmaps with a QPainter: the rows are converted to opaque colours (image::DibToRgb32)
// and copied, stretched copies smoothed in HALFTONE mode and taken from the nearest pixel in
// COLORONCOLOR mode. A bitmap whose layout cannot be read is not drawn.
class PainterDibDevice : public DibDevice {
public:
    explicit PainterDibDevice(QPainter& painter) : painter_(painter) {}

    std::int32_t SetStretchBltMode(std::int32_t mode) override;
    void SetDIBitsToDevice(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           QByteArrayView bitmapInfo, QByteArrayView bits) override;
    void StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t srcWidth, std::int32_t srcHeight, QByteArrayView bitmapInfo,
                       QByteArrayView bits) override;

private:
    QPainter& painter_;
    std::int32_t mode_ = COLORONCOLOR;
};
