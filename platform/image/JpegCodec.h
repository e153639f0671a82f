#pragma once

#include "platform/image/Dib.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace image {

// A JPEG file through libjpeg-turbo with its default decoding: a grey image as 8 bits per pixel
// with a 256-entry grey table, colour, CMYK and YCCK images as 24 bits (blue, green, red), rows
// bottom-up. Nothing for a file libjpeg refuses, one whose data ends before the last row, or a
// size past the caps of SizeAllowed.
std::optional<DecodedDib> ReadJpeg(QByteArrayView file, std::int64_t maxPixels = kMaxPixels);

// The bytes of a baseline JPEG file of the bitmap's colours (any layout DibToRgb32 reads) at a
// quality of 1 to 100 (libjpeg's scaling of its standard tables; other values are brought into
// that range). Nothing when the bitmap cannot be read.
std::optional<QByteArray> WriteJpeg(const DecodedDib& dib, std::int32_t quality);

} // namespace image
