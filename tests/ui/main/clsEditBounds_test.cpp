/*
 * Checks the rest of clsEditBounds: loading a key frame into a working copy with EditLayer,
 * writing it back with ElementCopyTo, the handle positions Show stores, hit testing with CkBounds,
 * cursors from MousePointer, and the pixels and label text drawn on a PictureBox. The Bounds
 * fixture places one element of a chosen size with its stage origin at canvas (5, 5), and load
 * reads the layer and draws at a zoom. Most checks therefore call load first. Reference positions
 * come from mdlMain::GetTransformedCorners through placed, so the handle positions are compared
 * with a separate calculation.
 */
#include "core/mdlMainGeometry.h"
#include "core/vb/rounding.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/RecordingPictureCanvas.h"
#include "tests/ui/main/EditBoundsFixtures.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/EditCursors.h"
#include "ui/main/canvas/clsEditBounds.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/PictureBoxCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace edit_bounds_test;
using timeline_test::layerOf;
using timeline_test::symbolOf;

// Builds a sprite symbol whose property data carries the base point (x, y). The load tests below
// show EditLayer adding that base point to the element's offset in the working copy.
std::shared_ptr<clsSymbolData> spriteWithBase(std::int32_t x, std::int32_t y) {
    auto symbol = symbolOf(SymbolType::Sprite);
    auto& sprite = dynamic_cast<clsPropertySprite&>(*symbol->PropertyData());
    sprite.baseX(x);
    sprite.baseY(y);
    return symbol;
}

// One element of 100 x 50 stage pixels on a canvas whose stage origin lies at (5, 5).
struct Bounds : WithApplication {
    // Built in the constructor from `keys`, so a test can add a tween path or more key frames
    // before calling load.
    std::shared_ptr<clsLayer> layer;
    clsEditBounds bounds;
    PictureBox canvas;

    // Width and height are the symbol's size in stage pixels. placed() always assumes 100 x 50, so
    // only tests that keep that size compare against it.
    explicit Bounds(const Placement& p, float width = 100, float height = 50,
                    std::vector<timeline_test::KeyFrameSpec> keys = {{1}}) {
        layer = layerOf(SymbolType::Bitmap, std::move(keys));
        place(elementOf(*layer, 1), p);
        bounds.Left(5);
        bounds.Top(5);
        bounds.Width(width);
        bounds.height(height);
        // The white background means any drawn pixel can be told apart from 0xFFFFFF, which the
        // pixel checks rely on.
        canvas.resize(200, 120);
        canvas.BackColor(0xFFFFFFu);
    }
    // The pixel as 0xRRGGBB.
    std::uint32_t at(int x, int y) { return canvas.Image().pixel(x, y) & 0xFFFFFFu; }
    void load(float zoom = 1) {
        // EditLayer is given nullptr first, so each call reloads from the layer's current values.
        // This is how Angle(90) below reaches the working copy.
        bounds.EditLayer(nullptr);
        bounds.EditLayer(layer);
        bounds.Show(canvas, zoom);
    }
};

// Where the geometry places the element of Bounds: its corners, its registration point and
// its rotation handle on the canvas.
struct Placed {
    std::array<PointF, 4> corners{};
    PointF origin, handle;
};

// Feeds the fixed 100 x 50 size, the placement, the zoom and the origin (5, 5) to the geometry
// module. That fills the corners, the registration point and the rotation handle in canvas pixels.
Placed placed(const Placement& p, float zoom) {
    Placed at;
    mdlMain::GetTransformedCorners(100, 50, p.scaleX, p.scaleY, p.angle, p.skewX, p.skewY,
                                   p.offsetX, p.offsetY, p.x, p.y, at.corners, at.origin, at.handle,
                                   zoom, POINT{5, 5});
    return at;
}

TEST(clsEditBoundsShow, StoresTheHandlePositionsOfAnUnrotatedElement) {
    // With offset 0 the registration point is the top-left corner: point (10, 20) plus the origin
    // gives (15, 25). Sides are the edge midpoints, starting with the top edge and going
    // clockwise, and the rotation handle sits 20 pixels above the control point.
    Bounds t({.x = 10, .y = 20});
    t.load();
    EXPECT_EQ(t.bounds.ptCtrl(), (PointF{15, 25}));
    EXPECT_EQ(t.bounds.ptCorner(),
              (std::array<PointF, 4>{PointF{15, 25}, {115, 25}, {115, 75}, {15, 75}}));
    EXPECT_EQ(t.bounds.ptSide(),
              (std::array<PointF, 4>{PointF{65, 25}, {115, 50}, {65, 75}, {15, 50}}));
    EXPECT_EQ(t.bounds.ptRotate(), (PointF{15, 5}));

    // Turning the element 90 degrees swings the handle clockwise about (15, 25) to 20 pixels right
    // of it, (35, 25), up to float error.
    elementOf(*t.layer, 1).Angle(90);
    t.load();
    EXPECT_NEAR(t.bounds.ptRotate().x, 35, 1e-4);
    EXPECT_NEAR(t.bounds.ptRotate().y, 25, 1e-4);
}

TEST(clsEditBoundsShow, FollowsTheElementsTransformAtAnyZoom) {
    struct Case {
        const char* name;
        Placement p;
        float zoom;
    };
    const Case cases[] = {
        {"rotated", {.x = 40, .y = 30, .offsetX = 20, .offsetY = 10, .angle = 30}, 1},
        {"skewed", {.x = 40, .y = 30, .offsetX = 20, .skewX = 25, .skewY = -15}, 2},
        {"mirrored", {.x = 40.5f, .y = 30, .scaleX = -1.5f, .scaleY = 0.5f, .angle = -120}, 1.5f},
        {"flipped", {.x = 7, .y = 9.3f, .offsetY = 50, .scaleY = -2, .skewX = 10}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t(c.p);
        t.load(c.zoom);
        // Corners and the rotation handle must match the geometry exactly. ptCtrl, however, is the
        // registration point rounded half to even, so it can differ from `origin` by up to half a
        // pixel.
        const auto [corners, origin, handle] = placed(c.p, c.zoom);
        EXPECT_EQ(t.bounds.ptCorner(), corners);
        EXPECT_EQ(t.bounds.ptRotate(), handle);
        EXPECT_EQ(t.bounds.ptCtrl(),
                  (PointF{float(vb::RoundHalfEven(origin.x)), float(vb::RoundHalfEven(origin.y))}));
        for (int i = 0; i < 4; ++i) {
            const PointF a = corners[i], b = corners[(i + 1) % 4];
            EXPECT_NEAR(t.bounds.ptSide()[i].x, (a.x + b.x) / 2, 1e-3) << i;
            EXPECT_NEAR(t.bounds.ptSide()[i].y, (a.y + b.y) / 2, 1e-3) << i;
        }
    }
}

TEST(clsEditBoundsLoad, AddsTheBasePointOfASpriteOrAButtonShowingOne) {
    auto buttonShowing = [](std::shared_ptr<clsSymbolData> up) {
        auto symbol = symbolOf(SymbolType::Button);
        dynamic_cast<clsPropertyButton&>(*symbol->PropertyData()).UpSymbol(std::move(up));
        return symbol;
    };
    struct Case {
        const char* name;
        std::shared_ptr<clsSymbolData> symbol;
        PointF working;
    };
    const Case cases[] = {
        {"sprite", spriteWithBase(10, 20), {15, 25}},
        {"button showing a sprite", buttonShowing(spriteWithBase(-3, 7)), {2, 12}},
        {"button showing a bitmap", buttonShowing(symbolOf(SymbolType::Bitmap)), {5, 5}},
        {"button without up state", buttonShowing(nullptr), {5, 5}},
        {"bitmap", symbolOf(SymbolType::Bitmap), {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // layerOf gets the symbol's own type, so the button or sprite property data is what
        // EditLayer reads.
        auto layer = layerOf(c.symbol->eType(), {{1}}, c.symbol);
        auto& element = elementOf(*layer, 1);
        // This offset (5, 5) is what the base point is added to. Sprite base (10, 20) makes the
        // working offset (15, 25), and a button whose up state is a sprite with base (-3, 7) gives
        // (2, 12). A button showing a bitmap, a button with no up state and a plain bitmap all
        // keep (5, 5).
        element.Offset(PointF{5, 5});
        clsEditBounds bounds;
        bounds.EditLayer(layer);
        ASSERT_TRUE(bounds.Element());
        EXPECT_EQ(bounds.Offset(), c.working);
        // ElementCopyTo takes the base point off again, so the layer's element ends with (5, 5) in
        // every case.
        bounds.ElementCopyTo(element);
        EXPECT_EQ(element.Offset(), (PointF{5, 5}));
    }
}

TEST(clsEditBoundsLoad, WritesBackOnlyWhatTheHandlesEdit) {
    auto layer = layerOf(SymbolType::Sprite, {{1, 5, true}, {6}}, spriteWithBase(10, 20));
    auto& element = elementOf(*layer, 1);
    place(element, {.x = 1, .y = 2, .offsetX = 3, .offsetY = 4});
    element.Edging(30);
    element.Toumei(80);
    clsEditBounds bounds;
    // The working copy is taken here, before the element panel makes the edits that follow.
    bounds.EditLayer(layer);
    // The element panel changes the key frame after the load, without a redraw.
    element.Edging(-50);
    element.Toumei(40);
    element.Bright(20);

    auto& copy = *bounds.Element();
    place(copy, {.x = 11.5f,
                 .y = -2,
                 .offsetX = 33,
                 .offsetY = 44,
                 .scaleX = 2,
                 .scaleY = -0.5f,
                 .angle = 45,
                 .skewX = 10,
                 .skewY = -20});
    addTweenPoint(copy, 50, 60, clsTweenPointData::Control);
    // ElementCopyTo writes Point, the offset less the base point (33 - 10, 44 - 20 gives 23, 24),
    // the scales, the angle, the skews and the tween points. It leaves Edging, Toumei and Bright
    // at the values set after the load.
    bounds.ElementCopyTo(element);

    EXPECT_EQ(element.Point(), (PointF{11.5f, -2}));
    EXPECT_EQ(element.Offset(), (PointF{23, 24}));
    EXPECT_EQ(element.ScaleX(), 2);
    EXPECT_EQ(element.ScaleY(), -0.5f);
    EXPECT_EQ(element.Angle(), 45);
    EXPECT_EQ(element.SkewX(), 10);
    EXPECT_EQ(element.SkewY(), -20);
    ASSERT_EQ(element.tpCount(), 1);
    EXPECT_EQ(element.TweenPoint(1)->PointXY(), (PointF{50, 60}));
    EXPECT_EQ(element.Edging(), -50);
    EXPECT_EQ(element.Toumei(), 40);
    EXPECT_EQ(element.Bright(), 20);
    // The working copy keeps the base point.
    EXPECT_EQ(bounds.Offset(), (PointF{33, 44}));
}

TEST(clsEditBoundsLoad, LeavesNoWorkingCopyWithoutAnElementToEdit) {
    struct Case {
        const char* name;
        std::shared_ptr<clsLayer> layer;
    };
    auto noKeyFrames = layerOf(SymbolType::Sprite, {});
    auto pastTheEnd = layerOf(SymbolType::Sprite, {{1}, {5}});
    pastTheEnd->SelectIndex(3);
    auto beforeTheStart = layerOf(SymbolType::Sprite, {{1}});
    beforeTheStart->SelectIndex(0);
    auto withoutElement = layerOf(SymbolType::Sprite, {{1}});
    withoutElement->Object(1)->Object(nullptr);
    // Each layer has nothing to edit: no key frames, a selection outside the key frames, or a key
    // frame with no element.
    const Case cases[] = {{"no key frames", noKeyFrames},
                          {"selection past the key frames", pastTheEnd},
                          {"selection before the key frames", beforeTheStart},
                          {"key frame without element", withoutElement}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t({.x = 10, .y = 20});
        // A valid element is loaded first in path mode. This shows that a failed EditLayer drops
        // the working copy, while the next Show leaves the stored corners as they were.
        t.bounds.mode(1);
        t.load();
        const auto before = t.bounds.ptCorner();
        t.bounds.EditLayer(c.layer);
        EXPECT_FALSE(t.bounds.Element());
        t.bounds.Show(t.canvas, 1);
        EXPECT_EQ(t.bounds.ptCorner(), before);
        // Without a working copy CkBounds finds nothing, in path mode or in normal mode, even on
        // the old corner at (15, 25), and LocalStatus stays 0.
        EXPECT_EQ(t.bounds.CkBounds(15, 25), 0);
        EXPECT_EQ(t.bounds.LocalStatus(), 0);
        t.bounds.mode(0);
        EXPECT_EQ(t.bounds.CkBounds(15, 25), 0);
    }
}

struct HitCase {
    const char* name;
    std::int32_t x, y;
    std::int32_t code;
};

// CkBounds returns the hit code, also stores it as LocalStatus, and stores the probed point as
// HitPoint. The label drawing later reads LocalStatus.
void expectHits(clsEditBounds& bounds, std::initializer_list<HitCase> cases) {
    for (const HitCase& c : cases) {
        EXPECT_EQ(bounds.CkBounds(c.x, c.y), c.code) << c.name;
        EXPECT_EQ(bounds.LocalStatus(), c.code) << c.name;
        EXPECT_EQ(bounds.HitPoint(), (POINT{c.x, c.y})) << c.name;
    }
}

// Control point (65, 50); corners (15, 25), (115, 25), (115, 75), (15, 75); rotation handle
// (65, 30).
const Placement centred{.x = 60, .y = 45, .offsetX = 50, .offsetY = 25};

// The codes are 0 for nothing, 1 for the body, 2 to 5 for the corners from top-left clockwise, 6
// to 9 for the top, right, bottom and left edges, 10 for the control point and 11 for the rotation
// handle. The control point reaches 3 pixels, so (68, 47) still gives 10 and (69, 50) falls to the
// body. A point 4 pixels outside the right edge, such as (119, 50), gives 0.
TEST(clsEditBoundsCkBounds, FindsHandlesInTheirOrder) {
    Bounds t(centred);
    t.load();
    expectHits(t.bounds, {
                             {"control point", 65, 50, 10},
                             {"3 from the control point", 68, 47, 10},
                             {"4 from the control point", 69, 50, 1},
                             {"rotation handle", 63, 31, 11},
                             {"top-left", 15, 25, 2},
                             {"top-right", 117, 22, 3},
                             {"bottom-right", 115, 75, 4},
                             {"bottom-left", 12, 78, 5},
                             {"top edge", 65, 24, 6},
                             {"right edge", 114, 50, 7},
                             {"bottom edge", 67, 77, 8},
                             {"left edge", 15, 50, 9},
                             {"body", 90, 40, 1},
                             {"outside", 119, 50, 0},
                             {"outside below", 40, 79, 0},
                         });
}

TEST(clsEditBoundsCkBounds, RoundsHalfPixelDifferencesToEven) {
    // Corners at x 15.5 and 115.5.
    Placement p = centred;
    // With x 60.5 the corners lie on x 15.5 and 115.5, so a mouse on whole pixels is 2.5 or 3.5
    // away. Rounded to even these become 2 and 4: one falls inside the 3-pixel reach and the other
    // outside it.
    p.x = 60.5f;
    Bounds t(p);
    t.load();
    expectHits(t.bounds, {
                             {"2.5 right of the top-right corner", 118, 25, 3},
                             {"3.5 right of the top-right corner", 119, 25, 0},
                             {"2.5 left of the top-left corner", 13, 25, 2},
                             {"3.5 left of the top-left corner", 12, 25, 0},
                         });
}

TEST(clsEditBoundsCkBounds, CollapsedElementsHaveFewerTargets) {
    struct Case {
        const char* name;
        Placement p;
        float width, height;
        std::initializer_list<HitCase> hits;
    };
    // ScaleY 0 flattens the frame to the line y 50, and both scales 0 shrink it to the single
    // point (65, 50).
    Placement flat = centred;
    flat.scaleY = 0;
    Placement none = centred;
    none.scaleX = 0;
    none.scaleY = 0;
    // With width 0 the frame is the line x 15. Its top end answers 1, a move, while the
    // bottom-left end and the area beside it give 0. In the flat case the line's ends answer as
    // corners 4 and 2, and with both scales 0 only a move remains.
    const Case cases[] = {
        {"no width",
         centred,
         0,
         50,
         {{"corner 0 moves", 15, 25, 1},
          {"control point", 65, 50, 10},
          {"rotation handle", 65, 30, 11},
          {"bottom-left", 15, 75, 0},
          {"inside", 40, 40, 0}}},
        {"ScaleY 0",
         flat,
         100,
         50,
         {{"right end", 115, 50, 4}, {"left end", 15, 50, 2}, {"control point", 65, 50, 10}}},
        {"both scales 0",
         none,
         100,
         50,
         {{"control point moves", 65, 50, 1}, {"beside it", 70, 55, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t(c.p, c.width, c.height);
        t.load();
        expectHits(t.bounds, c.hits);
    }
}

TEST(clsEditBoundsCkBounds, TweenPointModeHitsThePathAndTheControlPointOnly) {
    // Path: (65, 50) -> tween points (105, 50) and (105, 90) -> next key frame at (145, 90).
    Bounds t(centred, 100, 50, {{1, 5, true}, {6}});
    addPath(*t.layer);
    t.bounds.mode(1);
    t.load();
    // In mode 1, ptTween lists the registration point, then the tween points, then the next key
    // frame's position, all in canvas pixels.
    ASSERT_EQ(t.bounds.ptTween(), (std::vector<PointF>{{65, 50}, {105, 50}, {105, 90}, {145, 90}}));
    struct Case {
        const char* name;
        std::int32_t x, y;
        std::int32_t code, tweenNum;
    };
    const Case cases[] = {
        {"registration point", 66, 49, 12, 0},
        {"first tween point", 105, 52, 12, 1},
        {"second tween point", 102, 90, 12, 2},
        {"end point is only a segment", 145, 90, 13, 3},
        {"segment to the first point", 85, 52, 13, 1},
        {"vertical segment", 107, 70, 13, 2},
        {"beside the vertical segment", 108, 70, 0, -1},
        {"rotation handle", 65, 30, 0, -1},
        {"frame corner", 15, 25, 0, -1},
        {"body", 40, 40, 0, -1},
    };
    // TweenNum is reset to -1 before each probe to show which index CkBounds writes. A point hit
    // (12) gives that point's index, with 0 for the registration point. A segment hit (13) gives
    // the index of the point the segment ends at. A miss leaves -1. Segments reach 2 pixels, (107,
    // 70), but not 3, (108, 70).
    for (const Case& c : cases) {
        t.bounds.TweenNum(-1);
        EXPECT_EQ(t.bounds.CkBounds(c.x, c.y), c.code) << c.name;
        EXPECT_EQ(t.bounds.TweenNum(), c.tweenNum) << c.name;
    }

    // Without a tween the path is gone: the registration point is a point, nothing else.
    t.layer->Object(1)->blTween(false);
    // With blTween false and a reload, the path holds only the registration point. Its point hit
    // stays, and the segment at (85, 50) is gone.
    t.load();
    EXPECT_EQ(t.bounds.ptTween().size(), 1u);
    EXPECT_EQ(t.bounds.CkBounds(85, 50), 0);
    EXPECT_EQ(t.bounds.CkBounds(65, 50), 12);
    EXPECT_EQ(t.bounds.TweenNum(), 0);
}

TEST(clsEditBoundsCkBounds, HitTestsElementsFarBeyondPixelIntegers) {
    // A symbol of 20000 stage pixels at the largest scale and 2000 %: the frame reaches about
    // 3e9 canvas pixels, past any 32-bit coordinate.
    Placement p{.x = 10,
                .y = 10,
                .offsetX = 10000,
                .offsetY = 10000,
                .scaleX = 16383.99f,
                .scaleY = 16383.99f};
    Bounds t(p, 20000, 20000);
    // At zoom 20 the control point is the point (10, 10) times 20 plus the origin, giving (205,
    // 205), with the handle 20 pixels above it. The corners lie more than 3e9 pixels out, so even
    // the int32 extremes at the far corner still count as the body.
    t.load(20);
    ASSERT_GT(t.bounds.ptCorner()[2].x, 3e9f);
    expectHits(t.bounds, {{"control point", 205, 205, 10},
                          {"rotation handle", 205, 185, 11},
                          {"body", 1000, 1000, 1},
                          {"body at the far edge", 2147483647, -2147483647 - 1, 1}});
}

TEST(clsEditBoundsMousePointer, GivesTheSizingCursorAcrossTheHandle) {
    struct Case {
        const char* name;
        float angle, scaleX, scaleY;
        std::int32_t code;
        std::int32_t cursor;
    };
    using B = clsEditBounds;
    // The cursor follows the handle's direction on screen. The element's angle, rounded to whole
    // degrees, turns it in 45-degree steps: 22.5 rounds to 22 and keeps NS, while 23 turns to
    // NESW, and 158, 200 and -180 all give the cursor of 180. One negative scale swaps a corner's
    // diagonal, and two negative scales cancel out.
    const Case cases[] = {
        {"nothing", 0, 1, 1, 0, B::CursorDefault},
        {"body", 30, 1, 1, 1, B::CursorSizeAll},
        {"all points", 0, 1, 1, 14, B::CursorSizeAll},
        {"unknown", 0, 1, 1, 15, B::CursorDefault},
        {"top edge", 0, 1, 1, 6, B::CursorSizeNS},
        {"right edge", 0, 1, 1, 7, B::CursorSizeWE},
        {"bottom edge", 0, 1, 1, 8, B::CursorSizeNS},
        {"left edge", 0, 1, 1, 9, B::CursorSizeWE},
        {"top-left", 0, 1, 1, 2, B::CursorSizeNWSE},
        {"top-right", 0, 1, 1, 3, B::CursorSizeNESW},
        {"bottom-right", 0, 1, 1, 4, B::CursorSizeNWSE},
        {"bottom-left", 0, 1, 1, 5, B::CursorSizeNESW},
        {"top edge at 45", 45, 1, 1, 6, B::CursorSizeNESW},
        {"bottom edge at 45", 45, 1, 1, 8, B::CursorSizeNESW},
        {"left edge at 45", 45, 1, 1, 9, B::CursorSizeNWSE},
        {"right edge at 45", 45, 1, 1, 7, B::CursorSizeNWSE},
        {"top-left at 45", 45, 1, 1, 2, B::CursorSizeNS},
        {"bottom-right at 45", 45, 1, 1, 4, B::CursorSizeNS},
        {"top-right at 45", 45, 1, 1, 3, B::CursorSizeWE},
        {"bottom-left at 45", 45, 1, 1, 5, B::CursorSizeWE},
        {"top edge at -45", -45, 1, 1, 6, B::CursorSizeNWSE},
        {"top edge at 22.5 rounds to 22", 22.5f, 1, 1, 6, B::CursorSizeNS},
        {"top edge at 23", 23, 1, 1, 6, B::CursorSizeNESW},
        {"top edge at 90", 90, 1, 1, 6, B::CursorSizeWE},
        {"top edge at 158", 158, 1, 1, 6, B::CursorSizeNS},
        {"top edge at 200", 200, 1, 1, 6, B::CursorSizeNS},
        {"top edge at 215", 215, 1, 1, 6, B::CursorSizeNESW},
        {"top edge at -180", -180, 1, 1, 6, B::CursorSizeNS},
        {"mirrored top-left", 0, -1, 1, 2, B::CursorSizeNESW},
        {"mirrored top-right", 0, 1, -1, 3, B::CursorSizeNWSE},
        {"flipped twice top-left", 0, -1, -1, 2, B::CursorSizeNWSE},
        {"mirrored edge", 0, -1, 1, 6, B::CursorSizeNS},
    };
    for (const Case& c : cases) {
        Bounds t({.scaleX = c.scaleX, .scaleY = c.scaleY, .angle = c.angle});
        t.load();
        EXPECT_EQ(t.bounds.MousePointer(c.code), c.cursor) << c.name;
    }
    // Without a working copy the code alone decides.
    clsEditBounds empty;
    EXPECT_EQ(empty.MousePointer(7), B::CursorSizeWE);
}

// Codes 10 to 13 have no standard shape, so MousePointer returns CursorCustom. Only when it is
// given a canvas does it set a 32 x 32 bitmap cursor, with the hot spot listed for each code.
TEST(clsEditBoundsMousePointer, SetsTheHandleCursorsOnTheCanvas) {
    struct Case {
        std::int32_t code;
        QPoint hotSpot;
    };
    const Case cases[] = {
        {10, {15, 15}}, // control point
        {11, {5, 13}},  // rotation
        {12, {0, 0}},   // path point
        {13, {2, 3}},   // add a path point
    };
    WithApplication app;
    clsEditBounds bounds;
    PictureBox canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The cursor is reset to an arrow first, so each case shows that the call without a canvas
        // leaves the cursor alone.
        canvas.setCursor(Qt::ArrowCursor);
        EXPECT_EQ(bounds.MousePointer(c.code), clsEditBounds::CursorCustom);
        EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(bounds.MousePointer(c.code, &canvas), clsEditBounds::CursorCustom);
        const QCursor cursor = canvas.cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
        const QImage image = cursor.bitmap().toImage();
        EXPECT_EQ(image.size(), QSize(32, 32));
        // Something is drawn, and the mask covers it.
        const QImage mask = cursor.mask().toImage();
        int drawn = 0;
        // Every set bit of the bitmap must also be set in the mask, and more than 20 set bits rule
        // out a blank image.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (image.pixelIndex(x, y) == 1) {
                    ++drawn;
                    EXPECT_EQ(mask.pixelIndex(x, y), 1) << x << "," << y;
                }
        EXPECT_GT(drawn, 20);
    }
    // CursorShapeOf maps 5 to 9 to Qt's sizing shapes and 0 to the arrow.
    EXPECT_EQ(CursorShapeOf(5), Qt::SizeAllCursor);
    EXPECT_EQ(CursorShapeOf(6), Qt::SizeBDiagCursor);
    EXPECT_EQ(CursorShapeOf(7), Qt::SizeVerCursor);
    EXPECT_EQ(CursorShapeOf(8), Qt::SizeFDiagCursor);
    EXPECT_EQ(CursorShapeOf(9), Qt::SizeHorCursor);
    EXPECT_EQ(CursorShapeOf(0), Qt::ArrowCursor);
}

struct PixelCase {
    const char* name;
    int x, y;
    std::uint32_t colour;
};

void expectPixels(Bounds& t, std::initializer_list<PixelCase> cases) {
    for (const PixelCase& c : cases)
        EXPECT_EQ(t.at(c.x, c.y), c.colour) << c.name << " at " << c.x << "," << c.y;
}

constexpr std::uint32_t white = 0xFFFFFF, black = 0;

TEST(clsEditBoundsDraw, FrameArmHandlesAndControlPoint) {
    Bounds t(centred);
    t.load();
    // On white each XOR shows its own grey: 0xFF ^ 0x55 = 0xAA for the frame, 0xFF ^ 0x99 = 0x66
    // for the arm, and white XOR white gives black for the cross. The arm starts a quarter of the
    // way from (65, 50) to the handle at (65, 30), which is y 45.
    expectPixels(t, {
                        {"frame in XOR of grey 85", 40, 25, 0xAAAAAA},
                        {"frame's left side", 15, 40, 0xAAAAAA},
                        {"inside the frame", 40, 40, white},
                        {"rotation arm in XOR of grey 153", 65, 40, 0x666666},
                        {"arm starts a quarter out", 65, 45, 0x666666},
                        {"no arm below that", 65, 46, white},
                        {"corner circle: white inside", 15, 25, white},
                        {"corner circle: black outline", 13, 25, black},
                        {"corner circle: round", 13, 23, white},
                        {"edge circle over the frame", 65, 25, white},
                        {"edge circle outline", 65, 23, black},
                        {"rotation circle: pale inside", 65, 30, 0xAAAAAA},
                        {"rotation circle: outline", 67, 30, black},
                        {"cross: XOR of white", 62, 50, black},
                        {"cross: end pixel left out", 69, 50, white},
                        {"cross: vertical", 65, 53, black},
                        {"square: white inside", 65, 50, white},
                        {"square: outline", 66, 51, black},
                    });
}

// Distance from (x, y) to the segment a-b.
double distanceToSegment(double x, double y, PointF a, PointF b) {
    // Projects the point onto a-b, clamps the parameter to the segment, and measures to that
    // closest point. A zero-length segment uses t = 0, which gives the distance to a.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

struct Segment {
    PointF a, b;
    double distance(double x, double y) const { return distanceToSegment(x, y, a, b); }
};

// Rounds half to even, the same way ptCtrl is rounded, so expected pixels land where the drawing
// puts them.
QPoint pixelAt(PointF p) {
    return {int(vb::RoundHalfEven(p.x)), int(vb::RoundHalfEven(p.y))};
}

// Whether (x, y) lies in the 5 x 5 box of a handle circle, or the 7 x 7 box of the control
// point's cross, around one of `centres`.
bool nearAny(int x, int y, const std::vector<QPoint>& centres, int reach) {
    return std::any_of(centres.begin(), centres.end(), [&](QPoint c) {
        return std::abs(x - c.x()) <= reach && std::abs(y - c.y()) <= reach;
    });
}

TEST(clsEditBoundsDraw, FrameAndHandlesLieOnThePlacedCorners) {
    struct Case {
        const char* name;
        Placement p;
        float zoom;
    };
    // The symbol's centre is its registration point, at the middle of the canvas.
    const auto at = [](Placement p) {
        // A fractional registration point (145.3, 114.6) exercises the rounding of handles and
        // cross. The canvas is scaled by zoom below so the turned frame fits.
        p.x = 145.3f;
        p.y = 114.6f;
        p.offsetX = 50;
        p.offsetY = 25;
        return p;
    };
    const Case cases[] = {
        {"rotated 30", at({.angle = 30}), 1},
        {"rotated 90", at({.angle = 90}), 1},
        {"rotated -135", at({.scaleX = 1.25f, .angle = -135}), 1},
        {"skewed horizontally", at({.skewX = 30}), 1},
        {"skewed vertically", at({.skewY = -25}), 1},
        {"skewed both ways and turned", at({.angle = 15, .skewX = -20, .skewY = 10}), 1},
        {"mirrored", at({.scaleX = -1.5f, .angle = 60}), 1},
        {"flipped", at({.scaleY = -1.25f, .angle = -30}), 1},
        {"mirrored and flipped", at({.scaleX = -1.2f, .scaleY = -1.4f, .skewX = 15}), 1},
        {"zoomed", at({.scaleX = -0.75f, .angle = 200, .skewY = 20}), 1.5f},
    };
    // 0x333333 is 0xAAAAAA ^ 0x99: where the frame and the arm overlap, both XORs apply.
    constexpr std::uint32_t frame = 0xAAAAAA, arm = 0x666666, both = 0x333333;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t(c.p);
        t.canvas.resize(int(300 * c.zoom), int(240 * c.zoom));
        t.load(c.zoom);

        const auto [corners, origin, handle] = placed(c.p, c.zoom);
        std::vector<Segment> edges;
        // The rotation handle comes first because its circle is filled pale, while the corner and
        // edge circles are white inside.
        std::vector<QPoint> circles{pixelAt(handle)};
        for (int i = 0; i < 4; ++i) {
            const PointF a = corners[i], b = corners[(i + 1) % 4];
            edges.push_back({a, b});
            circles.push_back(pixelAt(a));
            circles.push_back(pixelAt(PointF{(a.x + b.x) / 2, (a.y + b.y) / 2}));
        }
        const QPoint control = pixelAt(origin);
        const Segment rotationArm{
            PointF{origin.x + (handle.x - origin.x) / 4, origin.y + (handle.y - origin.y) / 4},
            handle};

        // Every pixel drawn outside the handles lies on the frame or the arm, in their XOR
        // colours (both where they cross).
        const QImage& image = t.canvas.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const std::uint32_t colour = t.at(x, y);
                // White pixels, the 5 x 5 handle boxes and the 7 x 7 cross box are skipped. Every
                // other pixel must lie within one pixel of the frame or the arm, in the matching
                // colour.
                if (colour == white || nearAny(x, y, circles, 2) || nearAny(x, y, {control}, 3))
                    continue;
                const bool onFrame = std::any_of(edges.begin(), edges.end(), [&](const Segment& s) {
                    return s.distance(x, y) <= 1;
                });
                const bool onArm = rotationArm.distance(x, y) <= 1;
                const bool expected = onFrame && onArm
                                          ? colour == frame || colour == arm || colour == both
                                      : onFrame ? colour == frame
                                      : onArm   ? colour == arm
                                                : false;
                EXPECT_TRUE(expected) << std::hex << colour << std::dec << " at " << x << "," << y;
            }

        // And the frame and the arm are drawn all along: every point of them has a pixel of
        // their colour within a pixel.
        const auto drawnAlong = [&](const Segment& s, std::initializer_list<std::uint32_t> colours,
                                    const char* what) {
            const double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            // Samples every half pixel along the segment and skips spots where a handle or the
            // cross may cover the line. At each sample it looks for the colour in the 3 x 3 pixels
            // around it.
            for (double d = 0; d <= length; d += 0.5) {
                const double x = s.a.x + (s.b.x - s.a.x) * d / length;
                const double y = s.a.y + (s.b.y - s.a.y) * d / length;
                const QPoint p = pixelAt(PointF{float(x), float(y)});
                if (nearAny(p.x(), p.y(), circles, 3) || nearAny(p.x(), p.y(), {control}, 4))
                    continue;
                bool found = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        found = found || std::find(colours.begin(), colours.end(),
                                                   t.at(p.x() + dx, p.y() + dy)) != colours.end();
                EXPECT_TRUE(found) << what << " missing near " << x << "," << y;
            }
        };
        for (const Segment& s : edges)
            drawnAlong(s, {frame, both}, "frame");
        drawnAlong(rotationArm, {arm, both}, "arm");

        // Handle circles centred on the corners, the edge midpoints and the rotation handle:
        // filled inside, a black outline 2 pixels out, round at the box's corners.
        for (std::size_t i = 0; i < circles.size(); ++i) {
            const QPoint h = circles[i];
            SCOPED_TRACE(testing::Message() << "circle at " << h.x() << "," << h.y());
            // Index 0 is the rotation handle, with its pale fill.
            EXPECT_EQ(t.at(h.x(), h.y()), i == 0 ? 0xAAAAAAu : white);
            for (const QPoint d : {QPoint{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
                EXPECT_EQ(t.at(h.x() + d.x(), h.y() + d.y()), black) << d.x() << "," << d.y();
            // (The rotation handle lies 5 pixels from the top edge's handle at scale 1.)
            for (const QPoint d : {QPoint{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, -2}}) {
                const QPoint p = h + d;
                std::vector<QPoint> others = circles;
                others.erase(others.begin() + std::ptrdiff_t(i));
                // At 3 pixels out on the axes and at 2 pixels out on a diagonal the outline must
                // be gone, which shows the circle is round. Spots inside another handle's box are
                // skipped, because that handle may draw there.
                if (!nearAny(p.x(), p.y(), others, 2)) {
                    EXPECT_NE(t.at(p.x(), p.y()), black) << d.x() << "," << d.y();
                }
            }
        }
    }
}

TEST(clsEditBoundsDraw, TweenPointModeDrawsThePathPointsOnly) {
    // Path: (65, 50) -> straight point (105, 50) -> curve point (105, 90) -> (145, 90).
    Bounds t(centred, 100, 50, {{1, 5, true}, {6}});
    addPath(*t.layer);
    t.bounds.mode(1);
    t.load();
    // In path mode the frame and the rotation handle are not drawn. The path is dotted grey, so x
    // 71 is drawn and 69 is not. A straight point is a square outlined 2 pixels out, a curve point
    // is a circle, and the next key frame's position is a grey-filled circle with a white outline.
    expectPixels(t, {
                        {"no frame", 40, 25, white},
                        {"no rotation handle", 65, 30, white},
                        {"control point square", 64, 49, black},
                        {"path dotted: on", 71, 50, 0x999999},
                        {"path dotted: off", 69, 50, white},
                        {"straight point: square corner", 103, 48, black},
                        {"straight point: white inside", 105, 50, white},
                        {"curve point: circle outline", 103, 90, black},
                        {"curve point: round", 103, 88, white},
                        {"end circle: grey inside", 145, 90, 0x808080},
                        {"end circle: white outline", 142, 90, white},
                        {"no larger outline", 102, 47, white},
                    });
    // The point under the mouse gets a larger outline of its shape.
    t.bounds.LocalStatus(12);
    // LocalStatus 12 together with TweenNum picks the point under the mouse. Its outline grows to
    // 3 pixels out, reaching (102, 47) and (108, 53) around the straight point at (105, 50).
    t.bounds.TweenNum(1);
    t.load();
    expectPixels(t, {{"larger square", 102, 47, black}, {"larger square", 108, 53, black}});
    t.bounds.TweenNum(2);
    t.load();
    expectPixels(t, {{"larger circle", 102, 90, black}, {"larger circle, round", 102, 87, white}});
}

TEST(clsEditBoundsDraw, DrawTweenCurvePieces) {
    struct Case {
        const char* name;
        std::vector<std::pair<PointF, std::int32_t>> points;
        std::vector<std::string> calls;
    };
    const auto on = clsTweenPointData::OnPath, off = clsTweenPointData::Control;
    const Case cases[] = {
        {"straight, curve, curve, straight",
         {{{20, 0}, on}, {{40, 0}, off}, {{40, 40}, off}, {{20, 40}, on}},
         {"line 25,5", "bezier 38,5 45,12 45,25", "bezier 45,38 38,45 25,45", "line 5,45"}},
        {"ending on a curve point",
         {{{20, 0}, on}, {{40, 40}, off}},
         {"line 25,5", "bezier 38,32 32,45 5,45"}},
        {"no tween points", {}, {"line 5,45"}},
        {"beyond pixel integers: skipped, then moved to",
         {{{4e9f, 0}, off}, {{20, 40}, on}},
         {"move 25,45", "line 5,45"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t({});
        auto& element = elementOf(*t.layer, 1);
        for (const auto& [point, type] : c.points)
            addTweenPoint(element, point.x, point.y, type);
        // Records each drawing call as text. Stage points are offset by the origin (5, 5), so the
        // on-path point (20, 0) becomes a line to (25, 5).
        RecordingPictureCanvas canvas;
        PointF current{5, 5};
        // Draws from `current` through the tween points to the end point (0, 40), which is canvas
        // (5, 45), and leaves `current` there. A Control point becomes one bezier cornered on it.
        // The bezier ends midway to the next point when that one is also a Control point, so (45,
        // 5) and (45, 45) give the end (45, 25), and otherwise it ends on the next point. A point
        // beyond int range is skipped, and the next point is reached with a move.
        t.bounds.DrawTweenCurve(canvas, 1, element, current, PointF{0, 40});
        EXPECT_EQ(canvas.calls, c.calls);
        EXPECT_EQ(current, (PointF{5, 45}));
    }
}

TEST(clsEditBoundsDraw, NeighbouringPathsFollowDrawAllLine) {
    // Key frames at x 0, 40, 80, 120 (canvas 5, 45, 85, 125) on y 20 (canvas 25); the second
    // selected.
    Bounds t({}, 10, 10, {{1, 5, true}, {6, 5, true}, {11, 5, true}, {16}});
    // Four key frames 40 stage pixels apart on y 20, the first three tweened, so a path runs
    // before, through and after the selected second key frame.
    for (std::int32_t i = 1; i <= 4; ++i)
        elementOf(*t.layer, i).Point(PointF{float(40 * (i - 1)), 20});
    t.layer->SelectIndex(2);
    struct Case {
        bool all;
        std::uint32_t before, after;
    };
    for (const Case c : {Case{false, white, white}, Case{true, 0x999999, 0x999999}}) {
        SCOPED_TRACE(c.all);
        t.bounds.blDrawAllLine(c.all);
        // Cls clears the canvas, so each pass sees only its own drawing. The selected key frame's
        // path is dotted either way, and the neighbouring paths show only with blDrawAllLine.
        t.canvas.Cls();
        t.load();
        expectPixels(t, {
                            {"path into the selected key frame", 20, 25, c.before},
                            {"own path, dotted", 70, 25, 0x999999},
                            {"own path, a gap", 74, 25, white},
                            {"path after it", 100, 25, c.after},
                        });
    }
}

// The pixels of `ink` inside `area` as rows of '#' and '.', cut to the smallest box holding them.
std::vector<std::string> inkOf(const QImage& image, QRect area, std::uint32_t ink) {
    // Grows a QRect over every ink pixel, then writes that box out row by row. With no ink the
    // rect stays empty and no rows come back, so two images compare by the shape of their ink
    // wherever it lies.
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == ink)
                drawn |= QRect(x, y, 1, 1);
    std::vector<std::string> rows;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        std::string row;
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            row += (image.pixel(x, y) & 0xFFFFFFu) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The box of the pixels of `colour`.
QRect boxOf(const QImage& image, std::uint32_t colour) {
    // Unites 1 x 1 rects over the whole image, so an empty result means the colour does not appear
    // anywhere.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(clsEditBoundsDraw, ValueLabelsShowTheirText) {
    struct Case {
        const char* name;
        std::int32_t mode, status, tweenNum, dragStatus;
        QStringList lines;
    };
    const QString degree(QChar(0xFF9F));
    // Each hit has its own label: the body gives the position, corners and edges give the scales,
    // the control point gives the offset, and rotation gives the angle with two decimals. In path
    // mode, TweenNum 1 gives tween point 1's position and 0 the registration point. Drag status 14
    // gives the canvas move.
    const Case cases[] = {
        {"body", 0, 1, 0, 0, {"X:150", "Y:100"}},
        {"corner", 0, 4, 0, 0, {"ScaleX:1.5", "ScaleY:0.5"}},
        {"edge", 0, 9, 0, 0, {"ScaleX:1.5", "ScaleY:0.5"}},
        {"control point", 0, 10, 0, 0, {"CtrlX:50", "CtrlY:-7.5"}},
        {"rotation handle", 0, 11, 0, 0, {"Angle:12.50" + degree}},
        {"tween point", 1, 12, 1, 0, {"X:100", "Y: 45"}},
        {"registration point of the path", 1, 12, 0, 0, {"X:150", "Y:100"}},
        {"all points dragged", 0, 0, 0, 14, {"ShiftX:25.5", "ShiftY:-8"}},
    };
    // On a dark canvas the label's box is a pale copy of it.
    const QColor dark(30, 60, 90);
    // (180, 190, 200): each channel of the dark (30, 60, 90) moves two thirds of the way to 255,
    // for example (2 * 255 + 30) / 3 = 180.
    constexpr std::uint32_t pale = 0xB4BEC8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds t({.x = 150,
                  .y = 100,
                  .offsetX = 50,
                  .offsetY = -7.5f,
                  .scaleX = 1.5f,
                  .scaleY = 0.5f,
                  .angle = 12.5f},
                 100, 50, {{1, 5, true}, {6}});
        addPath(*t.layer);
        t.canvas.resize(300, 200);
        t.canvas.Image().fill(dark);
        t.bounds.mode(c.mode);
        t.load();
        // load has already drawn once, so filling again leaves only what the Show below draws.
        t.canvas.Image().fill(dark);
        t.bounds.LocalStatus(c.status);
        t.bounds.TweenNum(c.tweenNum);
        t.bounds.DragStatus(c.dragStatus);
        // Moved by (25.5, -8) canvas pixels, for the label of a drag of all points.
        t.bounds.InitDragPoint(10, 20);
        t.bounds.SetDragMovePoint(35.5f, 12);
        t.bounds.Show(t.canvas, 1);

        // The lines as the canvas's font writes them, one text height apart.
        const QSize a = t.canvas.TextExtent("A");
        PictureBox expected;
        expected.resize(a.width() * 20, a.height() * 3);
        expected.Image().fill(QColor(pale));
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            expected.TextOut(a.width(), a.height() * int(i), c.lines[i], 0);

        // Inside the box's outline the text is drawn in black over the pale copy.
        const QRect inside = boxOf(t.canvas.Image(), pale);
        ASSERT_FALSE(inside.isEmpty());
        const auto text = inkOf(t.canvas.Image(), inside, black);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, inkOf(expected.Image(), expected.Image().rect(), black));
        // Not smoothed: nothing between the text's black and the pale copy (every channel of
        // which is at least 170).
        int smoothed = 0;
        QPoint first;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb v = t.canvas.Image().pixel(x, y);
                if ((v & 0xFFFFFFu) != black && std::min({qRed(v), qGreen(v), qBlue(v)}) < 170 &&
                    smoothed++ == 0)
                    first = QPoint(x, y);
            }
        EXPECT_EQ(smoothed, 0) << "the first at " << first.x() << "," << first.y();
    }

    // No label without a handle under the mouse.
    Bounds t(centred);
    t.canvas.Image().fill(dark);
    t.load();
    // Nothing has been hit, so Show draws no label and no pale pixel appears.
    EXPECT_TRUE(boxOf(t.canvas.Image(), pale).isEmpty());
}

TEST(clsEditBoundsDraw, LabelsOnAPaleBoxInsideTheCanvas) {
    // The shorter number is padded with spaces to the longer one's width so the colons line up:
    // 5.5 gets two spaces to match 123.25. An empty prefix gives plain X: and Y:.
    EXPECT_EQ(clsEditBounds::XYLabelLines(5.5f, 123.25f, "Scale"),
              (QStringList{"ScaleX:  5.5", "ScaleY:123.25"}));
    EXPECT_EQ(clsEditBounds::XYLabelLines(-12.5f, 0.5f, ""), (QStringList{"X:-12.5", "Y:  0.5"}));

    Bounds t(centred);
    t.load();
    t.canvas.Image().fill(QColor(30, 60, 90));
    t.bounds.LocalStatus(2);
    t.load();
    // The label of the top-left corner lies to its right and above it.
    const QSize a = t.canvas.TextExtent("A");
    // For the top-left corner at (15, 25), the label box's outline starts half a letter width to
    // the right, and the row one text height above the corner is checked. The pixel just left of
    // the box keeps the dark canvas colour (30, 60, 90).
    const int left = 15 + a.width() / 2;
    expectPixels(t, {{"pale copy", left + 2, 25 - a.height(), 0xB4BEC8},
                     {"outline", left, 25 - a.height(), black},
                     {"left of the box", left - 1, 25 - a.height(), 0x1E3C5A}});

    // A label wider than the canvas sticks out on the left; only the canvas's pixels change.
    PictureBox small;
    small.resize(12, 10);
    small.BackColor(0xFFFFFFu);
    // DrawTextLabel draws through a PictureBoxCanvas on a 12 x 10 box that is far narrower than
    // the label. The image keeps its size, and its top-right pixel comes out black.
    PictureBoxCanvas canvas(small);
    t.bounds.DrawTextLabel(small, canvas, 5, 5, "Angle:123.45");
    EXPECT_EQ(small.Image().size(), QSize(12, 10));
    EXPECT_EQ(small.Point(11, 0) & 0xFFFFFF, 0);
}

} // namespace
