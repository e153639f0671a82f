#include "swf/LosslessBitmapData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

// Each colour becomes channel * alpha / 255, truncated; alpha 0 gives four zero bytes whatever
// the colour; 32-bit pixels put the alpha first.
TEST(LosslessBitmapData, PremultipliedPixels) {
    struct Case {
        const char* name;
        QByteArray bgra;
        QByteArray argb;
    };
    const Case cases[] = {
        {"opaque", hex("322864FF"), hex("FF642832")},
        {"half", hex("3264C880"), hex("80643219")}, // 200, 100, 50 at 128: 100, 50, 25
        {"transparent", hex("FFFFFF00"), hex("00000000")},
        {"alpha 1", hex("FFFFFF01"), hex("01010101")},
        {"alpha 254", hex("010203FE"), hex("FE020100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LosslessBitmapData::Argb32(c.bgra, 1, 1), c.argb);
        QByteArray rgba = c.argb.mid(1) + c.argb.left(1);
        EXPECT_EQ(LosslessBitmapData::ColorMapped(c.bgra, QByteArray()).left(4), rgba);
    }
    // Two pixels in a row, no padding.
    EXPECT_EQ(LosslessBitmapData::Argb32(hex("322864FF FFFFFF00"), 2, 1), hex("FF642832 00000000"));
    // Pixels the input lacks read as zero bytes; no size gives nothing.
    EXPECT_EQ(LosslessBitmapData::Argb32(hex("322864FF 3228"), 2, 1), hex("FF642832 00000000"));
    EXPECT_EQ(LosslessBitmapData::Argb32(hex("322864FF"), -1, 1), QByteArray());
}

// The colour table always has 256 entries (missing ones zero) and the index rows follow as given,
// padding included.
TEST(LosslessBitmapData, ColorMapped) {
    const QByteArray table = hex("0000FFFF 00FF0080");
    const QByteArray rows = hex("00010100 01000000"); // 3 x 2 pixels, rows padded to 4
    const QByteArray out = LosslessBitmapData::ColorMapped(table, rows);
    ASSERT_EQ(out.size(), 256 * 4 + rows.size());
    EXPECT_EQ(out.left(8), hex("FF0000FF 00800080"));
    EXPECT_EQ(out.mid(8, 256 * 4 - 8), QByteArray(256 * 4 - 8, '\0'));
    EXPECT_EQ(out.mid(256 * 4), rows);
    // More than 256 entries: the rest is not part of the table.
    EXPECT_EQ(LosslessBitmapData::ColorMapped(QByteArray(257 * 4, '\x7F'), {}).size(), 256 * 4);
}

// 15-bit rows keep the padded length (2 * width + 3) / 4 * 4 with each pixel's bytes swapped:
// the little-endian 0-5-5-5 pixel 0x7C00 (red) is written 7C 00.
TEST(LosslessBitmapData, Rgb15Rows) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        QByteArray rows;
        QByteArray out;
    };
    const Case cases[] = {
        {"odd width pads 2", 3, 2, hex("007CE003 1F00AAAA FF7F0000 0100BBBB"),
         hex("7C0003E0 001F0000 7FFF0000 00010000")},
        {"even width", 2, 1, hex("007C1F00"), hex("7C00001F")},
        {"one pixel", 1, 1, hex("2104CCCC"), hex("04210000")},
        {"short input", 2, 1, hex("007C"), hex("7C000000")},
        {"empty", 0, 5, hex("007C"), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LosslessBitmapData::Rgb15(c.rows, c.width, c.height), c.out);
    }
}
