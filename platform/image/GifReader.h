#pragma once

#include "platform/image/Dib.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace image {

struct GifPicture {
    // The first image of the file at its own size, 8 bits per pixel, with its local colour
    // table or else the global one. Rows bottom-up.
    DecodedDib image;
    // The transparent index of the graphic control extension before that image.
    bool hasTransparent = false;
    std::int32_t transIndex = 0;
};

// A GIF file through giflib, interlacing undone. Nothing for a file giflib refuses, one cut
// short, an image without a colour table, or a size past the caps of SizeAllowed.
std::optional<GifPicture> ReadGif(QByteArrayView file, std::int64_t maxPixels = kMaxPixels);

} // namespace image
