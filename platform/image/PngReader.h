#pragma once

#include "platform/image/Dib.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace image {

struct PngPicture {
    // A palette image as 8 bits per pixel with its palette; a grey image as 8 bits with a
    // 256-entry grey table; a colour image as 24 bits (blue, green, red). Rows bottom-up.
    DecodedDib image;
    // The alpha channel, or the transparent key colour of a grey or colour image (0 where a pixel
    // has the key, 255 elsewhere), as an 8-bit bitmap of the image's size with a grey table.
    std::optional<DecodedDib> alpha;
    // The alpha bytes of a palette image's entries, in palette order (at most 256); empty when the
    // image has no palette transparency.
    QByteArray paletteAlpha;
};

// A PNG file through libpng: 16-bit samples scaled to 8, samples of 1, 2 or 4 bits widened to a
// byte, interlacing undone, no gamma correction. Nothing for a file libpng refuses, one cut short,
// one whose compressed data is too small for its size, or a size past the caps of SizeAllowed.
std::optional<PngPicture> ReadPng(QByteArrayView file, std::int64_t maxPixels = kMaxPixels);

} // namespace image
