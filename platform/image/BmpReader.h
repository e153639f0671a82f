#pragma once

#include "platform/image/Dib.h"

#include <QByteArrayView>

#include <optional>

namespace image {

// A BMP file of 1, 4, 8, 16, 24 or 32 bits per pixel, pixel rows as stored (bottom-up or
// top-down), with run-length encoded 8-bit and 4-bit rows expanded (biCompression becomes 0).
// A 12-byte core header is delivered as it is, with its three-byte colour entries. A 40-byte
// header, or one of 52 to 124 bytes, is delivered as 40 bytes (biSize 40), followed by the red,
// green and blue masks when the pixels are bit fields (compression 3, or 6 which becomes 3) and by
// the colour table of an image of 8 bits or fewer; alpha masks are dropped. Nothing for any other
// file: a cut or inconsistent one, a size past the caps of SizeAllowed, more colours than the bit
// count allows, rows that run past the file, or run-length codes that leave the rows' bytes.
std::optional<DecodedDib> ReadBmp(QByteArrayView file, std::int64_t maxPixels = kMaxPixels);

} // namespace image
