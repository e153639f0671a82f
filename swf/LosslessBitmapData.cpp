/*
 * Converts decoded bitmap rows into the three lossless SWF pixel layouts: a premultiplied colour
 * table followed by index rows, byte-swapped 15-bit rows, or premultiplied alpha-first 32-bit
 * pixels. Every input read goes through byteAt, so short input reads as zeros.
 */
#include "swf/LosslessBitmapData.h"

#include <algorithm>

namespace LosslessBitmapData {

namespace {

// An index at or past the end reads as 0; callers pass only non-negative indexes.
std::uint8_t byteAt(QByteArrayView bytes, qsizetype i) {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

char premultiplied(std::uint8_t channel, std::uint8_t alpha) {
    // The operands are promoted to int, so 255 * 255 cannot overflow. For example, channel 200
    // with alpha 128 gives 25600 / 255 = 100.
    return static_cast<char>(channel * alpha / 255);
}

// The blue, green, red, alpha quad at `at` as premultiplied red, green, blue and its alpha, or
// with the alpha first.
void putPremultiplied(char* out, QByteArrayView bgra, qsizetype at, bool alphaFirst) {
    const std::uint8_t b = byteAt(bgra, at);
    const std::uint8_t g = byteAt(bgra, at + 1);
    const std::uint8_t r = byteAt(bgra, at + 2);
    const std::uint8_t a = byteAt(bgra, at + 3);
    char* colour = alphaFirst ? out + 1 : out;
    colour[0] = premultiplied(r, a);
    colour[1] = premultiplied(g, a);
    colour[2] = premultiplied(b, a);
    out[alphaFirst ? 0 : 3] = static_cast<char>(a);
}

qsizetype pixelCount(std::int32_t width, std::int32_t height) {
    // Widening to qsizetype before multiplying avoids 32-bit overflow; a side of zero or less
    // gives no pixels, so Argb32 returns an empty array.
    return width > 0 && height > 0 ? qsizetype{width} * height : 0;
}

} // namespace

QByteArray ColorMapped(QByteArrayView colorTable, QByteArrayView indexRows) {
    constexpr qsizetype kEntries = 256;
    QByteArray out(kEntries * 4, '\0');
    // A 40-byte table gives 10 entries and leaves the other 246 zero. Bytes beyond 256 entries,
    // and a partial trailing entry, are ignored.
    const qsizetype given = std::min(kEntries, colorTable.size() / 4);
    for (qsizetype i = 0; i < given; ++i)
        putPremultiplied(out.data() + 4 * i, colorTable, 4 * i, false);
    out.append(indexRows.data(), indexRows.size());
    return out;
}

QByteArray Rgb15(QByteArrayView rows, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0)
        return QByteArray();
    // Each row is rounded up to a multiple of 4 bytes; width 3 gives 6 bytes, padded to (6 + 3) /
    // 4 * 4 = 8.
    const qsizetype stride = (qsizetype{2} * width + 3) / 4 * 4;
    QByteArray out(stride * height, '\0');
    for (qsizetype y = 0; y < height; ++y) {
        for (qsizetype x = 0; x < width; ++x) {
            // Input and output share this stride, so each pixel's bytes are read from the same
            // offset in `rows`; padding bytes stay zero.
            const qsizetype at = y * stride + 2 * x;
            out[at] = static_cast<char>(byteAt(rows, at + 1));
            out[at + 1] = static_cast<char>(byteAt(rows, at));
        }
    }
    return out;
}

QByteArray Argb32(QByteArrayView pixels, std::int32_t width, std::int32_t height) {
    const qsizetype n = pixelCount(width, height);
    QByteArray out(n * 4, '\0');
    for (qsizetype i = 0; i < n; ++i)
        putPremultiplied(out.data() + 4 * i, pixels, 4 * i, true);
    return out;
}

} // namespace LosslessBitmapData
