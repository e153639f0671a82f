// Our BMP reader on files laid out as other programs write them: headers of every size, colour
// tables, masks, run-length codes, and damaged files.
#include "platform/image/BmpReader.h"
#include "tests/support/BmpFiles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using bmpfile::Spec;

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals only
// group bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Reads the first 40 bytes of info; this is meaningful only for layouts the reader rewrites to a
// 40-byte header, which excludes the 12-byte core header.
image::BITMAPINFOHEADER headerOf(const image::DecodedDib& dib) {
    return image::BITMAPINFOHEADER::Read(reinterpret_cast<const std::uint8_t*>(dib.info.data()));
}

// One well-formed file, and what the reader should give back for it.
struct Layout {
    const char* name;
    Spec spec;
    QByteArray info;  // expected header bytes after the 40-byte header (or the whole core header)
    QByteArray bits;  // expected rows
    std::uint32_t compression;
};

// 2 x 2 pixels unless said otherwise.
std::vector<Layout> layouts() {
    const QByteArray masks565 = hex("00F80000E00700001F000000");
    const QByteArray masks8888 = hex("0000FF0000FF0000FF000000000000FF");
    // Each mask is a 4-byte little-endian value: three for masks565 (12 bytes) and four for
    // masks8888 (16 bytes), the last of which left(12) drops.
    std::vector<Layout> out;
    {
        Spec s;
        s.headerSize = 12;
        s.width = 3;
        s.height = 2;
        s.bitCount = 8;
        // 256 entries of three bytes (768 bytes), the core header's own table format.
        for (int i = 0; i < 256; ++i)
            s.table.append(char(i)).append(char(255 - i)).append(char(7));
        // Three 1-byte pixels per row, padded to 4 bytes per row.
        s.pixels = hex("000102FF 030405FF");
        // The expected info is the 12-byte core header written field by field, followed by the
        // table unchanged.
        QByteArray info = hex("0C000000 0300 0200 0100 0800") + s.table;
        out.push_back({"core header, 3-byte entries kept", s, info, s.pixels, 0});
    }
    {
        Spec s;
        s.width = 2;
        s.height = 2;
        s.bitCount = 16;
        s.compression = 3;
        s.masks = masks565;
        s.pixels = hex("FFFF0008 2000E007");
        out.push_back({"40-byte header, masks after it", s, masks565, s.pixels, 3});
    }
    {
        Spec s;
        s.headerSize = 56;
        s.width = 1;
        s.height = 2;
        s.bitCount = 32;
        s.compression = 3;
        s.masks = masks8888;
        s.pixels = hex("11223344 55667788");
        out.push_back({"56-byte header, alpha mask dropped", s, masks8888.left(12), s.pixels, 3});
    }
    {
        Spec s;
        s.headerSize = 124;
        s.width = 1;
        // A negative height marks top-down rows, and it must come back negative.
        s.height = -2;
        s.bitCount = 24;
        s.pixels = hex("01020300 04050600");
        out.push_back({"124-byte header, top-down rows kept", s, {}, s.pixels, 0});
    }
    {
        Spec s;
        s.width = 1;
        s.height = 1;
        s.bitCount = 32;
        // Compression 6 is expected back as compression 3, with only three masks kept.
        s.compression = 6;
        s.masks = masks8888;
        s.pixels = hex("11223344");
        out.push_back({"alpha bit fields become bit fields", s, masks8888.left(12), s.pixels, 3});
    }
    {
        Spec s;
        s.width = 9;
        s.height = 1;
        s.bitCount = 4;
        s.clrUsed = 3;
        s.table = bmpfile::GreyTable(3);
        // Nine 4-bit pixels are 4.5 bytes, padded to 8 bytes per row, with a table of just the
        // three used colours.
        s.pixels = hex("01201002 10000000");
        out.push_back({"4 bits, fewer colours than the bit count allows", s, s.table, s.pixels,
                       0});
    }
    {
        Spec s;
        s.width = 6;
        s.height = 3;
        s.bitCount = 8;
        s.compression = 1;
        s.table = bmpfile::GreyTable(256);
        // Row 0: a run of 3 x 7, three literal pixels (padded), end of line. Row 1: move 2 right
        // and 1 up. Row 2 from column 2: a run of 4 x 9, end of bitmap.
        s.pixels = hex("0307 0003 0A0B0C00 0000 0002 0201 0409 0001");
        // Expanded rows are 8 bytes each (6 pixels padded to 8); pixels that are skipped over,
        // such as all of row 1, come out as index 0.
        const QByteArray rows = hex("0707070A0B0C0000 0000000000000000 0000090909090000");
        out.push_back({"run-length 8-bit codes expanded", s, s.table, rows, 0});
    }
    {
        Spec s;
        s.width = 5;
        s.height = 2;
        s.bitCount = 4;
        s.compression = 2;
        s.table = bmpfile::GreyTable(16);
        // Row 0: 5 pixels alternating 1 and 2. Row 1: three literal pixels 3 4 5 (two bytes,
        // already even), then a run of 2 x 6.
        s.pixels = hex("0512 0000 0003 3450 0266 0001");
        // Five 4-bit pixels take 2.5 bytes, padded to 4; the unused low nibble of the third byte
        // stays zero.
        const QByteArray rows = hex("12121000 34566000");
        out.push_back({"run-length 4-bit codes expanded", s, s.table, rows, 0});
    }
    return out;
}

TEST(BmpReader, DeliversEachLayoutAsStoredWithItsTableOrMasks) {
    for (const Layout& c : layouts()) {
        SCOPED_TRACE(c.name);
        const auto dib = image::ReadBmp(bmpfile::Make(c.spec));
        ASSERT_TRUE(dib.has_value());
        EXPECT_EQ(dib->bits.toHex(), c.bits.toHex());
        // A core-header file is compared as its whole info block, since there is no 40-byte header
        // to parse.
        if (c.spec.headerSize == 12) {
            EXPECT_EQ(dib->info.toHex(), c.info.toHex());
            continue;
        }
        const image::BITMAPINFOHEADER h = headerOf(*dib);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.spec.width);
        EXPECT_EQ(h.biHeight, c.spec.height);
        EXPECT_EQ(h.biBitCount, c.spec.bitCount);
        EXPECT_EQ(h.biCompression, c.compression);
        EXPECT_EQ(dib->info.mid(40).toHex(), c.info.toHex());
        // After run-length expansion, the image size is the byte count of the expanded rows.
        if (c.spec.compression == 1 || c.spec.compression == 2) {
            EXPECT_EQ(h.biSizeImage, static_cast<std::uint32_t>(c.bits.size()));
        }
    }
}

// maxPixels defaults to the reader's cap; one case lowers it to hit the cap, and another raises it
// so that only the byte-count check can refuse the file.
struct Damaged {
    const char* name;
    QByteArray file;
    std::int64_t maxPixels = image::kMaxPixels;
};

// The well-formed 3 x 2, 8-bit base that most damaged cases start from.
Spec valid8() {
    Spec s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 8;
    s.table = bmpfile::GreyTable(256);
    s.pixels = hex("01020300 04050600");
    return s;
}

Spec rle8(const char* codes, std::int32_t width = 4, std::int32_t height = 2) {
    Spec s;
    s.width = width;
    s.height = height;
    s.bitCount = 8;
    s.compression = 1;
    s.table = bmpfile::GreyTable(256);
    s.pixels = hex(codes);
    return s;
}

// Takes the Spec by value, so each case changes a fresh copy of its base.
Spec with(Spec s, void (*change)(Spec&)) {
    change(s);
    return s;
}

std::vector<Damaged> damaged() {
    // The header ends at 14 + 40 = 54, and 54 + 512 lies halfway through the 1024-byte table of
    // 256 four-byte entries.
    const QByteArray whole = bmpfile::Make(valid8());
    std::vector<Damaged> out;
    // Cut at each boundary: nothing, the signature, the file header, the header size, the
    // header, inside the colour table, one byte short of the rows.
    for (qsizetype cut : {qsizetype(0), qsizetype(2), qsizetype(14), qsizetype(18), qsizetype(54),
                          qsizetype(54 + 512), whole.size() - 1})
        out.push_back({"cut", whole.left(cut)});
    out.push_back({"cut in the masks", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.bitCount = 16;
                       s.compression = 3;
                       s.masks = QByteArray::fromHex("00F80000E00700001F000000");
                       s.table.clear();
                   })).left(14 + 40 + 8)});
    out.push_back({"header of 41 bytes", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.headerSize = 41;
                   }))});
    out.push_back({"header of 125 bytes", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.headerSize = 125;
                   }))});
    out.push_back({"width 0", bmpfile::Make(with(valid8(), [](Spec& s) { s.width = 0; }))});
    out.push_back({"width past a SWF bitmap's side",
                   bmpfile::Make(with(valid8(), [](Spec& s) { s.width = 65536; }))});
    out.push_back({"height past a SWF bitmap's side",
                   bmpfile::Make(with(valid8(), [](Spec& s) { s.height = -65536; }))});
    out.push_back({"the lowest height",
                   bmpfile::Make(with(valid8(), [](Spec& s) {
                       // INT32_MIN has no positive counterpart in 32 bits, so its magnitude cannot
                       // be taken as a row count.
                       s.height = std::numeric_limits<std::int32_t>::min();
                   }))});
    // 32768 x 32768 x 4 bytes is 2^32: a 32-bit product would ask for no bytes at all.
    out.push_back({"rows whose byte count wraps 32 bits",
                   bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.width = 32768;
                       s.height = 32768;
                       s.bitCount = 32;
                       s.table.clear();
                   })),
                   std::numeric_limits<std::int64_t>::max()});
    // Six pixels against a cap of 5.
    out.push_back({"more pixels than the cap", bmpfile::Make(valid8()), 5});
    out.push_back({"2 bits per pixel", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.bitCount = 2;
                   }))});
    out.push_back({"JPEG inside", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.bitCount = 0;
                       s.compression = 4;
                   }))});
    out.push_back({"run-length codes on 24 bits", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.bitCount = 24;
                       s.compression = 1;
                   }))});
    out.push_back({"300 colours for 8 bits", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.clrUsed = 300;
                   }))});
    out.push_back({"17 colours for 4 bits", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.bitCount = 4;
                       s.clrUsed = 17;
                       s.table = bmpfile::GreyTable(17);
                   }))});
    out.push_back({"pixel offset past the end", bmpfile::Make(with(valid8(), [](Spec& s) {
                       s.offBits = 100000;
                   }))});
    // A run of 5 in a row 4 pixels wide.
    out.push_back({"run past the row", bmpfile::Make(rle8("0507 0001"))});
    out.push_back({"literal pixels past the row", bmpfile::Make(rle8("0005 0102030405 00 0001"))});
    // A move of 0 right and 3 up leaves a 2-row image.
    out.push_back({"move past the image", bmpfile::Make(rle8("0002 0003 0001"))});
    // Two end-of-line codes finish both rows, so the run lands in a third row.
    out.push_back({"rows past the last", bmpfile::Make(rle8("0000 0000 0107 0001"))});
    out.push_back({"no end of bitmap", bmpfile::Make(rle8("0407 0000 0408"))});
    // Four literal pixels are announced but only two bytes follow.
    out.push_back({"literal pixels cut short", bmpfile::Make(rle8("0004 0102"))});
    out.push_back({"move cut short", bmpfile::Make(rle8("0002 01"))});
    out.push_back({"run-length rows top-down",
                   bmpfile::Make(with(rle8("0407 0001"), [](Spec& s) { s.height = -2; }))});
    return out;
}

TEST(BmpReader, RefusesDamagedFiles) {
    for (const Damaged& c : damaged()) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.file.size());
        // A copy of exactly the file's bytes, so that ASan sees any read past them.
        const std::unique_ptr<char[]> bytes(new char[std::max<qsizetype>(c.file.size(), 1)]);
        std::memcpy(bytes.get(), c.file.data(), static_cast<std::size_t>(c.file.size()));
        // ReadBmp returns an optional, so EXPECT_FALSE checks that no image came back.
        EXPECT_FALSE(image::ReadBmp(QByteArrayView(bytes.get(), c.file.size()), c.maxPixels));
    }
}

} // namespace
