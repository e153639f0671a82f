/*
 * Decodes the first image of a GIF held in memory into an 8-bit bottom-up bitmap with its colour
 * table. ReadGif opens giflib on a Source cursor that readData serves. readFirstImage then walks
 * the records, taking transparency from graphic control extensions, until the first image
 * descriptor. readImage builds the bitmap and fills its rows, undoing interlace. The giflib handle
 * is closed whether or not decoding succeeded.
 */
#include "platform/image/GifReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace image {
namespace {

// The cursor giflib reads through. pos never passes size, because readData clamps every read.
struct Source {
    const std::uint8_t* data = nullptr;
    qsizetype size = 0;
    qsizetype pos = 0;
};

int readData(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    // Copies at most what is left: 10 bytes asked with 4 left gives 4, and pos reaches size, so
    // later reads give 0.
    const qsizetype n = std::min<qsizetype>(length, source->size - source->pos);
    std::memcpy(out, source->data + source->pos, static_cast<std::size_t>(n));
    source->pos += n;
    return static_cast<int>(n);
}

bool readImage(GifFileType* gif, GifPicture& out, std::int64_t maxPixels) {
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    const std::int64_t width = gif->Image.Width;
    const std::int64_t rows = gif->Image.Height;
    // The image's local table wins over the global one; an image with neither is refused.
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map || !SizeAllowed(width, rows, maxPixels))
        return false;
    // A DIB table holds at most 256 entries, and a negative count gives an empty table.
    const int entries = std::clamp(map->ColorCount, 0, 256);
    const std::int64_t stride = DibStride(8, width);
    // Rows left uninitialised: each is written whole as it is decoded, so data that ends early
    // has touched only the rows it held.
    out.image = MakeBottomUpDib(width, rows, 8, entries, false);
    auto* info = reinterpret_cast<std::uint8_t*>(out.image.info.data());
    for (int i = 0; i < entries; ++i) {
        info[kInfoHeaderSize + 4 * i] = map->Colors[i].Blue;
        info[kInfoHeaderSize + 4 * i + 1] = map->Colors[i].Green;
        info[kInfoHeaderSize + 4 * i + 2] = map->Colors[i].Red;
    }
    auto* bits = reinterpret_cast<std::uint8_t*>(out.image.bits.data());
    // Row y from the top into the bottom-up rows.
    auto line = [&](std::int64_t y) {
        // Row y from the top lands at rows - 1 - y: with 10 rows, y 0 is the last row in memory.
        std::uint8_t* row = bits + (rows - 1 - y) * stride;
        // The bitmap's rows start uninitialised, so the padding past the pixels is zeroed here.
        std::memset(row + width, 0, static_cast<std::size_t>(stride - width));
        return DGifGetLine(gif, row, static_cast<int>(width)) != GIF_ERROR;
    };
    if (gif->Image.Interlace) {
        // The four interlace passes together visit each row once. For 5 rows: pass 0 gives 0, pass
        // 1 gives 4, pass 2 gives 2, pass 3 gives 1 and 3.
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (std::int64_t y = kStart[pass]; y < rows; y += kStep[pass])
                if (!line(y))
                    return false;
    } else {
        for (std::int64_t y = 0; y < rows; ++y)
            if (!line(y))
                return false;
    }
    return true;
}

bool readFirstImage(GifFileType* gif, GifPicture& out, std::int64_t maxPixels) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            return readImage(gif, out, maxPixels);
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // block[0] is the length byte of the block data, and a graphic control block needs at
            // least 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    // Each graphic control block before the image overwrites the transparency of
                    // the one before.
                    out.hasTransparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
                    out.transIndex = out.hasTransparent ? control.TransparentColor : 0;
                }
            }
            // Every sub-block must be read to reach the next record; the loop ends when block
            // comes back null.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            }
            break;
        }
        // The terminator, or a record giflib does not know.
        default: // the end of the file before any image
            return false;
        }
    }
}

} // namespace

std::optional<GifPicture> ReadGif(QByteArrayView file, std::int64_t maxPixels) {
    Source source{reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readData, &error);
    if (!gif)
        return std::nullopt;
    GifPicture out;
    const bool ok = readFirstImage(gif, out, maxPixels);
    DGifCloseFile(gif, &error);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace image
