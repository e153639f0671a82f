/*
 * Tests the plane geometry helpers: intersections of lines and of pixel segments, screen angles
 * and turns, signed distance to a line through the origin, the corners of a transformed rectangle
 * on the canvas, and point-in-quad checks. Every test is table-driven: an array of named cases is
 * looped over, and each case's name is streamed into its failures. Expected values are worked by
 * hand in screen coordinates, where y grows downward, so a turn by a positive angle is clockwise
 * as seen on screen.
 */
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PointPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace mdlMain;

namespace {

// Non-finite inputs used to check that the helpers end and yield NaN instead of raising a VB
// error.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares each coordinate separately within the tolerance and tags any failure with the case
// name, so one loop can report which row broke.
void expectNear(PointF actual, PointF expected, const char* name, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << name;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << name;
}

} // namespace

// Lines are unbounded, so a crossing far outside both given spans still counts: y = 2x meets y =
// 10 - x at x = 10/3. A vertical line, or a "line" given as a single point, is taken as x =
// constant: point (4, 4) against y = 1 + 2x gives (4, 9). When there is no single crossing
// (parallel lines, the same line, two verticals, two points), the result is the midpoint of f1 and
// f2.
TEST(GetLineIntersection, LinesAndTheirDegenerateCases) {
    // These fallback points only matter in the cases that have no single crossing.
    const PointF f1{2, 4}, f2{6, 8}; // fallback midpoint (4, 6)
    const struct {
        const char* name;
        PointF a1, a2, b1, b2;
        PointF expected;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, {5, 5}},
        {"crossing outside both spans", {0, 0}, {1, 2}, {10, 0}, {11, -1}, {10.0f / 3, 20.0f / 3}},
        {"parallel", {0, 0}, {10, 10}, {0, 5}, {10, 15}, {4, 6}},
        {"the same line", {0, 0}, {10, 10}, {3, 3}, {7, 7}, {4, 6}},
        {"second vertical", {0, 0}, {10, 20}, {3, -5}, {3, 5}, {3, 6}},
        {"first vertical", {4, 0}, {4, 9}, {0, 1}, {10, 21}, {4, 9}},
        {"both vertical", {4, 0}, {4, 9}, {5, 1}, {5, 21}, {4, 6}},
        {"first line a single point", {4, 4}, {4, 4}, {0, 1}, {10, 21}, {4, 9}},
        {"both lines single points", {4, 4}, {4, 4}, {1, 1}, {1, 1}, {4, 6}},
    };
    // Every case gets the same fallback pair, so every degenerate row expects (4, 6).
    for (const auto& c : cases)
        expectNear(GetLineIntersection(c.a1, c.a2, c.b1, c.b2, f1, f2), c.expected, c.name);
}

// The crossing point lies past the float range, and the expected result is VB's Overflow error
// rather than an infinite coordinate.
TEST(GetLineIntersection, CrossingBeyondSingleRangeOverflows) {
    // Slopes 1 and 1 + 2^-16 with intercepts 0 and 2^127 meet at x = -2^143.
    const PointF b1{0, std::ldexp(1.0f, 127)};
    // b2 = b1 + 2^120 * (1, 1 + 2^-16), which gives the second line a slope only 2^-16 above the
    // first. Their crossing is therefore 2^127 / 2^-16 = 2^143 to the left, beyond the float
    // maximum near 2^128.
    const PointF b2{std::ldexp(1.0f, 120),
                    std::ldexp(1.0f, 127) + std::ldexp(1.0f, 120) + std::ldexp(1.0f, 104)};
    // errorOf runs the call and returns the VB error it raises, so the test fails if the call
    // returns normally.
    EXPECT_EQ(errorOf([&] {
                  GetLineIntersection({0, 0}, {1, 1}, b1, b2, {}, {});
              }),
              vb::err::Overflow);
    // A NaN coordinate gives NaN, not an error.
    const PointF p = GetLineIntersection({0, 0}, {kNaN, 1}, {0, 10}, {10, 0}, {}, {});
    // Only x is checked: NaN in one input coordinate has to reach the result instead of tripping
    // the overflow check.
    EXPECT_TRUE(std::isnan(p.x));
}

// Segments are bounded and work on integer pixels. A crossing outside either segment, parallel or
// collinear-overlapping segments, and two single points all count as no crossing. A point lying on
// the other segment counts as a crossing at that point. A crossing at (2.5, 2.5) is rounded to the
// even pixel, giving (2, 2).
TEST(GetSegmentIntersection, SegmentsAndTheirDegenerateCases) {
    const struct {
        const char* name;
        POINT p, q, r, s;
        bool crosses;
        POINT crossing;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"touching at an end point", {0, 0}, {10, 10}, {10, 10}, {20, 0}, true, {10, 10}},
        // (2.5, 2.5) to the even pixel
        {"crossing halfway between pixels", {0, 0}, {5, 5}, {0, 5}, {5, 0}, true, {2, 2}},
        {"lines cross beyond the segments", {0, 0}, {4, 4}, {6, 10}, {10, 6}, false, {}},
        {"crossing beyond the second segment only", {0, 0}, {10, 10}, {0, 10}, {4, 6}, false, {}},
        {"parallel", {0, 0}, {10, 10}, {0, 5}, {10, 15}, false, {}},
        {"collinear and overlapping", {0, 0}, {10, 10}, {5, 5}, {15, 15}, false, {}},
        {"first vertical", {5, 0}, {5, 10}, {0, 0}, {10, 10}, true, {5, 5}},
        {"first vertical, above its end", {5, 0}, {5, 4}, {0, 0}, {10, 10}, false, {}},
        {"first vertical, beside the second", {12, 0}, {12, 20}, {0, 0}, {10, 10}, false, {}},
        {"second vertical", {0, 0}, {10, 5}, {4, -10}, {4, 10}, true, {4, 2}},
        {"second vertical, beside the first", {0, 0}, {10, 5}, {-4, -10}, {-4, 10}, false, {}},
        {"both vertical", {5, 0}, {5, 10}, {5, 5}, {5, 15}, false, {}},
        {"first a point on the second", {3, 3}, {3, 3}, {0, 0}, {10, 10}, true, {3, 3}},
        {"first a point off the second", {3, 4}, {3, 4}, {0, 0}, {10, 10}, false, {}},
        {"both points", {3, 3}, {3, 3}, {3, 3}, {3, 3}, false, {}},
    };
    for (const auto& c : cases) {
        // The -99 sentinel shows whether the output was written: on false it has to come back
        // untouched, and on true it has to hold the crossing.
        POINT crossing{-99, -99};
        EXPECT_EQ(GetSegmentIntersection(c.p, c.q, c.r, c.s, crossing), c.crosses) << c.name;
        EXPECT_EQ(crossing, c.crosses ? c.crossing : (POINT{-99, -99})) << c.name;
    }
}

// Guards against traps or undefined behaviour when coordinate differences exceed the 32-bit range.
// The results themselves are not checked.
TEST(GetSegmentIntersection, ExtremeCoordinatesWrapWithoutFault) {
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    POINT crossing{};
    // The differences wrap around; the answer is of no use but the call is safe.
    GetSegmentIntersection({lo, lo}, {hi, hi}, {lo, hi}, {hi, lo}, crossing);
    GetSegmentIntersection({hi, 0}, {lo, 1}, {0, hi}, {1, lo}, crossing);
    // The test passes as long as both calls return.
    SUCCEED();
}

// Angles are measured from straight down and grow clockwise on screen: left is 90, up 180, right
// 270. Results lie in [0, 360), and a zero-length direction gives 0. A point just right of
// straight below, such as (1, 10000), is atan(1/10000) ≈ 0.00573 degrees short of 360.
TEST(GetAngle, DirectionsOnTheScreen) {
    const struct {
        const char* name;
        PointF b;
        float angle;
    } cases[] = {
        {"straight below", {0, 5}, 0},
        {"straight left", {-5, 0}, 90},
        {"straight above", {0, -5}, 180},
        {"straight right", {5, 0}, 270},
        {"the same point", {0, 0}, 0},
        {"down and left", {-3, 3}, 45},
        {"up and left", {-3, -3}, 135},
        {"up and right", {3, -3}, 225},
        {"down and right", {3, 3}, 315},
        {"nearly straight below", {1, 1e4f}, 359.99427f},
        {"30 degrees", {-1, std::sqrt(3.0f)}, 30},
    };
    for (const auto& c : cases) {
        const float angle = GetAngle({0, 0}, c.b);
        EXPECT_NEAR(angle, c.angle, 1e-4) << c.name;
        // Directions right of straight down must wrap to just under 360, never to a small negative
        // angle.
        EXPECT_GE(angle, 0) << c.name;
    }
    // The angle is taken from the first point to the second: (7, 13) - (10, 10) = (-3, 3), which
    // is down and left, so 45.
    EXPECT_FLOAT_EQ(GetAngle({10, 10}, {7, 13}), 45);
}

// The results match the usual rotation x' = x cos a - y sin a, y' = x sin a + y cos a applied in
// screen coordinates. With y pointing down this turns right toward down for +90; for example, (2,
// 0) turned by 30 gives (2 cos 30, 2 sin 30) = (√3, 1).
TEST(RotatePoint, TurnsClockwiseOnTheScreen) {
    const struct {
        const char* name;
        float x, y, angle;
        PointF expected;
    } cases[] = {
        {"no turn", 3, 4, 0, {3, 4}},
        {"right to down", 1, 0, 90, {0, 1}},
        {"down to left", 0, 1, 90, {-1, 0}},
        {"half turn", 3, 4, 180, {-3, -4}},
        {"back", 1, 0, -90, {0, -1}},
        {"full turn", 3, 4, 360, {3, 4}},
        {"30 degrees", 2, 0, 30, {std::sqrt(3.0f), 1}},
    };
    for (const auto& c : cases)
        expectNear(RotatePoint(c.x, c.y, c.angle), c.expected, c.name);
}

// The distance is x sin a + y cos a, which is the projection of the point onto the unit vector at
// angle a. For (3, 4): 90 gives 3, 180 gives -4, 45 gives 7/√2 and 135 gives (3 - 4)/√2. The case
// names record how the angle is stepped into range: 450 to 90, 720 to 360, -360 to 0, while 360
// stays.
TEST(GetDistanceToLine, SignedDistanceAtAnyAngle) {
    const struct {
        const char* name;
        float x, y, angle, distance;
    } cases[] = {
        {"-270 is 90", 3, 4, -270, 3},
        {"exactly 90", 3, 4, 90, 3},
        {"exactly 270", 3, 4, 270, -3},
        {"450 is 90", 3, 4, 450, 3},
        {"0", 3, 4, 0, 4},
        {"180", 3, 4, 180, -4},
        {"360 stays", 3, 4, 360, 4},
        {"720 becomes 360", 3, 4, 720, 4},
        {"-360 becomes 0", 3, 4, -360, 4},
        {"45", 3, 4, 45, 7 / std::sqrt(2.0f)},
        {"135", 3, 4, 135, -1 / std::sqrt(2.0f)},
        {"origin", 0, 0, 33, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetDistanceToLine(c.x, c.y, c.angle), c.distance, 1e-4) << c.name;
}

// Checks the formula over 201 angles (from -725 to 725 in steps of 7.25, which float adds exactly)
// and three points. The looser 1e-3 tolerance absorbs the float error of the function under test.
TEST(GetDistanceToLine, EqualsTheProjectionOnTheNormal) {
    for (float angle = -725; angle <= 725; angle += 7.25f) {
        for (const PointF p : {PointF{3, 4}, PointF{-5, 2}, PointF{0.5f, -7}}) {
            // The reference value is computed in double from the same degree-to-radian conversion.
            const double a = angle * Pi / 180;
            const double expected = p.x * std::sin(a) + p.y * std::cos(a);
            EXPECT_NEAR(GetDistanceToLine(p.x, p.y, angle), expected, 1e-3)
                << angle << " (" << p.x << ", " << p.y << ")";
        }
    }
}

// Angles far beyond any range that stepping by 360 could reach in float still have to return a
// finite value. Infinities and NaN have to return NaN, rather than looping forever.
TEST(GetDistanceToLine, AnglesTooLargeToStepDownStillEnd) {
    EXPECT_TRUE(std::isfinite(GetDistanceToLine(3, 4, 1e30f)));
    EXPECT_TRUE(std::isfinite(GetDistanceToLine(3, 4, -1e30f)));
    EXPECT_TRUE(std::isnan(GetDistanceToLine(3, 4, kInf)));
    EXPECT_TRUE(std::isnan(GetDistanceToLine(3, 4, -kInf)));
    EXPECT_TRUE(std::isnan(GetDistanceToLine(3, 4, kNaN)));
}

// Corners run clockwise from the rectangle's top-left, offset by (ox, oy) from the element's
// origin. Scale comes first, then skew, then the turn, and the result is multiplied by zoom. The
// origin sits at the place times zoom plus the canvas offset: with place (10, 20) and zoom 2, the
// origin is (20, 40) and the corner (-50, -25) * 2 lands at (-80, -10). The handle stays 20 pixels
// from the origin along the element's turned "up". It ignores scale size, sign, skew and zoom, and
// it collapses onto the origin when the height scale is 0.
TEST(GetTransformedCorners, RectangleOnTheCanvas) {
    const float r3 = std::sqrt(3.0f);
    const struct {
        const char* name;
        struct {
            float w, h, ox, oy;
        } rect;
        struct {
            float sx, sy, angle, skx, sky;
        } transform;
        struct {
            float x, y, zoom;
        } place;
        POINT canvas;
        std::array<PointF, 4> corners;
        PointF origin, handle;
    } cases[] = {
        {"untransformed",
         {100, 50, 0, 0},
         {1, 1, 0, 0, 0},
         {10, 20, 1},
         {5, 7},
         {{{15, 27}, {115, 27}, {115, 77}, {15, 77}}},
         {15, 27},
         {15, 7}},
        {"centred and zoomed",
         {100, 50, 50, 25},
         {1, 1, 0, 0, 0},
         {10, 20, 2},
         {0, 0},
         {{{-80, -10}, {120, -10}, {120, 90}, {-80, 90}}},
         {20, 40},
         {20, 20}},
        {"scaled",
         {100, 50, 0, 0},
         {2, 0.5f, 0, 0, 0},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {200, 0}, {200, 25}, {0, 25}}},
         {0, 0},
         {0, -20}},
        {"turned 90 degrees",
         {100, 50, 0, 0},
         {1, 1, 90, 0, 0},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {0, 100}, {-50, 100}, {-50, 0}}},
         {0, 0},
         {20, 0}},
        {"turned 30 degrees, scaled",
         {10, 10, 0, 0},
         {2, 3, 30, 0, 0},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {r3 * 10, 10}, {r3 * 10 - 15, 10 + 15 * r3}, {-15, 15 * r3}}},
         {0, 0},
         {10, -10 * r3}},
        {"skewed in x",
         {100, 50, 0, 0},
         {1, 1, 0, 45, 0},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {100, 0}, {150, 50}, {50, 50}}},
         {0, 0},
         {0, -20}},
        {"skewed in y",
         {100, 50, 0, 0},
         {1, 1, 0, 0, 45},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {100, 100}, {100, 150}, {0, 50}}},
         {0, 0},
         {0, -20}},
        // Skew x first, then skew y with its result: (2x + y, x + y).
        {"skewed in both",
         {100, 50, 0, 0},
         {1, 1, 0, 45, 45},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {200, 100}, {250, 150}, {50, 50}}},
         {0, 0},
         {0, -20}},
        {"flat: no handle",
         {100, 50, 0, 0},
         {1, 0, 0, 0, 0},
         {3, 4, 1},
         {0, 0},
         {{{3, 4}, {103, 4}, {103, 4}, {3, 4}}},
         {3, 4},
         {3, 4}},
        {"flipped",
         {100, 50, 0, 0},
         {-1, -1, 0, 0, 0},
         {0, 0, 1},
         {0, 0},
         {{{0, 0}, {-100, 0}, {-100, -50}, {0, -50}}},
         {0, 0},
         {0, -20}},
    };
    // The expected corner order matches the order GetTransformedCorners writes them in.
    for (const auto& c : cases) {
        std::array<PointF, 4> corners{};
        // Starting origin and handle at (-1, -1) makes an output the call never writes show up as
        // a failure.
        PointF origin{-1, -1}, handle{-1, -1};
        GetTransformedCorners(c.rect.w, c.rect.h, c.transform.sx, c.transform.sy, c.transform.angle,
                              c.transform.skx, c.transform.sky, c.rect.ox, c.rect.oy, c.place.x,
                              c.place.y, corners, origin, handle, c.place.zoom, c.canvas);
        for (int i = 0; i < 4; ++i)
            expectNear(corners[i], c.corners[i], c.name);
        expectNear(origin, c.origin, c.name);
        expectNear(handle, c.handle, c.name);
    }
}

// In strip mode the quad's edges count as inside, so corners and edges pass. In corners mode the
// point must lie strictly inside, so the same boundary points fail. A quad collapsed to a single
// point contains only that point in strip mode, and nothing in corners mode.
TEST(IsPointInQuad, StripAndCornerTests) {
    const std::array<PointF, 4> box{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}};
    const std::array<PointF, 4> point{{{3, 3}, {3, 3}, {3, 3}, {3, 3}}};
    const struct {
        const char* name;
        std::array<PointF, 4> corners;
        float x, y;
        bool strip;
        bool inside;
    } cases[] = {
        {"strip: inside", box, 5, 2, true, true},
        {"strip: on a corner", box, 0, 0, true, true},
        {"strip: on the opposite corner", box, 10, 5, true, true},
        {"strip: right of it", box, 10.01f, 2, true, false},
        {"strip: left of it", box, -1, 2, true, false},
        {"strip: above it", box, 5, -0.01f, true, false},
        {"strip: below it", box, 5, 6, true, false},
        {"corners: inside", box, 5, 2, false, true},
        {"corners: on a corner is outside", box, 0, 0, false, false},
        {"corners: on an edge is outside", box, 5, 5, false, false},
        {"corners: right of it", box, 11, 2, false, false},
        {"corners: below it", box, 5, 6, false, false},
        {"strip: a point quad, at it", point, 3, 3, true, true},
        {"strip: a point quad, beside it", point, 3.5f, 3, true, false},
        {"corners: a point quad, at it", point, 3, 3, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointInQuad(c.corners, c.x, c.y, c.strip), c.inside) << c.name;
}

// Each sample point is 1 unit from the nearest edge or beyond it, so the check is the same whether
// edges count or not. This isolates whether the strip test follows the turn and skew.
TEST(IsPointInQuad, StripTestFollowsTurnedAndSkewedElements) {
    // Points given in the element's own rectangle (0..40 x 0..20), placed through the same
    // transformation as its corners.
    const struct {
        const char* name;
        float angle, skewX;
    } shapes[] = {{"turned", 30, 0},
                  {"turned back", -115, 0},
                  {"skewed", 0, 35},
                  {"turned and skewed", 60, 20}};
    for (const auto& shape : shapes) {
        const float skewX = shape.skewX;
        std::array<PointF, 4> corners{};
        PointF origin, handle;
        GetTransformedCorners(40, 20, 1, 1, shape.angle, skewX, 0, 0, 0, 100, 100, corners, origin,
                              handle, 1, {0, 0});
        // The skew in x shifts x by y * tan(skew), just as the "skewed in x" row of the corner
        // test shows.
        const double t = std::tan(skewX * Pi / 180);
        for (const PointF local : {PointF{20, 10}, PointF{1, 1}, PointF{39, 19}, PointF{-1, 10},
                                   PointF{41, 10}, PointF{20, -1}, PointF{20, 21}}) {
            // Inside means strictly within the element's own 40 by 20 rectangle.
            const bool inside = local.x > 0 && local.x < 40 && local.y > 0 && local.y < 20;
            // Applies the local point's skew and then the turn, and adds the place (100, 100)
            // below. This repeats what GetTransformedCorners does when origin offset, canvas
            // offset and zoom are neutral.
            const PointF turned =
                RotatePoint(static_cast<float>(local.x + t * local.y), local.y, shape.angle);
            EXPECT_EQ(IsPointInQuad(corners, turned.x + 100, turned.y + 100, true), inside)
                << shape.name << " (" << local.x << ", " << local.y << ")";
        }
    }
}

// Comparisons with NaN are false, and the function must report that as outside rather than inside.
TEST(IsPointInQuad, NaNPointIsNotInside) {
    const std::array<PointF, 4> box{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}};
    EXPECT_FALSE(IsPointInQuad(box, kNaN, 2, false));
}
