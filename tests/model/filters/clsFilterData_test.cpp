/*
 * Tests a set of seven filters, each with an on flag: colour transform, drop shadow, blur, glow,
 * bevel, convolution and colour matrix, saved as one 115-cell row in that order, with flags in
 * cells 0, 9, 23, 27, 39, 58 and 94. kDefaultRow and changedSet are the two reference sets. The
 * tests take them through clsCSV Save and Load and compare with CkUpDate. They check that CopyTo
 * and ExactCopyTo write into the target's own filter objects, that AuthoringCopy gives neutral
 * filters, that Morphing mixes by weight, and where Load stops on a bad or missing cell.
 */
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "model/filters/FilterValues.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"
#include "tests/model/filters/FilterRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The 115 cells of a new set, group by group.
const QStringList kDefaultRow = cellsOf(QStringLiteral(
    "False 100 100 100 100 0 0 0 0 "
    "False 0 0 0 100 2 2 45 5 1 False False True 2 "
    "False 4 4 2 "
    "False 255 255 0 100 10 10 1 False False True 2 "
    "False 0 0 0 100 255 255 255 100 2 2 45 5 1 True False True False 2 "
    "False 5 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 False False "
    "False 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0"));

// A set with every flag on and a changed value in every filter.
clsFilterData changedSet() {
    // Each change lands in its own cell, so the row test can find it: AddG in 6, drop shadow
    // Distance in 17, blur Passes in 26, the glow colour in 28 to 30, bevel blOnTop in 56,
    // convolution Bias in 62 and colour matrix cell 4 in 99.
    clsFilterData set;
    set.blEditColor(true);
    set.fltEditColor()->AddG(-20);
    set.blDropShadow(true);
    set.fltDropShadow()->Distance(7.5f);
    set.blBlur(true);
    set.fltBlur()->Passes(3);
    set.blGlow(true);
    set.fltGlow()->GlowColor(0x123456);
    set.blBevel(true);
    set.fltBevel()->blOnTop(true);
    set.blConvolution(true);
    set.fltConvolution()->Bias(0.25f);
    set.blColorMatrix(true);
    set.fltColorMatrix()->MatrixTbl(4, -0.5f);
    return set;
}

} // namespace

TEST(clsFilterData, NewSetWritesTheDefaultRowAndReadsItBack) {
    // Guards the index arithmetic of every later test, which assumes 115 cells.
    ASSERT_EQ(kDefaultRow.size(), 115);
    clsCSV csv;
    csv.SetPosition(3, 0); // the cells of the element come first
    clsFilterData().Save(csv);
    EXPECT_EQ(rowOf(csv, 3), kDefaultRow);
    // The 115 cells written from column 3 leave the cursor on 3 + 114.
    EXPECT_EQ(csv.X(), 3 + 114); // on the last colour-matrix cell

    // A changed set is loaded, so the test shows Load overwrites every value and flag instead of
    // keeping the old ones.
    clsFilterData loaded = changedSet();
    csv.SetPosition(3, 0);
    loaded.Load(csv);
    EXPECT_EQ(csv.X(), 3 + 114);
    EXPECT_FALSE(loaded.CkUpDate(clsFilterData()));
}

TEST(clsFilterData, ChangedSetReadsBackWithEveryFlagInItsColumn) {
    const clsFilterData set = changedSet();
    clsCSV csv;
    set.Save(csv);
    const QStringList row = rowOf(csv);
    ASSERT_EQ(row.size(), 115);
    // One flag per group, in the order colour transform, drop shadow, blur, glow, bevel,
    // convolution, colour matrix.
    for (const int flag : {0, 9, 23, 27, 39, 58, 94})
        EXPECT_EQ(row[flag], QStringLiteral("True")) << "cell " << flag;
    EXPECT_EQ(row[6], QStringLiteral("-20"));                       // AddG
    EXPECT_EQ(row[17], QStringLiteral("7.5"));                      // drop shadow Distance
    EXPECT_EQ(row[26], QStringLiteral("3"));                        // blur Passes
    // 0x123456 holds red in the low byte, so the cells read 0x56, 0x34 and 0x12, which are 86, 52
    // and 18.
    EXPECT_EQ(row.mid(28, 3), cellsOf(QStringLiteral("86 52 18"))); // glow red, green, blue
    EXPECT_EQ(row[56], QStringLiteral("True"));                     // bevel blOnTop
    EXPECT_EQ(row[62], QStringLiteral("0.25"));                     // convolution Bias
    EXPECT_EQ(row[99], QStringLiteral("-0.5"));                     // colour matrix cell 4

    clsFilterData loaded;
    csv.SetPosition(0, 0);
    loaded.Load(csv);
    EXPECT_FALSE(loaded.CkUpDate(set));
    // The changed set must differ from a new one, so a CkUpDate that found no difference anywhere
    // would fail here.
    EXPECT_TRUE(loaded.CkUpDate(clsFilterData()));
}

TEST(clsFilterData, AnyFlagOrAnyValueOfADisabledFilterCountsAsAChange) {
    const std::vector<std::pair<const char*, std::function<void(clsFilterData&)>>> changes = {
        {"blEditColor", [](clsFilterData& s) { s.blEditColor(true); }},
        {"blDropShadow", [](clsFilterData& s) { s.blDropShadow(true); }},
        {"blBlur", [](clsFilterData& s) { s.blBlur(true); }},
        {"blGlow", [](clsFilterData& s) { s.blGlow(true); }},
        {"blBevel", [](clsFilterData& s) { s.blBevel(true); }},
        {"blConvolution", [](clsFilterData& s) { s.blConvolution(true); }},
        {"blColorMatrix", [](clsFilterData& s) { s.blColorMatrix(true); }},
        {"colour transform", [](clsFilterData& s) { s.fltEditColor()->MultA(50); }},
        {"drop shadow", [](clsFilterData& s) { s.fltDropShadow()->blKnockout(true); }},
        {"blur", [](clsFilterData& s) { s.fltBlur()->BlurY(5); }},
        {"glow", [](clsFilterData& s) { s.fltGlow()->GlowColorA(99); }},
        {"bevel", [](clsFilterData& s) { s.fltBevel()->HighlightColor(0); }},
        {"convolution", [](clsFilterData& s) { s.fltConvolution()->blClamp(true); }},
        {"colour matrix", [](clsFilterData& s) { s.fltColorMatrix()->MatrixTbl(19, 1); }},
    };
    // Each change is checked in both directions; the value changes are made with the filter's flag
    // off, so values of disabled filters still count.
    for (const auto& [name, change] : changes) {
        clsFilterData set;
        change(set);
        EXPECT_TRUE(set.CkUpDate(clsFilterData())) << name;
        EXPECT_TRUE(clsFilterData().CkUpDate(set)) << name;
    }
    // Two new sets do not differ.
    EXPECT_FALSE(clsFilterData().CkUpDate(clsFilterData()));
}

TEST(clsFilterData, CopyToOverwritesTheTargetsOwnObjectsThroughTheSetters) {
    // A Strength beyond the setter's limit can only come from a file.
    clsFilterData source = changedSet();
    clsCSV csv;
    source.Save(csv);
    // Cell 18 is the drop shadow Strength: 9 is the flag, 10 to 13 the colour and opacity, and 14
    // to 17 BlurX, BlurY, Angle and Distance.
    csv.SetValue(QStringLiteral("300"), 18, 0); // drop shadow Strength
    csv.SetPosition(0, 0);
    // Load keeps the 300 as it is, past the setter's 255.99.
    source.Load(csv);
    ASSERT_EQ(source.fltDropShadow()->Strength(), 300.0f);

    auto target = std::make_shared<clsFilterData>();
    // The target's own filter objects are held, so the test can check that CopyTo writes into them
    // instead of replacing them.
    const auto glow = target->fltGlow();
    const auto matrix = target->fltColorMatrix();
    source.CopyTo(target);
    EXPECT_EQ(target->fltGlow(), glow);
    EXPECT_EQ(target->fltColorMatrix(), matrix);
    // CopyTo goes through the setters, so the 300 becomes 255.99.
    EXPECT_EQ(target->fltDropShadow()->Strength(), 255.99f);
    EXPECT_TRUE(target->CkUpDate(source)); // 255.99 against the loaded 300
    // The held glow object shows the copied colour, so the copy reached it in place.
    EXPECT_EQ(glow->GlowColor(), 0x123456);

    const auto copy = source.Copy();
    // Copy gives the new set its own filter objects, while keeping the flags and values.
    EXPECT_NE(copy->fltBevel(), source.fltBevel());
    EXPECT_TRUE(copy->blBevel());
    EXPECT_TRUE(copy->fltBevel()->blOnTop());

    std::shared_ptr<clsFilterData> empty;
    // An empty target pointer is given a new set.
    clsFilterData().CopyTo(empty);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->CkUpDate(clsFilterData()));
}

// Values a file held past the setters' limits and rounding survive a kept copy and its restore.
TEST(clsFilterData, ExactCopyRestoresLoadedValuesBitForBitIntoTheSameObjects) {
    clsFilterData set = changedSet();
    clsCSV csv;
    set.Save(csv);
    // Cell 16, the Angle, holds 1.23456, which the setter would round to 1.2346; cell 24, the blur
    // BlurX, holds 40000, past 32767.99.
    csv.SetValue(QStringLiteral("1.23456"), 16, 0); // drop shadow Angle
    csv.SetValue(QStringLiteral("300"), 18, 0);     // drop shadow Strength
    csv.SetValue(QStringLiteral("40000"), 24, 0);   // blur BlurX
    csv.SetPosition(0, 0);
    set.Load(csv);
    clsCSV loaded;
    // The row as loaded, to compare with the row saved after the restore.
    set.Save(loaded);

    // ExactCopy keeps the loaded values as they are, in new objects, unlike CopyTo, which the test
    // above shows clamping.
    const auto kept = set.ExactCopy();
    EXPECT_NE(kept->fltBlur(), set.fltBlur());
    EXPECT_FALSE(kept->CkUpDate(set));
    const auto blur = set.fltBlur();
    const auto shadow = set.fltDropShadow();
    // A flag, two held objects and the matrix are changed, so the restore has something to undo.
    set.blBlur(false);
    blur->BlurX(3);
    shadow->Angle(90);
    set.fltColorMatrix()->MatrixTbl(0, 7);

    // ExactCopyTo writes back into the set's existing objects: blur and shadow stay the same
    // pointers and get 40000, 1.23456 and 300 back without rounding.
    kept->ExactCopyTo(set);
    EXPECT_EQ(set.fltBlur(), blur);
    EXPECT_EQ(set.fltDropShadow(), shadow);
    EXPECT_EQ(blur->BlurX(), 40000.0f);
    EXPECT_EQ(shadow->Angle(), 1.23456f);
    EXPECT_EQ(shadow->Strength(), 300.0f);
    EXPECT_FALSE(set.CkUpDate(*kept));
    clsCSV restored;
    set.Save(restored);
    // The restored set saves the same row as the loaded one, cell for cell.
    EXPECT_EQ(rowOf(restored), rowOf(loaded));
}

TEST(clsFilterData, CopyOfANewSetResetsTheTargetsOwnObjects) {
    auto target = std::make_shared<clsFilterData>();
    *target = changedSet();
    const auto blur = target->fltBlur();
    const auto matrix = target->fltColorMatrix();
    // Copying a new set resets the values in place: the target keeps its objects, and changedSet's
    // blur Passes 3 goes back to the default 2.
    clsFilterData().CopyTo(target);
    EXPECT_EQ(target->fltBlur(), blur);
    EXPECT_EQ(target->fltColorMatrix(), matrix);
    EXPECT_EQ(blur->Passes(), 2);
    clsCSV csv;
    target->Save(csv);
    // Every flag and value is back to the new set's row.
    EXPECT_EQ(rowOf(csv, 0), kDefaultRow);
}

TEST(clsFilterData, ObjectPropertiesShareObjectsAndRefuseNone) {
    clsFilterData set;
    auto editColor = std::make_shared<clsFilterEditColor>();
    // The setter shares the object it is given, so a later change through editColor shows in the
    // set.
    set.fltEditColor(editColor);
    editColor->AddR(9);
    EXPECT_EQ(set.fltEditColor()->AddR(), 9);

    // A null filter raises invalid argument and leaves the existing filter in place.
    EXPECT_EQ(errorOf([&] { set.fltBlur(nullptr); }), vb::err::InvalidArgument);
    EXPECT_TRUE(set.fltBlur());

    // A filter handed out outlives its set.
    std::shared_ptr<clsFilterGlow> glow;
    {
        clsFilterData gone;
        // The shared_ptr keeps the glow alive after the set is destroyed.
        glow = gone.fltGlow();
    }
    glow->Strength(3);
    EXPECT_EQ(glow->Strength(), 3.0f);
}

TEST(clsFilterData, AuthoringCopyWithoutNeighbourGivesNeutralFiltersForMissingOnes) {
    clsFilterData set;
    set.fltDropShadow()->BlurX(9); // this set's own values play no part in a neutral filter
    set.blBlur(true);
    set.fltBlur()->BlurX(6);
    for (const bool next : {false, true}) {
        // With no neighbour, a filter that is off here comes out neutral with its flag off:
        // default colour, blurs, Angle and Passes, with opacity, Distance and Strength set to 0. A
        // filter that is on, the blur, is copied into a new object with its BlurX 6.
        const auto result = set.AuthoringCopy(nullptr, next);
        EXPECT_FALSE(result->blDropShadow());
        const auto& shadow = *result->fltDropShadow();
        EXPECT_EQ(shadow.DropShadowColor(), 0);
        // 2 is the default, not the set's own 9.
        EXPECT_EQ(shadow.BlurX(), 2.0f);
        EXPECT_EQ(shadow.BlurY(), 2.0f);
        EXPECT_EQ(shadow.Angle(), 45.0f);
        EXPECT_EQ(shadow.Passes(), 2);
        EXPECT_EQ(shadow.DropShadowColorA(), 0);
        EXPECT_EQ(shadow.Distance(), 0.0f);
        EXPECT_EQ(shadow.Strength(), 0.0f);
        EXPECT_TRUE(result->blBlur());
        EXPECT_EQ(result->fltBlur()->BlurX(), 6.0f);
        EXPECT_NE(result->fltBlur(), set.fltBlur());
        EXPECT_FALSE(result->blEditColor());
        EXPECT_FALSE(result->blConvolution());
    }
}

TEST(clsFilterData, AuthoringCopyFadesInTheNeighboursFilters) {
    auto neighbour = std::make_shared<clsFilterData>();
    neighbour->blGlow(true);
    auto& glow = *neighbour->fltGlow();
    glow.GlowColor(0x0000FF);
    glow.BlurX(8);
    glow.BlurY(3);
    glow.Passes(1);
    glow.blInner(true);
    glow.blCompositeSource(false);
    neighbour->blConvolution(true);
    neighbour->fltConvolution()->Divisor(4);
    neighbour->blEditColor(true);
    neighbour->fltEditColor()->MultR(10);

    // A new set against a neighbour with next true: glow is off here but on there, so it comes on
    // with the neighbour's colour, blurs, Passes and flags, and with its opacity and Strength at
    // 0.
    const auto result = clsFilterData().AuthoringCopy(neighbour, true);
    EXPECT_TRUE(result->blGlow());
    const auto& faded = *result->fltGlow();
    EXPECT_EQ(faded.GlowColor(), 0x0000FF);
    EXPECT_EQ(faded.BlurX(), 8.0f);
    EXPECT_EQ(faded.BlurY(), 3.0f);
    EXPECT_EQ(faded.Passes(), 1);
    EXPECT_TRUE(faded.blInner());
    // The neighbour never set blKnockout, so false here is the neighbour's own value.
    EXPECT_FALSE(faded.blKnockout());
    EXPECT_FALSE(faded.blCompositeSource());
    EXPECT_EQ(faded.GlowColorA(), 0);
    EXPECT_EQ(faded.Strength(), 0.0f);

    // The matrix filters fade in from their defaults; the colour transform is this set's alone.
    EXPECT_TRUE(result->blConvolution());
    // The convolution comes on, but with default values, not the neighbour's Divisor 4.
    EXPECT_FALSE(result->fltConvolution()->CkUpDate(clsFilterConvolution()));
    EXPECT_FALSE(result->blEditColor());
    EXPECT_TRUE(result->fltEditColor()->CkDefault());
    // The drop shadow is off at both ends, so it stays off.
    EXPECT_FALSE(result->blDropShadow());

    // With the filter on at this end, this end's filter is copied, whatever the neighbour has.
    clsFilterData own;
    own.blGlow(true);
    own.fltGlow()->BlurX(1);
    own.blEditColor(true);
    own.fltEditColor()->AddB(5);
    // Here glow and the colour transform are on in this set, so its own glow, with BlurX 1 and the
    // default Strength 1, and its own AddB 5 are kept, with MultR at its default 100 and not the
    // neighbour's 10.
    const auto kept = own.AuthoringCopy(neighbour, false);
    EXPECT_EQ(kept->fltGlow()->BlurX(), 1.0f);
    EXPECT_EQ(kept->fltGlow()->Strength(), 1.0f);
    EXPECT_TRUE(kept->blEditColor());
    EXPECT_EQ(kept->fltEditColor()->AddB(), 5);
    EXPECT_EQ(kept->fltEditColor()->MultR(), 100);
}

TEST(clsFilterData, MorphingFollowsThisSetsFlagsAndNeverTheColourTransform) {
    clsFilterData start;
    start.blBlur(true);
    start.fltBlur()->BlurX(2);
    start.blEditColor(true);
    start.fltEditColor()->MultR(0);
    clsFilterData end = changedSet();
    end.fltBlur()->BlurX(4);

    // The flags come from start, where only blur and the colour transform are on, so the end's
    // other enabled filters stay off in the result.
    const auto result = start.Morphing(end, 0.5, 0.5);
    EXPECT_TRUE(result->blBlur());
    // BlurX 2 and 4 at 0.5 each give 3.
    EXPECT_EQ(result->fltBlur()->BlurX(), 3.0f);
    EXPECT_EQ(result->fltBlur()->Passes(), 2); // 2 and 3: 2.5 goes to 2
    EXPECT_FALSE(result->blEditColor());
    // start had MultR 0, but the result's colour transform is still the default.
    EXPECT_TRUE(result->fltEditColor()->CkDefault());
    for (const bool on : {result->blDropShadow(), result->blGlow(), result->blBevel(),
                          result->blConvolution(), result->blColorMatrix()})
        EXPECT_FALSE(on);
    // A filter that is off in start comes out equal to a new one, although the end changed the
    // glow colour.
    EXPECT_FALSE(result->fltGlow()->CkUpDate(clsFilterGlow()));

    // Every enabled filter is morphed; the colour transform stays off even when both ends have
    // it on.
    const clsFilterData both = changedSet();
    // A set morphed with itself at 0.25 and 0.75 keeps its values: -0.5 and 7.5 come out as they
    // went in.
    const auto all = both.Morphing(both, 0.25, 0.75);
    EXPECT_FALSE(all->blEditColor());
    EXPECT_TRUE(all->fltEditColor()->CkDefault());
    EXPECT_TRUE(all->blColorMatrix());
    EXPECT_EQ(all->fltColorMatrix()->MatrixTbl(4), -0.5f);
    EXPECT_EQ(all->fltDropShadow()->Distance(), 7.5f);
}

TEST(clsFilterData, RowEndingEarlyStopsLoadAtTheFirstMissingCell) {
    clsCSV csv;
    changedSet().Save(csv);
    clsCSV cut;
    // Only cells 0 to 49 are kept, so the row ends inside the bevel group, which runs from 39 to
    // 57.
    fillRow(cut, rowOf(csv).mid(0, 50));

    clsFilterData set;
    // Cell 50, the bevel Angle, is the first one missing; it reads as type mismatch, and the
    // cursor stays on it.
    EXPECT_EQ(errorOf([&] { set.Load(cut); }), vb::err::TypeMismatch);
    EXPECT_EQ(cut.X(), 50);
    // What was read before the missing cell stays stored.
    EXPECT_TRUE(set.blGlow());
    // The glow group, cells 27 to 38, was read in full before the failure.
    EXPECT_EQ(set.fltGlow()->GlowColor(), 0x123456);
    EXPECT_TRUE(set.blBevel());
    EXPECT_FALSE(set.fltBevel()->blOnTop()); // cell 56, not reached
}

TEST(clsFilterData, ConvolutionSizeOutsideOneToFiveMakesTheRowUnreadable) {
    QStringList row = kDefaultRow;
    row[59] = QStringLiteral("6"); // MatrixX
    clsCSV csv;
    fillRow(csv, row);
    clsFilterData set;
    // MatrixX 6 is outside 1 to 5, so Load raises overflow.
    EXPECT_EQ(errorOf([&] { set.Load(csv); }), vb::err::Overflow);
    // The convolution keeps the default 5 instead of storing 6.
    EXPECT_EQ(set.fltConvolution()->MatrixX(), 5);
}

// A row of new filters but for one value of a disabled filter keeps that value, in whichever
// filter it lies; the row writes back as it was read.
TEST(clsFilterData, AValueOfADisabledFilterInAnOtherwiseNewRowIsKept) {
    const int last = int(kDefaultRow.size()) - 1;
    // The cells are spread over the groups: the colour transform's MultR, the drop shadow BlurX,
    // the convolution MatrixX, a cell inside the convolution group, and the last colour matrix
    // cell.
    for (const int cell : {1, 14, 59, 85, last}) {
        SCOPED_TRACE(cell);
        QStringList row = kDefaultRow;
        // 3 differs from the default in each of the chosen cells, such as 100, 2, 5 or 0.
        row[cell] = QStringLiteral("3");
        clsCSV csv;
        fillRow(csv, row);
        clsFilterData set;
        set.Load(csv);
        // Load ends on the last cell whichever cell was changed.
        EXPECT_EQ(csv.X(), last);
        clsCSV out;
        set.Save(out);
        EXPECT_EQ(rowOf(out), row);
        // The single changed value makes the set differ from a new one, although every flag is
        // off.
        EXPECT_TRUE(set.CkUpDate(clsFilterData()));
    }
}

// A new set reads a row whole when it is a new set's row; a row that differs in a flag only is
// read cell by cell. Either way the row writes back as it was read, the cursor on its last cell.
TEST(clsFilterData, NewSetReadsANewRowOrAChangedFlag) {
    const int last = int(kDefaultRow.size()) - 1;
    const int flags[] = {-1, 0, 9, 23, 27, 39, 58, 94}; // -1: none changed
    for (const int flag : flags) {
        SCOPED_TRACE(flag);
        QStringList row = kDefaultRow;
        if (flag >= 0) {
            ASSERT_EQ(row[flag], QStringLiteral("False"));
            row[flag] = QStringLiteral("True");
        }
        clsCSV csv;
        // The row is placed from column 2, so the end cursor must be 2 + 114.
        fillRow(csv, row, 2);
        clsFilterData set;
        set.Load(csv);
        EXPECT_EQ(csv.X(), 2 + last);
        clsCSV out;
        set.Save(out);
        EXPECT_EQ(rowOf(out), row);
        // Only a changed flag makes the set differ from a new one; the unchanged row, -1, does
        // not.
        EXPECT_EQ(set.CkUpDate(clsFilterData()), flag >= 0);
        // Only the flag that was set turns on, e.g. cell 0 switches on the colour transform and
        // cell 94 the colour matrix.
        EXPECT_EQ(set.blEditColor(), flag == 0);
        EXPECT_EQ(set.blColorMatrix(), flag == 94);
    }
}

namespace {

// The values of one end of a tween, every field of every filter at it.
struct FilterEnd {
    std::uint8_t byte; // colour channels and opacities
    float coordinate;  // blur, angle, distance
    float strength;
    std::int32_t passes;
    float single; // convolution and colour matrix values
};

clsFilterData everyFilterAt(const FilterEnd& at) {
    // Multiplying by 0x010101 puts the byte in all three channels, e.g. 200 gives 0xC8C8C8.
    const std::int32_t rgb = at.byte * 0x010101;
    clsFilterData set;
    set.blDropShadow(true);
    set.blBlur(true);
    set.blGlow(true);
    set.blBevel(true);
    set.blConvolution(true);
    set.blColorMatrix(true);
    auto& shadow = *set.fltDropShadow();
    shadow.DropShadowColor(rgb);
    shadow.DropShadowColorA(at.byte);
    auto& glow = *set.fltGlow();
    glow.GlowColor(rgb);
    glow.GlowColorA(at.byte);
    auto& bevel = *set.fltBevel();
    bevel.ShadowColor(rgb);
    bevel.ShadowColorA(at.byte);
    bevel.HighlightColor(rgb);
    bevel.HighlightColorA(at.byte);
    auto& blur = *set.fltBlur();
    // Every value goes through a setter, so each end holds values already within that field's
    // limits.
    shadow.BlurX(at.coordinate);
    shadow.BlurY(at.coordinate);
    shadow.Angle(at.coordinate);
    shadow.Distance(at.coordinate);
    shadow.Strength(at.strength);
    shadow.Passes(at.passes);
    bevel.BlurX(at.coordinate);
    bevel.BlurY(at.coordinate);
    bevel.Angle(at.coordinate);
    bevel.Distance(at.coordinate);
    bevel.Strength(at.strength);
    bevel.Passes(at.passes);
    glow.BlurX(at.coordinate);
    glow.BlurY(at.coordinate);
    glow.Strength(at.strength);
    glow.Passes(at.passes);
    blur.BlurX(at.coordinate);
    blur.BlurY(at.coordinate);
    blur.Passes(at.passes);
    auto& convolution = *set.fltConvolution();
    convolution.DefaultColor(rgb);
    convolution.DefaultColorA(at.byte);
    convolution.Divisor(at.single);
    convolution.Bias(at.single);
    for (std::int32_t i = 0; i < clsFilterConvolution::kCells; ++i)
        convolution.MatrixTbl(i, at.single);
    for (std::int32_t i = 0; i < clsFilterColorMatrix::kCells; ++i)
        set.fltColorMatrix()->MatrixTbl(i, at.single);
    return set;
}

TEST(clsFilterData, MorphingPastEitherEndTakesEveryValueToItsLimit) {
    // Custom easing curves overshoot: the weights leave 0..1 (still adding up to 1) and the mix
    // passes what the fields hold.
    const clsFilterData low = everyFilterAt({0, -30000, 0, -2000000000, -3e38f});
    const clsFilterData high = everyFilterAt({200, 30000, 200, 2000000000, 3e38f});
    struct Case {
        const char* name;
        double sourceWeight;
        FilterEnd limit;
    };
    // Weight -0.5 on low and 1.5 on high lands past high: bytes 0 and 200 give 300, capped at 255;
    // coordinates give 60000 and Strength gives 300, capped at their maximum constants; passes
    // give 4e9, capped at INT32_MAX; singles give 6e38, capped at the float maximum. Weight 1.5 on
    // low goes past low the same way, to each minimum.
    const Case cases[] = {
        {"beyond the end",
         -0.5,
         {255, kFilterSingleMax, kFilterStrengthMax, INT32_MAX, std::numeric_limits<float>::max()}},
        {"before the start",
         1.5,
         {0, kFilterSingleMin, kFilterStrengthMin, INT32_MIN, -std::numeric_limits<float>::max()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<clsFilterData> result;
        // errorOf returning 0 means Morphing raises nothing, even though the mixes leave the range
        // of their float and integer types.
        ASSERT_EQ(errorOf([&] { result = low.Morphing(high, c.sourceWeight, 1 - c.sourceWeight); }),
                  0);
        // The expected set is built through the same setters from the limit values, so it holds
        // the value each field ends at.
        const clsFilterData expected = everyFilterAt(c.limit);
        EXPECT_FALSE(result->fltDropShadow()->CkUpDate(*expected.fltDropShadow()));
        EXPECT_FALSE(result->fltBlur()->CkUpDate(*expected.fltBlur()));
        EXPECT_FALSE(result->fltGlow()->CkUpDate(*expected.fltGlow()));
        EXPECT_FALSE(result->fltBevel()->CkUpDate(*expected.fltBevel()));
        EXPECT_FALSE(result->fltConvolution()->CkUpDate(*expected.fltConvolution()));
        EXPECT_FALSE(result->fltColorMatrix()->CkUpDate(*expected.fltColorMatrix()));
        // The opacity and Passes are also checked directly against the limits.
        EXPECT_EQ(result->fltGlow()->GlowColorA(), c.limit.byte);
        EXPECT_EQ(result->fltBevel()->Passes(), c.limit.passes);
    }
}

} // namespace
