/*
 * Drives clsEditBounds through whole mouse drags on a 100 x 50 bitmap element and checks what each
 * handle code does. The Drag fixture places the key frame's element, puts the stage origin at (5,
 * 5), loads the layer with EditLayer and draws once with Show, which stores the handle positions
 * (ptCtrl, ptCorner, ptSide, ptRotate) that the drags start from. Each drag sets DragStatus,
 * presses with InitDragPoint, moves with MoveDragPoint and draws again, so the positions follow.
 * CkUpDate then tells whether the step changed anything. Results are read from the working copy
 * returned by bounds.Element().
 */
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "tests/support/PointPrinters.h"
#include "tests/ui/main/EditBoundsFixtures.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/clsEditBounds.h"
#include "ui/widgets/PictureBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using timeline_test::layerOf;

// A placement with the registration point in the middle of the symbol by default.
struct Centred {
    float x = 60, y = 45, offsetX = 50, offsetY = 25;
    float scaleX = 1, scaleY = 1, angle = 0, skewX = 0, skewY = 0;
};

// An element of 100 x 50 stage pixels, stage origin at (5, 5) on the canvas; with the default
// placement the control point lies at (65, 50) and the corners at (15, 25), (115, 25),
// (115, 75), (15, 75).
struct Drag : WithApplication {
    // Two key frames, the first marked as tweened, so the element has a path running on to the
    // second key frame's position.
    std::shared_ptr<clsLayer> layer = layerOf(SymbolType::Bitmap, {{1, 5, true}, {6}});
    clsEditBounds bounds;
    PictureBox canvas;
    float zoom = 1;
    int beeps = 0;

    explicit Drag(const Centred& p, float zoomFactor = 1) : zoom(zoomFactor) {
        edit_bounds_test::place(element(), {p.x, p.y, p.offsetX, p.offsetY, p.scaleX, p.scaleY,
                                            p.angle, p.skewX, p.skewY});
        bounds.Left(5);
        bounds.Top(5);
        bounds.Width(100);
        bounds.height(50);
        // Beep is replaced by a counter, so the tests can assert that a refused scale step beeps
        // once and a valid one does not beep.
        bounds.Beep = [this] { ++beeps; };
        canvas.resize(300, 200);
        bounds.EditLayer(layer);
        // This first Show fills the handle positions, which the tests read as press points before
        // dragging.
        bounds.Show(canvas, zoom);
    }
    clsLayerObjElement& element() { return *layer->Object(1)->Element(); }
    // The working copy that MoveDragPoint edits, while element() is the layer's own key frame
    // element that place() set up before the load.
    clsLayerObjElement& copy() { return *bounds.Element(); }
    // Presses at `from` with the hit code, moves to `to`, draws again.
    void drag(std::int32_t code, PointF from, PointF to, std::int32_t shift = 0,
              std::int32_t grid = 0) {
        // The hit code decides what MoveDragPoint edits. In these tests 1 moves the element, 2 to
        // 9 scale, 10 moves the control point, 11 rotates, 12 moves a tween point and 14 moves all
        // points.
        bounds.DragStatus(code);
        bounds.InitDragPoint(from.x, from.y);
        bounds.MoveDragPoint(to.x, to.y, zoom, shift, grid);
        bounds.Show(canvas, zoom);
    }
};

PointF operator+(PointF a, PointF b) {
    return {a.x + b.x, a.y + b.y};
}

TEST(clsEditBoundsDrag, MovesWithShiftLockAndGrid) {
    struct Case {
        const char* name;
        PointF to;
        std::int32_t shift, grid;
        float zoom;
        PointF position;
    };
    // Every case presses at the control point (65, 50). "plain" moves (10, -10), so the position
    // (60, 45) becomes (70, 35). At zoom 2 the same canvas move is (5, -5) stage pixels, giving
    // (65, 40). Shift (1) keeps only the larger axis, and on a tie such as (10, 10) it keeps the
    // horizontal one. Shift with Ctrl (3) locks nothing.
    const Case cases[] = {
        {"plain", {75, 40}, 0, 0, 1, {70, 35}},
        {"zoom 2", {75, 40}, 0, 0, 2, {65, 40}},
        {"Shift: a tie is horizontal", {75, 60}, 1, 0, 1, {70, 45}},
        {"Shift: vertical", {75, 61}, 1, 0, 1, {60, 56}},
        {"Shift with Ctrl does not lock", {75, 61}, 3, 0, 1, {70, 56}},
        {"grid 10: 14.4 to 10", {19.4f, 50}, 0, 10, 1, {10, 50}},
        {"grid 10: 14.5 to 20", {19.5f, 50}, 0, 10, 1, {20, 50}},
        {"grid 10: -14.6 to -10", {-9.6f, 50}, 0, 10, 1, {-10, 50}},
        {"Shift alone is not snapped", {19.4f, 50}, 1, 10, 1, {14.4f, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With grid 10 the move (-45.6, 0) makes x 14.4, which snaps to 10, while y stays 45 and
        // snaps to 50. Shift alone (1) turns snapping off and keeps 14.4 and 45.
        Drag t({}, c.zoom);
        const PointF start = t.bounds.ptCtrl();
        t.drag(1, {65, 50}, c.to, c.shift, c.grid);
        EXPECT_EQ(t.bounds.Point(), c.position);
        EXPECT_TRUE(t.bounds.CkUpDate());
        // Every step starts from the press: back at the start nothing has changed.
        t.bounds.MoveDragPoint(65, 50, c.zoom, c.shift, c.grid);
        t.bounds.Show(t.canvas, c.zoom);
        // Only without snapping does the start come back exactly: with a grid, y 45 itself snaps
        // to 50, so moving back to the press still differs from the start.
        if (c.grid == 0 || c.shift == 1) {
            EXPECT_FALSE(t.bounds.CkUpDate());
            EXPECT_EQ(t.bounds.ptCtrl(), start);
        }
    }
}

TEST(clsEditBoundsDrag, SnapsToTheGrid) {
    struct Case {
        float value;
        std::int32_t step;
        float snapped;
    };
    // Each axis snaps on its own, as the two calls with the value first in x and then in y show.
    // Positive halves go up: 14.5 gives 20, and 7 with step 2 gives 8. Step 0 and a value as large
    // as 3e30 come back unchanged.
    const Case cases[] = {{14.4f, 10, 10},   {14.5f, 10, 20}, {-7, 10, 0},     {-14.4f, 10, 0},
                          {-14.6f, 10, -10}, {-25, 10, -20},  {3.7f, 0, 3.7f}, {3e30f, 10, 3e30f},
                          {7, 2, 8},         {5, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(clsEditBounds::SnapToGrid(c.value, 0, c.step), (PointF{c.snapped, 0}))
            << c.value << " step " << c.step;
        EXPECT_EQ(clsEditBounds::SnapToGrid(0, c.value, c.step), (PointF{0, c.snapped}));
    }
}

TEST(clsEditBoundsDrag, MovesPathPointsAndAllPoints) {
    Drag t({});
    // addPath changes the layer after the constructor loaded it, so EditLayer is called again to
    // bring the path into the working copy in mode 1.
    edit_bounds_test::addPath(*t.layer);
    t.bounds.mode(1);
    t.bounds.EditLayer(t.layer);
    t.bounds.Show(t.canvas, 1);

    // One tween point, snapped as a pair.
    t.bounds.TweenNum(2);
    // Code 12 drags tween point 2 from canvas (105, 90), which is stage (100, 85). The move (6.6,
    // 3) gives (106.6, 88), and both coordinates snap to grid 10 together, giving (110, 90), while
    // tween point 1 stays put.
    t.drag(12, {105, 90}, {111.6f, 93}, 0, 10);
    EXPECT_EQ(t.copy().TweenPoint(2)->PointXY(), (PointF{110, 90}));
    EXPECT_EQ(t.copy().TweenPoint(1)->PointXY(), (PointF{100, 45}));
    EXPECT_TRUE(t.bounds.CkUpDate());
    // The next key frame's position is no point of this path.
    t.bounds.EditLayer(t.layer);
    t.bounds.Show(t.canvas, 1);
    t.bounds.TweenNum(3);
    t.drag(12, {145, 90}, {150, 95});
    EXPECT_FALSE(t.bounds.CkUpDate());

    // All points by the snapped displacement: 14 becomes 10 for every point, Shift included.
    t.bounds.EditLayer(t.layer);
    t.bounds.Show(t.canvas, 1);
    // Because of the reload, the tween points start again from (100, 45) and (100, 85), not from
    // the earlier drag's (110, 90).
    t.drag(14, {65, 50}, {79, 50}, 1, 10);
    EXPECT_EQ(t.copy().Point(), (PointF{70, 45}));
    EXPECT_EQ(t.copy().TweenPoint(1)->PointXY(), (PointF{110, 45}));
    EXPECT_EQ(t.copy().TweenPoint(2)->PointXY(), (PointF{110, 85}));
}

TEST(clsEditBoundsDrag, RotatesToTheMouseInEveryQuadrant) {
    struct Case {
        const char* name;
        PointF to;
        float angle;
    };
    // Angles run clockwise from straight up around the control point (65, 50) and stay within 0 to
    // 360, so straight left gives 270, not -90. On the control point itself the angle 10 is kept.
    // (66, 20) is atan(1 / 30) = 1.909 degrees, stored to two decimals as 1.91.
    const Case cases[] = {
        {"above", {65, 20}, 0},
        {"right", {95, 50}, 90},
        {"below", {65, 80}, 180},
        {"left", {35, 50}, 270},
        {"up and left", {35, 20}, 315},
        {"up and right", {95, 20}, 45},
        {"down and right", {95, 80}, 135},
        {"down and left", {35, 80}, 225},
        {"on the control point", {65, 50}, 10},
        {"two decimals", {66, 20}, 1.91f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag t({.angle = 10});
        // Pressing on ptRotate, wherever the starting angle 10 put it, means that only the mouse's
        // direction from the control point decides the new angle.
        t.drag(11, t.bounds.ptRotate(), c.to);
        EXPECT_FLOAT_EQ(t.copy().Angle(), c.angle);
    }
}

TEST(clsEditBoundsDrag, ControlPointMovesWithoutMovingTheElement) {
    struct Case {
        const char* name;
        Centred p;
        float zoom;
        PointF to;
    };
    const Case cases[] = {
        {"onto the top-left corner", {}, 1, {15, 25}},
        {"rotated and skewed", {.angle = 30, .skewX = 20, .skewY = -10}, 1, {40, 60}},
        {"mirrored at 200 %", {.scaleX = -1.5f, .scaleY = 0.5f, .angle = -100}, 2, {100, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag t(c.p, c.zoom);
        const auto corners = t.bounds.ptCorner();
        // Code 10 moves only the registration point: the corners must stay within 0.3 pixel per
        // unit of zoom. The control point follows the mouse to within half a pixel, because it is
        // stored rounded to whole pixels.
        t.drag(10, t.bounds.ptCtrl(), c.to);
        EXPECT_NEAR(t.bounds.ptCtrl().x, c.to.x, 0.5);
        EXPECT_NEAR(t.bounds.ptCtrl().y, c.to.y, 0.5);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(t.bounds.ptCorner()[i].x, corners[i].x, 0.3 * c.zoom) << i;
            EXPECT_NEAR(t.bounds.ptCorner()[i].y, corners[i].y, 0.3 * c.zoom) << i;
        }
    }
    Drag t({});
    // Dragging from (65, 50) onto the top-left corner (15, 25) takes 50 and 25 off both the offset
    // and the point. The offset becomes (0, 0) and (60, 45) becomes (10, 20), which is the
    // corner's canvas position less the origin (5, 5).
    t.drag(10, {65, 50}, {15, 25});
    EXPECT_EQ(t.copy().Offset(), (PointF{0, 0}));
    EXPECT_EQ(t.copy().Point(), (PointF{10, 20}));
}

TEST(clsEditBoundsDrag, ControlPointStepThatKeepsThePositionStillCounts) {
    // At 2000 % one canvas pixel is 0.05 stage pixels: X and Y round back to their start, the
    // offsets (0.2 symbol pixels at scale 0.25) do not.
    Drag t({.scaleX = 0.25f, .scaleY = 0.25f}, 20);
    const PointF c = t.bounds.ptCtrl();
    t.drag(10, c, c + PointF{1, 1});
    EXPECT_EQ(t.copy().Point(), (PointF{60, 45}));
    EXPECT_NE(t.copy().Offset(), (PointF{50, 25}));
    // CkUpDate counts the offset change even though Point came back the same, and a step back to
    // the press reports no change again.
    EXPECT_TRUE(t.bounds.CkUpDate());
    t.bounds.MoveDragPoint(c.x, c.y, 20, 0, 0);
    EXPECT_FALSE(t.bounds.CkUpDate());
}

// The canvas position of handle `code` (2 to 9) as last drawn.
PointF handleOf(const clsEditBounds& b, std::int32_t code) {
    // Codes 2 to 5 index ptCorner 0 to 3, and codes 6 to 9 index ptSide 0 to 3. No other code fits
    // this mapping.
    return code <= 5 ? b.ptCorner()[std::size_t(code - 2)] : b.ptSide()[std::size_t(code - 6)];
}

TEST(clsEditBoundsDrag, ScalingLeavesTheHandleUnderTheMouse) {
    struct Case {
        const char* name;
        Centred p;
        float zoom;
    };
    const Case cases[] = {
        {"plain", {}, 1},
        {"rotated", {.angle = 35}, 1},
        {"skewed", {.skewX = 15, .skewY = -10}, 1},
        {"mirrored and rotated at 50 %", {.scaleX = -1.2f, .scaleY = 0.8f, .angle = 200}, 0.5f},
    };
    // Corner k of the frame that stays put for each handle.
    const std::size_t anchor[] = {2, 3, 0, 1, 3, 0, 0, 1};
    for (const Case& c : cases) {
        for (std::int32_t code = 2; code <= 9; ++code) {
            // Shift 4 is Alt, which scales about the control point, as the check on ptCtrl below
            // requires, instead of about the opposite corner.
            for (const std::int32_t shift : {0, 4}) {
                SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code) +
                             (shift ? " Alt" : ""));
                Drag t(c.p, c.zoom);
                const auto corners = t.bounds.ptCorner();
                const PointF ctrl = t.bounds.ptCtrl();
                // The mouse ends 9 right and 6 up of the pressed handle, so a corner moves on both
                // axes, while an edge handle can only follow the mouse across its own line.
                const PointF mouse = handleOf(t.bounds, code) + PointF{9, -6};
                t.drag(code, handleOf(t.bounds, code), mouse, shift);
                EXPECT_EQ(t.beeps, 0);
                // With Alt the anchor is the control point as drawn, in whole pixels.
                const double near = shift == 4 ? 0.8 : 0.3;
                if (code <= 5) {
                    EXPECT_NEAR(handleOf(t.bounds, code).x, mouse.x, near);
                    EXPECT_NEAR(handleOf(t.bounds, code).y, mouse.y, near);
                } else {
                    // The mouse lies on the line of the dragged edge.
                    const std::size_t i = std::size_t(code - 6);
                    // The distance of the mouse from the edge's line is the 2D cross product of
                    // the edge vector and the corner-to-mouse vector, divided by the edge's
                    // length.
                    const PointF a = t.bounds.ptCorner()[i], b = t.bounds.ptCorner()[(i + 1) % 4];
                    const double cross = (double(b.x) - a.x) * (double(mouse.y) - a.y) -
                                         (double(b.y) - a.y) * (double(mouse.x) - a.x);
                    EXPECT_NEAR(cross / std::hypot(b.x - a.x, b.y - a.y), 0, near);
                }
                if (shift == 4) {
                    EXPECT_NEAR(t.bounds.ptCtrl().x, ctrl.x, 0.6);
                    EXPECT_NEAR(t.bounds.ptCtrl().y, ctrl.y, 0.6);
                } else {
                    // The top-left handle (code 2, corner 0) scales about corner 2, the
                    // bottom-right. The top edge (code 6, side 0 between corners 0 and 1) scales
                    // about corner 3 on the opposite edge.
                    const std::size_t k = anchor[code - 2];
                    EXPECT_NEAR(t.bounds.ptCorner()[k].x, corners[k].x, 0.3);
                    EXPECT_NEAR(t.bounds.ptCorner()[k].y, corners[k].y, 0.3);
                }
            }
        }
    }
}

TEST(clsEditBoundsDrag, ScalingRulesGuardsAndBeeps) {
    {
        SCOPED_TRACE("right edge from W to 2W");
        Drag t({.offsetX = 0, .offsetY = 0});
        // With offsets 0 the control point is corner 0, at (65, 50). Pulling the right edge 100
        // pixels further doubles the 100-pixel width, so ScaleX becomes 2 while corner 0 stays
        // where it was.
        t.drag(7, t.bounds.ptSide()[1], t.bounds.ptSide()[1] + PointF{100, 0});
        EXPECT_FLOAT_EQ(t.copy().ScaleX(), 2);
        EXPECT_EQ(t.bounds.ptCorner()[0], (PointF{65, 50}));
    }
    {
        SCOPED_TRACE("fixed ratio: the larger signed scale wins");
        Drag t({});
        t.bounds.blFixedRatio(true);
        // The top-left corner about the bottom-right one (115, 75): x scale 2, y scale -2.5.
        t.drag(2, {15, 25}, {-85, 200});
        EXPECT_FLOAT_EQ(t.copy().ScaleX(), 2);
        EXPECT_FLOAT_EQ(t.copy().ScaleY(), 2);
    }
    {
        SCOPED_TRACE("Alt on a side through the control point changes nothing");
        Drag t({.offsetY = 0});
        // offsetY 0 puts the control point on the top edge, so scaling that edge about it with Alt
        // has no distance to work with. Nothing changes, and there is no beep either.
        t.drag(6, t.bounds.ptSide()[0], t.bounds.ptSide()[0] + PointF{0, -20}, 4);
        EXPECT_FALSE(t.bounds.CkUpDate());
        EXPECT_EQ(t.beeps, 0);
    }
    {
        SCOPED_TRACE("a zero denominator beeps and keeps the scale");
        // Skewed by 45 degrees: the left edge's divisor is tan(45) * 100 / 1 - 100 = 0 with the
        // mouse 100 pixels below the top-right corner.
        Drag t({.skewX = 45});
        const PointF anchor = t.bounds.ptCorner()[1];
        // Code 9 takes the left edge's handle to 30 left of and 100 below the top-right corner,
        // its anchor. MoveDragPoint beeps once and leaves ScaleX at 1.
        t.drag(9, t.bounds.ptSide()[3], PointF{anchor.x - 30, anchor.y + 100});
        EXPECT_EQ(t.beeps, 1);
        EXPECT_FLOAT_EQ(t.copy().ScaleX(), 1);
    }
    {
        SCOPED_TRACE("handle snapping: zoom 0.25 and grid 10 give steps of 2");
        Drag t({}, 0.25f);
        const PointF start = t.bounds.ptCorner()[2];
        // Corner code 4 (bottom-right, corner 2) moves 3.2 canvas pixels right. The expected x is
        // the mouse's distance from the stage origin x 5, snapped to steps of 2, then added back
        // to 5.
        t.drag(4, start, PointF{start.x + 3.2f, start.y}, 0, 10);
        EXPECT_NEAR(t.bounds.ptCorner()[2].x,
                    5 + clsEditBounds::SnapToGrid(start.x + 3.2f - 5, 0, 2).x, 0.3);
        // Grid 1 at 25 %: a step below one pixel snaps nothing.
        Drag u({}, 0.25f);
        u.drag(4, start, PointF{start.x + 3.2f, start.y}, 0, 1);
        EXPECT_NEAR(u.bounds.ptCorner()[2].x, start.x + 3.2f, 0.3);
    }
}

} // namespace
