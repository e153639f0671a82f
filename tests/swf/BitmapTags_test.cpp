#include "SWFTestSupport.h"
#include "core/mdlZlib.h"
#include "model/symbols/clsPropertyBmp.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillStyleBitmap.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// zlib's compress as the program calls it, failing with this code while it is not Z_OK: the
// program has no other way to make zlib fail on small inputs.
int compressFailure = Z_OK;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

QByteArray counting(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

} // namespace

extern "C" int compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    if (compressFailure != Z_OK)
        return compressFailure;
    return compress2(dest, destLen, source, sourceLen, Z_DEFAULT_COMPRESSION);
}

// Bit counts 8 and 32 carry alpha and go out as DefineBitsLossless2, 16 as DefineBitsLossless;
// the colour-table size byte only for the colour-mapped form; the long header always.
TEST(BitmapTags, LosslessForms) {
    struct Case {
        const char* name;
        std::int32_t bitCount;
        QByteArray data;
        QByteArray expected;
    };
    const QByteArray data300 = counting(300);
    const Case cases[] = {
        {"8-bit 10x10", 8, data300, hex("3F09 34010000 0700 03 0A00 0A00 FF") + data300},
        {"16-bit", 16, hex("AABB"), hex("3F05 09000000 0700 04 0A00 0A00 AABB")},
        {"32-bit", 32, hex("CC"), hex("3F09 08000000 0700 05 0A00 0A00 CC")},
        {"empty", 32, QByteArray(), hex("3F09 07000000 0700 05 0A00 0A00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTagDefineBitsLossless tag;
        tag.ID(7);
        tag.Width(10);
        tag.height(10);
        tag.SetBitmap(c.data, c.bitCount);
        EXPECT_EQ(BytesOf(tag), c.expected);
    }
}

TEST(BitmapTags, LosslessVersionFollowsTheLastBitCount) {
    clsSWFTagDefineBitsLossless tag;
    EXPECT_EQ(tag.TagNum(), 36);
    tag.SetBitmap(QByteArray(), 16);
    EXPECT_EQ(tag.Ver(), 1);
    EXPECT_EQ(tag.TagNum(), 20);
    tag.SetBitmap(QByteArray(), 24); // not a form the bitmap data comes in: nothing changes
    EXPECT_EQ(tag.Format(), 4);
    EXPECT_EQ(tag.TagNum(), 20);
    tag.SetBitmap(QByteArray(), 8);
    EXPECT_EQ(tag.Format(), 3);
    EXPECT_EQ(tag.TagNum(), 36);
}

// The image data starts with FF D9 FF D8 before the stream's own FF D8; the alpha offset counts
// these four bytes; the alpha plane goes out compressed.
TEST(BitmapTags, JpegWithAndWithoutAlpha) {
    const QByteArray jpeg = hex("FFD8 0102 FFD9");
    clsSWFTagDefineBitsJPEG plain;
    plain.ID(3);
    plain.bufJpeg(jpeg);
    EXPECT_EQ(plain.TagNum(), 21);
    EXPECT_EQ(BytesOf(plain), hex("7F05 0C000000 0300 FFD9FFD8 FFD80102FFD9"));

    const QByteArray plane = hex("00FF80FF00FF");
    clsSWFTagDefineBitsJPEG alpha;
    alpha.ID(3);
    alpha.bufJpeg(jpeg);
    alpha.bufAlpha(plane);
    EXPECT_EQ(alpha.TagNum(), 35);
    const QByteArray written = BytesOf(alpha);
    // Header (its length checked below), ID, offset 6 + 4, prefix, JPEG, then the alpha data.
    const QByteArray head = hex("FF08 00000000 0300 0A000000 FFD9FFD8 FFD80102FFD9");
    ASSERT_GT(written.size(), head.size());
    EXPECT_EQ(written.left(2), head.left(2));
    EXPECT_EQ(written.mid(6, head.size() - 6), head.mid(6));
    QByteArray compressed = written.mid(head.size());
    const std::int32_t bodyLength =
        static_cast<std::uint8_t>(written[2]) | static_cast<std::uint8_t>(written[3]) << 8 |
        static_cast<std::uint8_t>(written[4]) << 16 | static_cast<std::uint8_t>(written[5]) << 24;
    EXPECT_EQ(bodyLength, jpeg.size() + compressed.size() + 10);
    ASSERT_EQ(mdlZlib::UncompressBuffer(compressed, static_cast<std::int32_t>(plane.size())), Z_OK);
    EXPECT_EQ(compressed, plane);
}

// A failed compression of the alpha plane is raised, not written as a broken tag.
TEST(BitmapTags, AlphaCompressionFailureIsRaised) {
    clsSWFTagDefineBitsJPEG tag;
    tag.bufJpeg(hex("FFD8FFD9"));
    compressFailure = Z_MEM_ERROR;
    vb::VbError error(0, {}, {});
    try {
        tag.bufAlpha(hex("FF00"));
    } catch (const vb::VbError& e) {
        error = e;
    }
    compressFailure = Z_OK;
    EXPECT_EQ(error.number(), mdlSWFTag::kError);
    EXPECT_EQ(error.source(), QStringLiteral("bufAlpha"));
    EXPECT_EQ(error.description(), QStringLiteral("zlib error -4"));
    EXPECT_EQ(tag.TagNum(), 21); // still the tag without alpha

    // Through the factory: no character ID is taken for the bitmap that failed.
    clsSWFAdmin swf;
    clsPropertyBmp bitmap;
    bitmap.bufBmp(hex("FFD8FFD9"));
    bitmap.bufAlpha(hex("FF"));
    compressFailure = Z_MEM_ERROR;
    const std::int32_t number = errorOf([&] { swf.GetNewJpeg(bitmap); });
    compressFailure = Z_OK;
    EXPECT_EQ(number, mdlSWFTag::kError);
    EXPECT_EQ(swf.DefineID(), 0);
    EXPECT_EQ(swf.colDefineObj()->Count(), 0);
}

// Two bitmap symbols in a row: bitmap 1, shape 1, bitmap 2, shape 2, each tag registered.
TEST(BitmapTags, FactoriesNumberBitmapThenShape) {
    clsSWFAdmin swf;
    auto lossless = swf.GetNewBitmap(hex("0102"), 16, 4, 3);
    EXPECT_EQ(lossless->ID(), 1);
    EXPECT_EQ(lossless->Width(), 4);
    EXPECT_EQ(lossless->height(), 3);
    EXPECT_EQ(lossless->TagNum(), 20);
    auto shape1 = swf.GetNewBitmapShape(lossless->ID(), 4, 3);
    EXPECT_EQ(shape1->ID(), 2);

    clsPropertyBmp bitmap;
    bitmap.bufBmp(hex("FFD8FFD9"));
    auto jpeg = swf.GetNewJpeg(bitmap);
    EXPECT_EQ(jpeg->ID(), 3);
    EXPECT_EQ(jpeg->TagNum(), 21);
    bitmap.bufAlpha(hex("FF"));
    EXPECT_EQ(swf.GetNewJpeg(bitmap)->TagNum(), 35);
    auto shape2 = swf.GetNewBitmapShape(jpeg->ID(), 1, 1);
    EXPECT_EQ(shape2->ID(), 5);
    EXPECT_EQ(swf.DefineID(), 5);
    EXPECT_EQ(swf.DefineObj(1), lossless);
    EXPECT_EQ(swf.DefineObj(2), shape1);
    EXPECT_EQ(swf.DefineObj(3), jpeg);
}

// The rectangle of a 100 x 50 bitmap runs from the lower right corner along the bottom, up the
// left side, along the top and down the right side, filled as style 0 with the clipped bitmap.
TEST(BitmapTags, BitmapRectangle) {
    clsSWFAdmin swf;
    auto shape = swf.GetNewBitmapShape(9, 100, 50);
    EXPECT_EQ(shape->Ver(), 1);
    EXPECT_EQ(shape->TagNum(), 2);
    ASSERT_EQ(shape->colFillStyles()->Count(), 1);
    const auto* fill =
        dynamic_cast<const clsSWFTFillStyleBitmap*>(shape->colFillStyles()->Item(1).get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->FillType(), 0x41);
    EXPECT_EQ(fill->BitmapID(), 9);
    EXPECT_EQ(fill->Width(), 0);
    EXPECT_EQ(shape->colLineStyles()->Count(), 0);

    const SWFShapeRecordList& records = shape->ShapeRecords()->colShapeRecords();
    ASSERT_EQ(records.Count(), 5);
    const auto* start = dynamic_cast<const clsSWFTShapeStyleChange*>(records(1).get());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->FillStyle0(), 1);
    EXPECT_EQ(start->FillStyle1(), 0);
    EXPECT_EQ(start->LineStyle(), 0);
    EXPECT_EQ(start->MoveX(), 2000);
    EXPECT_EQ(start->MoveY(), 1000);
    const std::pair<int, int> corners[] = {{0, 1000}, {0, 0}, {2000, 0}, {2000, 1000}};
    for (int i = 0; i < 4; ++i) {
        const auto* edge = dynamic_cast<const clsSWFTShapeStraightEdge*>(records(i + 2).get());
        ASSERT_NE(edge, nullptr) << i;
        EXPECT_EQ(edge->DrawX(), corners[i].first) << i;
        EXPECT_EQ(edge->DrawY(), corners[i].second) << i;
    }
}
