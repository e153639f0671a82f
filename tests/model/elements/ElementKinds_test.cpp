/*
 * Checks the element kinds that NewKeyFrameObject makes from symbol type codes. It covers that
 * each kind keeps its code through copies and passes placement calls on with their rounding and
 * clamping. It also covers how the text and sprite kinds hold effect settings, how Compare and
 * CopyTo behave within and across kinds, and which cells each kind writes after the shared
 * placement rows. place() gives a source a recognisable placement with one tween point.
 * PlacementRow is the first row a kind writes at its default placement. Kind-specific settings are
 * reached by casting to clsObjText, clsObjSprite or clsObjVector.
 */
#include "model/effects/clsEffectElement.h"
#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsObjBitmap.h"
#include "model/elements/clsObjButton.h"
#include "model/elements/clsObjKoma.h"
#include "model/elements/clsObjMovie.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/elements/clsTweenPointData.h"
#include "model/timeline/KeyFrameObjectFactory.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Casts the factory's object to a layer element. The cast yields null for an object of any other
// class, which the tests assert against.
std::shared_ptr<clsLayerObjElement> elementOf(std::int32_t symbolType) {
    return std::dynamic_pointer_cast<clsLayerObjElement>(NewKeyFrameObject(symbolType));
}

// Every value set here differs from its default. Bright is included because Compare leaves it out,
// so its arrival is checked on its own.
void place(clsLayerObjElement& e) {
    e.X(12.5f);
    e.Y(-3);
    e.ScaleX(2);
    e.Angle(45);
    e.Bright(10);
    e.Addtp(tweenPoint(1, 7, 8));
}

// The first row at the default placement: scales of 1 stored as 10000, Toumei 100, mode XY, and no
// custom curves.
const QStringList PlacementRow = cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 XY False 0 0");

} // namespace

// For each code, the element made reports that code, rounds X to one decimal (12.34 becomes 12.3)
// and clamps SkewX to 89. Copy keeps the kind and the points, while Copy(false) drops the points.
TEST(ElementKinds, TypeCodesAndForwarding) {
    const std::int32_t types[] = {3, 4, 6, 7, 8, 9, 11, 12};
    for (const std::int32_t type : types) {
        SCOPED_TRACE(type);
        const auto e = elementOf(type);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->eType(), type);
        // Every member reaches the inner element with its decimal and clamp rules.
        e->X(12.34f);
        e->SkewX(90);
        e->Addtp(std::make_shared<clsTweenPointData>());
        EXPECT_EQ(e->X(), 12.3f);
        EXPECT_EQ(e->SkewX(), 89.0f);
        EXPECT_EQ(e->tpCount(), 1);
        EXPECT_EQ(e->Copy()->eType(), type) << "a copy is of the same kind";
        EXPECT_EQ(e->Copy()->tpCount(), 1);
        EXPECT_EQ(e->Copy(false)->tpCount(), 0);
    }
}

// A text element starts with letter-by-letter enabled and on. A sprite starts with both off and 20
// effect frames.
TEST(ElementKinds, EffectSettingsOfTextAndSprite) {
    clsObjText text;
    EXPECT_TRUE(text.inEfElement()->ApplyOneEnable());
    EXPECT_TRUE(text.inEfElement()->blApplyOne());
    clsObjSprite sprite;
    EXPECT_FALSE(sprite.inEfElement()->ApplyOneEnable());
    EXPECT_FALSE(sprite.inEfElement()->blApplyOne());
    EXPECT_EQ(sprite.inEfElement()->EffectFrames(), 20);
}

// The copy saves the same rows but owns its effect settings. Renaming the copy's effect leaves the
// original unchanged and makes Compare report a difference, so the text kind's Compare includes
// effect settings.
TEST(ElementKinds, CopyOfATextElementHasItsOwnEffectSettings) {
    clsObjText text;
    place(text);
    text.inEfElement()->blEffect(true);
    text.inEfElement()->EffectName(QStringLiteral("Drop"));

    const auto copy = std::dynamic_pointer_cast<clsObjText>(text.Copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(text.Compare(*copy, true));
    EXPECT_EQ(savedRows(*copy), savedRows(text));
    EXPECT_NE(copy->inEfElement(), text.inEfElement());
    copy->inEfElement()->EffectName(QStringLiteral("Other"));
    EXPECT_EQ(text.inEfElement()->EffectName(), QStringLiteral("Drop"));
    EXPECT_FALSE(text.Compare(*copy)) << "the effect settings take part";
}

// Bitmaps compare equal despite different Bright and eBlend values. Sprites differ once their
// effect settings differ. Comparing an element with another kind raises 13.
TEST(ElementKinds, CompareOfEffectKindsAndOfOtherKinds) {
    clsObjBitmap a;
    clsObjBitmap b;
    b.Bright(70);
    b.eBlend(4);
    EXPECT_TRUE(a.Compare(b));

    clsObjSprite s1;
    clsObjSprite s2;
    EXPECT_TRUE(s1.Compare(s2));
    s2.inEfElement()->blEffect(true);
    EXPECT_FALSE(s1.Compare(s2));
    s2.X(1);
    EXPECT_FALSE(s1.Compare(s2)) << "a placement difference answers first";

    clsObjText text;
    EXPECT_EQ(errorOf([&] { text.Compare(a); }), 13) << "another kind is a type failure";
    clsObjVector vector;
    EXPECT_EQ(errorOf([&] { vector.Compare(a); }), 13);
}

// CopyTo between kinds: the placement always travels, a kind's own settings only to a target
// of the same kind; an empty target receives a plain element with the placement alone.
TEST(ElementKinds, CopyToAcrossKinds) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    // The expectations below treat 4 and 7 as the kinds with effect settings and 6 as the vector
    // kind. They also expect a 9 copied onto an 8 to keep the code 9.
    const Case cases[] = {
        {4, 7}, {7, 4}, {4, 4}, {7, 7}, {6, 3}, {8, 3}, {9, 8}, {6, 6}, {3, 12}, {11, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const auto source = elementOf(c.from);
        place(*source);
        if (auto text = std::dynamic_pointer_cast<clsObjText>(source))
            text->inEfElement()->EffectName(QStringLiteral("E"));
        if (auto sprite = std::dynamic_pointer_cast<clsObjSprite>(source))
            sprite->inEfElement()->EffectName(QStringLiteral("E"));
        if (auto vector = std::dynamic_pointer_cast<clsObjVector>(source)) {
            vector->blFreeTrans(true);
            // Moving corner 2 away from the origin is what makes blFreeTransEx read true on the
            // source.
            vector->FreeTransPoint(2, {1000, 800});
        }

        auto target = elementOf(c.to);
        // Kept to check that CopyTo fills the existing target rather than replacing the pointer.
        const auto before = target;
        source->CopyTo(target);
        EXPECT_EQ(target, before) << "the target object itself is kept";
        std::shared_ptr<clsLayerObjElement> placement;
        // Copying into an empty pointer gives a plain element holding the placement alone, which
        // serves as the reference for the target's placement.
        source->CopyTo(placement);
        EXPECT_TRUE(placement->Compare(*target, true)) << "the placement travels";
        // Bright is checked separately because Compare leaves it out.
        EXPECT_EQ(target->Bright(), 10);
        // The target keeps its own code, except that a 9 source makes an 8 target report 9.
        EXPECT_EQ(target->eType(), c.from == 9 && c.to == 8 ? 9 : c.to);

        const auto effectName = [](const clsLayerObjElement& e) {
            if (auto t = dynamic_cast<const clsObjText*>(&e))
                return t->inEfElement()->EffectName();
            if (auto s = dynamic_cast<const clsObjSprite*>(&e))
                return s->inEfElement()->EffectName();
            return QString();
        };
        // Effect settings travel only between text or sprite elements of the same kind.
        const bool carriesEffects = (c.from == 4 || c.from == 7) && c.from == c.to;
        EXPECT_EQ(effectName(*target), carriesEffects ? QStringLiteral("E") : QString());
        if (auto v = std::dynamic_pointer_cast<clsObjVector>(target)) {
            // A vector target gets blFreeTransEx only from a vector source.
            EXPECT_EQ(v->blFreeTransEx(), c.from == 6);
        }
    }

    // A movie element carries the empty-video flag to another movie element.
    auto movie = elementOf(8);
    elementOf(9)->CopyTo(movie);
    EXPECT_EQ(movie->eType(), 9);

    // An empty target receives a plain element holding the placement only.
    for (const std::int32_t from : {4, 6, 9}) {
        SCOPED_TRACE(from);
        const auto source = elementOf(from);
        place(*source);
        std::shared_ptr<clsLayerObjElement> empty;
        source->CopyTo(empty);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->eType(), 0);
        EXPECT_TRUE(empty->Compare(*source, true));
        // The three rows are the placement row, the blend row, and the row for the one tween point
        // that place() added.
        EXPECT_EQ(savedRows(*empty).size(), 3) << "placement rows only, no kind cells";
    }
}

TEST(ElementKinds, EffectCellsFollowThePlacement) {
    // A text element's default effect cells. The third cell is True because the letter flag starts
    // both enabled and on.
    const QStringList defaults = cells("False in True 0 Left False 20");
    clsObjText text;
    // With no tween points, the effect cells follow the point count on the blend row.
    EXPECT_EQ(savedRows(text), (QList<QStringList>{PlacementRow, blendRow("0", "0", defaults)}));

    // With tween points the effect cells follow the last point.
    place(text);
    const auto rows = savedRows(text);
    ASSERT_EQ(rows.size(), 3);
    // The third row is place()'s point, with type 1 written as Off followed by 7 and 8, and then
    // the effect cells.
    EXPECT_EQ(rows[2], cells("Off 7 8") + defaults);

    clsObjText back;
    clsCSV csv;
    fillTable(csv, rows);
    back.Load(csv);
    // Reading the saved rows back gives an element that compares equal with its points.
    EXPECT_TRUE(text.Compare(back, true));
}

// Rows that end after the blend row leave each kind's settings as they were. Text keeps its letter
// flags, sprite keeps 20 frames with effects off, and the vector keeps the divide flag set before
// loading, with free transform off.
TEST(ElementKinds, RowsEndingAfterThePlacementKeepTheKindsDefaults) {
    const QList<QStringList> rows{PlacementRow, blendRow("0", "0")};
    clsCSV csv;
    fillTable(csv, rows);
    clsObjText text;
    text.Load(csv);
    EXPECT_TRUE(text.inEfElement()->ApplyOneEnable());
    EXPECT_TRUE(text.inEfElement()->blApplyOne());

    csv.SetPosition(0, 0);
    clsObjSprite sprite;
    sprite.Load(csv);
    EXPECT_EQ(sprite.inEfElement()->EffectFrames(), 20);
    EXPECT_FALSE(sprite.inEfElement()->blEffect());

    csv.SetPosition(0, 0);
    clsObjVector vector;
    vector.blDivide(true);
    vector.Load(csv);
    EXPECT_FALSE(vector.blFreeTrans());
    EXPECT_TRUE(vector.blDivide());
    EXPECT_FALSE(vector.blFreeTransEx());
}

// These codes write only the placement and blend rows. The cursor ends on row 1 at column 117, one
// past the count cell at 1 + 115.
TEST(ElementKinds, ButtonBitmapMovieAndKomaWriteThePlacementAlone) {
    for (const std::int32_t type : {3, 8, 9, 11, 12}) {
        SCOPED_TRACE(type);
        const auto e = elementOf(type);
        clsCSV csv;
        e->Save(csv);
        EXPECT_EQ(tableRows(csv), (QList<QStringList>{PlacementRow, blendRow("0", "0")}));
        EXPECT_EQ(csv.X(), 117);
        EXPECT_EQ(csv.Y(), 1);
    }
}

// A vector appends ten cells to the blend row: the free-transform flag, the four corners as x y
// pairs, and the divide flag.
TEST(ElementKinds, VectorCells) {
    clsObjVector vector;
    const QList<QStringList> fresh{PlacementRow,
                                   blendRow("0", "0", cells("False 0 0 0 0 0 0 0 0 False"))};
    clsCSV csv;
    vector.Save(csv);
    EXPECT_EQ(tableRows(csv), fresh);
    // Column 117 is the first vector cell, so 117 + 9 is the divide cell.
    EXPECT_EQ(csv.X(), 117 + 9) << "the cursor stays on the divide cell";

    struct Case {
        const char* name;
        QStringList cells;
        bool freeTrans;
        std::array<POINT, 4> corners;
        bool divide;
        bool freeTransEx;
    };
    // Each case loads into a vector preset with blDivide true. That preset stays when no vector
    // cells or no divide cell are present; otherwise the last cell sets it. Corners are read even
    // when the flag is False. blFreeTransEx is expected true only in the corner-2 case and the
    // case without a divide cell, and not for corner 1 alone.
    const Case cases[] = {
        {"no vector cells", {}, false, {}, true, false},
        {"corner 1 alone does not count",
         cells("True 0 0 200 0 0 0 0 0 False"),
         true,
         {POINT{0, 0}, POINT{200, 0}, POINT{0, 0}, POINT{0, 0}},
         false,
         false},
        {"corner 2 away from the origin",
         cells("True 0 0 1000 0 1000 800 0 800 True"),
         true,
         {POINT{0, 0}, POINT{1000, 0}, POINT{1000, 800}, POINT{0, 800}},
         true,
         true},
        {"switched off",
         cells("False -5 0 0 0 0 0 0 0 False"),
         false,
         {POINT{-5, 0}, POINT{}, POINT{}, POINT{}},
         false,
         false},
        {"row ends after the corners",
         cells("True 1 0 0 0 0 0 0 0"),
         true,
         {POINT{1, 0}, POINT{}, POINT{}, POINT{}},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsCSV in;
        fillTable(in, {PlacementRow, blendRow("0", "0", c.cells)});
        clsObjVector v;
        v.blDivide(true);
        v.Load(in);
        EXPECT_EQ(v.blFreeTrans(), c.freeTrans);
        for (std::int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(v.FreeTransPoint(i), c.corners[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(v.blDivide(), c.divide);
        EXPECT_EQ(v.blFreeTransEx(), c.freeTransEx);
    }

    clsCSV bad;
    fillTable(bad, {PlacementRow, blendRow("0", "0", cells("True 0 x"))});
    clsObjVector v;
    // A non-numeric corner cell raises 13.
    EXPECT_EQ(errorOf([&] { v.Load(bad); }), 13);
    // FreeTransPoint accepts corners 0 to 3 only, so index 4 raises 9.
    EXPECT_EQ(errorOf([&] { v.FreeTransPoint(4); }), 9);
}

// A vector copy compares equal. Moving corner 3 by one, or setting blDivide, makes it differ. Two
// movie elements compare equal whatever blEmpty holds.
TEST(ElementKinds, VectorAndMovieCompare) {
    clsObjVector a;
    a.blFreeTrans(true);
    a.FreeTransPoint(3, {0, 800});
    auto b = std::dynamic_pointer_cast<clsObjVector>(a.Copy());
    ASSERT_TRUE(b);
    EXPECT_TRUE(a.Compare(*b));
    EXPECT_EQ(b->FreeTransPoint(3), (POINT{0, 800}));
    b->FreeTransPoint(3, {0, 801});
    EXPECT_FALSE(a.Compare(*b));
    b->FreeTransPoint(3, {0, 800});
    b->blDivide(true);
    EXPECT_FALSE(a.Compare(*b));

    clsObjMovie movie;
    clsObjMovie empty;
    empty.blEmpty(true);
    EXPECT_TRUE(movie.Compare(empty));
}
