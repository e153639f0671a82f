#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The three lossless pixel forms that clsSWFTagDefineBitsLossless writes, made from the rows of a
// decoded device-independent bitmap turned top-down. What these give is then zlib-compressed into
// the bitmap property's data. Inputs shorter than the size asks for read as zero bytes.
namespace LosslessBitmapData {

// 8 bits: a colour table of exactly 256 entries red, green, blue, alpha, each colour premultiplied
// (channel * alpha / 255, truncated), made from `colorTable` (up to 256 entries of blue, green,
// red, alpha; missing entries are zero), followed by `indexRows` unchanged (one byte per pixel,
// each row padded to 4 bytes).
QByteArray ColorMapped(QByteArrayView colorTable, QByteArrayView indexRows);

// 16 bits (15 used): `rows` of little-endian 0-5-5-5 pixels, each row padded to 4 bytes, with
// every pixel's two bytes swapped (reserved bit and red first); rows are (2 * width + 3) / 4 * 4
// bytes and their padding is zero.
QByteArray Rgb15(QByteArrayView rows, std::int32_t width, std::int32_t height);

// 32 bits: `pixels` of blue, green, red, alpha become alpha, red, green, blue, each colour
// premultiplied; a transparent pixel is four zero bytes. No row padding.
QByteArray Argb32(QByteArrayView pixels, std::int32_t width, std::int32_t height);

} // namespace LosslessBitmapData
