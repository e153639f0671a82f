#include "generate/mdlSWFAuthoringServices.h"
#include "generate/mdlSWFAuthoringTween.h"
#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsTweenPointData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/MovieTags.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mdlSWFAuthoring;

std::shared_ptr<clsTweenPointData> pointOf(std::int32_t type, float x, float y) {
    auto p = std::make_shared<clsTweenPointData>();
    p->PointType(type);
    p->X(x);
    p->Y(y);
    return p;
}

struct Expected {
    std::int32_t kind;
    std::vector<PointF> points;
};

TEST(BuildTweenPath, SegmentsFollowThePointKinds) {
    constexpr auto On = clsTweenPointData::OnPath;
    constexpr auto Off = clsTweenPointData::Control;
    struct {
        const char* name;
        std::vector<std::shared_ptr<clsTweenPointData>> points;
        std::vector<Expected> segments;
    } const cases[] = {
        {"no tween points", {}, {{0, {{0, 0}, {2000, 0}}}}},
        {"two straight points",
         {pointOf(On, 20, 10), pointOf(On, 20, 20)},
         {{0, {{0, 0}, {200, 0}}}, {0, {{200, 0}, {200, 200}}}, {0, {{200, 200}, {2000, 0}}}}},
        {"one control point", {pointOf(Off, 60, 60)}, {{1, {{0, 0}, {1000, 1000}, {2000, 0}}}}},
        {"two control points meet at their midpoint",
         {pointOf(Off, 30, 50), pointOf(Off, 70, 50)},
         {{1, {{0, 0}, {400, 800}, {800, 800}}}, {1, {{800, 800}, {1200, 800}, {2000, 0}}}}},
        {"a control point, then a straight point",
         {pointOf(Off, 30, 50), pointOf(On, 50, 10)},
         {{1, {{0, 0}, {400, 800}, {800, 0}}}, {0, {{800, 0}, {2000, 0}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlainLayerObjElement element;
        element.X(10);
        element.Y(10);
        for (const auto& p : c.points)
            element.Addtp(p);
        TweenPath path;
        BuildTweenPath(path, element, PointF{110, 10}, POINT{10, 10});
        ASSERT_EQ(path.size(), c.segments.size());
        float total = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].Kind, c.segments[i].kind);
            EXPECT_EQ(path[i].Points, c.segments[i].points);
            total += path[i].Length;
            EXPECT_EQ(path[i].Total, total);
            EXPECT_GT(path[i].Length, 0);
        }
    }
}

TEST(BuildTweenPath, LengthsOfStraightAndCurvedSegments) {
    TweenPath path;
    PointF start{0, 0};
    AddLineSegment(path, 0, start, PointF{300, 400});
    EXPECT_EQ(path[0].Length, 500.0f);
    EXPECT_EQ(start, (PointF{300, 400}));
    // A flat curve is as long as its chord (to within one integration step); its steps are the
    // control polygon / 20.
    start = PointF{0, 0};
    AddCurveSegment(path, 1, start, PointF{500, 0}, PointF{1000, 0});
    EXPECT_EQ(path[1].Steps, 50.0);
    EXPECT_NEAR(path[1].Length, 1000.0f, 20.0f);
    start = PointF{7, 7};
    AddCurveSegment(path, 2, start, PointF{7, 7}, PointF{7, 7});
    EXPECT_EQ(path[2].Length, 0.0f);
}

TEST(BuildCurveTable, PiecesJoinAtMidpointsOfControlPoints) {
    EasingCurveTable table{EasingCurveEntry{9, 9, 9, 9, 9, 9}};
    EXPECT_FALSE(BuildCurveTable(table, {PointF{1, 1}}));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].A, 9.0f);

    ASSERT_TRUE(BuildCurveTable(table, {PointF{0.5f, 0}, PointF{1, 1}}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].A, 0.0f);
    EXPECT_EQ(table[0].B, 0.5f);
    EXPECT_EQ(table[0].x0, 0.0f);
    EXPECT_EQ(table[0].y1, 0.0f);
    EXPECT_EQ(table[0].y2, 1.0f);
    EXPECT_EQ(table[1].x0, 1.0f);

    ASSERT_TRUE(BuildCurveTable(table, {PointF{0.2f, 0.6f}, PointF{0.6f, 0.2f}, PointF{1, 1}}));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FLOAT_EQ(table[0].x0, 0);
    EXPECT_FLOAT_EQ(table[0].y2, 0.4f); // the midpoint of the two control points
    EXPECT_FLOAT_EQ(table[1].x0, 0.4f);
    EXPECT_FLOAT_EQ(table[1].B, 0.2f);
    EXPECT_FLOAT_EQ(table[1].A, 0.4f - 1.2f + 1.0f);
    EXPECT_FLOAT_EQ(table[2].x0, 1.0f);
}

// The in-between placements of a custom-eased tween over n frames from (0, 0) at scale 1 to
// (2000, 0) twips at scale `endScale`, with generation's curve tables.
std::vector<movietags::Place>
customTween(const clsLayerObjElement& element, const TweenPath& path, int n, float endScale) {
    AuthoringBridge::Install(&mdlSWFAuthoring::Services());
    auto start = std::make_shared<clsSWFTagPlaceObject>();
    start->PlaceID(1);
    start->Depth(1);
    start->SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
    auto end = std::make_shared<clsSWFTagPlaceObject>();
    end->SetMatrix(endScale, 1, 0, 2000, 0, 0, 0, 0, 0);
    clsSWFAdmin swf;
    std::vector<std::int32_t> table;
    std::int32_t index = 0;
    swf.AddTweenPlaceObjects(1, n, start, end, path, clsSWFAdmin::kCustomEdging, SWFTweenSymbol{},
                             table, index, element, 0);
    AuthoringBridge::Install(nullptr);
    // In-between placements are kept only as the bytes they write: read them back.
    std::vector<movietags::Place> out;
    for (int f = 2; f <= n; ++f) {
        mdlSWFTag::InitSWFBuffer();
        swf.Frame(f)->Save();
        const auto places = movietags::Places(movietags::FromTags(mdlSWFTag::Written()));
        EXPECT_EQ(places.size(), 1u) << "frame " << f;
        out.push_back(places.empty() ? movietags::Place{} : places.front());
    }
    return out;
}

// The tween writer with generation's curve tables: the XY curve x = s, y = s^2 (control point
// (0.5, 0)) drives the position; the rest follows the PRM curve, or the XY curve in mode 1.
TEST(CustomEasing, CurvesDriveThePositionAndTheRest) {
    struct {
        std::int32_t mode;
        std::vector<PointF> prm;
        std::int32_t x;
        float scale;
    } const cases[] = {
        {clsLayerObjElement::EdgingSeparate, {PointF{1, 1}}, 500, 1.5f},
        {clsLayerObjElement::EdgingAllXY, {PointF{1, 1}}, 500, 1.25f},
        {clsLayerObjElement::EdgingSeparate, {PointF{0.5f, 1}, PointF{1, 1}}, 500, 1.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        PlainLayerObjElement element;
        element.blCustomEdging(true);
        element.EdgingAllMode(c.mode);
        element.EdgingTblXY()->EdgingArray({PointF{0.5f, 0}, PointF{1, 1}});
        element.EdgingTblPrm()->EdgingArray(c.prm);
        const TweenPath path{TweenSegment{0, {{0, 0}, {2000, 0}}, 2000, 2000, 0}};
        const auto between = customTween(element, path, 2, 2).at(0);
        EXPECT_EQ(between.translateX, c.x);
        EXPECT_NEAR(between.scaleX, c.scale, 0.001);
    }
}

// A position curve that overshoots (y = 3x - 2x^2 peaks at 1.125) walks past the path's end on
// its last segment and back again: the search runs backward without leaving the path.
TEST(CustomEasing, APositionCurveThatTurnsBackWalksThePathBackward) {
    PlainLayerObjElement element;
    element.blCustomEdging(true);
    element.EdgingTblXY()->EdgingArray({PointF{0.5f, 1.5f}, PointF{1, 1}});
    const TweenPath path{TweenSegment{0, {{0, 0}, {1000, 0}}, 1000, 1000, 0},
                         TweenSegment{0, {{1000, 0}, {2000, 0}}, 1000, 2000, 0}};
    constexpr int n = 8;
    const auto between = customTween(element, path, n, 1);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        EXPECT_NEAR(between[i - 1].translateX, 2000 * (3 * t - 2 * t * t), 1.0) << "t " << t;
    }
}

// A curve far past both ends (about 2.1 early, -1.1 late) on a path that ends in a quadratic
// curve: every in-between is written, on the path's ends or beyond them, none at the limits of
// the coordinates.
TEST(CustomEasing, ACurveFarPastBothEndsOfACurvedPathWritesEveryFrame) {
    PlainLayerObjElement element;
    element.blCustomEdging(true);
    element.EdgingAllMode(clsLayerObjElement::EdgingAllXY);
    element.EdgingTblXY()->EdgingArray({PointF{0.25f, 4}, PointF{0.75f, -3}, PointF{1, 1}});
    TweenPath path{StraightSegment({0, 0}, {1000, 0}),
                   CurveSegment({1000, 0}, {1500, 1000}, {2000, 0})};
    path[0].Total = path[0].Length;
    path[1].Total = path[0].Total + path[1].Length;
    constexpr int n = 10;
    const auto between = customTween(element, path, n, 2);
    ASSERT_EQ(between.size(), std::size_t(n - 1));
    for (const auto& place : between) {
        EXPECT_GT(std::abs(place.translateX), 0);
        EXPECT_LT(std::abs(place.translateX), 100000);
        EXPECT_LT(std::abs(place.translateY), 100000);
    }
}

} // namespace
