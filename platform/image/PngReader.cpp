/*
 * Decodes a PNG held in memory through libpng into bottom-up bitmaps, with a separate alpha bitmap
 * when needed. ReadPng checks the signature and that each chunk before the image data fits in the
 * file. It then hands libpng error callbacks that longjmp back to its setjmp, so a libpng error or
 * a read past the end yields nothing. decode sets transforms so each row arrives as palette
 * indices, grey bytes or BGR, perhaps followed by an alpha byte, and splits those rows into the
 * bitmaps. Reader keeps the handles and buffers in ReadPng's frame, outside decode.
 */
#include "platform/image/PngReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace image {
namespace {

// Deflate expands at most 1032-fold, so a file smaller than its raw rows / 1032 is cut short.
constexpr std::int64_t kMaxDeflateRatio = 1032;

struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

void readData(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // A read past the end raises a libpng error rather than a short read. The test is written as
    // size - pos, which cannot wrap because pos never passes size.
    if (length > source->size - source->pos)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

// Jumps to the setjmp in ReadPng; libpng requires that this never returns.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings are dropped; decoding goes on.
void onWarning(png_structp, png_const_charp) {}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source;
    PngPicture out;
    std::vector<std::uint8_t> image; // every row of an interlaced image
    // One pointer per row into image, for png_read_image.
    std::vector<png_bytep> rowPointers;
};

bool decode(Reader& r, std::int64_t maxPixels) {
    png_structp png = r.png;
    png_infop info = r.info;
    png_set_read_fn(png, &r.source, readData);
    // libpng refuses a width or height above kMaxSide while it reads the header.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    const std::int64_t width = png_get_image_width(png, info);
    const std::int64_t rows = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    const int channels = png_get_channels(png, info);
    if (!SizeAllowed(width, rows, maxPixels))
        return false;
    // The filtered row's bytes plus its filter byte: width 100, 3 channels, depth 8 gives 301;
    // width 10, grey, depth 1 gives 3.
    const std::int64_t rawRow = (width * channels * depth + 7) / 8 + 1;
    // With rawRow 301 and 1000 rows, a file of 292 bytes passes (292 * 1032 = 301344), and one of
    // 291 is refused.
    if (rawRow * rows > static_cast<std::int64_t>(r.source.size) * kMaxDeflateRatio)
        return false;

    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    if (palette) {
        // Spreads 1, 2 and 4-bit indices to one byte each.
        png_set_packing(png);
    } else {
        if (grey && depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (depth == 16)
            png_set_scale_16(png);
        // A tRNS key colour becomes an alpha channel, giving grey or colour images an alpha byte.
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        // Blue first, the byte order of the DIB.
        if (!grey)
            png_set_bgr(png);
    }
    // Gives 7 for an Adam7 image and 1 otherwise. It must come before png_read_update_info, so the
    // row layout it returns reflects it.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int outChannels = png_get_channels(png, info);
    // After the transforms, 2 channels is grey plus alpha and 4 is BGR plus alpha; a palette image
    // stays at 1.
    const bool hasAlpha = !palette && (outChannels == 2 || outChannels == 4);
    const int colorChannels = hasAlpha ? outChannels - 1 : outChannels;

    if (palette) {
        png_colorp colors = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colors, &count) == 0)
            return false;
        count = std::min(count, 256);
        r.out.image = MakeBottomUpDib(width, rows, 8, count);
        auto* table = reinterpret_cast<std::uint8_t*>(r.out.image.info.data()) + kInfoHeaderSize;
        for (int i = 0; i < count; ++i) {
            table[4 * i] = colors[i].blue;
            table[4 * i + 1] = colors[i].green;
            table[4 * i + 2] = colors[i].red;
        }
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) != 0 && alpha && alphaCount > 0)
            r.out.paletteAlpha =
                QByteArray(reinterpret_cast<const char*>(alpha), std::min(alphaCount, 256));
    } else {
        r.out.image = MakeBottomUpDib(width, rows, grey ? 8 : 24, grey ? 256 : 0);
        if (grey)
            SetGreyTable(r.out.image);
    }
    if (hasAlpha) {
        r.out.alpha = MakeBottomUpDib(width, rows, 8, 256);
        SetGreyTable(*r.out.alpha);
    }

    const std::int64_t stride = DibStride(colorChannels * 8, width);
    const std::int64_t alphaStride = DibStride(8, width);
    auto* bits = reinterpret_cast<std::uint8_t*>(r.out.image.bits.data());
    auto* alphaBits =
        hasAlpha ? reinterpret_cast<std::uint8_t*>(r.out.alpha->bits.data()) : nullptr;
    // Row y from the top, as libpng gives it, into the bottom-up bitmaps.
    auto store = [&](std::int64_t y, const std::uint8_t* line) {
        std::uint8_t* target = bits + (rows - 1 - y) * stride;
        if (!hasAlpha) {
            std::memcpy(target, line, static_cast<std::size_t>(width * colorChannels));
            return;
        }
        std::uint8_t* alphaTarget = alphaBits + (rows - 1 - y) * alphaStride;
        for (std::int64_t x = 0; x < width; ++x) {
            // Each pixel's colour bytes go to the image and its last byte to the alpha bitmap: a
            // BGRA pixel sends 3 bytes and 1 byte.
            const std::uint8_t* pixel = line + x * outChannels;
            for (int c = 0; c < colorChannels; ++c)
                target[x * colorChannels + c] = pixel[c];
            alphaTarget[x] = pixel[colorChannels];
        }
    };
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // Interlaced passes revisit rows, so the whole image is held. Otherwise one row buffer serves
    // every row.
    if (passes > 1) {
        r.image.resize(rowBytes * static_cast<std::size_t>(rows));
        r.rowPointers.resize(static_cast<std::size_t>(rows));
        for (std::int64_t y = 0; y < rows; ++y)
            r.rowPointers[static_cast<std::size_t>(y)] = r.image.data() + y * rowBytes;
        png_read_image(png, r.rowPointers.data());
        for (std::int64_t y = 0; y < rows; ++y)
            store(y, r.rowPointers[static_cast<std::size_t>(y)]);
    } else {
        r.image.resize(rowBytes);
        for (std::int64_t y = 0; y < rows; ++y) {
            png_read_row(png, r.image.data(), nullptr);
            store(y, r.image.data());
        }
    }
    return true;
}

// Whether every chunk before the image data lies within the file. libpng takes room for a chunk
// as its length field says before reading it, so a file of a few dozen bytes could have it ask
// for gigabytes; a file whose chunks run past its end is cut short anyway.
bool chunksFit(QByteArrayView file) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    const auto size = static_cast<std::uint64_t>(file.size());
    // After the 8-byte signature, each chunk is a big-endian length, a type, its data and a 4-byte
    // check: IHDR of length 13 moves at from 8 to 33.
    std::uint64_t at = 8;
    while (at + 8 <= size) {
        const std::uint64_t length = (std::uint64_t{data[at]} << 24) | (data[at + 1] << 16) |
                                     (data[at + 2] << 8) | data[at + 3];
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            return true;
        at += 12 + length; // length, type, data and check
        // A chunk that runs past the end of the file is refused.
        if (at > size)
            return false;
    }
    // Reached when fewer than 8 bytes are left; libpng then meets the end itself.
    return true;
}

} // namespace

std::optional<PngPicture> ReadPng(QByteArrayView file, std::int64_t maxPixels) {
    if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0 ||
        !chunksFit(file))
        return std::nullopt;
    Reader r;
    r.source.data = reinterpret_cast<const std::uint8_t*>(file.data());
    r.source.size = static_cast<std::size_t>(file.size());
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!r.png)
        return std::nullopt;
    r.info = png_create_info_struct(r.png);
    volatile bool ok = false;
    // Decoding runs only when the info struct exists. setjmp gives 0 at first and nonzero after a
    // longjmp, and ok is volatile so its value holds across the jump.
    if (r.info && setjmp(png_jmpbuf(r.png)) == 0)
        ok = decode(r, maxPixels);
    // Frees both structs on every path, including after a longjmp.
    png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
    if (!ok)
        return std::nullopt;
    return std::move(r.out);
}

} // namespace image
