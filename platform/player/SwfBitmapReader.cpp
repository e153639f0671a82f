// The bitmap tags, decoded into premultiplied ARGB32 images.
#include "platform/image/Dib.h"
#include "platform/image/GifReader.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngReader.h"
#include "platform/player/SwfTagReader.h"

namespace player::detail {
namespace {

void CheckSize(TagContext& ctx, std::int64_t w, std::int64_t h) {
    const std::int64_t pixels = w * h;
    if (w <= 0 || h <= 0 || pixels > ctx.limits->maxBitmapPixels)
        throw SwfReadError(QStringLiteral("a bitmap of %1 x %2 pixels").arg(w).arg(h));
    if (ctx.pixels + pixels > ctx.limits->maxTotalPixels)
        throw SwfLimitError(QStringLiteral("bitmaps of more than %1 pixels in all")
                                .arg(ctx.limits->maxTotalPixels));
    ctx.pixels += pixels;
}

QImage FromDib(const image::DecodedDib& dib) {
    const auto rgb = image::DibToRgb32(dib.info, dib.bits);
    if (!rgb)
        throw SwfReadError(QStringLiteral("an image the decoder delivered unreadable"));
    QImage out(rgb->width, rgb->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rgb->height; ++y)
        std::memcpy(out.scanLine(y), rgb->pixels.data() + std::size_t(y) * rgb->width,
                    std::size_t(rgb->width) * 4);
    return out;
}

// A colour as the tags hold it, already premultiplied by its alpha: a channel above the alpha is
// brought down to it.
QRgb Premultiplied(int red, int green, int blue, int alpha) {
    return qRgba(std::min(red, alpha), std::min(green, alpha), std::min(blue, alpha), alpha);
}

bool StartsWith(QByteArrayView data, std::initializer_list<std::uint8_t> sig) {
    if (std::size_t(data.size()) < sig.size())
        return false;
    std::size_t i = 0;
    for (const std::uint8_t b : sig)
        if (std::uint8_t(data[qsizetype(i++)]) != b)
            return false;
    return true;
}

// JPEG data as the tags hold it: an erroneous end-and-start marker pair before the stream is
// dropped, and so is every end marker followed by a start marker inside (tables and image
// written as two streams).
QByteArray CleanJpeg(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size());
    qsizetype i = 0;
    // A leading FF D9 FF D8 is skipped before the scan starts.
    if (StartsWith(data, {0xFF, 0xD9, 0xFF, 0xD8}))
        i = 4;
    for (; i < data.size(); ++i) {
        if (i + 3 < data.size() && std::uint8_t(data[i]) == 0xFF &&
            std::uint8_t(data[i + 1]) == 0xD9 && std::uint8_t(data[i + 2]) == 0xFF &&
            std::uint8_t(data[i + 3]) == 0xD8) {
            // With the loop's own ++i this steps past all four bytes: a pair found at index 10
            // resumes copying at index 14.
            i += 3;
            continue;
        }
        out.append(data[i]);
    }
    return out;
}

// The format is chosen by the leading bytes, and anything that is neither PNG nor GIF goes to the
// JPEG decoder. Each decoder gets the per-bitmap pixel cap, and CheckSize afterwards adds the
// decoded size to the movie's running total.
QImage DecodeEmbedded(QByteArrayView data, TagContext& ctx) {
    const std::int64_t cap = ctx.limits->maxBitmapPixels;
    QImage out;
    if (StartsWith(data, {0x89, 'P', 'N', 'G'})) {
        const auto png = image::ReadPng(data, cap);
        if (!png)
            throw SwfReadError(QStringLiteral("a PNG image that cannot be decoded"));
        out = FromDib(png->image);
        // The PNG alpha plane is a second image whose blue channel is taken as alpha. Here the
        // colours are treated as straight and multiplied by qPremultiply, unlike tag 35, whose
        // colours only get clamped. An alpha plane of another size is ignored.
        if (png->alpha) {
            const auto a = image::DibToRgb32(png->alpha->info, png->alpha->bits);
            if (a && a->width == out.width() && a->height == out.height())
                for (int y = 0; y < out.height(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
                    for (int x = 0; x < out.width(); ++x) {
                        const int alpha = qBlue(a->pixels[std::size_t(y) * a->width + x]);
                        row[x] =
                            qPremultiply(qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha));
                    }
                }
        }
    } else if (StartsWith(data, {'G', 'I', 'F'})) {
        const auto gif = image::ReadGif(data, cap);
        if (!gif)
            throw SwfReadError(QStringLiteral("a GIF image that cannot be decoded"));
        out = FromDib(gif->image);
    } else {
        const auto jpeg = image::ReadJpeg(CleanJpeg(data), cap);
        if (!jpeg)
            throw SwfReadError(QStringLiteral("a JPEG image that cannot be decoded"));
        out = FromDib(*jpeg);
    }
    CheckSize(ctx, out.width(), out.height());
    return out;
}

// Format 3 is an indexed palette, 4 is 15-bit colour and 5 is 32-bit. The size is checked before
// inflating, so the expected byte count is bounded by the limits. Rows of formats 3 and 4 are
// padded to a multiple of 4 bytes: for w = 5, format 3 gives a stride of 8 and format 4 a stride
// of 12.
QImage ReadLossless(SwfBitReader& r, bool alpha, TagContext& ctx) {
    const int format = r.U8();
    const int w = r.U16();
    const int h = r.U16();
    if (format != 3 && format != 4 && format != 5)
        r.Fail("unknown lossless bitmap format");
    CheckSize(ctx, w, h);
    const int tableSize = format == 3 ? r.U8() + 1 : 0;
    const int entry = alpha ? 4 : 3;
    const std::size_t stride = format == 3   ? (std::size_t(w) + 3) / 4 * 4
                               : format == 4 ? (std::size_t(w) * 2 + 3) / 4 * 4
                                             : std::size_t(w) * 4;
    const std::size_t expected = std::size_t(tableSize) * entry + stride * std::size_t(h);
    // The inflated data is the colour table followed by the rows, exactly expected bytes long.
    const QByteArray data = InflateExactly(r.Here(), r.Remaining(), expected, "bitmap");
    const auto* d = reinterpret_cast<const std::uint8_t*>(data.constData());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const auto pixel = [alpha](int a, int red, int green, int blue) {
        return alpha ? Premultiplied(red, green, blue, a) : qRgba(red, green, blue, 255);
    };
    std::vector<QRgb> table(256, qRgba(0, 0, 0, alpha ? 0 : 255));
    for (int i = 0; i < tableSize; ++i) {
        const std::uint8_t* e = d + std::size_t(i) * entry;
        // Table entries hold red, green, blue and then alpha. Format 5 pixels put their alpha byte
        // first (ignored without alpha).
        table[std::size_t(i)] = pixel(alpha ? e[3] : 255, e[0], e[1], e[2]);
    }
    const std::uint8_t* rows = d + std::size_t(tableSize) * entry;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = rows + stride * std::size_t(y);
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (format == 3) {
                o[x] = table[s[x]];
            } else if (format == 4) {
                // The two bytes are read high byte first. Bits 10 to 14 hold red, and the top bit
                // is unused.
                const int v = (s[2 * x] << 8) | s[2 * x + 1];
                // Widens 5 bits to 8 by repeating the top bits: 31 gives 255, 16 gives 132, 0
                // gives 0.
                const auto c5 = [](int c) { return (c << 3) | (c >> 2); };
                o[x] = qRgba(c5((v >> 10) & 31), c5((v >> 5) & 31), c5(v & 31), 255);
            } else {
                const std::uint8_t* p = s + 4 * x;
                o[x] = pixel(alpha ? p[0] : 255, p[1], p[2], p[3]);
            }
        }
    }
    return out;
}

} // namespace

// The tag code selects the decoder. Codes not handled leave the returned Bitmap's image null.
Bitmap ReadBitmap(SwfBitReader& r, int code, TagContext& ctx) {
    Bitmap b;
    switch (code) {
    case 6: {
        // The shared tables come first, and the end-and-start pair between them and the image is
        // removed later by CleanJpeg.
        QByteArray whole = ctx.jpegTables;
        whole.append(reinterpret_cast<const char*>(r.Here()), qsizetype(r.Remaining()));
        b.image = DecodeEmbedded(whole, ctx);
        break;
    }
    case 21:
        b.image = DecodeEmbedded(QByteArrayView(r.Here(), qsizetype(r.Remaining())), ctx);
        break;
    case 35: {
        // alphaOffset is the byte length of the embedded image. What follows it, if anything, is a
        // compressed alpha plane of one byte per pixel; without it the image stays as decoded.
        const std::uint32_t alphaOffset = r.U32();
        const std::uint8_t* img = r.Bytes(alphaOffset);
        // The JPEG colours are premultiplied by the alpha plane already.
        b.image = DecodeEmbedded(QByteArrayView(img, qsizetype(alphaOffset)), ctx);
        if (!r.AtEnd()) {
            const std::size_t n = std::size_t(b.image.width()) * std::size_t(b.image.height());
            const QByteArray a = InflateExactly(r.Here(), r.Remaining(), n, "bitmap alpha");
            for (int y = 0; y < b.image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(b.image.scanLine(y));
                for (int x = 0; x < b.image.width(); ++x) {
                    const int alpha =
                        std::uint8_t(a[qsizetype(std::size_t(y) * b.image.width() + x)]);
                    row[x] = Premultiplied(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
                }
            }
        }
        break;
    }
    case 20:
    case 36:
        // Tag 36 is the same layout as 20 with an alpha byte in each table entry or pixel.
        b.image = ReadLossless(r, code == 36, ctx);
        break;
    default:
        break;
    }
    return b;
}

} // namespace player::detail
