// The conversions of a decoded bitmap to the stored layouts, its transparency, and its header
// report.
#include "DibFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dibtest::Make;

// fromHex skips characters that are not hex digits, so spaces can separate the pixels.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Rows rounded up to four bytes. For example 5 one-bit pixels need 1 byte and get 4; 33 need 5
// bytes and get 8; 9 four-bit pixels need 5 bytes and get 8; 3 sixteen-bit pixels need 6 and get
// 8.
TEST(clsDibLayout, StrideIsTheRowRoundedUpToFourBytes) {
    struct Case {
        std::uint16_t bitCount;
        std::int32_t width;
        std::int64_t stride;
    };
    for (const Case& c : {Case{1, 5, 4}, Case{8, 3, 4}, Case{24, 3, 12}, Case{32, 3, 12},
                          Case{4, 9, 8}, Case{16, 3, 8}, Case{1, 33, 8}}) {
        // No pixel data is given, so the stride comes from the header alone.
        const clsDib dib = Make(c.width, 1, c.bitCount, {});
        EXPECT_EQ(dib.Stride(), c.stride) << c.bitCount << " bits, width " << c.width;
    }
}

// One conversion: Make writes the table and compression into the header, and `expected` is the
// whole pixel buffer afterwards, rows with their padding.
struct Conversion {
    const char* name;
    std::int32_t width, height;
    std::uint16_t bitCount;
    std::uint32_t compression;
    QByteArray table; // colour entries or masks
    QByteArray bits;
    std::function<void(clsDib&)> convert;
    QByteArray expected;
    std::uint16_t bitCountAfter;
    std::uint32_t compressionAfter;
};

std::vector<Conversion> conversions() {
    // Red, green and blue masks as little-endian 32-bit words, in the 5-6-5 and 8-8-8 layouts.
    const QByteArray masks565 = hex("00F80000E00700001F000000");
    const QByteArray masks888 = hex("0000FF0000FF0000FF000000");
    // Three colour entries of blue, green, red and a fourth byte.
    const QByteArray table = hex("01020304 11121314 21222324");
    // Worked cases: 0x7FFF has all three 5-bit fields at 31, and 31 * 8 = 248; 0x8000 has only the
    // ignored top bit, so it is black. With 5-6-5 masks 0x0800 is red's lowest bit, 1 of 31, which
    // gives 8; 0x0020 is green's lowest bit, 1 of 63, which gives 4. 0xA5 splits into 0x0A and
    // 0x05; 0x81 gives 1, six zeros and 1.
    return {
        {"5-5-5 white is 248, the top bit ignored", 2, 1, 16, 0, {}, hex("FF7F0080"),
         [](clsDib& d) { d.ChangeRGB16to32(); }, hex("F8F8F800 00000000"), 32, 0},
        {"16-bit 5-6-5 fields scaled by their masks", 3, 1, 16, 3, masks565, hex("FFFF0008 20000000"),
         [](clsDib& d) { d.ChangeBF16to32(); }, hex("FFFFFF00 00000800 00040000"), 32, 0},
        {"Change16to32 picks the bit fields", 1, 1, 16, 3, masks565, hex("00080000"),
         [](clsDib& d) { d.Change16to32(); }, hex("00000800"), 32, 0},
        {"Change16to32 picks 5-5-5", 1, 1, 16, 0, {}, hex("FF7F0000"),
         [](clsDib& d) { d.Change16to32(); }, hex("F8F8F800"), 32, 0},
        {"16-bit pixels widened with their masks", 2, 1, 16, 3, masks565, hex("3412CDAB"),
         [](clsDib& d) { d.ChangeBF16toBF32(); }, hex("34120000 CDAB0000"), 32, 3},
        {"32-bit bit fields, the rest of the bits as the fourth byte", 1, 1, 32, 3, masks888,
         hex("33221180"), [](clsDib& d) { d.ChangeBF32to32(); }, hex("33221180"), 32, 0},
        {"24 bits get a zero fourth byte", 3, 1, 24, 0, {}, hex("010203 040506 070809 000000"),
         [](clsDib& d) { d.Change24to32(); }, hex("01020300 04050600 07080900"), 32, 0},
        {"8 bits take the whole colour entry", 3, 1, 8, 0, table, hex("00010200"),
         [](clsDib& d) { d.Change8to32(); }, table, 32, 0},
        {"4 bits, high half first", 2, 1, 4, 0, table, hex("A5000000"),
         [](clsDib& d) { d.Change4to8(); }, hex("0A050000"), 8, 0},
        {"1 bit, bit 7 first", 8, 1, 1, 0, table, hex("81000000"),
         [](clsDib& d) { d.Change1to8(); }, hex("01000000 00000001"), 8, 0},
        {"rows keep their order and padding", 1, 2, 24, 0, {}, hex("01020300 04050600"),
         [](clsDib& d) { d.Change24to32(); }, hex("01020300 04050600"), 32, 0},
    };
}

TEST(clsDibConversion, GivesEachLayoutsPixels) {
    for (const Conversion& c : conversions()) {
        SCOPED_TRACE(c.name);
        clsDib dib = Make(c.width, c.height, c.bitCount, c.bits, c.table, c.compression);
        // Everything after the 40-byte header: colour entries or masks.
        const QByteArray tableBefore = dib.BitmapInfo().mid(40);
        c.convert(dib);
        EXPECT_EQ(dib.dib().toHex(), c.expected.toHex());
        EXPECT_EQ(dib.BitmapInfoHeader().biBitCount, c.bitCountAfter);
        EXPECT_EQ(dib.BitmapInfoHeader().biCompression, c.compressionAfter);
        if (c.bitCount != 32) { // converted in place, the header's size stays
            EXPECT_EQ(dib.BitmapInfoHeader().biSizeImage,
                      static_cast<std::uint32_t>(c.expected.size()));
        }
        // Stride times height must equal the buffer, so every row keeps its padding.
        EXPECT_EQ(dib.Stride(), dib.dib().size() / c.height);
        EXPECT_EQ(dib.BitmapInfo().mid(40), tableBefore) << "the colour table stays";
    }
}

// Turning top-down reverses the rows of both the pixels and the alpha plane and negates biHeight
// in both headers; ChangeTopBottom turns them back.
TEST(clsDibConversion, RowOrderFlipsAndFlipsBack) {
    clsDib dib = Make(1, 3, 24, hex("01020300 04050600 07080900"));
    dibtest::GiveAlphaPlane(dib, hex("10000000 20000000 30000000"));
    dib.blBottomUp(false);
    EXPECT_EQ(dib.dib().toHex(), QByteArray("070809000405060001020300"));
    EXPECT_EQ(dib.ADib().toHex(), QByteArray("300000002000000010000000"));
    EXPECT_EQ(dib.BitmapInfoHeader().biHeight, -3);
    // Offset 8 is biHeight; fdffffff is -3 little-endian.
    EXPECT_EQ(QByteArray::fromRawData(dib.AlphaBitmapInfo().constData() + 8, 4).toHex(),
              QByteArray("fdffffff"));
    dib.blBottomUp(false); // already top-down: nothing changes
    EXPECT_EQ(dib.BitmapInfoHeader().biHeight, -3);
    dib.ChangeTopBottom();
    EXPECT_EQ(dib.dib().toHex(), QByteArray("010203000405060007080900"));
    EXPECT_EQ(dib.ADib().toHex(), QByteArray("100000002000000030000000"));
    EXPECT_TRUE(dib.blBottomUp());

    // Palette transparency has no alpha plane to turn.
    clsDib gif = Make(1, 2, 8, hex("01000000 02000000"));
    // With palette transparency this one byte is not a plane, and it must come through the flip
    // untouched.
    gif.ADib(hex("AA"));
    gif.blHasBlend(true);
    gif.blHasPalTrans(true);
    gif.ChangeTopBottom();
    EXPECT_EQ(gif.dib().toHex(), QByteArray("0200000001000000"));
    EXPECT_EQ(gif.ADib().toHex(), QByteArray("aa"));
}

// A 3 x 2 8-bit image whose pixels are the indices 0 to 5, marked as having palette transparency;
// `alpha` sets the first entries of the palette alpha block and `count` says how many it holds.
clsDib paletteImage(std::int32_t eType, std::int32_t count, QByteArray alpha) {
    clsDib dib = Make(3, 2, 8, hex("00010200 03040500"));
    dib.eType(eType);
    dib.blHasBlend(true);
    dib.blHasPalTrans(true);
    clsDib::PaletteAlpha block;
    block.Count = count;
    for (qsizetype i = 0; i < alpha.size(); ++i)
        block.Alpha[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(alpha[i]);
    dib.PalAlphaInfo(block);
    return dib;
}

TEST(clsDibTransparency, BlendAlphaWritesTheColourTable) {
    clsDib gif = paletteImage(clsDib::kTypeGif, 0, {});
    // Only entry 5 becomes transparent; every other entry gets 255.
    gif.TransIndex(5);
    gif.BlendAlpha();
    QByteArray expected(256, char(255));
    expected[5] = 0;
    EXPECT_EQ(dibtest::TableAlpha(gif), expected);

    // Entries 0 and 1 carry alpha 0 and 128 and are transparent; entry 2, which the file marks
    // opaque (encoders write such entries before a transparent one), stays opaque.
    clsDib png = paletteImage(clsDib::kTypePng, 3, hex("0080FF"));
    png.BlendAlpha();
    expected.fill(char(255));
    expected[0] = expected[1] = 0;
    EXPECT_EQ(dibtest::TableAlpha(png), expected);

    clsDib opaque = paletteImage(clsDib::kTypePng, 0, {});
    // Without blHasBlend every entry is written opaque.
    opaque.blHasBlend(false);
    opaque.BlendAlpha();
    EXPECT_EQ(dibtest::TableAlpha(opaque), QByteArray(256, char(255)));
}

TEST(clsDibTransparency, BlendAlphaWrites32BitPixelsFromTheAlphaPlane) {
    clsDib dib = Make(3, 1, 32, hex("01020300 04050600 07080900"));
    // One row of three alpha bytes and a padding byte, as 8-bit rows are padded.
    dibtest::GiveAlphaPlane(dib, hex("00 80 FF 00"));
    dib.BlendAlpha();
    EXPECT_EQ(dib.dib().toHex(), QByteArray("0102030004050680070809ff"));
    dib.blHasBlend(false);
    dib.BlendAlpha();
    // With blHasBlend off, every fourth byte becomes 255.
    EXPECT_EQ(dib.dib().toHex(), QByteArray("010203ff040506ff070809ff"));

    clsDib wide = Make(1, 1, 24, hex("01020300"));
    wide.BlendAlpha();
    EXPECT_EQ(wide.dib().toHex(), QByteArray("01020300")) << "24 bits stay as they are";
}

TEST(clsDibTransparency, GetAlphaTblGivesOneByteAPixelWithoutPadding) {
    clsDib gif = paletteImage(clsDib::kTypeGif, 0, {});
    gif.TransIndex(4);
    // Pixel index 4, the fifth pixel, is the transparent one.
    EXPECT_EQ(gif.GetAlphaTbl().toHex(), QByteArray("ffffffff00ff"));

    clsDib png = paletteImage(clsDib::kTypePng, 4, hex("00 80 FF 40"));
    // Entries 0, 1 and 3 are below 255 and give 0; indices 4 and 5 lie beyond the count of 4 and
    // stay opaque.
    EXPECT_EQ(png.GetAlphaTbl().toHex(), QByteArray("0000ff00ffff"));

    clsDib none = paletteImage(clsDib::kTypePng, 0, {});
    none.blHasBlend(false);
    EXPECT_EQ(none.GetAlphaTbl().toHex(), QByteArray("ffffffffffff"));

    clsDib plane = Make(3, 2, 24, QByteArray(24, '\0'));
    dibtest::GiveAlphaPlane(plane, hex("010203FF 040506FF"));
    // Each plane row has three used bytes and one padding byte; the padding is dropped.
    EXPECT_EQ(plane.GetAlphaTbl().toHex(), QByteArray("010203040506"));

    // A 1-bit GIF is widened to 8 bits first.
    clsDib bits1 = Make(3, 1, 1, hex("A0000000"));
    bits1.eType(clsDib::kTypeGif);
    bits1.blHasBlend(true);
    bits1.blHasPalTrans(true);
    bits1.TransIndex(1);
    EXPECT_EQ(bits1.GetAlphaTbl().toHex(), QByteArray("00ff00"));
    EXPECT_EQ(bits1.BitmapInfoHeader().biBitCount, 8);
}

// Takes every fourth byte, so it expects 32-bit pixels, whose rows have no padding.
QByteArray alphaOf(const clsDib& dib) {
    QByteArray out;
    const QByteArray bits = dib.dib();
    for (qsizetype i = 3; i < bits.size(); i += 4)
        out.append(bits[i]);
    return out;
}

TEST(clsDibColourKey, ExactKeyMakesOnlyTheColourTransparent) {
    // Blue, green, red pixels: the key is red 0x30, green 0x20, blue 0x10.
    clsDib dib = Make(4, 1, 32, hex("10203000 10203100 11203000 102030FF"));
    dib.MkAlphaTable(0x30, 0x20, 0x10, false, 1, 0);
    // Red 0x31 or blue 0x11 misses the key by one and stays opaque with a range of 0; the last
    // pixel's old fourth byte of FF does not matter.
    EXPECT_EQ(alphaOf(dib).toHex(), QByteArray("00ffff00"));

    // Colour-mapped: the table entries are keyed, the pixels stay.
    clsDib mapped = Make(2, 1, 8, hex("00010000"), hex("10203000 40506000"));
    // Entry 0 matches the key and its table alpha becomes 0.
    mapped.MkAlphaTable(0x30, 0x20, 0x10, false, 1, 0);
    EXPECT_EQ(dibtest::TableAlpha(mapped).left(2).toHex(), QByteArray("00ff"));
    EXPECT_EQ(mapped.dib().toHex(), QByteArray("00010000"));
}

TEST(clsDibColourKey, DistanceRampGradesBySquaredDistance) {
    // Range 10: squared distances below 101 ramp as d * 255 / 101.
    clsDib dib = Make(4, 1, 32, hex("64646400 6B696400 6E646400 0000FF00"));
    dib.MkAlphaTable(0x64, 0x64, 0x64, false, 1, 10);
    // 0; 7² + 5² = 74 -> 186; 10² + 0 = 100 -> 252; far -> 255.
    EXPECT_EQ(alphaOf(dib).toHex(), QByteArray("00bafcff"));

    // 10² + 1² = 101, which is not below 101.
    clsDib edge = Make(1, 1, 32, hex("6E646500"));
    edge.MkAlphaTable(0x64, 0x64, 0x64, false, 1, 10);
    EXPECT_EQ(alphaOf(edge).toHex(), QByteArray("ff")) << "101 is at the range";

    // A range from a damaged file: 65536² + 1 wraps 32 bits to 1, which would make everything
    // but the key opaque; in 64 bits even the farthest colour stays transparent.
    clsDib far = Make(1, 1, 32, hex("FFFFFF00"));
    far.MkAlphaTable(0, 0, 0, false, 1, 65536);
    EXPECT_EQ(alphaOf(far).toHex(), QByteArray("00"));
}

// The soft edge as the sum over the whole (2R + 1)² grid of tent weights.
QByteArray softEdgeByGrid(const QByteArray& alpha, int w, int n, int R) {
    QByteArray out(alpha.size(), '\0');
    const std::int64_t total = std::int64_t(R + 1) * (R + 1) * (R + 1) * (R + 1);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < w; ++x) {
            std::int64_t sum = 0;
            for (int j = -R; j <= R; ++j)
                for (int i = -R; i <= R; ++i) {
                    const int cx = std::clamp(x + i, 0, w - 1), cy = std::clamp(y + j, 0, n - 1);
                    sum += std::int64_t(R - std::abs(i) + 1) * (R - std::abs(j) + 1) *
                           static_cast<std::uint8_t>(alpha[cy * w + cx]);
                }
            out[y * w + x] = static_cast<char>(sum / total);
        }
    }
    return out;
}

// A w x n image, white where `transparent` says, grey elsewhere.
clsDib keyedImage(int w, int n, const std::function<bool(int, int)>& transparent) {
    QByteArray bits;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < w; ++x)
            bits += transparent(x, y) ? hex("FFFFFF00") : hex("80808000");
    return Make(w, n, 32, bits);
}

TEST(clsDibColourKey, SoftEdgeBlursTheKeyWithTentWeights) {
    clsDib dot = keyedImage(5, 5, [](int x, int y) { return x == 2 && y == 2; });
    dot.MkAlphaTable(255, 255, 255, false, 2, 1);
    // 255 * 12 / 16 in the middle, 255 * 14 / 16 beside it, 255 * 15 / 16 diagonally.
    const QByteArray a = alphaOf(dot);
    // Index 12 is pixel (2,2) of the 5-wide image.
    EXPECT_EQ(static_cast<std::uint8_t>(a[12]), 191);
    for (int i : {7, 11, 13, 17})
        EXPECT_EQ(static_cast<std::uint8_t>(a[i]), 223);
    for (int i : {6, 8, 16, 18})
        EXPECT_EQ(static_cast<std::uint8_t>(a[i]), 239);
    EXPECT_EQ(static_cast<std::uint8_t>(a[0]), 255);

    // Row and column passes give what the whole grid gives, edges repeated.
    auto pattern = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 || x == 0; };
    for (int R : {1, 3, 10}) {
        clsDib dib = keyedImage(23, 17, pattern);
        clsDib exact = keyedImage(23, 17, pattern);
        // Radius 0 gives the unblurred key, which the reference then blurs.
        exact.MkAlphaTable(255, 255, 255, false, 2, 0);
        dib.MkAlphaTable(255, 255, 255, false, 2, R);
        EXPECT_EQ(alphaOf(dib), softEdgeByGrid(alphaOf(exact), 23, 17, R)) << "R " << R;
    }
}

TEST(clsDibColourKey, SoftEdgeKeepsTheRadiusInTheSettingsRange) {
    auto blurred = [](std::int32_t radius) {
        clsDib dib = keyedImage(30, 30, [](int x, int y) { return x < 15 && y < 12; });
        dib.MkAlphaTable(255, 255, 255, false, 2, radius);
        return alphaOf(dib);
    };
    // The results show the radius held between 1 and 10.
    EXPECT_EQ(blurred(1000000), blurred(10));
    EXPECT_EQ(blurred(-7), blurred(1));
}

TEST(clsDibColourKey, SoftEdgeOfAColourMappedImageGoesTo32Bits) {
    clsDib dib = Make(3, 1, 8, hex("00010000"), hex("FFFFFF00 80808000"));
    dib.MkAlphaTable(255, 255, 255, false, 0, 1);
    EXPECT_EQ(dib.BitmapInfoHeader().biBitCount, 32);
    // Weights 1 2 1 in each direction over rows that repeat: 4 x (0, 255, 255) / 16.
    EXPECT_EQ(alphaOf(dib).toHex(), QByteArray("3f7f3f"));
}

TEST(clsDibColourKey, DivideFlagPutsTheAlphaIntoItsOwnPlane) {
    clsDib dib = Make(3, 2, 32, hex("10203000 40506000 10203000 70809000 10203000 A0B0C000"));
    // The key pixels get alpha 0 both in the plane and in the fourth byte of the pixels.
    dib.MkAlphaTable(0x30, 0x20, 0x10, true, 1, 0);
    EXPECT_EQ(dib.ADib().toHex(), QByteArray("00ff00ff00ff"));
    // The plane's rows are three bytes, not rounded up to four.
    EXPECT_EQ(dib.AlphaStride(), 3);
    const image::BITMAPINFOHEADER h = image::BITMAPINFOHEADER::Read(
        reinterpret_cast<const std::uint8_t*>(dib.AlphaBitmapInfo().constData()));
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biSizeImage, 6u);
    EXPECT_EQ(dib.dib().toHex(),
              QByteArray("10203000405060ff10203000708090ff10203000a0b0c0ff"))
        << "the colour bytes stay";

    // A colour-mapped image keeps its pixels; the plane takes each pixel's entry alpha, rows
    // without padding.
    clsDib mapped = Make(3, 2, 4, hex("01000000 10000000"), hex("10203000 40506000"));
    mapped.MkAlphaTable(0x60, 0x50, 0x40, true, 1, 0);
    EXPECT_EQ(mapped.BitmapInfoHeader().biBitCount, 8);
    EXPECT_EQ(mapped.ADib().toHex(), QByteArray("ff00ff00ffff"));
}

TEST(clsDibInfo, InfoTextReportsTheHeaderToTheCharacter) {
    // A negative height marks top-down rows and is printed as it stands; 24 bytes is 2 x 3 pixels
    // of four bytes.
    clsDib png = Make(2, -3, 32, QByteArray(24, '\0'));
    png.eType(clsDib::kTypePng);
    dibtest::GiveAlphaPlane(png, QByteArray(12, '\0'));
    // Each name is padded to 15 characters before a full-width colon, and lines end in CR LF. The
    // closing note is there because an alpha plane is given.
    const QString expected = QStringLiteral(
        "Type           ：PNG\r\n\r\n"
        "biSize         ：40\r\nbiWidth        ：2\r\nbiHeight       ：-3\r\n"
        "biPlanes       ：1\r\nbiBitCount     ：32\r\nbiCompression  ：0\r\n"
        "biSizeImage    ：0\r\nbiXPelsPerMeter：0\r\nbiYPelsPerMeter：0\r\n"
        "biClrUsed      ：0\r\nbiClrImportant ：0\r\n\r\n透過情報有り");
    EXPECT_EQ(png.InfoText(), expected);

    clsDib gif = paletteImage(clsDib::kTypeGif, 0, {});
    gif.TransIndex(7);
    EXPECT_TRUE(gif.InfoText().startsWith(QStringLiteral("Type           ：GIF\r\n\r\n")));
    // For GIF the note ends with the transparent index in parentheses.
    EXPECT_TRUE(gif.InfoText().endsWith(QStringLiteral("：0\r\n\r\n透過情報有り(7)")));
    clsDib palette = paletteImage(clsDib::kTypePng, 1, hex("00"));
    EXPECT_TRUE(palette.InfoText().endsWith(QStringLiteral("透過情報有り(パレット)")));
    clsDib plain = Make(1, 1, 24, {});
    EXPECT_TRUE(plain.InfoText().startsWith(QStringLiteral("Type           ：UnKnown\r\n")));
    // Without transparency the text ends right after the last header field.
    EXPECT_TRUE(plain.InfoText().endsWith(QStringLiteral("biClrImportant ：0")));
}

TEST(clsDibCopy, CopiesEverythingButTheKeptImage) {
    clsDib dib = paletteImage(clsDib::kTypePng, 2, hex("0080"));
    dib.BlendColor(0x123456);
    dib.blBlend(false);
    dib.TransIndex(9);
    const clsDib copy = dib.Copy();
    EXPECT_EQ(copy.eType(), clsDib::kTypePng);
    EXPECT_TRUE(copy.blHasBlend());
    EXPECT_TRUE(copy.blHasPalTrans());
    EXPECT_FALSE(copy.blBlend());
    EXPECT_EQ(copy.BlendColor(), 0x123456);
    EXPECT_EQ(copy.TransIndex(), 9);
    EXPECT_EQ(copy.PalAlphaInfo().Count, 2);
    EXPECT_EQ(copy.PalAlphaInfo().Alpha[1], 0x80);
    EXPECT_EQ(copy.BitmapInfo(), dib.BitmapInfo());
    EXPECT_EQ(copy.dib(), dib.dib());
    // Three 8-bit pixels padded to four bytes.
    EXPECT_EQ(copy.Stride(), 4);
}

} // namespace
