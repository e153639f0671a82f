#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "tests/ui/main/EditBoundsFixtures.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/TweenPointCommands.h"
#include "ui/main/canvas/clsEditBounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace edit_bounds_test;
using namespace TweenPointCommands;
using timeline_test::layerOf;

// The points of an element: "<type>(x,y)" each, in path order.
std::string pointsOf(const clsLayerObjElement& e) {
    std::string text;
    for (std::int32_t i = 1; i <= e.tpCount(); ++i) {
        const auto& p = *e.TweenPoint(i);
        if (!text.empty())
            text += ' ';
        text += std::to_string(p.PointType()) + "(" + QString::number(p.X()).toStdString() + "," +
                QString::number(p.Y()).toStdString() + ")";
    }
    return text;
}

// The handles on the first key frame of a tween from (20, 10) to (140, 85) through a straight
// point at (100, 45) and a curve point at (100, 85); the stage origin lies at (5, 5) on the
// canvas. The hover code is that of a path hit; the key frame's easing is set after the
// handles loaded it, as an edit elsewhere would.
struct Handles : WithApplication {
    std::shared_ptr<clsLayer> layer = layerOf(SymbolType::Bitmap, {{1, 4, true}, {5}});
    clsEditBounds bounds;

    explicit Handles(bool path = true) {
        place(key(), {.x = 20, .y = 10});
        if (path)
            addPath(*layer);
        bounds.Left(5);
        bounds.Top(5);
        bounds.mode(1);
        bounds.EditLayer(layer);
        bounds.LocalStatus(12);
        key().Edging(-40);
    }
    clsLayerObjElement& key() const { return elementOf(*layer, 1); }
    void hit(std::int32_t tweenNum, POINT at = {}) {
        bounds.TweenNum(tweenNum);
        bounds.HitPoint(at);
    }
    // The key frame took the change and kept what the handles do not edit.
    void expectStored(const std::string& points) const {
        EXPECT_EQ(pointsOf(key()), points);
        EXPECT_EQ(pointsOf(*bounds.Element()), points);
        EXPECT_EQ(key().Edging(), -40);
        EXPECT_EQ(bounds.LocalStatus(), 0);
    }
};

TEST(TweenPointCommands, AddPutsAStraightPointAtTheHitPointBeforeTheSegmentsEnd) {
    struct Case {
        const char* name;
        bool path;
        std::int32_t tweenNum;
        POINT hit;
        std::int32_t zoom;
        std::string points;
    };
    const Case cases[] = {
        {"on the first segment", true, 1, {55, 35}, 100, "0(50,30) 0(100,45) 1(100,85)"},
        {"on the middle segment at 200 %",
         true,
         2,
         {205, 105},
         200,
         "0(100,45) 0(100,50) 1(100,85)"},
        {"on the last segment, ending at the next key frame",
         true,
         3,
         {145, 90},
         100,
         "0(100,45) 1(100,85) 0(140,85)"},
        {"at 300 %, to the stage pixel's fraction",
         true,
         3,
         {15, 6},
         300,
         "0(100,45) 1(100,85) 0(3.33333,0.333333)"},
        {"on empty canvas without points", false, 0, {30, 5}, 50, "0(50,0)"},
        {"left of and above the stage", false, 0, {-5, 0}, 100, "0(-10,-5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handles t(c.path);
        t.hit(c.tweenNum, c.hit);
        EXPECT_TRUE(AddTweenPoint(t.bounds, t.key(), c.zoom));
        t.expectStored(c.points);
    }
}

TEST(TweenPointCommands, ChangeTypeTogglesTheHitPoint) {
    Handles t;
    t.hit(1);
    EXPECT_TRUE(ChangeTPType(t.bounds, t.key()));
    t.expectStored("1(100,45) 1(100,85)");
    t.hit(2);
    t.bounds.LocalStatus(12);
    EXPECT_TRUE(ChangeTPType(t.bounds, t.key()));
    t.expectStored("1(100,45) 0(100,85)");
}

TEST(TweenPointCommands, InputTakesTheTypedCoordinatesOnlyWhenTheyDiffer) {
    struct Case {
        const char* name;
        std::optional<PointF> typed;
        bool changed;
        std::string points;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, "0(100,45) 1(100,85)"},
        {"unchanged", PointF{100, 85}, false, "0(100,45) 1(100,85)"},
        {"x changed", PointF{100.5f, 85}, true, "0(100,45) 1(100.5,85)"},
        {"y changed", PointF{100, -2.25f}, true, "0(100,45) 1(100,-2.25)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handles t;
        t.hit(2);
        // A change the handles hold but have not stored goes in only with a typed change.
        t.bounds.X(33);
        EXPECT_EQ(InputTweenPoint(t.bounds, t.key(), c.typed), c.changed);
        t.expectStored(c.points);
        EXPECT_EQ(t.key().X(), c.changed ? 33 : 20);
    }
}

TEST(TweenPointCommands, RemovingGivesTheKeyFrameOnlyThePoints) {
    Handles t;
    t.bounds.X(33);
    t.hit(1);
    EXPECT_TRUE(RemoveTweenPoint(t.bounds, t.key()));
    t.expectStored("1(100,85)");
    EXPECT_EQ(t.key().X(), 20);

    t.bounds.LocalStatus(12);
    t.hit(1);
    EXPECT_TRUE(RemoveTweenPoint(t.bounds, t.key()));
    t.expectStored("");
}

TEST(TweenPointCommands, RemoveAllClearsThePointsAndWithoutPointsDoesNothing) {
    Handles t;
    t.bounds.X(33);
    t.hit(2);
    EXPECT_TRUE(RemoveTPAll(t.bounds, t.key()));
    t.expectStored("");
    EXPECT_EQ(t.key().X(), 20);

    auto before = t.key().colTweenPoint();
    t.bounds.LocalStatus(13);
    EXPECT_FALSE(RemoveTPAll(t.bounds, t.key()));
    EXPECT_EQ(t.key().colTweenPoint(), before);
    EXPECT_EQ(t.bounds.LocalStatus(), 13);
}

} // namespace
