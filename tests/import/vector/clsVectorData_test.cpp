/*
 * Tests the free transform of vector data, which maps a W by H box onto four given corners. The
 * mapping is checked on every record point, on gradient centres and angles, and on stored gradient
 * matrices. The tests also check the effect on style sharing, bounds and bitmaps. pointsOf
 * flattens a shape's records into points in order, so each point of a transformed copy can be
 * compared with a closed-form expectation taken from the matching point of the source. A further
 * test checks the byte layout that a vector bitmap writes when saved.
 */
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/vector/VectorFixtures.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace vectorfixture;

namespace {

// The box is 2000 wide and 1000 high. Because it is not square, the quarter-turn case has to scale
// x and y differently.
constexpr std::int32_t W = 2000;
constexpr std::int32_t H = 1000;

// Every point of the records in order: move points, edge ends, curve control and anchor.
std::vector<POINT> pointsOf(const clsVectorData2& shape) {
    std::vector<POINT> points;
    for (const auto& record : shape.inSWFTShapeRecords()->colShapeRecords()) {
        // A style change adds a point only when it moves the pen. Any other record that is not a
        // straight edge is read as a curve, which adds its control point and then its anchor.
        if (record->RecordType() == SWFShapeRecord::kStyleChange) {
            const auto& r = static_cast<const clsSWFTShapeStyleChange&>(*record);
            if (r.StateMoveTo())
                points.push_back({r.MoveX(), r.MoveY()});
        } else if (record->RecordType() == SWFShapeRecord::kStraightEdge) {
            const auto& r = static_cast<const clsSWFTShapeStraightEdge&>(*record);
            points.push_back({r.DrawX(), r.DrawY()});
        } else {
            const auto& r = static_cast<const clsSWFTShapeCurveEdge&>(*record);
            points.push_back({r.ControlX(), r.ControlY()});
            points.push_back({r.AnchorX(), r.AnchorY()});
        }
    }
    return points;
}

struct FreeTransCase {
    const char* name;
    POINT UL, UR, LR, LL;
    // Where (x, y) of the box goes.
    POINT (*expected)(POINT);
    // This is how much the gradient angle grows, checked against a starting angle of 30.
    float addedAngle;
};

class FreeTransform : public ::testing::TestWithParam<FreeTransCase> {};

TEST_P(FreeTransform, MapsEveryPointAndGradientCentre) {
    const auto& c = GetParam();
    auto line = clsSWFTLineStyle::Create(40, 0xFF0000FF);
    auto source = square(200, 100, 600, gradient(1, 500, 400, 30), line);
    source->colFillStyles()->Add(solid(0xFF00FF00));
    const auto copy = source->GetFreeTransShape(W, H, c.UL, c.UR, c.LR, c.LL);

    const auto before = pointsOf(*source);
    const auto after = pointsOf(*copy);
    // Kinds are kept, so the copy yields as many points as the source.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const POINT want = c.expected(before[i]);
        EXPECT_EQ(after[i].x, want.x) << c.name << " point " << i;
        EXPECT_EQ(after[i].y, want.y) << c.name << " point " << i;
    }
    // Records keep their kinds and selections.
    const auto& first = static_cast<const clsSWFTShapeStyleChange&>(
        *copy->inSWFTShapeRecords()->colShapeRecords()(1));
    EXPECT_EQ(first.FillStyle1(), 1);
    EXPECT_EQ(first.LineStyle(), 1);

    // Fill styles are copies, gradients follow the mapping; line styles are shared, widths kept.
    const auto grad = std::dynamic_pointer_cast<clsSWFTFillStyle>(copy->colFillStyles()->Item(1));
    EXPECT_NE(grad, source->colFillStyles()->Item(1));
    // The gradient was made with its centre at (500, 400).
    const POINT centre = c.expected({500, 400});
    EXPECT_EQ(grad->GradCenterX(), centre.x) << c.name;
    EXPECT_EQ(grad->GradCenterY(), centre.y) << c.name;
    EXPECT_FLOAT_EQ(grad->GradAngle(), 30 + c.addedAngle) << c.name;
    // The second, solid fill is also a new object in the copy.
    EXPECT_NE(copy->colFillStyles()->Item(2), source->colFillStyles()->Item(2));
    // The copy shares the source's line list object itself.
    EXPECT_EQ(copy->colLineStyles(), source->colLineStyles());
    EXPECT_EQ(copy->colLineStyles()->Item(1)->Width(), 40);
    // The source keeps its own placement.
    EXPECT_EQ(std::dynamic_pointer_cast<clsSWFTFillStyle>(source->colFillStyles()->Item(1))
                  ->GradCenterX(),
              500);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, FreeTransform,
    ::testing::Values(
        FreeTransCase{"identity", {0, 0}, {W, 0}, {W, H}, {0, H}, [](POINT p) { return p; }, 0},
        FreeTransCase{"mirror",
                      {W, 0},
                      {0, 0},
                      {0, H},
                      {W, H},
                      [](POINT p) {
                          // The upper-left and upper-right corners are swapped, so x becomes W -
                          // x, and x 500 becomes 1500.
                          return POINT{W - p.x, p.y};
                      },
                      0},
        FreeTransCase{"doubled",
                      {0, 0},
                      {2 * W, 0},
                      {2 * W, 2 * H},
                      {0, 2 * H},
                      [](POINT p) {
                          return POINT{2 * p.x, 2 * p.y};
                      },
                      0},
        FreeTransCase{"shifted",
                      {300, -50},
                      {W + 300, -50},
                      {W + 300, H - 50},
                      {300, H - 50},
                      [](POINT p) {
                          return POINT{p.x + 300, p.y - 50};
                      },
                      0},
        // A quarter turn clockwise of a square box: the top edge goes to the right side.
        FreeTransCase{"quarter turn",
                      {H, 0},
                      {H, H},
                      {0, H},
                      {0, 0},
                      [](POINT p) {
                          // For example, (500, 400) goes to (1000 - 400, 500 * 1000 / 2000) =
                          // (600, 250), and the box corner (2000, 0) goes to (1000, 1000), the
                          // given upper-right corner.
                          return POINT{H - p.y * H / H, p.x * H / W};
                      },
                      90}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(FreeTransformEdges, BoxCornersLandOnTheGivenCorners) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->GetFreeTransShape(W, H, {17, 3}, {1900, 150}, {2100, 1300}, {-40, 900});
    // Even for an irregular quadrilateral, the box corners (0, 0) and (W, H) map exactly onto the
    // given UL and LR.
    const POINT ul = shape->MapFreeTransPoint(0, 0);
    const POINT lr = shape->MapFreeTransPoint(W, H);
    EXPECT_EQ(ul.x, 17);
    EXPECT_EQ(ul.y, 3);
    EXPECT_EQ(lr.x, 2100);
    EXPECT_EQ(lr.y, 1300);
}

TEST(FreeTransformEdges, BothLinesVerticalTakeTheMidpointOfTopAndBottom) {
    auto shape = std::make_shared<clsVectorData2>();
    // All four corners on x = 100: top point (100, 100u), bottom point (100, 200 + 100u).
    shape->GetFreeTransShape(W, H, {100, 0}, {100, 100}, {100, 300}, {100, 200});
    // x = W / 2 gives u = 0.5 along both edges.
    const POINT p = shape->MapFreeTransPoint(W / 2, 123);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 150); // (50 + 250) / 2 at u = 0.5
}

TEST(FreeTransformEdges, StoredFillMatrixMovesOnlyItsTranslation) {
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(1);
    SWFMatrix m;
    m.ScaleX = 0x8000;
    m.ScaleY = 0x18000;
    m.RotateSkew0 = 0x100;
    m.RotateSkew1 = -0x100;
    m.TranslateX = 100;
    m.TranslateY = 200;
    fill->GradMatrix(m);
    auto source = square(0, 0, 100, fill, nullptr);
    // The corners double the box, so the translation (100, 200) becomes (200, 400), while scale
    // and rotate-skew stay as they were.
    const auto copy =
        source->GetFreeTransShape(W, H, {0, 0}, {2 * W, 0}, {2 * W, 2 * H}, {0, 2 * H});
    SWFMatrix want = m;
    want.TranslateX = 200;
    want.TranslateY = 400;
    const auto moved = std::dynamic_pointer_cast<clsSWFTFillStyle>(copy->colFillStyles()->Item(1));
    EXPECT_EQ(moved->GradMatrix(), want);
    // The source fill keeps its matrix, so the copy holds a separate fill object.
    EXPECT_EQ(fill->GradMatrix(), m);
}

TEST(FreeTransformEdges, LineStylesStaySharedFillStylesDoNot) {
    auto line = clsSWFTLineStyle::Create(20, 0xFF000000);
    auto fill = solid(0xFF0000FF);
    const auto source = image({square(0, 0, 500, fill, line), square(500, 0, 500, fill, line)});
    source->colBitmap()->Add(std::make_shared<clsVectorBitmap>());
    const auto copy = source->GetFreeTransVector(W, H, {0, 0}, {W, 0}, {W, H}, {0, H});
    ASSERT_EQ(copy->colShapeData()->Count(), 2);
    EXPECT_EQ(copy->colBitmap(), source->colBitmap());
    // A width change on the shared line object shows through the copy's second sub-shape.
    line->Width(99);
    EXPECT_EQ(copy->ShapeDataTbl(2)->colLineStyles()->Item(1)->Width(), 99);
    // A colour change on the source fill does not reach the copy, whose fill was copied earlier.
    static_cast<clsSWFTFillSolid&>(*fill->StyleObject()).SolidColor(0);
    const auto copied = std::dynamic_pointer_cast<clsSWFTFillStyle>(
        copy->ShapeDataTbl(1)->colFillStyles()->Item(1));
    EXPECT_EQ(static_cast<const clsSWFTFillSolid&>(*copied->StyleObject()).SolidColor(),
              static_cast<std::int32_t>(0xFF0000FF));
    // Bounds of the copy enclose the points widened by half the stroke.
    EXPECT_EQ(copy->ShapeDataTbl(1)->inSWFTShapeRecords()->XMin(), -10);
    // The image has two sub-shapes, so table entry 3 raises SubscriptOutOfRange.
    EXPECT_EQ(errorOf([&] { source->ShapeDataTbl(3); }), vb::err::SubscriptOutOfRange);
}

TEST(VectorBitmap, SavesALongHeaderTheIDAndTheBody) {
    struct Case {
        std::int32_t tag;
        std::int32_t id;
        int bodySize;
    };
    for (const Case c : {Case{36, 7, 100}, Case{21, 1, 3}, Case{20, 65535, 0}}) {
        clsVectorBitmap bitmap;
        bitmap.TagNum(c.tag);
        bitmap.ID(c.id);
        QByteArray body(c.bodySize, '\0');
        for (int i = 0; i < c.bodySize; ++i)
            body[i] = static_cast<char>(i * 7 + 1);
        bitmap.bufBitmap(body);
        // Clears the global output buffer, so Written holds only this save.
        mdlSWFTag::InitSWFBuffer();
        bitmap.Save();
        QByteArray want;
        // The tag number sits above six set low bits, followed by a four-byte little-endian length
        // that counts the body plus the two ID bytes. For tag 36, ID 7 and a 100-byte body, this
        // gives the bytes 0x3F, 0x09, the length 102 as 0x66, 0, 0, 0, then 0x07, 0x00 and the
        // body.
        const int code = c.tag << 6 | 0x3F;
        const int length = c.bodySize + 2;
        want.append(char(code & 0xFF)).append(char(code >> 8));
        for (int i = 0; i < 4; ++i)
            want.append(char((length >> (8 * i)) & 0xFF));
        want.append(char(c.id & 0xFF)).append(char(c.id >> 8 & 0xFF));
        want.append(body);
        EXPECT_EQ(mdlSWFTag::Written(), want) << c.tag;
    }
}

} // namespace

namespace {

// The transformed copy's bounds take in every point it draws, and an edge handed out lives on
// when the copy goes.
TEST(FreeTransformEdges, CopysBoundsHoldItsPointsAndAnEdgeOutlivesIt) {
    auto copy = square(200, 100, 600, solid(0xFF00FF00), nullptr)
                    ->GetFreeTransShape(W, H, {17, 3}, {1900, 150}, {2100, 1300}, {-40, 900});
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The shape has no line style, so the bounds are the exact extremes of its points with no
    // stroke widening.
    copy->inSWFTShapeRecords()->GetBounds(left, top, right, bottom);
    POINT lo{INT32_MAX, INT32_MAX};
    POINT hi{INT32_MIN, INT32_MIN};
    for (const POINT& p : pointsOf(*copy)) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    EXPECT_EQ(left, lo.x);
    EXPECT_EQ(top, lo.y);
    EXPECT_EQ(right, hi.x);
    EXPECT_EQ(bottom, hi.y);

    const auto& records = copy->inSWFTShapeRecords()->colShapeRecords();
    std::shared_ptr<SWFShapeRecord> curve;
    for (const auto& record : records)
        if (record->RecordType() == SWFShapeRecord::kCurveEdge)
            curve = record;
    ASSERT_NE(curve, nullptr);
    const auto& kept = static_cast<const clsSWFTShapeCurveEdge&>(*curve);
    const POINT anchor{kept.AnchorX(), kept.AnchorY()};
    // Resetting the copy frees it, but curve still holds the record, so it stays readable.
    copy.reset();
    EXPECT_EQ(kept.AnchorX(), anchor.x);
    EXPECT_EQ(kept.AnchorY(), anchor.y);
}

} // namespace
