// Our decoders against ImageMagick's: files of every layout users have, made with convert, are
// loaded, brought to 32 bits as the stored bitmaps are prepared, and compared with what convert
// decodes from the same file.
#include "DibFixtures.h"
#include "core/StoredPath.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <functional>

namespace {

// Convert's built-in rose image cropped to 37 x 23 at offset 10,10; +repage drops the crop's page
// offset. Every file starts from these arguments, so every test passes 37 and 23 as the size.
const QStringList kBase = {QStringLiteral("rose:"), QStringLiteral("-crop"),
                           QStringLiteral("37x23+10+10"), QStringLiteral("+repage")};

// The operations are split on single spaces, so no argument in `more` may hold a space; the -fx
// expressions are written without them. An empty `more` is skipped, because splitting it would add
// one empty argument.
QStringList base(const QString& more = {}) {
    QStringList out = kBase;
    if (!more.isEmpty())
        out += more.split(u' ');
    return out;
}

// Alpha from 0 at the left to 1 at the right.
QStringList withAlpha(const QString& more = {}) {
    // The extra operations are joined with a space so that base splits them along with the alpha
    // ones.
    return base(QStringLiteral("-alpha set -channel A -fx i/w +channel") +
                (more.isEmpty() ? QString() : u' ' + more));
}

// The left five columns transparent, the rest opaque.
QStringList withCutOut(const QString& more = {}) {
    return base(QStringLiteral("-alpha set -channel A -fx i<5?0:1 +channel") +
                (more.isEmpty() ? QString() : u' ' + more));
}

// How strictly a variant's pixels must match: it sets the tolerance in expectSamePixels and how
// expectedChannel maps convert's value.
enum class Rule {
    Exact,
    Within1,      // 16-bit samples scaled to 8 bits
    Cmyk,         // ink to colour
    PaletteAlpha, // entries that are not fully opaque are transparent
    Rgb555,       // 5-bit fields times 8
    Masks565,     // 5-6-5 fields scaled by their masks
    Masks555,
};

// What our decoder gives for convert's channel value under a rule; -1 for no fixed value.
int expectedChannel(Rule rule, int channel, int value) {
    // Rounds an 8-bit value to a field of `bits` bits. For example 200 in 5 bits is (200 * 31 +
    // 127) / 255 = 24, which Rgb555 turns into 192. 255 gives 31, and Rgb555 turns that into 248.
    auto field = [value](int bits) { return (value * ((1 << bits) - 1) + 127) / 255; };
    switch (rule) {
    case Rule::Rgb555: return field(5) * 8;
    case Rule::Masks555: return image::MaskScale(field(5), 31);
    // Channel 1 is green in convert's red, green, blue order; only green has six bits.
    case Rule::Masks565: return channel == 1 ? image::MaskScale(field(6), 63)
                                             : image::MaskScale(field(5), 31);
    default: return value;
    }
}

// Loads the file, checks its size, brings our pixels to 32-bit top-down blue, green, red, alpha
// with dibtest::Prepared, and compares them with convert's red, green, blue, alpha bytes pixel by
// pixel. Each ASSERT here returns from this helper only, so a caller's loop goes on to its next
// file.
void expectSamePixels(const QString& path, Rule rule, std::int32_t width, std::int32_t height) {
    clsDib dib;
    ASSERT_TRUE(dib.LoadFromFile(StoredPath::FromNative(path), true));
    ASSERT_EQ(dib.BitmapInfoHeader().biWidth, width);
    ASSERT_EQ(image::DibRows(dib.BitmapInfoHeader().biHeight), height);
    const QByteArray ours = dibtest::Prepared(dib);
    const QByteArray theirs = imagemagick::Rgba(path);
    // Four bytes a pixel and no padding, since 32-bit rows are always a whole number of four
    // bytes.
    ASSERT_EQ(ours.size(), qsizetype(4) * width * height);
    ASSERT_EQ(theirs.size(), ours.size());
    // One step for samples cut from 16 to 8 bits and two for ink-to-colour rounding; every other
    // rule must match exactly once expectedChannel has mapped the value.
    const int tolerance = rule == Rule::Within1 ? 1 : rule == Rule::Cmyk ? 2 : 0;
    int reported = 0;
    // Stops after five reported pixels so that a wholly wrong file does not flood the output.
    for (qsizetype i = 0; i < ours.size() / 4 && reported < 5; ++i) {
        const auto* o = reinterpret_cast<const std::uint8_t*>(ours.constData()) + 4 * i;
        const auto* t = reinterpret_cast<const std::uint8_t*>(theirs.constData()) + 4 * i;
        // Any alpha below 255 from convert counts as 0, matching a decoder that makes every entry
        // that is not fully opaque transparent.
        const int alpha = rule == Rule::PaletteAlpha ? (t[3] == 255 ? 255 : 0) : t[3];
        // The loop below runs only while alpha is not 0, so the colour of a fully transparent
        // pixel is never compared.
        bool same = std::abs(o[3] - alpha) <= tolerance;
        // Ours blue, green, red; theirs red, green, blue.
        for (int c = 0; c < 3 && alpha != 0; ++c)
            same = same && std::abs(o[2 - c] - expectedChannel(rule, c, t[c])) <= tolerance;
        // The index is turned back into column and row with the width.
        if (!same) {
            ++reported;
            ADD_FAILURE() << path.toStdString() << " pixel " << i % width << "," << i / width
                          << ": ours (bgra) " << QByteArray(reinterpret_cast<const char*>(o), 4)
                                                     .toHex()
                                                     .toStdString()
                          << ", convert (rgba) "
                          << QByteArray(reinterpret_cast<const char*>(t), 4).toHex().toStdString();
        }
    }
}

// One file made by convert and what our decoder must report for it. headerSize is checked only for
// .bmp files: 12 for the OS/2 layout, 40 by default, 124 for the V5 layout.
struct Variant {
    const char* file;
    QStringList arguments; // input and operations
    // Convert chooses the writer by this prefix, for example BMP3: or PNG8:. When it is empty the
    // file's extension decides.
    const char* format;    // convert's output format prefix, may be empty
    Rule rule;
    std::uint16_t bitCount; // what our decoder delivers
    std::uint32_t headerSize = 40;
};

// bitCount is what the loader reports, not what the file stores. Palette and grey PNGs, including
// the 2-bit one, come out as 8; 16-bit PNGs come out as 24; GIFs as 8.
std::vector<Variant> variants() {
    return {
        {"1bit.bmp", base(QStringLiteral("-monochrome")), "BMP3", Rule::Exact, 1},
        {"4bit.bmp", base(QStringLiteral("-colors 16 -compress None")), "BMP3", Rule::Exact, 4},
        {"8bit.bmp", base(QStringLiteral("-colors 200 -type Palette -compress None")), "BMP3",
         Rule::Exact, 8},
        {"rle8.bmp", base(QStringLiteral("-colors 200 -type Palette -compress RLE")), "BMP3",
         Rule::Exact, 8},
        {"24bit.bmp", base(QStringLiteral("-type TrueColor")), "BMP3", Rule::Exact, 24},
        {"24bit-v5.bmp", base(QStringLiteral("-type TrueColor")), "BMP", Rule::Exact, 24, 124},
        {"32bit-v5.bmp", base(QStringLiteral("-type TrueColorAlpha")), "BMP", Rule::Exact, 32, 124},
        {"os2-24bit.bmp", base(QStringLiteral("-type TrueColor")), "BMP2", Rule::Exact, 24, 12},
        {"os2-4bit.bmp", base(QStringLiteral("-colors 16")), "BMP2", Rule::Exact, 4, 12},
        {"565.bmp", base(QStringLiteral("-type TrueColor -define bmp:subtype=RGB565")), "BMP",
         Rule::Masks565, 16, 124},
        {"555.bmp", base(QStringLiteral("-type TrueColor -define bmp:subtype=RGB555")), "BMP",
         Rule::Masks555, 16, 124},
        {"colour.jpg", base(QStringLiteral("-quality 90")), "", Rule::Exact, 24},
        {"progressive.jpg", base(QStringLiteral("-interlace Plane")), "", Rule::Exact, 24},
        {"grey.jpg", base(QStringLiteral("-colorspace Gray")), "", Rule::Exact, 8},
        {"cmyk.jpg", base(QStringLiteral("-colorspace CMYK")), "", Rule::Cmyk, 24},
        {"palette.png", base(QStringLiteral("-colors 64")), "PNG8", Rule::Exact, 8},
        {"palette-alpha.png", withAlpha(QStringLiteral("-type PaletteAlpha")), "PNG",
         Rule::PaletteAlpha, 8},
        {"grey.png", base(QStringLiteral("-colorspace Gray -define png:color-type=0")), "PNG",
         Rule::Exact, 8},
        {"grey2bit.png",
         base(QStringLiteral("-colorspace Gray -define png:color-type=0 -define png:bit-depth=2")),
         "PNG", Rule::Exact, 8},
        {"grey-alpha.png",
         withAlpha(QStringLiteral("-colorspace Gray -define png:color-type=4")), "PNG",
         Rule::Exact, 8},
        {"grey-key.png", withCutOut(QStringLiteral("-colorspace Gray -define png:color-type=0")),
         "PNG", Rule::Exact, 8},
        {"rgb.png", base(QStringLiteral("-define png:color-type=2")), "PNG", Rule::Exact, 24},
        {"rgba.png", withAlpha(QStringLiteral("-define png:color-type=6")), "PNG", Rule::Exact,
         24},
        {"rgb-key.png", withCutOut(QStringLiteral("-define png:color-type=2")), "PNG",
         Rule::Exact, 24},
        {"rgb16.png", base(QStringLiteral("-depth 16 -define png:color-type=2")), "PNG",
         Rule::Within1, 24},
        {"rgba16.png", withAlpha(QStringLiteral("-depth 16")), "PNG64", Rule::Within1, 24},
        {"interlaced.png", withAlpha(QStringLiteral("-interlace PNG")), "PNG32", Rule::Exact, 24},
        {"plain.gif", base(QStringLiteral("-colors 64")), "", Rule::Exact, 8},
        {"transparent.gif", withCutOut(QStringLiteral("-colors 64")), "", Rule::Exact, 8},
        {"interlaced.gif", base(QStringLiteral("-colors 64 -interlace GIF")), "", Rule::Exact, 8},
    };
}

// The file is loaded twice: once here to check the bit count, and again inside expectSamePixels.
// SCOPED_TRACE puts the file name on every failure.
TEST(DecodedPixels, EveryVariantMatchesConvertsDecoding) {
    TempDir dir;
    for (const Variant& v : variants()) {
        SCOPED_TRACE(v.file);
        const QString path = dir.file(QString::fromLatin1(v.file));
        // Testing the first character tells an empty prefix from a real one; with no prefix
        // convert gets the bare path.
        const QString output =
            *v.format ? QString::fromLatin1(v.format) + u':' + path : path;
        const QByteArray bytes = imagemagick::Make(v.arguments, output);
        ASSERT_FALSE(bytes.isEmpty());
        // The file is of the layout the case is about.
        if (QString::fromLatin1(v.file).endsWith(QStringLiteral(".bmp"))) {
            // Offset 14 follows the 14-byte BMP file header, where the size field of the info
            // header starts.
            ASSERT_EQ(image::ReadU32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 14),
                      v.headerSize);
        }
        clsDib dib;
        ASSERT_TRUE(dib.LoadFromFile(StoredPath::FromNative(path), true));
        EXPECT_EQ(dib.BitmapInfoHeader().biBitCount, v.bitCount);
        expectSamePixels(path, v.rule, 37, 23);
    }
}

// The file-size field of a BMP file made by hand.
void setFileSize(QByteArray& bmp) {
    // Writes the length little-endian into bytes 2 to 5, the size field of the BMP file header. It
    // must run after the last splice.
    const auto size = static_cast<std::uint32_t>(bmp.size());
    for (int i = 0; i < 4; ++i)
        bmp[2 + i] = char(size >> (8 * i));
}

// A file of another program's layout that convert does not write: the same pixels re-encoded
// by hand.
TEST(DecodedPixels, HandMadeLayoutsMatchConvertsDecoding) {
    TempDir dir;
    // 16 bits without bit fields, 5-5-5: the masks of convert's RGB555 file dropped.
    const QByteArray masked =
        imagemagick::Make(base(QStringLiteral("-type TrueColor -define bmp:subtype=RGB555")),
                          dir.file(QStringLiteral("masked.bmp")));
    // The rows are taken from offset 138, which is 14 plus the 124-byte V5 header, so the file
    // must be longer than that.
    ASSERT_GT(masked.size(), 138);
    // Keeps the file header and the first 40 bytes of the V5 header, the fields it shares with the
    // 40-byte layout.
    QByteArray plain = masked.left(14 + 40);
    // biSize becomes 40.
    plain.replace(14, 4, QByteArray::fromHex("28000000"));
    // biCompression at offset 30 becomes 0, with no masks, so the decoder must fall back to its
    // default 5-5-5 reading.
    plain.replace(30, 4, QByteArray::fromHex("00000000"));
    // bfOffBits becomes 54, so the rows start right after the 40-byte header.
    plain.replace(10, 4, QByteArray::fromHex("36000000"));
    plain += masked.mid(138);
    setFileSize(plain);
    const QString rgb555 = dir.file(QStringLiteral("rgb555.bmp"));
    ASSERT_TRUE(WriteFileBytes(rgb555, plain));
    expectSamePixels(rgb555, Rule::Rgb555, 37, 23);

    // Run-length 4-bit rows: convert's 4-bit rows as literal groups and runs.
    const QByteArray four = imagemagick::Make(base(QStringLiteral("-colors 16 -compress None")),
                                              dir.file(QStringLiteral("four.bmp")));
    // Where convert's rows start, after the headers and the 16-entry colour table.
    const std::uint32_t offBits = image::ReadU32(reinterpret_cast<const std::uint8_t*>(four.data()) + 10);
    const qsizetype stride = image::DibStride(4, 37);
    // Reads pixel x of row y in file order; the high half of each byte is the left pixel. The
    // codes below keep the same row order, so no flip is needed.
    auto pixel = [&](int x, int y) {
        const auto byte = static_cast<std::uint8_t>(four[offBits + y * stride + x / 2]);
        return x % 2 == 0 ? byte >> 4 : byte & 15;
    };
    QByteArray codes;
    for (int y = 0; y < 23; ++y) {
        int x = 0;
        // Seven literal pixels (four bytes, padded to 16 bits), then runs of one or two.
        codes.append('\0').append(char(7));
        for (int i = 0; i < 8; i += 2)
            codes.append(char((pixel(x + i, y) << 4) | (i + 1 < 7 ? pixel(x + i + 1, y) : 0)));
        x += 7;
        while (x < 37) {
            // A run of two is used only when the next pixel exists and has the same index; the
            // colour goes in both halves of the byte. The 30 pixels left after the literal group
            // end exactly at x = 37.
            const int n = (x + 1 < 37 && pixel(x, y) == pixel(x + 1, y)) ? 2 : 1;
            codes.append(char(n)).append(char((pixel(x, y) << 4) | pixel(x, y)));
            x += n;
        }
        // 0, 0 ends a row; the last row instead ends the bitmap with 0, 1.
        codes.append('\0').append(y == 22 ? char(1) : char(0));
    }
    // The headers and the colour table are kept up to the start of the rows, and the codes replace
    // the rows.
    QByteArray rle4 = four.left(static_cast<qsizetype>(offBits)) + codes;
    // biCompression 2 marks run-length 4-bit data.
    rle4.replace(30, 4, QByteArray::fromHex("02000000"));
    setFileSize(rle4);
    const QString rle4Path = dir.file(QStringLiteral("rle4.bmp"));
    ASSERT_TRUE(WriteFileBytes(rle4Path, rle4));
    expectSamePixels(rle4Path, Rule::Exact, 37, 23);
}

// YCCK: CMYK samples through libjpeg's YCCK transform (convert writes CMYK untransformed).
TEST(DecodedPixels, YcckJpegMatchesConvertsDecoding) {
    // Convert writes raw 8-bit CMYK to standard output; the size check confirms four bytes a pixel
    // and no header.
    const QByteArray cmyk = imagemagick::Convert(
        base(QStringLiteral("-colorspace CMYK -depth 8")) << QStringLiteral("cmyk:-"));
    ASSERT_EQ(cmyk.size(), 37 * 23 * 4);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("ycck.jpg"));
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // libjpeg's standard error manager ends the process on a fatal error rather than failing the
    // test.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = 37;
    cinfo.image_height = 23;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // jpeg_set_defaults must follow in_color_space, since it picks its defaults from it;
    // jpeg_set_colorspace then switches the stored colour space to YCCK.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCCK);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // Adobe's convention: inverted samples (0 full ink).
    cinfo.write_Adobe_marker = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // Each sample becomes 255 minus itself, so full ink (255 from convert) is written as 0.
    QByteArray inverted = cmyk;
    for (char& c : inverted)
        c = static_cast<char>(255 - static_cast<std::uint8_t>(c));
    // jpeg_write_scanlines advances next_scanline; a row starts 37 * 4 bytes after the one before
    // it.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(inverted.data() + cinfo.next_scanline * 37 * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // The stream is finished and the compressor destroyed before the file is closed, since libjpeg
    // writes to it until jpeg_finish_compress returns.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    expectSamePixels(path, Rule::Cmyk, 37, 23);
}

} // namespace
