// Shape and morph shape definitions and their factories.
#include "SWFTestSupport.h"
#include "swf/SWFShapeSource.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"

#include <gtest/gtest.h>

namespace {

using namespace mdlSWFTag;

// Cast through unsigned so a bit pattern with the top bit set fits a signed 32-bit value without a
// narrowing error.
constexpr std::int32_t kRed = static_cast<std::int32_t>(0xFF0000FFu);

// The static cast assumes that with FillMode 0 the style object is a clsSWFTFillSolid; the pointer
// is not checked.
std::shared_ptr<clsSWFTFillStyle> solid(std::int32_t color) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(0);
    std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(color);
    return style;
}

// Sets fill 0 to style 1 and draws a closed square with a corner at the origin, so its bounds are
// 0 to size on both axes.
void square(clsSWFTShapeRecords& records, std::int32_t size) {
    records.SetFill0(1);
    records.MovePenTo(0, 0);
    records.DrawLineTo(size, 0);
    records.DrawLineTo(size, size);
    records.DrawLineTo(0, size);
    records.DrawLineTo(0, 0);
}

// A fixed SWFShapeSource for the factories. Its fields are shared pointers, so Factories can check
// that a made tag holds these very records and fill list. It defaults to version 3 with scaling
// strokes only.
class SubShape : public SWFShapeSource {
public:
    std::int32_t Ver() const override { return ver; }
    std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords() const override { return records; }
    std::shared_ptr<SWFFillStyleList> colFillStyles() const override { return fills; }
    std::shared_ptr<SWFLineStyleList> colLineStyles() const override { return lines; }
    bool blUsesNonScalingStrokes() const override { return nonScaling; }
    bool blUsesScalingStrokes() const override { return scaling; }

    std::int32_t ver = 3;
    std::shared_ptr<clsSWFTShapeRecords> records = std::make_shared<clsSWFTShapeRecords>();
    std::shared_ptr<SWFFillStyleList> fills = std::make_shared<SWFFillStyleList>();
    std::shared_ptr<SWFLineStyleList> lines = std::make_shared<SWFLineStyleList>();
    bool nonScaling = false;
    bool scaling = true;
};

QByteArray saved(clsSWFTagDefineShape& tag) {
    InitSWFBuffer();
    tag.Save();
    return Written();
}

// Writes a RECT alone, padded to a byte. This gives both the expected bytes and the size to skip,
// since a RECT's length varies with the bit width of its largest value.
QByteArray rect(std::int32_t xmin, std::int32_t xmax, std::int32_t ymin, std::int32_t ymax) {
    InitSWFBuffer();
    SetRect(xmin, xmax, ymin, ymax);
    AlignByte(true);
    return Written();
}

// PlaceCnt is never set here, and a shape with no placements writes nothing.
TEST(DefineShape, UnplacedWritesNothing) {
    clsSWFTagDefineShape tag;
    square(*tag.ShapeRecords(), 200);
    EXPECT_TRUE(saved(tag).isEmpty());
}

TEST(DefineShape, SolidSquareVersion3) {
    clsSWFTagDefineShape tag;
    tag.ID(5);
    tag.PlaceCnt(1);
    // Style indices start at 1.
    EXPECT_EQ(tag.AddNewFillStyle(solid(kRed)), 1);
    square(*tag.ShapeRecords(), 200);
    const QByteArray bytes = saved(tag);
    EXPECT_EQ(Hex(bytes.left(2)), "3F 08"); // code 32, long form
    const auto length = static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[2]) |
                                                  static_cast<std::uint8_t>(bytes[3]) << 8);
    // The 16-bit length read here counts the bytes after the six header bytes.
    EXPECT_EQ(length, bytes.size() - 6);
    EXPECT_EQ(Hex(bytes.mid(6, 2)), "05 00");
    const QByteArray bounds = rect(0, 200, 0, 200);
    EXPECT_EQ(bytes.mid(8, bounds.size()), bounds);
    // One solid fill, no line style, widths 1 and 1.
    EXPECT_EQ(Hex(bytes.mid(8 + bounds.size(), 8)), "01 00 FF 00 00 FF 00 11");
}

TEST(DefineShape, StyleIndicesAndStrokeFlags) {
    clsSWFTagDefineShape tag;
    tag.AddNewFillStyle(solid(kRed));
    tag.AddNewFillStyle(solid(kRed));
    // Two fills already exist, so the bitmap fill gets index 3.
    EXPECT_EQ(tag.AddBitmapFill(3, 0, 0), 3);
    EXPECT_EQ(tag.AddNewLineStyle2(20, kRed, 0, 0, 0, false, true, true, false, 256, nullptr), 1);
    EXPECT_TRUE(tag.blUsesNonScalingStrokes());
    // So far there is only a non-scaling line style, so scaling strokes are not reported.
    EXPECT_FALSE(tag.blUsesScalingStrokes());
    tag.AddNewLineStyle(20, kRed);
    // A plain line style adds scaling strokes without clearing the non-scaling flag.
    EXPECT_TRUE(tag.blUsesScalingStrokes());
    EXPECT_TRUE(tag.blUsesNonScalingStrokes());
}

// The fill-bit width fits the highest fill index: 3 needs 2 bits and 8 needs 4. With no fills the
// width is still 1. The low nibble holds a line width of 1, since there are no line styles.
TEST(DefineShape, FillBitsFollowTheStyleCount) {
    for (const auto& [count, bits] : {std::pair{3, 2}, std::pair{8, 4}, std::pair{0, 1}}) {
        clsSWFTagDefineShape tag;
        tag.PlaceCnt(1);
        for (int i = 0; i < count; ++i)
            tag.AddNewFillStyle(solid(kRed));
        tag.ShapeRecords()->MovePenTo(0, 0);
        const QByteArray bytes = saved(tag);
        // The widths byte follows the header and ID (8), the bounds, a fill-count byte, 5 bytes
        // per solid fill and a line-count byte. With no fills that is 8 + rect + 2.
        const qsizetype widths = 8 + rect(0, 0, 0, 0).size() + 1 + 5 * count + 1;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[widths]), bits * 16 + 1) << count;
    }
}

TEST(DefineShape, Version4StrokeFlagByte) {
    clsSWFTagDefineShape tag;
    tag.Ver(4);
    tag.PlaceCnt(1);
    tag.blUsesScalingStrokes(true);
    tag.ShapeRecords()->LineWidth(20);
    tag.ShapeRecords()->MovePenTo(0, 0);
    tag.ShapeRecords()->DrawLineTo(100, 0);
    const QByteArray bytes = saved(tag);
    EXPECT_EQ(Hex(bytes.left(2)), "FF 14"); // code 83
    // The shape bounds extend the edge bounds, 0 to 100 by 0 to 0, by the line width of 20 on
    // every side.
    const QByteArray shapeBounds = rect(-20, 120, -20, 20);
    const QByteArray edgeBounds = rect(0, 100, 0, 0);
    EXPECT_EQ(bytes.mid(8, shapeBounds.size()), shapeBounds);
    EXPECT_EQ(bytes.mid(8 + shapeBounds.size(), edgeBounds.size()), edgeBounds);
    // The byte after both RECTs is 1, and only scaling strokes were set.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[8 + shapeBounds.size() + edgeBounds.size()]), 1);
}

TEST(DefineShape, TagCodes) {
    clsSWFTagDefineShape tag;
    for (const auto& [ver, code] :
         {std::pair{1, 2}, std::pair{2, 22}, std::pair{3, 32}, std::pair{4, 83}, std::pair{-1, 46},
          std::pair{-2, 84}, std::pair{5, -1}}) {
        tag.Ver(ver);
        EXPECT_EQ(tag.TagNum(), code);
    }
}

// At SWF 8 a source of version 4 gives a version 4 shape, and a morph shape of -2. At SWF 7 the
// same source gives 3 and -1. Without a source the shape keeps version 1 with scaling strokes. A
// version 3 start source keeps the morph at -1 even at SWF 8.
TEST(DefineShape, Factories) {
    clsSWFAdmin swf;
    SubShape sub;
    sub.ver = 4;
    {
        SWFVersionScope scope(8);
        auto tag = swf.GetNewShape(3, &sub);
        EXPECT_EQ(tag->Ver(), 4);
        // The new tag takes the admin's current definition ID and is registered under it.
        EXPECT_EQ(tag->ID(), swf.DefineID());
        EXPECT_EQ(swf.DefineObj(tag->ID()), tag);
        // The tag shares the source's records and fill list rather than copying them.
        EXPECT_EQ(tag->ShapeRecords(), sub.records);
        EXPECT_EQ(tag->colFillStyles(), sub.fills);
        EXPECT_EQ(swf.GetNewMorphShape(sub, sub)->Ver(), -2);
    }
    {
        SWFVersionScope scope(7);
        EXPECT_EQ(swf.GetNewShape(1, &sub)->Ver(), 3);
        EXPECT_EQ(swf.GetNewMorphShape(sub, sub)->Ver(), -1);
        auto bare = swf.GetNewShape(1, nullptr);
        EXPECT_EQ(bare->Ver(), 1);
        EXPECT_TRUE(bare->blUsesScalingStrokes());
    }
    SubShape three;
    SWFVersionScope scope(8);
    EXPECT_EQ(swf.GetNewMorphShape(three, sub)->Ver(), -1);
}

// The Offset field leads to the end edges, and long edges of either half are cut alike.
TEST(DefineShape, MorphOffsetAndPairedPieces) {
    for (const std::int32_t ver : {-1, -2}) {
        SubShape start, end;
        start.fills->Add(solid(kRed));
        end.fills->Add(solid(0));
        square(*start.records, 200);
        square(*end.records, 100000); // edges of 100000 twips: two pieces each
        clsSWFAdmin swf;
        // The movie version and the start source's version are chosen so the factory picks the
        // morph version under test, as Factories shows.
        SWFVersionScope scope(ver == -2 ? 8 : 7);
        start.ver = ver == -2 ? 4 : 3;
        auto tag = swf.GetNewMorphShape(start, end);
        ASSERT_EQ(tag->Ver(), ver);
        tag->PlaceCnt(1);
        const QByteArray bytes = saved(*tag);
        // The Offset field follows the header and ID (8) and the start and end bounds. For -2 it
        // also follows the start and end edge bounds and one flag byte.
        qsizetype at = 8 + rect(0, 200, 0, 200).size() + rect(0, 100000, 0, 100000).size();
        if (ver == -2)
            at += rect(0, 200, 0, 200).size() + rect(0, 100000, 0, 100000).size() + 1;
        // Only the low two bytes are read, but the field is four bytes wide, hence the at + 4
        // below.
        const auto offset = static_cast<qsizetype>(static_cast<std::uint8_t>(bytes[at]) |
                                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8);
        // The fill array: count, type, two colours; a line array of none; the start edges.
        EXPECT_EQ(Hex(bytes.mid(at + 4, 11)), "01 00 FF 00 00 FF 00 00 00 00 00");
        // The start edges are written with the end shape's pieces, so both halves get matching
        // edge counts.
        std::vector<std::int32_t> pieces = end.records->EdgePieces();
        InitSWFBuffer();
        end.records->SaveEndEdges(ver, pieces);
        AlignByte(true);
        const QByteArray endEdges = Written();
        // The offset counts from the end of the Offset field to the end edges.
        EXPECT_EQ(bytes.mid(at + 4 + offset), endEdges);
        InitSWFBuffer();
        start.records->Save(1, 1, ver, pieces);
        AlignByte(true);
        const QByteArray startEdges = Written();
        // The start edges fill the gap between the 11 style bytes and the end edges.
        EXPECT_EQ(bytes.mid(at + 4 + 11, offset - 11), startEdges);
        // The list has one entry per record: 1 for the first, then 2 for each of the four
        // 100000-twip edges.
        EXPECT_EQ(pieces, (std::vector<std::int32_t>{1, 2, 2, 2, 2}));
    }
}

} // namespace
