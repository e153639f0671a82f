// Transform lists: parsing, the order matrices act in, and the stroke scale.
#include "core/vb/VbError.h"
#include "import/vector/clsVector.h"
#include "tests/support/PointPrinters.h"

#include <gtest/gtest.h>

namespace {

using V = clsVector;

// Parses one transform list into a fresh SvgMatrixList.
SvgMatrixList parse(const char* text) {
    SvgMatrixList list;
    V::ParseTransform(QString::fromUtf8(text), list);
    return list;
}

// Maps a point in twips through the parsed list alone, with an empty parent list.
POINT map(const char* text, std::int32_t x, std::int32_t y) {
    V::TransformPointInt(x, y, parse(text), SvgMatrixList());
    return {x, y};
}

// Lists are 1-based and hold the rightmost matrix first, so (20, 20) is scaled to (40, 40) and
// then shifted by 200, 400 twips. Translations are in twips at 20 per unit, identity scales add no
// matrix, and a comma before the next name ends parsing. rotate(90, 10, 10) folds its centre (200,
// 200) into one matrix with shift (400, 0), which leaves that centre fixed. A matrix needs six
// numbers.
TEST(SvgTransforms, ListOrderAndPoints) {
    const auto list = parse("translate(10,20) scale(2)");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list(1).ScaleX(), 2.0f); // innermost (rightmost) first
    EXPECT_EQ(list(2).sftX(), 200);
    EXPECT_EQ(map("translate(10,20) scale(2)", 20, 20), (POINT{240, 440}));
    EXPECT_EQ(parse("translate(10,20), scale(2)").Count(), 1); // ", scale" is no name
    EXPECT_EQ(map("translate(5)", 0, 0), (POINT{100, 0}));
    EXPECT_EQ(parse("scale(1)").Count(), 0);
    EXPECT_EQ(parse("scale(1,1)").Count(), 0);
    EXPECT_EQ(map("scale(2)", 10, 20), (POINT{20, 40}));
    EXPECT_EQ(map("rotate(90)", 20, 0), (POINT{0, 20}));
    const auto centred = parse("rotate(90, 10, 10)");
    ASSERT_EQ(centred.Count(), 1);
    EXPECT_EQ(centred(1).sftX(), 400);
    EXPECT_EQ(centred(1).sftY(), 0);
    EXPECT_EQ(map("rotate(90, 10, 10)", 200, 200), (POINT{200, 200}));
    EXPECT_EQ(map("rotate(90, 10)", 20, 0), (POINT{0, 20})); // two arguments: no centre
    EXPECT_EQ(map("skewX(45)", 20, 20), (POINT{40, 20}));
    EXPECT_EQ(map("skewY(45)", 20, 20), (POINT{20, 40}));
    const auto m = parse("matrix(1 0 0 1 5 6)");
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m(1).sftX(), 100);
    EXPECT_EQ(m(1).sftY(), 120);
    EXPECT_EQ(parse("matrix(1 0 0 1 5)").Count(), 0);
    EXPECT_EQ(parse("Rotate(30) translate(1)").Count(), 1);
    EXPECT_EQ(parse("rotate(30) unknown").Count(), 1);
    EXPECT_EQ(parse("").Count(), 0);
}

// Missing, non-numeric and out-of-float-range arguments raise VbError.
TEST(SvgTransforms, ErrorsOfArguments) {
    for (const char* bad :
         {"scale()", "translate()", "rotate(a)", "matrix(1 0 0 1 5 x)", "scale(1e40)"})
        EXPECT_THROW(parse(bad), vb::VbError) << bad;
}

// The element's scale doubles 20 to 40, and then the parent's translate adds 20 twips.
TEST(SvgTransforms, ElementListActsBeforeParentList) {
    std::int32_t x = 20, y = 0;
    V::TransformPointInt(x, y, parse("scale(2)"), parse("translate(1,0)"));
    EXPECT_EQ((POINT{x, y}), (POINT{60, 0}));
    // A point that leaves the 32-bit range raises 6 instead of wrapping.
    x = 2000000000;
    y = 0;
    EXPECT_THROW(V::TransformPointInt(x, y, parse("scale(4)"), SvgMatrixList()), vb::VbError);
}

// Each axis's scale is the length its unit vector is carried to. A rotation keeps 2 and 2.
// skewX(45) maps the y axis to (1, 1), whose length is √2. With no matrices both are 1.
TEST(SvgTransforms, GetMatrixScale) {
    std::array<float, 2> scale{};
    V::GetMatrixScale(parse("scale(2,3)"), SvgMatrixList(), scale);
    EXPECT_FLOAT_EQ(scale[0], 2);
    EXPECT_FLOAT_EQ(scale[1], 3);
    V::GetMatrixScale(parse("rotate(30) scale(2)"), SvgMatrixList(), scale);
    EXPECT_FLOAT_EQ(scale[0], 2);
    EXPECT_FLOAT_EQ(scale[1], 2);
    V::GetMatrixScale(SvgMatrixList(), parse("skewX(45)"), scale);
    EXPECT_FLOAT_EQ(scale[0], 1);
    EXPECT_NEAR(scale[1], 1.41421356f, 1e-5);
    V::GetMatrixScale(SvgMatrixList(), SvgMatrixList(), scale);
    EXPECT_EQ(scale, (std::array<float, 2>{1, 1}));
}

} // namespace
