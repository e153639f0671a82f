#pragma once

#include <QByteArrayView>

#include <cstdint>

// The surface a device-independent bitmap is drawn on, as the bitmap previews use it: a copy of
// the rows 1:1 at a point, a copy stretched to a rectangle, and the filtering of stretched copies.
// A bitmap is handed over as its header with the colour table (or channel masks) and its pixel
// rows, each padded to 4 bytes, bottom-up when the header's height is positive. The user
// interface implements it over its painter; tests record the calls.
class DibDevice {
public:
    // Stretch modes: nearest pixel, or smoothed.
    static constexpr std::int32_t COLORONCOLOR = 3;
    static constexpr std::int32_t HALFTONE = 4;

    virtual ~DibDevice() = default;

    // Sets how stretched copies are filtered and gives the mode set before.
    virtual std::int32_t SetStretchBltMode(std::int32_t mode) = 0;

    // Copies `width` x `height` pixels from the bitmap's upper left corner to (x, y).
    virtual void SetDIBitsToDevice(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, QByteArrayView bitmapInfo,
                                   QByteArrayView bits) = 0;

    // Copies the bitmap's (0, 0, srcWidth, srcHeight) stretched into (x, y, width, height).
    virtual void StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t srcWidth, std::int32_t srcHeight,
                               QByteArrayView bitmapInfo, QByteArrayView bits) = 0;
};
