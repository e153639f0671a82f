// The convolution and colour matrix filters.
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "tests/model/filters/FilterRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The row that a default filter writes has 35 cells. They are MatrixX 5, MatrixY 5, divisor 1 and
// bias 0, then the 25 matrix cells with 1 only in the centre cell 12, then colour, alpha and the
// two flags.
const QStringList kDefaultConvolution = cellsOf(QStringLiteral(
    "5 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 False False"));

} // namespace

// GetAutoCalculation only fills its two outputs from the sum of the 25 cells; the stored Divisor 7
// and Bias 3 stay as they are. A positive sum gives divisor = sum and bias 0, a zero sum gives 1
// and 128, and a negative sum gives divisor = sum and bias 255.
TEST(clsFilterConvolution, AutomaticDivisorAndBiasFollowTheSumOfTheCells) {
    struct Case {
        const char* name;
        std::array<float, 25> cells;
        float divisor, bias;
    };
    // Cell lists shorter than 25 are zero-filled by std::array, so "centre 1" sets only cell 12.
    const Case cases[] = {
        {"centre 1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 0},
        {"edges, sum 0",
         {0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, -1, 4, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0},
         1,
         128},
        {"sum -2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1}, -2, 255},
        {"nine ones", {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1}, 9, 0},
        {"fractions", {0.5f, 0.25f, 0.125f}, 0.875f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsFilterConvolution filter;
        filter.SetMatrixTbl(c.cells);
        filter.Divisor(7);
        filter.Bias(3);
        float divisor = -1;
        float bias = -1;
        filter.GetAutoCalculation(divisor, bias);
        EXPECT_EQ(divisor, c.divisor);
        EXPECT_EQ(bias, c.bias);
        EXPECT_EQ(filter.Divisor(), 7.0f);
        EXPECT_EQ(filter.Bias(), 3.0f);
    }
}

TEST(clsFilterConvolution, NewFilterWrites35CellsAndReadsThemBack) {
    clsCSV csv;
    // Save starts at the cursor, so starting on column 1 leaves column 0 empty. The cursor ends on
    // the last of the 35 cells, column 1 + 34.
    csv.SetPosition(1, 0);
    clsFilterConvolution().Save(csv);
    EXPECT_EQ(rowOf(csv, 1), kDefaultConvolution);
    EXPECT_EQ(csv.X(), 35);

    clsFilterConvolution changed;
    changed.MatrixX(3);
    changed.MatrixY(2);
    changed.Divisor(-2.5f);
    changed.Bias(1000); // no setter limits it
    // Matrix cell 24 is written in column 4 + 24 = 28.
    changed.MatrixTbl(24, 0.1f);
    changed.DefaultColor(0x00FF80);
    changed.DefaultColorA(30);
    changed.blPreserveAlpha(true);
    EXPECT_EQ(changed.Bias(), 1000.0f);
    EXPECT_EQ(changed.DefaultColorText(), QStringLiteral("#80FF00"));
    clsCSV row;
    changed.Save(row);
    const QStringList cells = rowOf(row);
    ASSERT_EQ(cells.size(), 35);
    EXPECT_EQ(cells.mid(0, 4), cellsOf(QStringLiteral("3 2 -2.5 1000")));
    EXPECT_EQ(cells[28], QStringLiteral("0.1"));
    // Colour 0x00FF80 is written as the three cells 128 255 0, lowest byte first, in the same
    // order as its "#80FF00" text. Then come alpha 30, clamp and preserve-alpha.
    EXPECT_EQ(cells.mid(29), cellsOf(QStringLiteral("128 255 0 30 False True")));

    clsFilterConvolution loaded;
    csv.SetPosition(1, 0);
    loaded.Load(csv);
    // CkUpDate returns false when nothing differs, so a default read back matches a new filter,
    // and Load also leaves the cursor on column 35.
    EXPECT_FALSE(loaded.CkUpDate(clsFilterConvolution()));
    EXPECT_EQ(csv.X(), 35);
    row.SetPosition(0, 0);
    loaded.Load(row);
    EXPECT_FALSE(loaded.CkUpDate(changed));
    // Copy keeps every value of the loaded filter.
    EXPECT_FALSE(loaded.Copy()->CkUpDate(changed));
}

// A size read from a file decides how many of the 25 cells the SWF writer copies: outside 1..5
// it would run past them, so such a file is not readable.
TEST(clsFilterConvolution, LoadRefusesAMatrixSizeOutsideOneToFive) {
    // For each case one size cell of the default row is replaced, and the load starts from sizes
    // of 4.
    struct Case {
        int column; // 0 MatrixX, 1 MatrixY
        const char* text;
        std::int32_t error;
    };
    const Case cases[] = {
        {0, "0", vb::err::Overflow},
        {0, "6", vb::err::Overflow},
        {0, "-1", vb::err::Overflow},
        {1, "25", vb::err::Overflow},
        {1, "2147483647", vb::err::Overflow},
        {1, "-2147483648", vb::err::Overflow},
        {0, "x", vb::err::TypeMismatch},
        {0, "1", 0},
        {1, "5", 0},
        {1, "3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList cells = kDefaultConvolution;
        cells[c.column] = QString::fromLatin1(c.text);
        clsCSV csv;
        fillRow(csv, cells);
        clsFilterConvolution filter;
        filter.MatrixX(4);
        filter.MatrixY(4);
        EXPECT_EQ(errorOf([&] { filter.Load(csv); }), c.error);
        const std::int32_t size = c.column == 0 ? filter.MatrixX() : filter.MatrixY();
        // On a refused size nothing is stored, and the cursor stops on the column that held the
        // bad text.
        if (c.error != 0) {
            EXPECT_EQ(size, 4); // not stored
            EXPECT_EQ(csv.X(), c.column);
        } else {
            EXPECT_EQ(size, QString::fromLatin1(c.text).toInt());
        }
        // Whatever was read, the size stays in range and the product of the sizes never exceeds
        // the 25 cells.
        EXPECT_GE(filter.MatrixX(), 1);
        EXPECT_LE(filter.MatrixX() * filter.MatrixY(), 25);
    }
}

TEST(clsFilterConvolution, SizeSettersKeepOneToFive) {
    // The setters clamp instead of raising: anything below 1, even INT_MIN, becomes 1, and
    // anything above 5 becomes 5.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-2147483647 - 1, 1}, {-1, 1}, {0, 1}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {2147483647, 5}};
    for (const auto& [value, kept] : cases) {
        clsFilterConvolution filter;
        filter.MatrixX(value);
        filter.MatrixY(value);
        EXPECT_EQ(filter.MatrixX(), kept) << value;
        EXPECT_EQ(filter.MatrixY(), kept) << value;
    }
}

TEST(clsFilterConvolution, MorphingInterpolatesValuesAndKeepsSizeAndFlags) {
    clsFilterConvolution from;
    from.MatrixTbl(0, 1);
    from.Divisor(3);
    from.MatrixX(3);
    from.blClamp(true);
    from.DefaultColor(0x0000FF);
    from.DefaultColorA(1);
    clsFilterConvolution to;
    to.blPreserveAlpha(true);
    to.MatrixTbl(12, 0.00001f);

    // The first weight goes to this filter and the second to `to`. For example, cell 0 is 1 × 0.25
    // + 0 × 0.75 = 0.25. Size and flags are taken from `from` only, so MatrixY stays at its
    // default 5 and the preserve-alpha of `to` is dropped.
    const auto result = from.Morphing(to, 0.25, 0.75);
    EXPECT_EQ(result->MatrixTbl(0), 0.25f);
    EXPECT_EQ(result->MatrixTbl(12), static_cast<float>(0.25 + 0.75 * 0.00001f)); // no rounding
    EXPECT_EQ(result->MatrixX(), 3);
    EXPECT_EQ(result->MatrixY(), 5);
    EXPECT_TRUE(result->blClamp());
    EXPECT_FALSE(result->blPreserveAlpha());
    EXPECT_EQ(result->DefaultColor(), 0x000040); // 63.75 -> 64
    EXPECT_EQ(result->DefaultColorA(), 0);       // 0.25 -> 0

    const auto half = from.Morphing(to, 0.5, 0.5);
    // Divisor (3 + 1) × 0.5 = 2.
    EXPECT_EQ(half->Divisor(), 2.0f);
    EXPECT_EQ(half->DefaultColor(), 0x000080); // 127.5 -> 128
}

TEST(clsFilterConvolution, SizeAndFlagsChangeTheFilterButNeedNoMorphing) {
    clsFilterConvolution a;
    // Flags and sizes count as an update, but CkMorphing is false because there is nothing to
    // interpolate.
    for (const auto& change : {+[](clsFilterConvolution& f) { f.blClamp(true); },
                               +[](clsFilterConvolution& f) { f.blPreserveAlpha(true); },
                               +[](clsFilterConvolution& f) { f.MatrixX(3); },
                               +[](clsFilterConvolution& f) { f.MatrixY(1); }}) {
        clsFilterConvolution b;
        change(b);
        EXPECT_FALSE(a.CkMorphing(b));
        EXPECT_TRUE(a.CkUpDate(b));
    }
    // Changes to numeric values are both an update and something to morph.
    for (const auto& change : {+[](clsFilterConvolution& f) { f.Divisor(2); },
                               +[](clsFilterConvolution& f) { f.Bias(-1); },
                               +[](clsFilterConvolution& f) { f.DefaultColor(1); },
                               +[](clsFilterConvolution& f) { f.DefaultColorA(1); },
                               +[](clsFilterConvolution& f) { f.MatrixTbl(24, 1); }}) {
        clsFilterConvolution b;
        change(b);
        EXPECT_TRUE(a.CkMorphing(b));
        EXPECT_TRUE(a.CkUpDate(b));
    }
}

TEST(clsFilterConvolution, NeutralFilterIsANewDefaultOne) {
    clsFilterConvolution changed;
    changed.Divisor(9);
    changed.MatrixX(3);
    changed.blClamp(true);
    // AuthoringCopy ignores the changes and returns a filter equal to a new one.
    EXPECT_FALSE(changed.AuthoringCopy()->CkUpDate(clsFilterConvolution()));

    auto target = std::make_shared<clsFilterConvolution>(changed);
    const auto previous = target;
    // AuthoringCopyTo puts a new default object in the pointer instead of writing into the one it
    // held.
    changed.AuthoringCopyTo(target);
    EXPECT_NE(target, previous);
    EXPECT_FALSE(target->CkUpDate(clsFilterConvolution()));
    EXPECT_EQ(target->MatrixX(), 5);
    EXPECT_EQ(target->MatrixTbl(12), 1.0f);
    EXPECT_EQ(target->DefaultColorA(), 0);
}

TEST(clsFilterConvolution, CellViewIsLittleEndianFloats) {
    clsFilterConvolution filter;
    filter.MatrixTbl(0, -2.0f);
    // The view is 25 floats of four bytes each: cell 0 holds the -2 just set, and centre cell 12
    // at byte 48 holds the default 1.
    const QByteArray bytes = filter.MatrixTblPtr();
    ASSERT_EQ(bytes.size(), 100);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray::fromHex("000000c0"));
    EXPECT_EQ(bytes.mid(48, 4), QByteArray::fromHex("0000803f"));
    EXPECT_EQ(bytes.mid(52, 4), QByteArray(4, '\0'));

    // An index outside 0..24 raises SubscriptOutOfRange both when reading and when writing.
    EXPECT_EQ(errorOf([&] { filter.MatrixTbl(25); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { filter.MatrixTbl(-1, 0); }), vb::err::SubscriptOutOfRange);
}

TEST(clsFilterColorMatrix, NewFilterIsTheIdentity) {
    clsCSV csv;
    csv.SetPosition(4, 0);
    clsFilterColorMatrix().Save(csv);
    // The default is the identity, with ones in cells 0, 6, 12 and 18. Saved from column 4, it
    // leaves the cursor on 4 + 19, the last of its 20 cells.
    EXPECT_EQ(rowOf(csv, 4), cellsOf(QStringLiteral("1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0")));
    EXPECT_EQ(csv.X(), 4 + 19);

    const QByteArray bytes = clsFilterColorMatrix().MatrixTblPtr();
    ASSERT_EQ(bytes.size(), 80);
    // Twenty floats make 80 bytes, and cell 6 starts at byte 6 × 4 = 24.
    EXPECT_EQ(bytes.mid(24, 4), QByteArray::fromHex("0000803f")); // cell 6
    EXPECT_EQ(errorOf([] { clsFilterColorMatrix().MatrixTbl(20); }), vb::err::SubscriptOutOfRange);
}

TEST(clsFilterColorMatrix, CellsReadBackAndMorphWithoutRounding) {
    std::array<float, 20> cells{};
    cells[3] = 0.3333333f;
    cells[19] = -255;
    clsFilterColorMatrix matrix;
    matrix.SetMatrixTbl(cells);
    clsCSV csv;
    matrix.Save(csv);
    // Values are written with enough digits that 0.3333333 reads back equal.
    EXPECT_EQ(csv.GetValue(3, 0), QStringLiteral("0.3333333"));
    EXPECT_EQ(csv.GetValue(19, 0), QStringLiteral("-255"));
    clsFilterColorMatrix loaded;
    csv.SetPosition(0, 0);
    loaded.Load(csv);
    EXPECT_FALSE(loaded.CkUpDate(matrix));
    // The loaded matrix differs from the identity in values, so it is both an update and something
    // to morph.
    EXPECT_TRUE(loaded.CkUpDate(clsFilterColorMatrix()));
    EXPECT_TRUE(loaded.CkMorphing(clsFilterColorMatrix()));

    std::array<float, 20> zeros{};
    clsFilterColorMatrix zero;
    zero.SetMatrixTbl(zeros);
    const auto half = clsFilterColorMatrix().Morphing(zero, 0.5, 0.5);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(half->MatrixTbl(i), (i % 6 == 0 && i < 19) ? 0.5f : 0.0f) << i;
    EXPECT_EQ(matrix.Morphing(zero, 0.5, 0.5)->MatrixTbl(3), 0.5f * 0.3333333f);

    std::shared_ptr<clsFilterColorMatrix> target = std::make_shared<clsFilterColorMatrix>();
    const auto before = target;
    // CopyTo writes into the object already held, so the pointer does not change.
    matrix.CopyTo(target);
    EXPECT_EQ(target, before);
    EXPECT_FALSE(target->CkUpDate(matrix));
    // AuthoringCopyTo replaces the object with a new identity matrix.
    matrix.AuthoringCopyTo(target);
    EXPECT_NE(target, before);
    EXPECT_FALSE(target->CkUpDate(clsFilterColorMatrix()));
    EXPECT_FALSE(matrix.AuthoringCopy()->CkUpDate(clsFilterColorMatrix()));

    // A non-number in cell 7 makes Load raise TypeMismatch, and the cursor stops on column 7.
    csv.SetValue(QStringLiteral("x"), 7, 0);
    csv.SetPosition(0, 0);
    EXPECT_EQ(errorOf([&] { loaded.Load(csv); }), vb::err::TypeMismatch);
    EXPECT_EQ(csv.X(), 7);
}
