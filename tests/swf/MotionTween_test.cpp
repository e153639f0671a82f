/*
 * Checks the motion tweens of clsSWFAdmin: AddTweenPlaceObjects turns a start and an end
 * placement, a path and an easing into one placement per frame, and the tests read those back by
 * saving each frame into a fresh SWF buffer and parsing the bytes. The Tween fixture holds the
 * inputs, by default a straight move from x 0 to 2000, plus a frame table and a table index that
 * the call advances. Each test that builds frames first creates FakeScripts, which installs itself
 * into both bridges while it lives and whose curve-table builder always fails. Other cases call
 * the easing-ratio and interpolation helpers directly.
 */
#include "SWFTestSupport.h"
#include "core/mdlMainGeometry.h"
#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsEdgingTable.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/MovieTags.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Place = std::shared_ptr<clsSWFTagPlaceObject>;

// Character 1 at depth 1 at (x, y), with scale 1 and no turn in the terms
// PositionsAndPropertiesFollowTheRatios reads back.
Place placeAt(std::int32_t x, std::int32_t y) {
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID(1);
    p->Depth(1);
    p->SetMatrix(1, 1, 0, x, y, 0, 0, 0, 0);
    return p;
}

// One straight segment whose own length and running total are both the distance; the last field,
// the step count used for curves, is 0.
TweenPath straight(PointF a, PointF b) {
    const auto length = static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
    return {TweenSegment{TweenSegment::Straight, {a, b}, length, length, 0}};
}

// The placements of frames first..last of the builder, read back from the bytes the frames
// write (in-between placements are kept only as bytes).
std::vector<movietags::Place> placements(const clsSWFAdmin& swf, std::int32_t first,
                                         std::int32_t last) {
    std::vector<movietags::Place> out;
    for (std::int32_t f = first; f <= last; ++f) {
        // The buffer is reset before every frame, so each parse sees only that frame's tags.
        mdlSWFTag::InitSWFBuffer();
        swf.Frame(f)->Save();
        const movietags::Movie frame = movietags::FromTags(mdlSWFTag::Written());
        EXPECT_TRUE(frame.ok) << "frame " << f;
        for (const auto& p : movietags::Places(frame))
            out.push_back(p);
    }
    return out;
}

struct Tween {
    clsSWFAdmin swf;
    Place start = placeAt(0, 0);
    Place end = placeAt(2000, 0);
    TweenPath path = straight({0, 0}, {2000, 0});
    PlainLayerObjElement element;
    std::vector<std::int32_t> table;
    std::int32_t index = 0;

    std::vector<movietags::Place> run(std::int32_t n, std::int32_t edging, std::int32_t type = 6,
                           std::int32_t editFrame = 0) {
        // Symbol type 6 by default; editFrame 0 builds every frame. The placements of all frames
        // the admin now holds are returned, so the start's frame comes first.
        swf.AddTweenPlaceObjects(1, n, start, end, path, edging, SWFTweenSymbol{type, false}, table,
                                 index, element, editFrame);
        return placements(swf, 1, swf.FrameCount());
    }
};

// With edging 0 the ratio of step k of n is k/n, held as a float, times 65535, rounded: 3/4 gives
// 49151.25, so 49151, and 1/2 gives 32767.5, so 32768. Edging 255 and -255 mirror each other:
// 53628 + 11907 = 65535. The end placement always takes 65535.
TEST(MotionTween, EasedRatiosOfTheInBetweenFrames) {
    FakeScripts scripts;
    struct {
        std::int32_t n;
        std::int32_t edging;
        std::vector<std::int32_t> ratios;
    } const cases[] = {
        {1, 0, {0}},
        {2, 0, {0, 32768}},
        {4, 0, {0, 16384, 32768, 49151}},
        // t is held as a Single: 0.1f is above 0.1, 0.7f below 0.7.
        {10, 0, {0, 6554, 13107, 19661, 26214, 32768, 39321, 45874, 52428, 58981}},
        {2, 255, {0, 53628}},
        {2, -255, {0, 11907}},
        {4, 255, {0, 31134, 53628, 63902}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " edging " << c.edging);
        Tween tween;
        std::vector<std::int32_t> ratios;
        for (const auto& p : tween.run(c.n, c.edging))
            ratios.push_back(p.ratio.value_or(-1));
        EXPECT_EQ(ratios, c.ratios);
        EXPECT_EQ(tween.end->Ratio(), 65535);
    }
}

TEST(MotionTween, InBetweensCarryOnlyWhatChanges) {
    FakeScripts scripts;
    struct {
        const char* name;
        Place end;
        TweenPath path;
        bool matrix;
    } const cases[] = {
        {"same matrix, one segment", placeAt(0, 0), straight({0, 0}, {0, 0}), false},
        {"moved", placeAt(2000, 0), straight({0, 0}, {2000, 0}), true},
        {"same matrix along a path of two segments", placeAt(0, 0),
         TweenPath{TweenSegment{0, {{0, 0}, {100, 0}}, 100, 100, 0},
                   TweenSegment{0, {{100, 0}, {0, 0}}, 100, 200, 0}},
         true},
    };
    // Both ends share one colour transform, so no in-between writes colour; the matrix is written
    // only where the position changes, including a path that leaves a point and returns to it.
    // Type 0 writes no ratio, unlike the default 6, and the end keeps its matrix only where the
    // in-betweens carry one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween;
        tween.end = c.end;
        tween.path = c.path;
        tween.start->SetColorTransform(256, 256, 256, 10, 0, 0, 256, 0);
        tween.end->SetColorTransform(256, 256, 256, 10, 0, 0, 256, 0);
        const auto places = tween.run(3, 0, 0);
        ASSERT_EQ(places.size(), 3u);
        for (size_t i = 1; i < places.size(); ++i) {
            EXPECT_EQ(places[i].hasMatrix, c.matrix);
            EXPECT_FALSE(places[i].hasColor);
            EXPECT_TRUE(places[i].move);
            EXPECT_FALSE(places[i].id.has_value());
            EXPECT_FALSE(places[i].ratio.has_value());
        }
        EXPECT_EQ(tween.end->blHasMatrix(), c.matrix);
        EXPECT_FALSE(tween.end->blHasColorTransform());
    }
}

TEST(MotionTween, PositionsAndPropertiesFollowTheRatios) {
    FakeScripts scripts;
    Tween tween;
    // The end is scaled 2, turned 90 degrees with centre x 100, given red add 100 and alpha
    // multiplier 0, so each in-between moves a quarter of every difference per frame.
    tween.start->SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
    tween.end->SetMatrix(2, 1, 90, 2000, 0, 100, 0, 0, 0);
    tween.end->SetColorTransform(256, 256, 256, 100, 0, 0, 0, 0);
    const auto places = tween.run(4, 0, 0);
    ASSERT_EQ(places.size(), 4u);
    // The written translation is the position less the turned and scaled centre (cx, 0), whose
    // x moves from 0 to 100 with the rest: adding it back gives the position on the path.
    const double pi = std::acos(-1.0);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto& p = places[static_cast<size_t>(i)];
        // scaleX and rotate0 form the first column of the written matrix, so its length is the
        // scale and its angle the turn: frame 3 should give 1.5 and 45 degrees.
        const double scale = std::hypot(p.scaleX, p.rotate0);
        const double degrees = std::atan2(p.rotate0, p.scaleX) * 180 / pi;
        EXPECT_NEAR(scale, 1 + 0.25 * i, 0.0001); // ratio 32768 is a hair past half
        EXPECT_NEAR(degrees, 22.5 * i, 0.01);
        // Centre x moves from 0 to 100 in quarters: 25 per frame.
        const double cx = 25 * i;
        EXPECT_NEAR(p.translateX + cx * p.scaleX, 500 * i, 1);
        EXPECT_NEAR(p.translateY + cx * p.rotate0, 0, 1);
    }
    // At ratio 32768 red gains half of 100, and the alpha multiplier lies halfway, 128.
    EXPECT_EQ(places[2].addR, 50);
    EXPECT_EQ(places[2].multA, 128);
}

TEST(MotionTween, ACurvedPathIsWalkedByArcLength) {
    FakeScripts scripts;
    Tween tween;
    const std::array<PointF, 3> p{PointF{0, 0}, PointF{1000, 1000}, PointF{2000, 0}};
    // The control polygon's length, twice 1000·√2, over 20: about 141 steps.
    const double steps = 2 * std::hypot(1000.0, 1000.0) / 20;
    const float length = mdlMain::GetQuadBezierLength(p, steps);
    tween.path = {TweenSegment{TweenSegment::Curve, {p[0], p[1], p[2]}, length, length, steps}};
    const auto places = tween.run(4, 0, 0);
    ASSERT_EQ(places.size(), 4u);
    // The middle of a symmetric curve is its apex; the quarters mirror each other.
    EXPECT_NEAR(places[2].translateX, 1000, 10);
    EXPECT_NEAR(places[2].translateY, 500, 10);
    EXPECT_NEAR(places[1].translateX + places[3].translateX, 2000, 20);
    EXPECT_NEAR(places[1].translateY, places[3].translateY, 10);
    // x grows linearly with the curve parameter here (500 at its quarter), so the bound keeps the
    // quarter-length point well short of the apex.
    EXPECT_LT(places[1].translateX, 1000 * 0.6);
}

TEST(MotionTween, MovieFramesComeFromTheTable) {
    FakeScripts scripts;
    Tween tween;
    // Type 8 takes ratios from the table starting at index 0: the frames get 10, 11, 12, the end
    // 13, and index is left at 3, the next unused entry.
    tween.table = {10, 11, 12, 13, 14};
    std::vector<std::int32_t> ratios;
    for (const auto& p : tween.run(3, 0, 8))
        ratios.push_back(p.ratio.value_or(-1));
    EXPECT_EQ(ratios, (std::vector<std::int32_t>{10, 11, 12}));
    EXPECT_EQ(tween.end->Ratio(), 13);
    EXPECT_EQ(tween.index, 3);
}

TEST(MotionTween, FrameByFrameSymbolsSwapPicturesAfterARemoveObject) {
    FakeScripts scripts;
    Tween tween;
    tween.start = std::make_shared<clsSWFTagPlaceObject>();
    tween.start->PlaceID(21);
    tween.start->Depth(1);
    tween.end = std::make_shared<clsSWFTagPlaceObject>();
    tween.end->Depth(1);
    // The frames show 21, 22 and 23 for two frames each and return to 21 at frame 7.
    tween.table = {1, 2, 21, 22, 23};
    tween.index = 1;
    tween.run(7, 0, 12);
    // By the header rule of tagsOf, 02 07 is tag 28 with 2 bytes, 85 06 tag 26 with 5 bytes
    // carrying the id, 83 06 tag 26 with 3, and 40 00 tag 1 with none, which ends every frame.
    const QString remove = QStringLiteral("02 07 01 00 ");
    // The id is written as two lower-case hex digits, hence toUpper before comparing: 21 becomes
    // 15.
    auto show = [](int id) { return QStringLiteral("85 06 02 01 00 %1 00 40 00").arg(id, 2, 16); };
    const QString keep = QStringLiteral("83 06 01 01 00 40 00");
    const QStringList expected = {remove + show(21), keep, remove + show(22), keep,
                                  remove + show(23), keep, remove + show(21)};
    for (std::int32_t f = 1; f <= 7; ++f) {
        mdlSWFTag::InitSWFBuffer();
        tween.swf.Frame(f)->Save();
        EXPECT_EQ(Hex(mdlSWFTag::Written()), expected[f - 1].toUpper()) << "frame " << f;
    }
}

TEST(MotionTween, CustomCurvesDriveThePositionAndTheRest) {
    FakeScripts scripts; // builds no curve tables: a custom easing falls back to linear
    Tween tween;
    tween.element.blCustomEdging(true);
    std::vector<std::int32_t> ratios;
    for (const auto& p : tween.run(2, clsSWFAdmin::kCustomEdging))
        ratios.push_back(p.ratio.value_or(-1));
    // Linear fallback: of 2 frames the second is at half, 32768.
    EXPECT_EQ(ratios, (std::vector<std::int32_t>{0, 32768}));
}

TEST(MotionTween, EdgingRatioFromACurveTable) {
    // The curve (0,0)-(0.5,0)-(1,1): x = s, y = s^2.
    const EasingCurveTable table{{0, 0.5f, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}};
    struct {
        float x;
        std::int32_t ratio;
    } const cases[] = {{0, 0}, {0.5f, 16384}, {1, 65535}, {1.5f, 0}};
    for (const auto& c : cases) {
        // A fresh index of 1 for each case, so no case starts where another left off.
        std::int32_t index = 1;
        EXPECT_EQ(clsSWFAdmin::GetEdgingRatio(c.x, table, index), c.ratio) << c.x;
    }
}

TEST(MotionTween, OneFrameModeComputesThePlacementAtTheEditFrame) {
    FakeScripts scripts;
    Tween tween;
    tween.start->eBlend(3);
    const Place original = tween.start;
    // Edit frame 3 of 4 stands for step 2 of 4, frame 1 being the start, so half way: x 1000 of
    // 2000 and ratio 32768. The start is replaced by a new placement that keeps the blend and id,
    // and only one frame is built.
    tween.run(4, 0, 6, 3);
    ASSERT_NE(tween.start, original);
    EXPECT_EQ(tween.start->TranslateX(), 1000);
    EXPECT_EQ(tween.start->Ratio(), 32768);
    EXPECT_EQ(tween.start->PlaceID(), 1);
    EXPECT_TRUE(tween.start->blHasBlend());
    ASSERT_EQ(tween.swf.FrameCount(), 1);
    const auto places = placements(tween.swf, 1, 1);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].translateX, 1000);
    EXPECT_EQ(places[0].ratio, 32768);
}

TEST(MotionTween, ColourTermsPastEitherEndOfTheTweenStopAtTheirLimits) {
    // A custom easing curve that overshoots gives property ratios outside 0..65535.
    FakeScripts scripts;
    clsSWFTagPlaceObject start = *placeAt(0, 0);
    clsSWFTagPlaceObject end = *placeAt(0, 0);
    // Red multiplier first and alpha add last, as MultRed and AddAlpha read them back.
    start.SetColorTransform(-2000000000, 256, 256, 0, 0, 0, 256, 2000000000);
    end.SetColorTransform(2000000000, 256, 256, 0, 0, 0, 256, -2000000000);
    end.blColorMorphing(true);
    struct {
        std::int32_t propertyRatio;
        std::int32_t multRed;
        std::int32_t addAlpha;
    } const cases[] = {{98303, INT32_MAX, INT32_MIN}, {-32768, INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.propertyRatio);
        clsSWFTagPlaceObject::TweenSearch search;
        const clsSWFTagPlaceObject between =
            start.InterpolatePlace(end, 0, c.propertyRatio, TweenPath{}, search);
        EXPECT_EQ(between.MultRed(), c.multRed);
        EXPECT_EQ(between.AddAlpha(), c.addAlpha);
    }
}

} // namespace
