// The drop shadow, glow, bevel and blur filters: one family with the same rules.
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "tests/model/filters/FilterRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One clamping float property of one member.
struct LimitedField {
    std::string name;
    // True for a Strength field; the first test expects Strength to clamp to 0..255.99, while the
    // other fields clamp to -32768..32767.99.
    bool strength;
    // New filter, value set, value read back.
    std::function<float(float)> setAndGet;
    // The field's cell replaced by the text: the value Load stores, and the value of its CopyTo.
    std::function<std::pair<float, float>(const QString&)> loadAndCopy;
};

// Filter is named explicitly, while Get and Set are deduced from the macro's lambdas; both probes
// capture column, get and set by value, so the returned LimitedField can be called long after this
// function returns.
template <typename Filter, typename Get, typename Set>
LimitedField limitedField(std::string name, bool strength, int column, Get get, Set set) {
    return {std::move(name), strength,
            [=](float value) {
                // A fresh default filter for each call, so no earlier value can leak into the
                // read-back.
                Filter filter;
                set(filter, value);
                return get(filter);
            },
            [=](const QString& text) {
                // Saves a default filter first, so every other cell of the row is valid and Load
                // reads defaults everywhere except the one overwritten cell.
                clsCSV csv;
                Filter().Save(csv);
                csv.SetValue(text, column, 0);
                // Save leaves the cursor on the last cell it wrote, so it is put back to the row
                // start before Load.
                csv.SetPosition(0, 0);
                Filter loaded;
                loaded.Load(csv);
                // copy starts empty and is dereferenced below, so this relies on CopyTo creating
                // the object when the pointer is null.
                std::shared_ptr<Filter> copy;
                loaded.CopyTo(copy);
                return std::pair{get(loaded), get(*copy)};
            }};
}

// Turns the class and property into the trace name, e.g. "clsFilterGlow.Strength", and wraps the
// overloaded pair Property() and Property(v) in lambdas, because an overloaded member cannot be
// passed as one function pointer.
#define LIMITED(Filter, Property, strength, column)                                                \
    limitedField<Filter>(                                                                          \
        #Filter "." #Property, strength, column, [](const Filter& f) { return f.Property(); },     \
        [](Filter& f, float v) { f.Property(v); })

// Each column is the field's index within its filter's own saved row, e.g. drop shadow cells 0 to
// 3 are red, green, blue and opacity, then 4 to 8 are BlurX, BlurY, Angle, Distance and Strength;
// blur has no colour, so its BlurX is cell 0. The vector is built once, on the first call.
const std::vector<LimitedField>& limitedFields() {
    static const std::vector<LimitedField> fields = {
        LIMITED(clsFilterDropShadow, BlurX, false, 4),
        LIMITED(clsFilterDropShadow, BlurY, false, 5),
        LIMITED(clsFilterDropShadow, Angle, false, 6),
        LIMITED(clsFilterDropShadow, Distance, false, 7),
        LIMITED(clsFilterDropShadow, Strength, true, 8),
        LIMITED(clsFilterGlow, BlurX, false, 4),
        LIMITED(clsFilterGlow, BlurY, false, 5),
        LIMITED(clsFilterGlow, Strength, true, 6),
        LIMITED(clsFilterBevel, BlurX, false, 8),
        LIMITED(clsFilterBevel, BlurY, false, 9),
        LIMITED(clsFilterBevel, Angle, false, 10),
        LIMITED(clsFilterBevel, Distance, false, 11),
        LIMITED(clsFilterBevel, Strength, true, 12),
        LIMITED(clsFilterBlur, BlurX, false, 0),
        LIMITED(clsFilterBlur, BlurY, false, 1),
    };
    return fields;
}

// CkMorphing and CkUpDate of a new filter against one with a change.
template <typename Filter, typename Change>
std::pair<bool, bool> compareChanged(Change change) {
    // The default-constructed original is the baseline, so the pair tells whether this one change
    // needs interpolating and whether it counts as a change at all.
    const Filter original;
    Filter changed;
    change(changed);
    return {original.CkMorphing(changed), original.CkUpDate(changed)};
}

// Saves `filter` from column 2 on, compares the cells and where the cursor ends (on the last
// cell), and reads them back into a new filter.
template <typename Filter>
void expectCells(const Filter& filter, const QString& row) {
    const QStringList expected = cellsOf(row);
    clsCSV csv;
    // Starting at column 2 checks that Save writes from the cursor rather than from column 0.
    csv.SetPosition(2, 0);
    filter.Save(csv);
    EXPECT_EQ(rowOf(csv, 2), expected);
    // For example, the 13 drop shadow cells written from column 2 leave X at 14.
    EXPECT_EQ(csv.X(), 2 + expected.size() - 1);
    Filter loaded;
    // Save moved the cursor to the last cell, so it is reset before reading the same cells back.
    csv.SetPosition(2, 0);
    loaded.Load(csv);
    // CkUpDate false means the loaded filter matches the saved one in every value it compares.
    EXPECT_FALSE(loaded.CkUpDate(filter));
    // Load must end on the same last cell as Save, so a caller reading the groups one after
    // another stays in step.
    EXPECT_EQ(csv.X(), 2 + expected.size() - 1);
}

} // namespace

TEST(ShadowFilters, SettersLimitAndRoundToFourDecimalsLoadDoesNotCopyToDoes) {
    struct Case {
        float value;
        float coordinate; // BlurX, BlurY, Angle, Distance
        float strength;
    };
    // value is both the number given to the setter and the cell text; coordinate and strength are
    // what the setter should leave. Halves round to the even neighbour at four decimals: 0.03125
    // gives 0.0312, 0.09375 gives 0.0938, 0.15625 gives 0.1562. Strength has a floor of 0, so -1
    // gives 0, and a ceiling of 255.99, so 256 gives 255.99.
    const Case cases[] = {
        {-40000.0f, -32768.0f, 0.0f},   {-32768.5f, -32768.0f, 0.0f},
        {-32768.0f, -32768.0f, 0.0f},   {-1.0f, -1.0f, 0.0f},
        {-0.03125f, -0.0312f, 0.0f},    {0.0f, 0.0f, 0.0f},
        {0.03125f, 0.0312f, 0.0312f}, // halves go to the even neighbour
        {0.09375f, 0.0938f, 0.0938f},   {0.15625f, 0.1562f, 0.1562f},
        {1.23456f, 1.2346f, 1.2346f},   {1.00004f, 1.0f, 1.0f},
        {45.0f, 45.0f, 45.0f},          {255.99f, 255.99f, 255.99f},
        {256.0f, 256.0f, 255.99f},      {32767.99f, 32767.99f, 255.99f},
        {40000.0f, 32767.99f, 255.99f},
    };
    for (const Case& c : cases) {
        // vb::CStr gives the text a file would hold, so the Load path reads the same number the
        // setter was given.
        const QString text = vb::CStr(c.value);
        for (const LimitedField& field : limitedFields()) {
            SCOPED_TRACE(field.name + " = " + text.toStdString());
            // The strength flag picks the expected column, e.g. 40000 gives 32767.99 for BlurX but
            // 255.99 for Strength.
            const float expected = field.strength ? c.strength : c.coordinate;
            EXPECT_EQ(field.setAndGet(c.value), expected);
            const auto [loaded, copied] = field.loadAndCopy(text);
            // Load stores the cell as read, without clamping or rounding, so it must equal the raw
            // value, even 40000 or -40000.
            EXPECT_EQ(loaded, c.value);
            // CopyTo passes the loaded value through the setters, so the copy shows the clamped
            // and rounded value.
            EXPECT_EQ(copied, expected);
        }
    }

    // The limits as cell texts.
    clsFilterDropShadow shadow;
    // BlurX 40000 saves as 32767.99, Strength 256 as 255.99 and Distance 0.03125 as 0.0312.
    shadow.BlurX(40000);
    shadow.Strength(256);
    shadow.Distance(0.03125f);
    clsCSV csv;
    shadow.Save(csv);
    // mid(4, 5) takes cells 4 to 8; BlurY 2 and Angle 45 are the defaults, left between the two
    // set values.
    EXPECT_EQ(rowOf(csv).mid(4, 5), cellsOf(QStringLiteral("32767.99 2 45 0.0312 255.99")));
}

TEST(ShadowFilters, ColourPropertiesKeepThreeBytes) {
    clsFilterDropShadow shadow;
    shadow.DropShadowColor(1193046); // &H123456
    EXPECT_EQ(shadow.DropShadowColor(), 1193046);
    // The integer holds red in its low byte, but the text is #RRGGBB, so &H123456 reads back as
    // #563412.
    EXPECT_EQ(shadow.DropShadowColorText(), QStringLiteral("#563412"));
    // Bits above the third byte are dropped, so adding 1 << 24 leaves the value unchanged.
    shadow.DropShadowColor(1193046 + (1 << 24));
    EXPECT_EQ(shadow.DropShadowColor(), 1193046);
    // -1 has every bit set, so masking to three bytes gives 0xFFFFFF.
    shadow.DropShadowColor(-1);
    EXPECT_EQ(shadow.DropShadowColor(), 0xFFFFFF);
    EXPECT_EQ(shadow.DropShadowColorText(), QStringLiteral("#FFFFFF"));

    EXPECT_EQ(clsFilterGlow().GlowColorText(), QStringLiteral("#FFFF00"));
    // The glow default text #FFFF00 is 0x00FFFF as an integer, because the byte order is reversed.
    EXPECT_EQ(clsFilterGlow().GlowColor(), 0x00FFFF);
    clsFilterBevel bevel;
    EXPECT_EQ(bevel.ShadowColorText(), QStringLiteral("#000000"));
    EXPECT_EQ(bevel.HighlightColorText(), QStringLiteral("#FFFFFF"));
    bevel.HighlightColor(0x0A0B0C);
    EXPECT_EQ(bevel.HighlightColorText(), QStringLiteral("#0C0B0A"));
    // Setting the highlight leaves the shadow at its default of 0.
    EXPECT_EQ(bevel.ShadowColor(), 0);

    // Cells hold red, green, blue.
    clsCSV csv;
    shadow.DropShadowColor(0x030201);
    shadow.Save(csv);
    // 0x030201 holds red 1, green 2 and blue 3 from the low byte up, and the cells follow that
    // order.
    EXPECT_EQ(rowOf(csv).mid(0, 3), cellsOf(QStringLiteral("1 2 3")));
}

TEST(ShadowFilters, MorphingRoundsHalvesToEvenAndPassesValuesThroughTheSetters) {
    enum class Value { Red, Blue, Opacity, Passes, BlurX, Angle };
    // Blue is shifted into the third byte, so red and green stay 0 and get can read it back with
    // >> 16.
    const auto set = [](clsFilterDropShadow& f, Value v, double x) {
        switch (v) {
        case Value::Red:
            f.DropShadowColor(static_cast<std::int32_t>(x));
            break;
        case Value::Blue:
            f.DropShadowColor(static_cast<std::int32_t>(x) << 16);
            break;
        case Value::Opacity:
            f.DropShadowColorA(static_cast<std::uint8_t>(x));
            break;
        case Value::Passes:
            f.Passes(static_cast<std::int32_t>(x));
            break;
        case Value::BlurX:
            f.BlurX(static_cast<float>(x));
            break;
        case Value::Angle:
            f.Angle(static_cast<float>(x));
            break;
        }
    };
    const auto get = [](const clsFilterDropShadow& f, Value v) -> double {
        switch (v) {
        case Value::Red:
            return f.DropShadowColor() & 0xFF;
        case Value::Blue:
            return f.DropShadowColor() >> 16;
        case Value::Opacity:
            return f.DropShadowColorA();
        case Value::Passes:
            return f.Passes();
        case Value::BlurX:
            return f.BlurX();
        case Value::Angle:
            return f.Angle();
        }
        // Not reached for any listed enumerator; it gives the lambda a return on every path.
        return 0;
    };
    struct Case {
        const char* name;
        Value value;
        double from, to, sourceWeight, destinationWeight, expected;
    };
    // Each expected value is from * sourceWeight + to * destinationWeight: red 255 and 0 at 0.5
    // each give 127.5, which rounds to the even 128; blue 1 gives 0.5, which rounds to 0, and 3
    // gives 1.5, which rounds to 2; Passes 2 and 3 at 0.25 and 0.75 give 2.75, which rounds to 3.
    // Blur keeps fractions: 1 and 2 give 1.5, but 0 and 0.0625 give 0.03125, which the setter
    // rounds to 0.0312.
    const Case cases[] = {
        {"channel 127.5", Value::Red, 255, 0, 0.5, 0.5, 128},
        {"channel 0.5", Value::Blue, 1, 0, 0.5, 0.5, 0},
        {"channel 1.5", Value::Blue, 3, 0, 0.5, 0.5, 2},
        {"opacity 50", Value::Opacity, 100, 0, 0.5, 0.5, 50},
        {"opacity 0.5", Value::Opacity, 1, 0, 0.5, 0.5, 0},
        {"opacity 2.5", Value::Opacity, 5, 0, 0.5, 0.5, 2},
        {"passes 2.5", Value::Passes, 2, 3, 0.5, 0.5, 2},
        {"passes 3.5", Value::Passes, 3, 4, 0.5, 0.5, 4},
        {"passes 2.75", Value::Passes, 2, 3, 0.25, 0.75, 3},
        {"blur 1.5", Value::BlurX, 1, 2, 0.5, 0.5, 1.5},
        {"blur rounded by its setter", Value::BlurX, 0, 0.0625, 0.5, 0.5, 0.0312f},
        {"angle at the start", Value::Angle, 90, 0, 1, 0, 90},
        {"angle at the end", Value::Angle, 90, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsFilterDropShadow from;
        clsFilterDropShadow to;
        set(from, c.value, c.from);
        set(to, c.value, c.to);
        // The result is a new filter returned through a pointer; from and to are left as they
        // were.
        const auto result = from.Morphing(to, c.sourceWeight, c.destinationWeight);
        EXPECT_EQ(get(*result, c.value), c.expected);
    }

    // A loaded value beyond a limit meets the setter's limit on the way into the morph.
    clsCSV csv;
    // Cell 8, the Strength, holds 300, past the 255.99 limit; Load keeps it as read.
    fillRow(csv, cellsOf(QStringLiteral("0 0 0 100 2 2 45 5 300 False False True 2")));
    clsFilterDropShadow loaded;
    loaded.Load(csv);
    // Morphing the filter with itself at 0.5 each would give 300, but the mix passes through the
    // Strength setter, so the result is 255.99.
    EXPECT_EQ(loaded.Morphing(loaded, 0.5, 0.5)->Strength(), 255.99f);
}

TEST(ShadowFilters, MorphingTakesTheFlagsOfThisFilterAndMorphsEveryColour) {
    clsFilterBevel from;
    from.blInner(false);
    from.blOnTop(true);
    from.HighlightColorA(0);
    clsFilterBevel to;
    to.blKnockout(true);
    to.HighlightColor(0);
    to.ShadowColor(0xFFFFFF);
    to.ShadowColorA(0);
    to.HighlightColorA(1);
    to.Distance(15);
    // Only to has blKnockout on and only from has blOnTop on; the result follows from, so it shows
    // blOnTop and not blKnockout.
    const auto bevel = from.Morphing(to, 0.5, 0.5);
    EXPECT_FALSE(bevel->blInner());
    EXPECT_FALSE(bevel->blKnockout());
    // blCompositeSource is true by default on both ends.
    EXPECT_TRUE(bevel->blCompositeSource());
    EXPECT_TRUE(bevel->blOnTop());
    // The default white highlight and to's 0 mix to 127.5 in each channel, which rounds to the
    // even 128, giving 0x808080; the shadow mixes 0 with 0xFFFFFF the same way.
    EXPECT_EQ(bevel->HighlightColor(), 0x808080);
    EXPECT_EQ(bevel->ShadowColor(), 0x808080);
    // Opacity 0 and 1 mix to 0.5, which rounds to the even 0.
    EXPECT_EQ(bevel->HighlightColorA(), 0);
    // The default shadow opacity of 100 and to's 0 give 50.
    EXPECT_EQ(bevel->ShadowColorA(), 50);
    // The default Distance of 5 and 15 give 10.
    EXPECT_EQ(bevel->Distance(), 10.0f);

    clsFilterGlow glowTo;
    glowTo.GlowColor(0xFF0000);
    glowTo.blKnockout(true);
    glowTo.Strength(3);
    // The default glow 0x00FFFF has red and green 255 and blue 0; the mix takes 0.25 of it and
    // 0.75 of blue 255.
    const auto glow = clsFilterGlow().Morphing(glowTo, 0.25, 0.75);
    EXPECT_EQ(glow->GlowColor(), 0xBF4040); // 63.75 -> 64, 191.25 -> 191
    // The default Strength of 1 and 3 give 0.25 + 2.25 = 2.5.
    EXPECT_EQ(glow->Strength(), 2.5f);
    EXPECT_FALSE(glow->blKnockout());

    clsFilterBlur blurTo;
    blurTo.BlurY(0);
    blurTo.Passes(1);
    const auto blur = clsFilterBlur().Morphing(blurTo, 0.5, 0.5);
    // The default BlurY of 4 and 0 give 2.
    EXPECT_EQ(blur->BlurY(), 2.0f);
    EXPECT_EQ(blur->Passes(), 2); // 1.5 -> 2
}

TEST(ShadowFilters, FlagsAloneChangeTheFilterButNeedNoMorphing) {
    struct Case {
        const char* name;
        std::pair<bool, bool> morphingAndUpdate; // of a new filter against a changed one
        bool interpolated;
    };
    // The first four cases change only a flag, so they need no morphing; the rest change a value,
    // even by the smallest step at four decimals, from 5 to 5.0001, or by one in one colour
    // channel.
    const Case cases[] = {
        {"drop shadow blKnockout",
         compareChanged<clsFilterDropShadow>([](auto& f) { f.blKnockout(true); }), false},
        {"drop shadow blInner",
         compareChanged<clsFilterDropShadow>([](auto& f) { f.blInner(true); }), false},
        {"glow blCompositeSource",
         compareChanged<clsFilterGlow>([](auto& f) { f.blCompositeSource(false); }), false},
        {"bevel blOnTop", compareChanged<clsFilterBevel>([](auto& f) { f.blOnTop(true); }), false},
        {"drop shadow opacity",
         compareChanged<clsFilterDropShadow>([](auto& f) { f.DropShadowColorA(99); }), true},
        {"drop shadow Distance",
         compareChanged<clsFilterDropShadow>([](auto& f) { f.Distance(5.0001f); }), true},
        {"glow colour", compareChanged<clsFilterGlow>([](auto& f) { f.GlowColor(0x00FFFE); }),
         true},
        {"bevel highlight colour",
         compareChanged<clsFilterBevel>([](auto& f) { f.HighlightColor(0); }), true},
        {"bevel Passes", compareChanged<clsFilterBevel>([](auto& f) { f.Passes(3); }), true},
        {"blur BlurY", compareChanged<clsFilterBlur>([](auto& f) { f.BlurY(4.5f); }), true},
        {"nothing", compareChanged<clsFilterBevel>([](auto&) {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [morphing, update] = c.morphingAndUpdate;
        EXPECT_EQ(morphing, c.interpolated);
        // Every case except "nothing" changed something, and the check finds that case by its name
        // string.
        EXPECT_EQ(update, std::string(c.name) != "nothing");
    }
}

TEST(ShadowFilters, NeutralCopiesKeepTheReferencesLookAndZeroItsStrength) {
    clsFilterGlow glow;
    glow.GlowColor(0x112233);
    glow.BlurX(8);
    glow.BlurY(3);
    glow.Passes(3);
    glow.blKnockout(true);
    glow.Strength(4);
    // The reference is a copy of glow taken after every value is set.
    const auto glowReference = std::make_shared<clsFilterGlow>(glow);
    std::shared_ptr<clsFilterGlow> neutralGlow;
    // A default filter is given the reference: the result keeps the reference's colour, blurs,
    // Passes and flags, but its opacity and Strength are 0.
    clsFilterGlow().AuthoringCopyTo(neutralGlow, glowReference);
    EXPECT_EQ(neutralGlow->GlowColor(), 0x112233);
    EXPECT_EQ(neutralGlow->BlurX(), 8.0f);
    EXPECT_EQ(neutralGlow->BlurY(), 3.0f);
    EXPECT_EQ(neutralGlow->Passes(), 3);
    EXPECT_TRUE(neutralGlow->blKnockout());
    // The reference's opacity of 100 is zeroed as well.
    EXPECT_EQ(neutralGlow->GlowColorA(), 0);
    EXPECT_EQ(neutralGlow->Strength(), 0.0f);

    // Without a reference: the defaults, or the target's own values, with the zeroed ones 0.
    std::shared_ptr<clsFilterBevel> bevel;
    // With no reference and an empty target, a new filter is made from the defaults, with both
    // opacities, Distance and Strength set to 0.
    clsFilterBevel().AuthoringCopyTo(bevel, nullptr);
    clsFilterBevel expected;
    expected.ShadowColorA(0);
    expected.HighlightColorA(0);
    expected.Distance(0);
    expected.Strength(0);
    EXPECT_FALSE(bevel->CkUpDate(expected));
    // AuthoringCopy returns the same neutral filter as a new object.
    EXPECT_FALSE(clsFilterBevel().AuthoringCopy()->CkUpDate(expected));

    auto shadow = std::make_shared<clsFilterDropShadow>();
    shadow->BlurX(7);
    shadow->blInner(true);
    clsFilterDropShadow other; // its own values play no part
    other.Angle(10);
    // The target already exists, so it keeps its BlurX 7, blInner and default Angle 45; other's
    // Angle 10 does not reach it, and only the zeroed fields change.
    other.AuthoringCopyTo(shadow, nullptr);
    EXPECT_EQ(shadow->BlurX(), 7.0f);
    EXPECT_TRUE(shadow->blInner());
    EXPECT_EQ(shadow->Angle(), 45.0f);
    EXPECT_EQ(shadow->Distance(), 0.0f);
    EXPECT_EQ(shadow->Strength(), 0.0f);
    EXPECT_EQ(shadow->DropShadowColorA(), 0);

    auto blurReference = std::make_shared<clsFilterBlur>();
    blurReference->Passes(3);
    std::shared_ptr<clsFilterBlur> blur;
    // Blur has no opacity or Strength, so its two blur radii are zeroed instead, while Passes 3
    // comes from the reference.
    clsFilterBlur().AuthoringCopyTo(blur, blurReference);
    EXPECT_EQ(blur->BlurX(), 0.0f);
    EXPECT_EQ(blur->BlurY(), 0.0f);
    EXPECT_EQ(blur->Passes(), 3);
}

TEST(ShadowFilters, EachMemberWritesItsCellsAndReadsThemBack) {
    clsFilterDropShadow shadow;
    shadow.DropShadowColor(0x0000FF);
    shadow.DropShadowColorA(55);
    shadow.BlurX(1.5f);
    shadow.Angle(-90);
    shadow.blInner(true);
    shadow.Passes(3);
    clsFilterGlow glow;
    glow.blKnockout(true);
    // 0.0001 is the smallest step at four decimals, and it must survive the save and load.
    glow.Strength(0.0001f);
    clsFilterBevel bevel;
    bevel.blOnTop(true);
    bevel.HighlightColorA(7);
    clsFilterBlur blur;
    blur.BlurY(12.25f);

    {
        SCOPED_TRACE("drop shadow");
        // Cells 9 to 12 are blInner, blKnockout, blCompositeSource and Passes.
        expectCells(shadow, QStringLiteral("255 0 0 55 1.5 2 -90 5 1 True False True 3"));
    }
    {
        SCOPED_TRACE("glow");
        // The glow row has no Angle or Distance, so Strength 0.0001 sits in cell 6.
        expectCells(glow, QStringLiteral("255 255 0 100 10 10 0.0001 False True True 2"));
    }
    {
        SCOPED_TRACE("bevel");
        // The bevel's two colour groups come first, the shadow and then the highlight with its
        // opacity of 7; blOnTop is the last flag, before Passes.
        expectCells(bevel,
                    QStringLiteral("0 0 0 100 255 255 255 7 2 2 45 5 1 True False True True 2"));
    }
    {
        SCOPED_TRACE("blur");
        // The blur row is BlurX (default 4), BlurY and Passes.
        expectCells(blur, QStringLiteral("4 12.25 2"));
    }
}

TEST(ShadowFilters, CellsThatDoNotConvertStopLoad) {
    // The drop shadow row that the cases spoil one cell at a time; cell 3 holds the opacity 55.
    const QStringList row = cellsOf(QStringLiteral("1 2 3 55 1.5 2 -90 5 1 True False True 3"));
    struct Case {
        int column;
        QString text;
        std::int32_t error;
    };
    // A blank colour cell and non-numeric text give type mismatch. 256 overflows the byte colour
    // cell, -1 the opacity byte, 1E+39 the float Angle, and 2147483648 the Int32 Passes.
    const Case cases[] = {
        {0, QString(), vb::err::TypeMismatch},
        {1, QStringLiteral("256"), vb::err::Overflow},
        {3, QStringLiteral("-1"), vb::err::Overflow},
        {4, QStringLiteral("wide"), vb::err::TypeMismatch},
        {6, QStringLiteral("1E+39"), vb::err::Overflow},
        {9, QStringLiteral("maybe"), vb::err::TypeMismatch},
        {12, QStringLiteral("2147483648"), vb::err::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QStringList cells = row;
        cells[c.column] = c.text;
        clsCSV csv;
        fillRow(csv, cells);
        clsFilterDropShadow shadow;
        // Load raises at the first bad cell, and errorOf returns that error code.
        EXPECT_EQ(errorOf([&] { shadow.Load(csv); }), c.error);
        // The cursor is left on the cell that failed.
        EXPECT_EQ(csv.X(), c.column);
        // Opacity is cell 3, so only failures after it can show that 55 was stored; what was read
        // before the failure stays stored.
        if (c.column > 3) {
            EXPECT_EQ(shadow.DropShadowColorA(), 55); // read before the failing cell
        }
    }
    // Booleans read in any letter case, or as numbers.
    QStringList cells = row;
    // Lower-case false reads as False, and -1 reads as True.
    cells[9] = QStringLiteral("false");
    cells[10] = QStringLiteral("-1");
    clsCSV csv;
    fillRow(csv, cells);
    clsFilterDropShadow shadow;
    shadow.Load(csv);
    EXPECT_FALSE(shadow.blInner());
    EXPECT_TRUE(shadow.blKnockout());
}
