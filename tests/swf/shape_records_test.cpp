// Shape-record lists: the pen, the bounds, the records and the cutting of long edges.
#include "SWFTestSupport.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace mdlSWFTag;

// A shape's records read back to absolute points: every edge as its end point (and control
// point), with the widths each record used.
struct Decoded {
    struct Edge {
        bool curve = false;
        std::int32_t bits = 0;
        std::int32_t cx = 0, cy = 0, x = 0, y = 0;
    };
    std::vector<Edge> edges;
    std::int32_t styleChanges = 0;
};

Decoded decode(const QByteArray& bytes) {
    LoadForReading(bytes);
    Decoded d;
    const std::int32_t fillBits = GetBits(4);
    const std::int32_t lineBits = GetBits(4);
    std::int32_t x = 0, y = 0;
    for (;;) {
        if (GetBits(1) == 0) {
            const std::int32_t flags = GetBits(5);
            if (flags == 0)
                return d;
            EXPECT_EQ(flags & 0x10, 0) << "new styles are not decoded here";
            ++d.styleChanges;
            if (flags & 1) {
                const std::int32_t n = GetBits(5);
                x = GetSBits(n);
                y = GetSBits(n);
            }
            if (flags & 2)
                GetBits(fillBits);
            if (flags & 4)
                GetBits(fillBits);
            if (flags & 8)
                GetBits(lineBits);
            continue;
        }
        Decoded::Edge e;
        const bool straight = GetBits(1) == 1;
        e.bits = GetBits(4) + 2;
        if (straight) {
            if (GetBits(1) == 1) {
                x += GetSBits(e.bits);
                y += GetSBits(e.bits);
            } else if (GetBits(1) == 1) {
                y += GetSBits(e.bits);
            } else {
                x += GetSBits(e.bits);
            }
        } else {
            e.curve = true;
            x += GetSBits(e.bits);
            y += GetSBits(e.bits);
            e.cx = x;
            e.cy = y;
            x += GetSBits(e.bits);
            y += GetSBits(e.bits);
        }
        e.x = x;
        e.y = y;
        d.edges.push_back(e);
    }
}

QByteArray saved(const clsSWFTShapeRecords& records, std::int32_t fillBits = 1,
                 std::int32_t lineBits = 1) {
    InitSWFBuffer();
    records.Save(fillBits, lineBits, 3);
    return Written();
}

TEST(ShapeRecords, EmptyList) {
    clsSWFTShapeRecords records;
    EXPECT_EQ(records.XMin(), INT_MAX);
    EXPECT_EQ(records.YMin(), INT_MAX);
    EXPECT_EQ(records.XMax(), INT_MIN);
    EXPECT_EQ(records.YMax(), INT_MIN);
    InitSWFBuffer();
    records.Save(1, 1, 3);
    EXPECT_EQ(BytePos, 1);
    EXPECT_EQ(BitPos, 1); // 14 bits
    EXPECT_EQ(Hex(Written()), "11 00");
}

TEST(ShapeRecords, PenBuildsStyleChanges) {
    clsSWFTShapeRecords records;
    records.MovePenTo(50, 60);
    records.MovePenTo(100, 200);
    records.SetFill0(1);
    records.SetLine(1);
    ASSERT_EQ(records.colShapeRecords().Count(), 1);
    const auto& first = static_cast<clsSWFTShapeStyleChange&>(*records.colShapeRecords()(1));
    EXPECT_TRUE(first.StateMoveTo());
    EXPECT_TRUE(first.StateFillStyle0());
    EXPECT_TRUE(first.StateLineStyle());
    EXPECT_FALSE(first.StateFillStyle1());
    EXPECT_EQ(first.MoveX(), 100);
    EXPECT_EQ(records.XMin(), 50); // both moves count in the bounds
    records.DrawLineTo(300, 200);
    records.SetFill1(2);
    ASSERT_EQ(records.colShapeRecords().Count(), 3);
    EXPECT_EQ(records.colShapeRecords()(3)->RecordType(), SWFShapeRecord::kStyleChange);
    EXPECT_EQ(records.FillStyle1(), 2);
}

TEST(ShapeRecords, Bounds) {
    clsSWFTShapeRecords records;
    records.LineWidth(10);
    records.MovePenTo(0, 0);
    records.DrawLineTo(100, 0);
    std::int32_t l, t, r, b;
    records.GetBounds(l, t, r, b);
    EXPECT_EQ((std::vector<std::int32_t>{l, t, r, b}),
              (std::vector<std::int32_t>{-10, -10, 110, 10}));
    records.GetEdgeBounds(l, t, r, b);
    EXPECT_EQ((std::vector<std::int32_t>{l, t, r, b}), (std::vector<std::int32_t>{0, 0, 100, 0}));
    records.LineWidth(0);
    records.MovePenTo(0, 0);
    records.DrawCurveTo(50, -80, 100, 0);
    EXPECT_EQ(records.YMin(), -80);
    EXPECT_EQ(records.CurrentX(), 100);
}

TEST(ShapeRecords, StraightEdgeForms) {
    struct Case {
        std::int32_t x, y;
        const char* bytes; // the widths byte 11, the edge, the end record
    };
    const Case cases[] = {
        {0, 0, "11 C4 00 00"},  // horizontal, NumBits 3 (field 1), DeltaX 0
        {3, -1, "11 C6 F8 00"}, // general, NumBits 3: 011, 111
        {0, -5, "11 C9 B0 00"}, // vertical, NumBits 4: 1011
    };
    for (const Case& c : cases) {
        clsSWFTShapeRecords records;
        records.DrawLineTo(c.x, c.y);
        EXPECT_EQ(Hex(saved(records)), c.bytes) << c.x << "," << c.y;
    }
}

TEST(ShapeRecords, WidestDeltaInOneRecord) {
    clsSWFTShapeRecords records;
    records.DrawLineTo(65535, 0);
    const Decoded d = decode(saved(records));
    ASSERT_EQ(d.edges.size(), 1u);
    EXPECT_EQ(d.edges[0].bits, 17);
    EXPECT_EQ(d.edges[0].x, 65535);
}

// Edges beyond 17-bit deltas are cut into pieces that fit, and every later edge still starts
// where the pen really is.
TEST(ShapeRecords, LongEdgesAreCutKeepingEndPoints) {
    clsSWFTShapeRecords records;
    records.MovePenTo(-3000, 10);
    records.DrawLineTo(97001, 10);      // 100001 twips: 2 pieces
    records.DrawLineTo(97001, -300010); // 300020 twips: 8 pieces
    records.DrawLineTo(-1000000, 5);
    records.DrawCurveTo(0, 70000, 1, 1); // control delta 70000 and more
    records.DrawLineTo(2, 3);
    const Decoded d = decode(saved(records));
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    for (const auto& e : d.edges) {
        EXPECT_LE(e.bits, 17);
        ends.push_back({e.x, e.y});
    }
    ASSERT_GE(d.edges.size(), 5u);
    EXPECT_EQ(d.edges[1].x, 97001);
    EXPECT_EQ(d.edges[1].y, 10);
    EXPECT_EQ(ends.back(), std::make_pair(2, 3));
    // The points each source edge ends on are all among the decoded ones, in order.
    const std::vector<std::pair<std::int32_t, std::int32_t>> wanted{
        {97001, 10}, {97001, -300010}, {-1000000, 5}, {1, 1}, {2, 3}};
    size_t at = 0;
    for (const auto& p : ends)
        if (at < wanted.size() && p == wanted[at])
            ++at;
    EXPECT_EQ(at, wanted.size());
    const std::vector<std::int32_t> pieces = records.EdgePieces();
    EXPECT_EQ(pieces, (std::vector<std::int32_t>{1, 2, 8, 32, 16, 1}));
    EXPECT_EQ(d.edges.size(), 2u + 8 + 16 + 32 + 1);
}

TEST(ShapeRecords, NewStylesChangeTheWidths) {
    clsSWFTShapeRecords records;
    auto fill = [] {
        auto style = std::make_shared<clsSWFTFillStyle>();
        style->FillMode(0);
        return style;
    };
    records.MovePenTo(0, 0);
    records.AddNewFillStyle(fill());
    records.AddNewFillStyle(fill());
    records.SetFill0(2);
    InitSWFBuffer();
    records.Save(1, 1, 3);
    // 11 | 011110 000 (three 1-bit zero selections) | 02, two solid fills | 00 lines |
    // 0010 0001 | 000011 00001 0 0 10 (fill 0 at the new width 2) 000000
    EXPECT_EQ(Hex(Written()), "11 78 00 02 00 00 00 00 00 00 00 00 00 00 00 21 0C 24 00");
}

// A record with every flag clear ends the shape, so a style change that only brings new styles
// (or nothing at all) must not write one: the edges after it still belong to the shape.
TEST(ShapeRecords, AStyleChangeWithoutSelectionsDoesNotEndTheShape) {
    struct Case {
        const char* name;
        bool newStyle;
        const char* bytes;
    };
    const Case cases[] = {
        // 11 | 011110 000, padded | 01 solid fill | 00 lines | 0001 0001 | 11 0001 0 0 011 000000
        {"only new styles", true, "11 78 00 01 00 00 00 00 00 00 11 C4 60 00"},
        // 11 | 11 0001 0 0 011 | 000000
        {"nothing", false, "11 C4 60 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTShapeRecords records;
        auto change = std::make_shared<clsSWFTShapeStyleChange>();
        if (c.newStyle) {
            auto style = std::make_shared<clsSWFTFillStyle>();
            style->FillMode(0);
            change->AddNewFillStyle(style);
        }
        records.colShapeRecords().Add(change);
        records.DrawLineTo(3, 0);
        EXPECT_EQ(Hex(saved(records)), c.bytes);
    }
}

// Players read a morph's end edges with no style bits: only moves of style changes are written.
TEST(ShapeRecords, EndEdgesKeepMovesOnly) {
    clsSWFTShapeRecords records;
    records.SetFill0(1);
    records.MovePenTo(0, 0);
    records.DrawLineTo(3, 0);
    records.SetLine(1); // no move: left out
    records.DrawLineTo(3, 3);
    InitSWFBuffer();
    records.SaveEndEdges(-1, records.EdgePieces());
    // widths 0 0 | 000001 00001 0 0 | 11 0001 0 0 011 | 11 0001 0 1 011 | 000000
    EXPECT_EQ(Hex(Written()), "00 04 26 23 C5 60 00");
}

TEST(ShapeRecords, CopyShiftsSelections) {
    clsSWFTShapeStyleChange change;
    change.FillStyle0(0);
    change.LineStyle(1);
    change.MoveX(7);
    const auto copy = change.Copy(3, 2);
    EXPECT_EQ(copy->FillStyle0(), 0);
    EXPECT_TRUE(copy->StateFillStyle0());
    EXPECT_EQ(copy->LineStyle(), 3);
    EXPECT_FALSE(copy->StateFillStyle1());
    EXPECT_EQ(copy->MoveX(), 7);
    EXPECT_EQ(copy->colFillStyles(), change.colFillStyles());
}

TEST(ShapeRecords, AddRecordCollectionJoinsTheOpeningMove) {
    clsSWFTShapeRecords path;
    path.MovePenTo(10, 20);
    path.DrawLineTo(30, 20);
    clsSWFTShapeRecords target;
    target.SetFill0(1);
    target.AddRecordCollection(path.colShapeRecords(), 1, 2, 3, 4);
    ASSERT_EQ(target.colShapeRecords().Count(), 2);
    const auto& first = static_cast<clsSWFTShapeStyleChange&>(*target.colShapeRecords()(1));
    EXPECT_EQ(first.MoveX(), 10);
    EXPECT_EQ(first.FillStyle0(), 1);
    EXPECT_EQ(target.XMax(), 3);
}

} // namespace
