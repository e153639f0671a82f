/*
 * Checks how clsDragMove turns a mouse position into new x and y values. dragFrom loads a Start
 * through the setters, then DragMove takes the mouse travel since DragX/DragY, divides it by the
 * cell size, negates it on a reversed axis, and adds it to the starting X and Y. The cases also
 * show that halves round to even and that a zero cell size writes nothing.
 */
#include "core/vb/VbError.h"
#include "ui/main/canvas/clsDragMove.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Start {
    std::int32_t dragX, dragY;
    float cellX, cellY;
    std::int32_t x, y;
    bool polX, polY;
};

// Copies every field of a Start into a fresh clsDragMove through its setters, so each case begins
// from exactly the values listed.
clsDragMove dragFrom(const Start& s) {
    clsDragMove drag;
    drag.DragX(s.dragX);
    drag.DragY(s.dragY);
    drag.CellcX(s.cellX);
    drag.CellcY(s.cellY);
    drag.X(s.x);
    drag.Y(s.y);
    drag.PolX(s.polX);
    drag.PolY(s.polY);
    return drag;
}

TEST(clsDragMove, GivesTheStartValuesPlusTheMouseWayPerCell) {
    struct Case {
        const char* name;
        Start start;
        std::int32_t mx, my;
        std::int32_t x, y; // the outputs, which hold 777 and 888 before the call
    };
    // Worked example, "reversed both": (30 - 10) / 2 = 10 is taken from 100, giving 90, and (0 -
    // 20) / 2 = -10 is taken from 200, giving 210. For "two pixels per unit", 5 / 2 = 2.5 rounds
    // to 2 and 3 / 2 = 1.5 rounds to 2.
    const Case cases[] = {
        {"one unit per pixel", {10, 20, 1, 1, 100, 200, false, false}, 15, 12, 105, 192},
        {"at the start", {10, 20, 1, 1, 100, 200, false, false}, 10, 20, 100, 200},
        {"reversed in x", {10, 20, 1, 1, 100, 200, true, false}, 15, 12, 95, 192},
        {"reversed in y", {10, 20, 1, 1, 100, 200, false, true}, 15, 12, 105, 208},
        {"reversed both, as the canvas pans", {10, 20, 2, 2, 100, 200, true, true}, 30, 0, 90, 210},
        {"two pixels per unit, halves to even", {0, 0, 2, 2, 0, 0, false, false}, 5, 3, 2, 2},
        {"halves to even below zero", {0, 0, 2, 2, 0, 0, false, false}, -5, -3, -2, -2},
        {"four pixels per unit", {0, 0, 4, 4, 50, 50, false, false}, 2, 6, 50, 52},
        {"a quarter pixel per unit", {0, 0, 0.25f, 0.5f, 0, 0, true, false}, 3, -3, -12, -6},
        {"cells apart in x and y", {100, 100, 1.5f, 3, 0, 0, false, false}, 103, 109, 2, 3},
        {"no step in x leaves both", {0, 0, 0, 1, 1, 1, false, false}, 9, 9, 777, 888},
        {"no step in y leaves both", {0, 0, 1, 0, 1, 1, false, false}, 9, 9, 777, 888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const clsDragMove drag = dragFrom(c.start);
        // Sentinel outputs: the zero-cell-size cases expect 777 and 888 back untouched.
        std::int32_t x = 777, y = 888;
        drag.DragMove(c.mx, c.my, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(clsDragMove, AValueBeyond32BitsIsAnOverflow) {
    // 47 pixels at one unit per pixel reach exactly 2147483647. One pixel more passes the 32-bit
    // limit, and DragMove throws VbError number 6.
    const clsDragMove drag = dragFrom({0, 0, 1, 1, 2147483600, 0, false, false});
    std::int32_t x = 0, y = 0;
    drag.DragMove(47, 0, x, y);
    EXPECT_EQ(x, 2147483647);
    try {
        drag.DragMove(48, 0, x, y);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

} // namespace
