/*
 * Checks that mdlCType::MakeRect fills the given RECT and returns the same record, including the
 * minimum int32 unchanged. Also checks that the point helpers keep float values exactly.
 * StagePosition supplies fixed coordinates for GetElementPoint.
 */
#include "core/mdlCType.h"
#include "tests/support/PointPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Stands in for a placed element: only its stage position is read.
struct StagePosition {
    float X() const { return 12.5f; }
    float Y() const { return -3.25f; }
};

} // namespace

TEST(mdlCType, MakeRectFillsAndReturnsTheRecord) {
    // Preset to 9s so the test shows every field overwritten.
    RECT rect{9, 9, 9, 9};
    const RECT made =
        mdlCType::MakeRect(rect, 1, -2, 300, std::numeric_limits<std::int32_t>::min());
    const RECT expected{1, -2, 300, std::numeric_limits<std::int32_t>::min()};
    EXPECT_EQ(rect, expected);
    EXPECT_EQ(made, expected);
}

TEST(mdlCType, PointsKeepTheirValues) {
    EXPECT_EQ(mdlCType::MakePointF(1.5f, -2.25f), (PointF{1.5f, -2.25f}));
    EXPECT_EQ(mdlCType::GetElementPoint(StagePosition{}), (PointF{12.5f, -3.25f}));
}
