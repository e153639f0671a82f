/*
 * Tests the vector-kind property object in four areas. The first is how it saves and loads its
 * sixteen CSV cells. The second is how a copy shares the image and the morph target. The third is
 * how it prepares output shapes: line options apply only from SWF version 8, and sub-shapes are
 * merged either flat or with new styles. The fourth is how CheckMorph reports the first structural
 * difference between two images as a code. The fixture registers the vector kind against a fresh
 * temporary directory before each test and puts the global SWF version back to 8 afterwards,
 * because several tests change it. The rowOf and loaded helpers place one common cell before the
 * property's cells, so Save and Load work from column 1 and not column 0.
 */
#include "core/clsCSV.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/vector/VectorFixtures.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vectorfixture;

namespace {

class VectorKind : public ::testing::Test {
protected:
    // Runs before every test, so each one starts with the vector kind registered against its own
    // temporary directory.
    void SetUp() override { RegisterVectorKind(dir_.path()); }
    // Several tests set the global CurrentSWFVersion to 7, and resetting it here keeps that value
    // from leaking into the next test.
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = 8; }

    // The ID is 100 plus the index, so index 3 gives ID 103, which lets a test tell MorphIndex and
    // MorphID apart.
    static std::shared_ptr<clsSymbolData> symbolOf(std::int32_t type, std::int32_t index) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        s->Index(index);
        s->ID(100 + index);
        return s;
    }
    // A dynamic_cast on a reference throws std::bad_cast if the symbol's property data is of
    // another class, so a wrong kind fails the test instead of being misread.
    static clsPropertyVector& vectorOf(const clsSymbolData& s) {
        return dynamic_cast<clsPropertyVector&>(*s.PropertyData());
    }

    TempDir dir_;
};

// Saves after one leading common cell and then reads columns 1 to 16 of row 0, the span that the
// default row in ANewObjectSavesItsSixteenDefaultCells fills.
QStringList rowOf(clsPropertyVector& p) {
    clsCSV csv;
    csv.Value(QStringLiteral("common"));
    // Moves off the common cell so that Save writes its first cell at column 1.
    csv.Right();
    p.Save(csv);
    QStringList cells;
    for (std::int32_t col = 1; col <= 16; ++col)
        cells << csv.GetValue(col, 0);
    return cells;
}

// A property object loaded from the cells after one leading common cell.
clsPropertyVector loaded(const QStringList& cells) {
    clsCSV csv;
    csv.Value(QStringLiteral("common"));
    csv.Right();
    for (const auto& c : cells) {
        csv.Value(c);
        csv.Right();
    }
    // Writing the cells left the position after the last one, so the position is set back to
    // column 1, the first property cell, before Load reads.
    csv.SetPosition(1, 0);
    clsPropertyVector p;
    p.Load(csv);
    return p;
}

// The default row holds two False flags, eight zero coordinates, three False flags, two zeros and
// a miter limit of 1024.
TEST_F(VectorKind, ANewObjectSavesItsSixteenDefaultCells) {
    clsPropertyVector p;
    EXPECT_EQ(p.eType(), 6);
    EXPECT_EQ(p.TypeText(), QStringLiteral("ﾍﾞｸﾀ"));
    EXPECT_EQ(rowOf(p), QStringList({"False", "False", "0", "0", "0", "0", "0", "0", "0", "0",
                                     "False", "False", "False", "0", "0", "1024"}));
}

TEST_F(VectorKind, RowsEndingEarlyKeepTheDefaultsOfTheMissingCells) {
    struct Case {
        const char* name;
        QStringList cells;
        bool freeTrans;
        POINT corner2;
        bool lineOption;
        std::int32_t miter;
    };
    // Cell 1 is the divide flag, cell 2 the free-transform flag, and cells 3 to 10 the corner
    // coordinates, so the values 5 and 6 land in FreeTransPoint(2).
    const QStringList corners = {"True", "True", "1", "2", "3", "4", "5", "6", "7", "8"};
    // An empty cell ends the load the same way the end of the row does, so later cells are
    // ignored. In the empty-cell-2 case, the 9 that follows is never read and the corners stay at
    // 0. In the empty-cell-11 case, the True in cell 12 does not turn the line option on. In the
    // whole case, the miter cell 2.5 reads back as 2.
    for (const Case& c :
         {Case{"after cell 1", {"True"}, false, {0, 0}, false, 1024},
          Case{"empty cell 2", {"False", "", "9"}, false, {0, 0}, false, 1024},
          Case{"after cell 10", corners, true, {5, 6}, false, 1024},
          Case{"empty cell 11", corners + QStringList{"", "True"}, true, {5, 6}, false, 1024},
          Case{"whole",
               corners + QStringList{"True", "True", "True", "2", "2", "2.5"},
               true,
               {5, 6},
               true,
               2}}) {
        const clsPropertyVector p = loaded(c.cells);
        EXPECT_EQ(p.blFreeTrans(), c.freeTrans) << c.name;
        EXPECT_EQ(p.FreeTransPoint(2).x, c.corner2.x) << c.name;
        EXPECT_EQ(p.FreeTransPoint(2).y, c.corner2.y) << c.name;
        EXPECT_EQ(p.blLineOption(), c.lineOption) << c.name;
        EXPECT_EQ(p.MiterLimit(), c.miter) << c.name;
        // Cap style and no-line-scale follow the line option here, because only the whole row sets
        // them (cap 2, flag True), and every other case leaves them at their defaults.
        EXPECT_EQ(p.CapStyle(), c.lineOption ? 2 : 0) << c.name;
        EXPECT_EQ(p.blNoLineScale(), c.lineOption) << c.name;
    }
    // A flag cell that is neither True nor False raises TypeMismatch and does not fall back to the
    // default.
    EXPECT_EQ(errorOf([] { loaded({"yes"}); }), vb::err::TypeMismatch);
}

TEST_F(VectorKind, DivideWithoutATargetReadsFalseButIsKeptAndCopied) {
    clsPropertyVector p;
    p.blDivide(true);
    // The getter reads false while no morph target is set, even though the flag is stored, as the
    // saved first cell shows.
    EXPECT_FALSE(p.blDivide());
    EXPECT_EQ(rowOf(p).first(), QStringLiteral("True"));
    std::shared_ptr<clsPropertyVector> copy;
    p.CopyTo(copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(rowOf(*copy).first(), QStringLiteral("True"));
    const auto target = symbolOf(SymbolType::Vector, 3);
    // Setting a vector target on the copy makes its stored flag read true. The original still has
    // no target, so the copy holds a target field of its own.
    copy->MorphSymbol(target);
    EXPECT_TRUE(copy->blDivide());
    EXPECT_EQ(copy->MorphIndex(), 3);
    EXPECT_EQ(copy->MorphID(), 103);
    EXPECT_EQ(p.MorphIndex(), 0);
    EXPECT_EQ(p.MorphID(), 0);
}

TEST_F(VectorKind, CopyOntoNoneSharesTheImageAndTheTarget) {
    clsPropertyVector p;
    p.MakeRectShape(0, 0, 400, 300);
    p.MorphSymbol(symbolOf(SymbolType::Vector, 2));
    p.blFreeTrans(true);
    p.FreeTransPoint(3, {-5, 7});
    p.blLineOption(true);
    p.JoinStyle(2);
    std::shared_ptr<clsPropertyVector> copy;
    p.CopyTo(copy);
    ASSERT_TRUE(copy);
    // This compares pointers, so it shows that the copy refers to the same image object and not to
    // a duplicate.
    EXPECT_EQ(copy->inVector(), p.inVector());
    EXPECT_EQ(copy->MorphSymbol(), p.MorphSymbol());
    EXPECT_EQ(rowOf(*copy), rowOf(p));
    // The pixel size comes from the 400 by 300 rectangle made on the original and is carried into
    // the copy.
    EXPECT_EQ(copy->PixelSize(), QSize(400, 300));
    // Sub-shape tables are 1-based, and FirstSubShape is the raw pointer of entry 1 in the shared
    // image.
    EXPECT_EQ(copy->FirstSubShape(), p.inVector()->ShapeDataTbl(1).get());
}

TEST_F(VectorKind, MorphTargetIsAVectorSymbolOrNone) {
    const auto vector = symbolOf(SymbolType::Vector, 1);
    auto& p = vectorOf(*vector);
    struct Case {
        std::int32_t type;
        bool kept;
    };
    for (const Case c : {Case{SymbolType::Vector, true}, Case{SymbolType::Bitmap, false},
                         Case{SymbolType::Sprite, false}, Case{SymbolType::Button, false}}) {
        // Index 4 makes a kept target show as 4 and a rejected one as 0.
        const auto target = symbolOf(c.type, 4);
        p.MorphSymbol(target);
        // Only a Vector symbol is kept. Bitmap, Sprite and Button targets leave no target, with
        // index 0.
        EXPECT_EQ(p.MorphSymbol() == target, c.kept) << c.type;
        EXPECT_EQ(p.MorphIndex(), c.kept ? 4 : 0) << c.type;
        // The reader and writer reach it through the installed hooks.
        SymbolReferences::Linked(*vector, SymbolReferences::Link::Morph, target);
        EXPECT_EQ(SymbolReferences::LinkedIndex(*vector, SymbolReferences::Link::Morph),
                  c.kept ? 4 : 0)
            << c.type;
    }
}

// ---- Output preparation ------------------------------------------------------------------

std::shared_ptr<clsVectorData2> twoStyleSquare(std::int32_t x, std::int32_t ver = 3) {
    // Builds a 400-unit square at x with one solid fill and one 60-wide line style. The version
    // defaults to 3, so a test can see whether the output moves to 4.
    return square(x, 0, 400, solid(0xFF0000FF), clsSWFTLineStyle::Create(60, 0xFF000000), ver);
}

// Record indexes are 1-based, and static_cast does no check, so callers pass only indexes known to
// hold a style change.
const clsSWFTShapeStyleChange& styleChange(const clsVectorData2& s, std::int32_t i) {
    return static_cast<const clsSWFTShapeStyleChange&>(
        *s.inSWFTShapeRecords()->colShapeRecords()(i));
}

TEST_F(VectorKind, LineOptionsApplyOnlyFromSwf8AndLeaveTheImageAlone) {
    clsPropertyVector p;
    p.inVector(image({twoStyleSquare(0), twoStyleSquare(1000)}));
    p.blLineOption(true);
    p.blNoLineScale(true);
    p.blPixelHinting(true);
    p.CapStyle(2);
    p.JoinStyle(2);
    p.MiterLimit(512);
    // Keeps the image's own line style object, so the test can check that it is reused below
    // version 8 and left unmodified from version 8 on.
    const auto own = p.inVector()->ShapeDataTbl(1)->colLineStyles()->Item(1);

    // At SWF 7 the options are ignored: the output stays at Ver 3, has no non-scaling strokes, and
    // reuses the very same line style object.
    mdlSWFTag::CurrentSWFVersion = 7;
    for (const bool newStyles : {true, false}) {
        const auto out = p.inVector2(newStyles);
        EXPECT_EQ(out->Ver(), 3);
        EXPECT_FALSE(out->blUsesNonScalingStrokes());
        // With new styles, the line list sits on the first style change record; without them, it
        // is the output shape's own list.
        const auto& lines =
            newStyles ? *styleChange(*out, 1).colLineStyles() : *out->colLineStyles();
        EXPECT_EQ(lines.Item(1), own);
    }
    // Preparing a single sub-shape also passes the original line style through at version 7.
    EXPECT_EQ(p.SetPrmVector2(*p.inVector()->ShapeDataTbl(1))->colLineStyles()->Item(1), own);

    // From SWF 8 the output moves to Ver 4 and flags non-scaling strokes. It carries a new line
    // style that holds every option and keeps the original width of 60.
    mdlSWFTag::CurrentSWFVersion = 8;
    for (const bool newStyles : {true, false}) {
        const auto out = p.inVector2(newStyles);
        EXPECT_EQ(out->Ver(), 4);
        EXPECT_TRUE(out->blUsesNonScalingStrokes());
        EXPECT_FALSE(out->blUsesScalingStrokes());
        const auto& lines =
            newStyles ? *styleChange(*out, 1).colLineStyles() : *out->colLineStyles();
        const auto& line = *lines.Item(1);
        EXPECT_NE(lines.Item(1), own);
        EXPECT_EQ(line.Width(), 60);
        EXPECT_TRUE(line.blNoHScaleFlag() && line.blNoVScaleFlag() && line.blPixelHintingFlag());
        EXPECT_EQ(line.StartCapStyle(), 2);
        EXPECT_EQ(line.EndCapStyle(), 2);
        EXPECT_EQ(line.JoinStyle(), 2);
        EXPECT_EQ(line.MiterLimitFactor(), 512);
    }
    // For one sub-shape, the output shares the very same fill list but gets a replaced line style.
    const auto single = p.SetPrmVector2(*p.inVector()->ShapeDataTbl(2));
    EXPECT_EQ(single->Ver(), 4);
    EXPECT_EQ(single->colFillStyles(), p.inVector()->ShapeDataTbl(2)->colFillStyles());
    EXPECT_NE(single->colLineStyles()->Item(1),
              p.inVector()->ShapeDataTbl(2)->colLineStyles()->Item(1));
    // The image's own style still has cap 0, no scale flag and a miter factor of 256, so the
    // options went only into the copies.
    EXPECT_EQ(own->StartCapStyle(), 0);
    EXPECT_FALSE(own->blNoHScaleFlag());
    EXPECT_EQ(own->MiterLimitFactor(), 256);
}

TEST_F(VectorKind, FlatMergeOffsetsTheSecondSubShapesIndices) {
    clsPropertyVector p;
    auto second = std::make_shared<clsVectorData2>();
    second->colFillStyles()->Add(solid(0xFF00FF00));
    second->colLineStyles()->Add(clsSWFTLineStyle::Create(20, 0xFF000000));
    auto& r = *second->inSWFTShapeRecords();
    r.SetFill0(1);
    r.SetLine(1);
    r.MovePenTo(1000, 0);
    r.DrawLineTo(1400, 0);
    // The 0 in this record must not be shifted by the offset, as record 8 of the output checks
    // below.
    r.SetFill0(0); // an explicit 0 stays 0
    r.DrawLineTo(1400, 400);
    p.inVector(image({twoStyleSquare(0), second}));
    const auto out = p.inVector2(false);
    // The flat merge appends the second sub-shape's fill and line lists after the square's, giving
    // two of each.
    EXPECT_EQ(out->colFillStyles()->Count(), 2);
    EXPECT_EQ(out->colLineStyles()->Count(), 2);
    EXPECT_EQ(out->colFillStyles()->Item(2), second->colFillStyles()->Item(1));
    // Records: 5 of the square, then 2 style changes and 2 edges.
    const std::int32_t firstOfSecond = 6;
    const auto& a = styleChange(*out, 1);
    // The merge gives each sub-shape's first style change both fill slots explicitly, with 0 in
    // the slot the sub-shape left unset. That is fill 0 for the square, and fill 1 for the second
    // sub-shape.
    EXPECT_TRUE(a.StateFillStyle0());
    EXPECT_EQ(a.FillStyle0(), 0);
    EXPECT_EQ(a.FillStyle1(), 1);
    EXPECT_EQ(a.LineStyle(), 1);
    const auto& b = styleChange(*out, firstOfSecond);
    EXPECT_EQ(b.FillStyle0(), 2);
    EXPECT_TRUE(b.StateFillStyle1());
    EXPECT_EQ(b.FillStyle1(), 0);
    EXPECT_EQ(b.LineStyle(), 2);
    EXPECT_EQ(styleChange(*out, firstOfSecond + 2).FillStyle0(), 0);
    EXPECT_FALSE(b.hasNewStyles());
    // Bounds: points widened by the stroke in force (60 / 2 for the square).
    EXPECT_EQ(out->inSWFTShapeRecords()->XMin(), -30);
    // This is 1400 plus half of the second sub-shape's 20-wide stroke.
    EXPECT_EQ(out->inSWFTShapeRecords()->XMax(), 1410);
}

TEST_F(VectorKind, MergeWithNewStylesBringsEachSubShapesListsIn) {
    clsPropertyVector p;
    auto first = twoStyleSquare(0, 2);
    auto second = twoStyleSquare(1000, 3);
    second->blUsesNonScalingStrokes(true);
    second->blUsesScalingStrokes(false);
    first->blUsesScalingStrokes(false);
    p.inVector(image({first, second}));
    mdlSWFTag::CurrentSWFVersion = 7;
    // The sub-shapes come in at versions 2 and 3, and the output takes Ver 3 at SWF 7.
    const auto out = p.inVector2(true);
    EXPECT_EQ(out->Ver(), 3);
    // With new styles, the output shape keeps empty lists of its own, and each sub-shape's lists
    // come in on its first style change.
    EXPECT_TRUE(out->colFillStyles()->IsEmpty());
    EXPECT_TRUE(out->colLineStyles()->IsEmpty());
    // The second sub-shape uses non-scaling strokes, and neither sub-shape uses scaling ones,
    // which gives this flag pair.
    EXPECT_TRUE(out->blUsesNonScalingStrokes());
    EXPECT_FALSE(out->blUsesScalingStrokes());
    const auto& b = styleChange(*out, 6);
    ASSERT_TRUE(b.hasNewStyles());
    // Indexes are not offset here, because each sub-shape's records refer to the lists brought in
    // with them.
    EXPECT_EQ(b.colFillStyles()->Item(1), second->colFillStyles()->Item(1));
    EXPECT_EQ(b.colLineStyles()->Item(1), second->colLineStyles()->Item(1));
    EXPECT_TRUE(b.StateFillStyle0());
    EXPECT_EQ(b.FillStyle0(), 0);
    EXPECT_EQ(b.FillStyle1(), 1);
    EXPECT_EQ(b.LineStyle(), 1);
    // The image's own records are not touched.
    EXPECT_FALSE(styleChange(*second, 1).hasNewStyles());
    EXPECT_FALSE(styleChange(*second, 1).StateFillStyle0());
}

TEST_F(VectorKind, ALineIndexPastTheListIsTheListsError) {
    clsPropertyVector p;
    auto broken = twoStyleSquare(0);
    broken->inSWFTShapeRecords()->SetLine(5);
    p.inVector(image({broken}));
    // Both the whole-image path and the single-sub-shape path raise SubscriptOutOfRange.
    EXPECT_EQ(errorOf([&] { p.inVector2(false); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { p.SetPrmVector2(*broken); }), vb::err::SubscriptOutOfRange);
}

// ---- Morph check --------------------------------------------------------------------------

struct MorphCase {
    const char* name;
    std::int32_t code;
    // Changes the target's image, a copy of the source's structure.
    std::function<void(clsVectorData&)> change;
};

// Builds two version 4 squares and one bitmap: a solid-filled square at x 0 and a gradient-filled
// square at x 500. Each call makes new objects, so changing the target never touches the source.
std::shared_ptr<clsVectorData> morphImage() {
    auto line = clsSWFTLineStyle::Create(20, 0xFF000000);
    auto img = image({square(0, 0, 400, solid(0xFF0000FF), line, 4),
                      square(500, 0, 400, gradient(1, 700, 200, 0), line, 4)});
    img->colBitmap()->Add(std::make_shared<clsVectorBitmap>());
    return img;
}

// Derives from VectorKind, so the same registration and version reset run around every case.
class CheckMorph : public VectorKind, public ::testing::WithParamInterface<MorphCase> {};

TEST_P(CheckMorph, GivesTheCodeOfTheFirstDifference) {
    clsPropertyVector source;
    source.inVector(morphImage());
    clsPropertyVector target;
    target.inVector(morphImage());
    GetParam().change(*target.inVector());
    // CheckMorph gives 0 for the same structure, 1 for the fill count, 2 for the line count, 3 for
    // the record count, 4 for the bitmap count or the fill type, 5 for the record kind, 6 for a
    // fill index, 7 for a line index, 8 for a stroke fill and 9 for the sub-shape count.
    EXPECT_EQ(source.CheckMorph(target), GetParam().code) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CheckMorph,
    ::testing::Values(
        MorphCase{"same", 0, [](clsVectorData&) {}},
        MorphCase{"coordinates and colours", 0,
                  [](clsVectorData& v) {
                      // New coordinates, colours and line width over the same structure still give
                      // 0.
                      v.colShapeData()->Item(1) = square(30, 90, 100, solid(0x11223344),
                                                         clsSWFTLineStyle::Create(80, 5), 4);
                  }},
        MorphCase{"fill count", 1,
                  [](clsVectorData& v) { v.ShapeDataTbl(2)->colFillStyles()->Add(solid(0)); }},
        MorphCase{"line count", 2,
                  [](clsVectorData& v) {
                      v.ShapeDataTbl(1)->colLineStyles()->Add(clsSWFTLineStyle::Create(1, 0));
                  }},
        MorphCase{
            "record count", 3,
            [](clsVectorData& v) { v.ShapeDataTbl(2)->inSWFTShapeRecords()->DrawLineTo(9, 9); }},
        MorphCase{
            "bitmap count", 4,
            [](clsVectorData& v) { v.colBitmap()->Add(std::make_shared<clsVectorBitmap>()); }},
        MorphCase{"fill type", 4,
                  [](clsVectorData& v) {
                      v.ShapeDataTbl(1)->colFillStyles()->Item(1) = gradient(1, 0, 0, 0);
                  }},
        MorphCase{"record kind", 5,
                  [](clsVectorData& v) {
                      auto& r = v.ShapeDataTbl(1)->inSWFTShapeRecords()->colShapeRecords();
                      std::swap(r.Item(2), r.Item(3));
                  }},
        MorphCase{"fill index", 6,
                  [](clsVectorData& v) {
                      auto& r = v.ShapeDataTbl(2)->inSWFTShapeRecords()->colShapeRecords();
                      static_cast<clsSWFTShapeStyleChange&>(*r.Item(1)).FillStyle0(1);
                  }},
        MorphCase{"line index", 7,
                  [](clsVectorData& v) {
                      auto& r = v.ShapeDataTbl(2)->inSWFTShapeRecords()->colShapeRecords();
                      static_cast<clsSWFTShapeStyleChange&>(*r.Item(1)).LineStyle(0);
                  }},
        MorphCase{"stroke fill", 8,
                  [](clsVectorData& v) {
                      auto line = clsSWFTLineStyle::Create(20, 0);
                      line->inFillStyle(solid(0xFF0000FF));
                      v.ShapeDataTbl(1)->colLineStyles()->Item(1) = line;
                  }},
        MorphCase{
            "sub-shape count", 9,
            [](clsVectorData& v) { v.colShapeData()->Add(square(0, 0, 10, solid(0), nullptr)); }},
        MorphCase{"bitmaps counted before sub-shapes", 4,
                  [](clsVectorData& v) {
                      // Both a sub-shape is added and the bitmaps are cleared. The bitmap count is
                      // reported, so the result is 4 and not 9.
                      v.colShapeData()->Add(square(0, 0, 10, solid(0), nullptr));
                      v.colBitmap()->Clear();
                  }},
        MorphCase{"records counted before styles", 3,
                  [](clsVectorData& v) {
                      // A fill count difference and a record count difference together report 3,
                      // not 1.
                      v.ShapeDataTbl(1)->colFillStyles()->Add(solid(0));
                      v.ShapeDataTbl(1)->inSWFTShapeRecords()->DrawLineTo(9, 9);
                  }},
        MorphCase{"earlier record decides", 7,
                  [](clsVectorData& v) {
                      // Record 1 differs in its line index, so 7 is reported whatever the later
                      // swap of records 3 and 4 changes.
                      auto& r = v.ShapeDataTbl(1)->inSWFTShapeRecords()->colShapeRecords();
                      static_cast<clsSWFTShapeStyleChange&>(*r.Item(1)).LineStyle(0);
                      std::swap(r.Item(3), r.Item(4));
                  }}),
    [](const auto& info) {
        // Test parameter names may hold only letters, digits and underscores, so every other
        // character becomes an underscore. The cast to unsigned char keeps isalnum defined for
        // bytes above 127.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(VectorKind, StrokeFillsCountOnlyFromSwf8OnShape4) {
    clsPropertyVector source;
    source.inVector(morphImage());
    clsPropertyVector target;
    target.inVector(morphImage());
    auto line = clsSWFTLineStyle::Create(20, 0);
    line->inFillStyle(solid(0xFF0000FF));
    target.inVector()->ShapeDataTbl(1)->colLineStyles()->Item(1) = line;
    // At SWF 7 a stroke with its own fill does not count as a difference.
    mdlSWFTag::CurrentSWFVersion = 7;
    EXPECT_EQ(source.CheckMorph(target), 0);
    mdlSWFTag::CurrentSWFVersion = 8;
    // At SWF 8 the stroke fill is still ignored while the source sub-shape is at Ver 3.
    source.inVector()->ShapeDataTbl(1)->Ver(3);
    EXPECT_EQ(source.CheckMorph(target), 0);
    source.inVector()->ShapeDataTbl(1)->Ver(4);
    // Only SWF 8 together with a Ver 4 source sub-shape reports code 8.
    EXPECT_EQ(source.CheckMorph(target), 8);
}

TEST_F(VectorKind, AFileNoReaderTakesLeavesTheImageAndSize) {
    clsPropertyVector p;
    p.MakeRectShape(0, 0, 40, 30);
    const auto image = p.inVector();
    // None of these paths is loaded, so each one returns false with the earlier image and its 40
    // by 30 size left in place.
    for (const char* path : {".\\pictures\\logo.png", ".\\noext", ".\\drawing.svg"}) {
        EXPECT_FALSE(p.LoadImage(QString::fromLatin1(path))) << path;
        EXPECT_EQ(p.inVector(), image) << path;
        EXPECT_EQ(p.PixelSize(), QSize(40, 30)) << path;
    }
}

TEST_F(VectorKind, CheckMorphAndPreviewWithoutAnImageAreObjectErrors) {
    clsPropertyVector source;
    source.inVector(morphImage());
    clsPropertyVector empty;
    // CheckMorph against a target with no image raises ObjectNotSet, and so does PreView on an
    // object with no image.
    EXPECT_EQ(errorOf([&] { source.CheckMorph(empty); }), vb::err::ObjectNotSet);
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(errorOf([&] { empty.PreView(a, b, c, d); }), vb::err::ObjectNotSet);
}

} // namespace
