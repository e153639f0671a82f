/*
 * Table test of MapFreeTransPoint, which maps a point given in a width by height box onto four
 * corners and returns whole coordinates. The corners are ordered top-left, top-right,
 * bottom-right, bottom-left, as Box shows. Cases cover the identity, scaling, shifting, a
 * trapezoid, rounding, degenerate shapes, and results clamped to the TwipsField range.
 */
#include "core/TwipsField.h"
#include "model/elements/FreeTransform.h"
#include "tests/support/PointPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Corners = std::array<POINT, 4>;

// These corners equal a 1000 by 800 box, so points mapped onto them stay where they are.
const Corners Box{POINT{0, 0}, POINT{1000, 0}, POINT{1000, 800}, POINT{0, 800}};

} // namespace

TEST(MapFreeTransPoint, Table) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        Corners corners;
        double x, y;
        POINT expected;
    };
    const Corners doubled{POINT{0, 0}, POINT{2000, 0}, POINT{2000, 1600}, POINT{0, 1600}};
    const Corners shifted{POINT{100, 50}, POINT{1100, 50}, POINT{1100, 850}, POINT{100, 850}};
    // A trapezoid narrowing to the bottom: the vertical lines converge.
    const Corners trapezoid{POINT{0, 0}, POINT{1000, 0}, POINT{750, 800}, POINT{250, 800}};
    // Folded onto one line: top and bottom edges coincide.
    const Corners flat{POINT{0, 0}, POINT{1000, 0}, POINT{1000, 0}, POINT{0, 0}};
    // All four corners on one sloped line: both lines through the point are that line.
    const Corners diagonal{POINT{0, 0}, POINT{1000, 1000}, POINT{2000, 2000}, POINT{1000, 1000}};
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // In the trapezoid, the left edge runs from (0,0) to (250,800), so its point at y 400 has x
    // 125. A 2000 by 1600 box mapped onto Box halves (3,3) to (1.5,1.5), which rounds to even,
    // giving (2,2). Corners at the int32 limits clamp the result to TwipsField::Max or Min.
    const Case cases[] = {
        {"own corners leave the point", 1000, 800, Box, 250, 600, {250, 600}},
        {"own corners, corner point", 1000, 800, Box, 1000, 800, {1000, 800}},
        {"scaled by two", 1000, 800, doubled, 250, 600, {500, 1200}},
        {"shifted", 1000, 800, shifted, 0, 0, {100, 50}},
        {"trapezoid centre", 1000, 800, trapezoid, 500, 400, {500, 400}},
        {"trapezoid left edge midway", 1000, 800, trapezoid, 0, 400, {125, 400}},
        {"trapezoid corner", 1000, 800, trapezoid, 1000, 800, {750, 800}},
        {"halves to even", 2000, 1600, Box, 3, 3, {2, 2}},
        {"zero width", 0, 800, Box, 5, 400, {0, 400}},
        {"folded flat", 1000, 800, flat, 500, 400, {500, 0}},
        {"parallel lines take the midpoint of top and bottom",
         1000,
         800,
         diagonal,
         500,
         400,
         {1000, 1000}},
        {"kept where a movie's coordinates reach",
         1,
         1,
         Corners{POINT{0, 0}, POINT{big, 0}, POINT{big, big}, POINT{0, big}},
         4,
         4,
         {TwipsField::Max, TwipsField::Max}},
        {"kept there below as well",
         1,
         1,
         Corners{POINT{0, 0}, POINT{-big, 0}, POINT{-big, -big}, POINT{0, -big}},
         4,
         4,
         {TwipsField::Min, TwipsField::Min}},
        {"a drawing past its box, inside corners the field holds",
         100,
         100,
         Corners{POINT{-TwipsField::Max, 0}, POINT{TwipsField::Max, 0}, POINT{TwipsField::Max, 100},
                 POINT{-TwipsField::Max, 100}},
         200,
         0,
         {TwipsField::Max, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapFreeTransPoint(c.width, c.height, c.corners, c.x, c.y), c.expected);
    }
}
