#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/RecordingPictureCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace mdlMain;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

PointF cubicAt(const std::array<PointF, 4>& p, double t) {
    const double u = 1 - t;
    const auto axis = [&](float PointF::*c) {
        return u * u * u * (p[0].*c) + 3 * u * u * t * (p[1].*c) + 3 * u * t * t * (p[2].*c) +
               t * t * t * (p[3].*c);
    };
    return PointF{static_cast<float>(axis(&PointF::x)), static_cast<float>(axis(&PointF::y))};
}

// The cubic's direction at t (the handle direction at the ends).
PointF cubicDirection(const std::array<PointF, 4>& p, double t) {
    const double u = 1 - t;
    const auto axis = [&](float PointF::*c) {
        return 3 * u * u * (p[1].*c - p[0].*c) + 6 * u * t * (p[2].*c - p[1].*c) +
               3 * t * t * (p[3].*c - p[2].*c);
    };
    return PointF{static_cast<float>(axis(&PointF::x)), static_cast<float>(axis(&PointF::y))};
}

// How far `q` lies off the line through `at` with direction `dir`.
double offLine(PointF q, PointF at, PointF dir) {
    const double len = std::hypot(double(dir.x), double(dir.y));
    return std::fabs((double(q.x) - at.x) * dir.y - (double(q.y) - at.y) * dir.x) / len;
}

PointF midpoint(PointF a, PointF b) {
    return PointF{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Arc length of the quadratic from its start to parameter u, by splitting it there.
double lengthTo(const std::array<PointF, 3>& p, double u) {
    const auto lerp = [](PointF a, PointF b, double t) {
        return PointF{static_cast<float>(a.x + (b.x - a.x) * t),
                      static_cast<float>(a.y + (b.y - a.y) * t)};
    };
    const PointF c = lerp(p[0], p[1], u);
    const PointF e = lerp(c, lerp(p[1], p[2], u), u);
    return GetQuadBezierLength({p[0], c, e}, 100000);
}

} // namespace

TEST(SolveBezierParam, RootInsideThePiece) {
    const struct {
        const char* name;
        BezierCoefficients k;
        float value;
        double t;
    } cases[] = {
        {"flat piece, any value", {0, 0, 3}, 7, 0.5},
        {"flat piece, negative value", {0, 0, 3}, -100, 0.5},
        {"linear piece", {0, 5, 10}, 20, 1.0},
        {"linear piece, start", {0, 5, 10}, 10, 0.0},
        // x(t) = 10 t^2 (points 0, 0, 10)
        {"accelerating piece", {10, 0, 0}, 2.5f, 0.5},
        // x(t) = -10 t^2 + 20 t (points 0, 10, 10): roots 0.5 and 1.5, the piece's is 0.5
        {"decelerating piece", {-10, 10, 0}, 7.5f, 0.5},
        {"decelerating piece, end", {-10, 10, 0}, 10, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SolveBezierParam(c.value, c.k), c.t) << c.name;
}

TEST(SolveBezierParam, ValueOutsideTheCurveIsAnInvalidArgument) {
    EXPECT_EQ(errorOf([] { SolveBezierParam(-1, {10, 0, 0}); }), vb::err::InvalidArgument);
    EXPECT_EQ(errorOf([] { SolveBezierParam(11, {-10, 10, 0}); }), vb::err::InvalidArgument);
}

TEST(CubicToQuadBeziers, AnchorsOnTheCubicAndControlsOnItsTangents) {
    constexpr std::array<bool, 4> none{false, false, false, false};
    constexpr std::array<bool, 4> all{true, true, true, true};
    const struct {
        const char* name;
        std::array<PointF, 4> p;
        // Segments whose control point is the chord's midpoint: tangents parallel or crossing
        // on the wrong side.
        std::array<bool, 4> chordMidpoint;
    } cases[] = {
        // The first tangent is vertical, the last one too.
        {"arch", {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}}, none},
        {"S curve", {{{0, 0}, {60, 0}, {20, 100}, {100, 100}}}, none},
        // An inflection inside the second segment puts the tangents' crossing behind its end.
        {"inflection inside a segment",
         {{{0, 0}, {0, 20}, {20, 0}, {100, 100}}},
         {false, true, false, false}},
        {"inflection, later segment",
         {{{0, 0}, {0, 20}, {40, 40}, {100, 100}}},
         {false, false, true, false}},
        {"straight diagonal", {{{0, 0}, {10, 10}, {20, 20}, {30, 30}}}, all},
        {"straight horizontal, uneven handles", {{{0, 0}, {5, 0}, {30, 0}, {40, 0}}}, all},
        {"straight vertical", {{{0, 0}, {0, 10}, {0, 20}, {0, 30}}}, all},
        {"zero length", {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}, all},
    };
    for (const auto& c : cases) {
        const auto q = CubicToQuadBeziers(c.p[0], c.p[1], c.p[2], c.p[3]);
        PointF from = c.p[0];
        for (int k = 0; k < 4; ++k) {
            const PointF to = q[2 * k + 1];
            const PointF expected = cubicAt(c.p, (k + 1) / 4.0);
            EXPECT_NEAR(to.x, expected.x, 1e-4) << c.name << " anchor " << k;
            EXPECT_NEAR(to.y, expected.y, 1e-4) << c.name << " anchor " << k;
            const PointF control = q[2 * k];
            if (c.chordMidpoint[k]) {
                EXPECT_EQ(control, midpoint(from, to)) << c.name << " segment " << k;
            } else {
                EXPECT_LT(offLine(control, from, cubicDirection(c.p, k / 4.0)), 1e-3)
                    << c.name << " segment " << k;
                EXPECT_LT(offLine(control, to, cubicDirection(c.p, (k + 1) / 4.0)), 1e-3)
                    << c.name << " segment " << k;
            }
            from = to;
        }
    }
}

TEST(CubicToQuadBeziers, StraightCubicSplitsEvenly) {
    const auto diagonal = CubicToQuadBeziers({0, 0}, {10, 10}, {20, 20}, {30, 30});
    const std::array<PointF, 8> expected{{{3.75f, 3.75f},
                                          {7.5f, 7.5f},
                                          {11.25f, 11.25f},
                                          {15, 15},
                                          {18.75f, 18.75f},
                                          {22.5f, 22.5f},
                                          {26.25f, 26.25f},
                                          {30, 30}}};
    EXPECT_EQ(diagonal, expected);
}

TEST(CubicToQuadBeziers, TangentsMeetingBeyondSingleRangeGiveTheChordMidpoint) {
    // A straight cubic near the top of the Single range: rounding leaves the tangents of the
    // third segment a hair apart, so they meet far beyond any Single.
    const float big = std::ldexp(1.0f, 126);
    const float slope = -0.701527953f, t1 = 0.394882262f, t2 = 0.46157971f;
    const PointF p0{0, 0}, p1{big * t1, big * t1 * slope}, p2{big * t2, big * t2 * slope},
        p3{big, big * slope};
    std::array<PointF, 8> q{};
    EXPECT_EQ(errorOf([&] { q = CubicToQuadBeziers(p0, p1, p2, p3); }), 0);
    EXPECT_EQ(q[4], midpoint(q[3], q[5]));
    for (const PointF& point : q) {
        EXPECT_TRUE(std::isfinite(point.x)) << point.x;
        EXPECT_TRUE(std::isfinite(point.y)) << point.y;
    }
}

TEST(GetQuadBezierLength, LeftRiemannSumOfTheSpeed) {
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    const std::array<PointF, 3> arch{{{0, 0}, {50, 100}, {100, 0}}};
    const std::array<PointF, 3> point{{{3, 3}, {3, 3}, {3, 3}}};
    const struct {
        const char* name;
        std::array<PointF, 3> p;
        double steps;
        float length;
    } cases[] = {
        {"line, 4 steps", line, 4, 100},
        {"line, 10 steps by repeated addition", line, 10, 100},
        // Steps need not be whole: t = 0 and 0.4 only.
        {"line, 2.5 steps", line, 2.5, 80},
        {"line, fewer than one step", line, 0.5, 0},
        // Speed^2 = 160000 t^2 - 160000 t + 50000: (sqrt(50000) + sqrt(10000)) / 2
        {"arch, 2 steps", arch, 2, 161.803398875f},
        {"zero length", point, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetQuadBezierLength(c.p, c.steps), c.length) << c.name;
    // Many steps approach the true length, 147.8943.
    EXPECT_NEAR(GetQuadBezierLength(arch, 100000), 147.8943, 0.01);
}

TEST(GetQuadBezierLength, StepCountsThatCannotWalk) {
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    EXPECT_EQ(errorOf([&] { GetQuadBezierLength(line, 0); }), vb::err::DivisionByZero);
    EXPECT_EQ(errorOf([&] { GetQuadBezierLength(line, -4); }), vb::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { GetQuadBezierLength(line, kNaN); }), vb::err::InvalidArgument);
    // Infinite or absurd counts are capped instead of walking for ever.
    EXPECT_NEAR(GetQuadBezierLength(line, kInf), 100, 1e-3);
    EXPECT_NEAR(GetQuadBezierLength(line, 1e300), 100, 1e-3);
    EXPECT_EQ(GetQuadBezierLength(line, std::numeric_limits<double>::denorm_min()), 0);
}

TEST(FindBezierParamByLength, WalksForwardAndKeepsTheCoarseCursor) {
    // Speed 100 everywhere: the arc length at parameter u is 100 u.
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    double t = 0, len = 0;
    // Passes of 1/4, 1/8, 1/16 and 1/32 stop at 46.875, within 5 of 50.
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, 50, t, len, 4), 0.46875 + 0.005);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(len, 25);
    // The next target continues from the first call's coarse pass.
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, 90, t, len, 4), 0.875 + 0.005);
    EXPECT_DOUBLE_EQ(t, 0.75);
    EXPECT_DOUBLE_EQ(len, 75);
    // Within 5 of the cursor: no pass at all.
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, 78, t, len, 4), 0.755);
    EXPECT_DOUBLE_EQ(t, 0.75);
}

TEST(FindBezierParamByLength, WalksBackward) {
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    double t = 0, len = 0;
    FindBezierParamByLength(line, 90, t, len, 4); // sets the coefficients, cursor (0.75, 75)
    // Back to within 5 of the start: 3.125 at u = 1/32.
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, 0, t, len, 4), 0.03125 - 0.005);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(len, 25);
    // A target before the start runs off the start: 0, cursor unchanged.
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, -100, t, len, 4), 0);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(len, 25);
}

TEST(FindBezierParamByLength, TargetsBeyondTheEndGiveOne) {
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    const std::array<PointF, 3> point{{{7, 7}, {7, 7}, {7, 7}}};
    const std::array<PointF, 3> unbounded{{{0, 0}, {float(kInf), 0}, {100, 0}}};
    const std::array<PointF, 3> undefined{{{0, 0}, {float(kNaN), 0}, {100, 0}}};
    const struct {
        const char* name;
        std::array<PointF, 3> p;
        double target;
        double steps;
    } cases[] = {
        {"beyond the end", line, 150, 4},
        {"just beyond the end", line, 106, 7.3},
        {"infinite target", line, kInf, 4},
        {"zero-length curve", point, 10, 4},
        {"infinite control point", unbounded, 10, 4},
        {"NaN control point", undefined, 10, 4},
    };
    for (const auto& c : cases) {
        double t = 0, len = 0;
        EXPECT_DOUBLE_EQ(FindBezierParamByLength(c.p, c.target, t, len, c.steps), 1) << c.name;
        EXPECT_LT(t, 1) << c.name;
    }
    // The coarse pass stops at its last sample with the length up to it.
    double t = 0, len = 0;
    FindBezierParamByLength(line, 150, t, len, 4);
    EXPECT_DOUBLE_EQ(t, 0.75);
    EXPECT_DOUBLE_EQ(len, 75);
}

TEST(FindBezierParamByLength, StopsWithinFiveUnitsOnACurve) {
    // Arc length 147.89; the speed falls from 223.6 to 100 and rises again.
    const std::array<PointF, 3> arch{{{0, 0}, {50, 100}, {100, 0}}};
    for (const double target : {10.0, 40.0, 73.9, 120.0, 140.0, 146.0}) {
        double t = 0, len = 0;
        const double u = FindBezierParamByLength(arch, target, t, len, 100);
        const double reached = lengthTo(arch, u - 0.005);
        EXPECT_LE(reached, target) << target;
        EXPECT_GT(reached, target - 5.5) << target;
    }
    // With the coarse steps of a motion path (control polygon / 20) the sum's own error adds to
    // the 5 units, but the walk still ends inside the segment, in order.
    double previous = 0;
    for (const double target : {10.0, 40.0, 73.9, 120.0, 140.0}) {
        double t = 0, len = 0;
        const double u = FindBezierParamByLength(arch, target, t, len, 223.6 / 20);
        EXPECT_GT(u, previous) << target;
        EXPECT_LT(u, 1) << target;
        EXPECT_NEAR(lengthTo(arch, u - 0.005), target, 12) << target;
        previous = u;
    }
}

TEST(FindBezierParamByLength, RefusesWhatCannotWalk) {
    const std::array<PointF, 3> line{{{0, 0}, {50, 0}, {100, 0}}};
    const struct {
        const char* name;
        double target;
        double t;
        double len;
        double steps;
        int error;
    } cases[] = {
        {"no steps", 50, 0, 0, 0, vb::err::DivisionByZero},
        {"negative steps", 50, 0, 0, -1, vb::err::InvalidArgument},
        {"NaN steps", 50, 0, 0, kNaN, vb::err::InvalidArgument},
        {"NaN target", kNaN, 0, 0, 4, vb::err::InvalidArgument},
        {"NaN cursor length", 50, 0, kNaN, 4, vb::err::InvalidArgument},
        {"cursor before the start", 50, -1e30, 0, 4, vb::err::InvalidArgument},
        {"cursor beyond the end", 50, 1.5, 0, 4, vb::err::InvalidArgument},
        {"NaN cursor", 50, kNaN, 0, 4, vb::err::InvalidArgument},
    };
    for (const auto& c : cases) {
        double t = c.t, len = c.len;
        EXPECT_EQ(errorOf([&] { FindBezierParamByLength(line, c.target, t, len, c.steps); }),
                  c.error)
            << c.name;
    }
    // Absurd step counts are capped; an infinite cursor length only ends the refinement.
    double t = 0, len = 0;
    EXPECT_NEAR(FindBezierParamByLength(line, 50, t, len, 1e300), 0.505, 1e-4);
    t = 0.5, len = kInf;
    EXPECT_DOUBLE_EQ(FindBezierParamByLength(line, kInf, t, len, 4), 0.505);
}

TEST(DrawBezierPath, DrawsTheEasingCurve) {
    const struct {
        const char* name;
        struct {
            std::int32_t x0, y0, w, h, r;
        } box;
        std::vector<PointF> points;
        std::vector<std::string> calls;
        std::vector<POINT> controls;
    } cases[] = {
        {"one point: a straight line",
         {10, 20, 100, 50, 3},
         {{1, 1}},
         {"fill 0", "move 10,70", "ellipse 8,68 13,73", "line 110,20", "fill 0",
          "ellipse 108,18 113,23"},
         {}},
        // One piece from the corner: thirds taken to the nearest pixel.
        {"two points: one quadratic",
         {10, 20, 100, 50, 3},
         {{0.5f, 0.5f}, {1, 1}},
         {"fill 0", "move 10,70", "ellipse 8,68 13,73", "bezier 43,53 77,37 110,20", "fill 0",
          "ellipse 108,18 113,23"},
         {{60, 45}}},
        // The first piece ends at the control points' midpoint (4, 6), its thirds truncated
        // (8 / 3 -> 2); the last one's thirds go to the nearest pixel (16 / 3 -> 5).
        {"three points: two pieces",
         {0, 0, 10, 10, 1},
         {{0.2f, 0.6f}, {0.6f, 0.2f}, {1, 1}},
         {"fill 0", "move 0,10", "ellipse 0,10 1,11", "bezier 1,6 2,4 4,6", "bezier 5,7 7,5 10,0",
          "fill 0", "ellipse 10,0 11,1"},
         {{2, 4}, {6, 8}}},
        // Pixels halfway go to the even one (2.5 -> 2, 3.5 -> 4). The first piece ends at the
        // midpoint (2.5, 3), drawn at (2, 3); its second control point's sum 2*3 + 2.5 = 8.5 is
        // taken to 8 before the truncating division.
        {"halves to even",
         {0, 0, 4, 4, 0},
         {{0.75f, 0.375f}, {0.5f, 0.125f}, {1, 1}},
         {"fill 0", "move 0,4", "ellipse 1,5 0,4", "bezier 2,2 2,2 2,3", "bezier 2,4 3,3 4,0",
          "fill 0", "ellipse 5,1 4,0"},
         {{3, 2}, {2, 4}}},
        {"no points: the start dot only",
         {10, 20, 100, 50, 3},
         {},
         {"fill 0", "move 10,70", "ellipse 8,68 13,73"},
         {}},
    };
    for (const auto& c : cases) {
        RecordingPictureCanvas canvas;
        std::vector<POINT> controls{{99, 99}, {98, 98}, {97, 97}, {96, 96}};
        DrawBezierPath(canvas, c.box.x0, c.box.y0, c.box.w, c.box.h, c.box.r, c.points, controls);
        EXPECT_EQ(canvas.calls, c.calls) << c.name;
        EXPECT_EQ(controls, c.controls) << c.name;
    }
}

TEST(DrawBezierPath, PixelsBeyond32BitsOverflow) {
    RecordingPictureCanvas canvas;
    std::vector<POINT> controls;
    const std::vector<PointF> nan{{float(kNaN), 0}, {1, 1}};
    const std::vector<PointF> huge{{0, 0}, {3e38f, 1}};
    EXPECT_EQ(errorOf([&] { DrawBezierPath(canvas, 0, 0, 100, 100, 2, nan, controls); }),
              vb::err::Overflow);
    EXPECT_EQ(errorOf([&] { DrawBezierPath(canvas, 0, 0, 100, 100, 2, huge, controls); }),
              vb::err::Overflow);
}
