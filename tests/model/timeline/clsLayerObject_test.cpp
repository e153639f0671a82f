/*
 * Tests clsLayerObject, a key frame that holds a start frame, a display count, tween, fixed and
 * visible flags, and an object picked by the symbol type. That object is a frame object for
 * built-in kinds, an element for placed kinds, or none. The tests check that SymbolType, New and
 * NewRun make the same objects, and that objects handed out stay valid after their key frame goes.
 * A key frame's element shares its allocation, so a held element keeps it alive, and the tests
 * check that nothing the key frame is given back keeps it alive on its own. Further tests cover
 * range checks, row layouts by file version, Copy and CopyTo.
 */
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjMovie.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsTweenPointData.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace {

std::shared_ptr<clsLayerObject> keyFrame(std::int32_t symbolType) {
    auto k = std::make_shared<clsLayerObject>();
    k->SymbolType(symbolType);
    return k;
}

// The placement cells an element writes after the key frame's own five cells in the current
// layout.
const QStringList PlacementCells = cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 XY False 0 0");

} // namespace

// A saved key frame row is start, display count, two flags with tween fourth, and the visible flag
// fifth.
TEST(clsLayerObject, NewKeyFrame) {
    clsLayerObject k;
    EXPECT_EQ(k.StartFrame(), 1);
    EXPECT_EQ(k.DispCount(), 1);
    EXPECT_EQ(k.endFrame(), 1);
    EXPECT_TRUE(k.blVisible());
    EXPECT_FALSE(k.blTween());
    EXPECT_FALSE(k.blFixed());
    EXPECT_EQ(k.SymbolType(), 0);
    EXPECT_FALSE(k.Object());
    EXPECT_EQ(savedRows(k), QList<QStringList>{cells("1 1 False False True")});
}

// Each case is checked for three makers, which must agree: kind 3 gets an element of type 3, kinds
// in the table get an object of the listed class with the same eType, and the rest get none.
TEST(clsLayerObject, SymbolTypeMakesTheObjectOfItsKind) {
    struct Case {
        std::int32_t type;
        const std::type_info* cls; // nullptr: no object
    };
    const Case cases[] = {
        {1, &typeid(clsObjBackGround)},
        {2, &typeid(clsObjFrameLabel)},
        {3, nullptr},
        {4, &typeid(clsObjText)},
        {5, &typeid(clsObjSound)},
        {7, &typeid(clsObjSprite)},
        {8, &typeid(clsObjMovie)},
        {9, &typeid(clsObjMovie)},
        {10, &typeid(clsObjFrameAction)},
        {15, &typeid(clsLayerFolder)},
        {0, nullptr},
        {13, nullptr},
        {14, nullptr},
        {16, nullptr},
        {-1, nullptr},
    };
    // A key frame given the type, and one made for it with its object in one block.
    const std::function<std::shared_ptr<clsLayerObject>(std::int32_t)> makers[] = {
        [](std::int32_t type) {
            auto k = std::make_shared<clsLayerObject>();
            k->SymbolType(type);
            return k;
        },
        &clsLayerObject::New,
        // The middle one of a run made together.
        [](std::int32_t type) {
            std::vector<std::shared_ptr<clsLayerObject>> run;
            // NewRun makes the given number of key frames together and hands each to the taker in
            // turn.
            clsLayerObject::NewRun(type, 3, [&run](std::shared_ptr<clsLayerObject> k) {
                run.push_back(std::move(k));
            });
            EXPECT_EQ(run.size(), 3u);
            return run.at(1);
        },
    };
    for (const auto& make : makers)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            const auto made = make(c.type);
            const clsLayerObject& k = *made;
            EXPECT_EQ(k.SymbolType(), c.type);
            if (c.type == 3) {
                ASSERT_TRUE(k.Element());
                EXPECT_EQ(k.Element()->eType(), 3);
                continue;
            }
            if (!c.cls) {
                EXPECT_FALSE(k.Object());
                continue;
            }
            ASSERT_TRUE(k.Object());
            EXPECT_EQ(typeid(*k.Object()), *c.cls);
            EXPECT_EQ(k.Object()->eType(), c.type);
        }

    // Setting the type again drops the object and its data.
    clsLayerObject k;
    k.SymbolType(4);
    k.Element()->X(50);
    const auto old = k.Object();
    k.SymbolType(4);
    EXPECT_NE(k.Object(), old);
    EXPECT_EQ(k.Element()->X(), 0.0f);
}

// Key frames made in one run are independent: clearing the vector leaves an element already handed
// out, and a later key frame, with their own values. A taker that throws on the third key frame
// stops the run, and the two already taken keep valid objects that still copy.
TEST(clsLayerObject, KeyFramesOfARunLiveApart) {
    std::vector<std::shared_ptr<clsLayerObject>> run;
    clsLayerObject::NewRun(4, 3, [&run](std::shared_ptr<clsLayerObject> k) {
        k->Element()->X(static_cast<float>(run.size()));
        run.push_back(std::move(k));
    });
    ASSERT_EQ(run.size(), 3u);
    // An object handed out outlives its key frame and the others of the run.
    const auto first = run[0]->Element();
    const auto last = run[2];
    run.clear();
    EXPECT_EQ(first->X(), 0.0f);
    EXPECT_EQ(last->Element()->X(), 2.0f);
    // A key frame given another object keeps the run's allocation no longer through it.
    last->Object(std::make_shared<clsObjText>());
    EXPECT_EQ(last->Element()->X(), 0.0f);
    EXPECT_EQ(first->X(), 0.0f);

    // A taker that raises ends the run; the key frames taken stay whole.
    std::vector<std::shared_ptr<clsLayerObject>> taken;
    EXPECT_THROW(clsLayerObject::NewRun(8, 4,
                                        [&taken](std::shared_ptr<clsLayerObject> k) {
                                            if (taken.size() == 2)
                                                throw std::runtime_error("stop");
                                            taken.push_back(std::move(k));
                                        }),
                 std::runtime_error);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]->Object()->eType(), 8);
    const auto copy = taken[1]->Copy();
    taken.clear();
    EXPECT_EQ(copy->Object()->eType(), 8);
}

// Each setter raises vbObjectError with the source and message shown and keeps its old value.
// endFrame sets DispCount to end - start + 1 (10 - 4 + 1 = 7) and refuses an end before the start.
// CheckFrame is true from the start through start + count - 1: with start 4 and count 3, frames 4
// to 6.
TEST(clsLayerObject, RangeErrors) {
    const auto rangeError = [](auto&& f, const char* source) {
        try {
            f();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::vbObjectError);
            EXPECT_EQ(e.source(), QString::fromLatin1(source));
            EXPECT_EQ(e.description(), QStringLiteral("範囲外の数値が設定されました。"));
            return;
        }
        ADD_FAILURE() << "no error from " << source;
    };
    clsLayerObject k;
    k.StartFrame(4);
    rangeError([&] { k.StartFrame(0); }, "clsLayer[StartFrame]");
    rangeError([&] { k.DispCount(0); }, "clsLayer[DispCount]");
    EXPECT_EQ(k.StartFrame(), 4);
    EXPECT_EQ(k.DispCount(), 1);

    k.endFrame(10);
    EXPECT_EQ(k.DispCount(), 7);
    rangeError([&] { k.endFrame(3); }, "clsLayer[EndFrame]");
    EXPECT_EQ(k.DispCount(), 7);
    k.endFrame(4);
    EXPECT_EQ(k.DispCount(), 1);

    EXPECT_FALSE(k.CheckFrame(3));
    EXPECT_TRUE(k.CheckFrame(4));
    k.DispCount(3);
    EXPECT_TRUE(k.CheckFrame(6));
    EXPECT_FALSE(k.CheckFrame(7));

    // A loaded key frame must be one that can be copied: the loads check as the setters do.
    struct Case {
        const char* row;
        const char* source;
    };
    // Load checks its values as the setters do; with both cells out of range the start frame is
    // reported.
    for (const Case& c : {Case{"0 3 False False True", "clsLayer[StartFrame]"},
                          Case{"2 0 False False True", "clsLayer[DispCount]"},
                          Case{"-5 -2 False False True", "clsLayer[StartFrame]"}}) {
        SCOPED_TRACE(c.row);
        clsCSV csv;
        fillTable(csv, {cells(c.row)});
        clsLayerObject loaded;
        rangeError([&] { loaded.Load(csv); }, c.source);
    }
}

// The key frame's cells in each layout, followed by its object's cells.
TEST(clsLayerObject, CellLayouts) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::int32_t type;
        QList<QStringList> rows;
        bool visible;
        bool current;
    };
    const Case cases[] = {
        {"label", 0x50A00, 2, {cells("5 3 False True True Intro True")}, true, true},
        {"hidden label", 0x60401, 2, {cells("5 3 True True False Intro False")}, false, true},
        {"before 0.5.10 the fifth cell is the object's",
         0x50900,
         2,
         {cells("5 3 False True Intro True")},
         true,
         false},
        {"no object", 0x60401, 13, {cells("5 3 False True True")}, true, true},
        {"background", 0x60401, 1, {cells("5 3 False True True 1 2 3")}, true, true},
        {"sound", 0x60401, 5, {cells("5 3 False True True 2 4 90 80 10 200 5 6")}, true, true},
        {"layer folder",
         0x60401,
         15,
         {cells("5 3 False True True Folder 2 False note")},
         true,
         true},
        {"element",
         0x60401,
         3,
         {cells("5 3 False True True") + PlacementCells, blendRow("0", "0")},
         true,
         true},
        {"element of an old file",
         0x50900,
         3,
         {cells("5 3 False True 0 0 0 0 True 10000 10000 0 100 0 0 0") + defaultFilterCells() +
          cells("0")},
         true,
         false},
        {"sprite with points and effects",
         0x60401,
         7,
         {cells("5 3 False True True") + PlacementCells, blendRow("0", "1"),
          cells("On 1 2 True loop False 0 Left False 12 Wave speed 5")},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileVersionScope version(c.version);
        clsLayerObject k;
        k.SymbolType(c.type);
        clsCSV csv;
        fillTable(csv, c.rows);
        // A sentinel in column 0 of the row after the case's rows.
        csv.SetValue(QStringLiteral("next"), 0, static_cast<std::int32_t>(c.rows.size()));
        k.Load(csv);
        EXPECT_EQ(k.StartFrame(), 5);
        EXPECT_EQ(k.DispCount(), 3);
        EXPECT_TRUE(k.blTween());
        EXPECT_EQ(k.blVisible(), c.visible);
        EXPECT_EQ(csv.X(), 0);
        EXPECT_EQ(csv.Y(), c.rows.size()) << "the row is ended after the object";
        if (auto label = std::dynamic_pointer_cast<clsObjFrameLabel>(k.Object())) {
            EXPECT_EQ(label->LabelName(), QStringLiteral("Intro"));
        }
        if (c.current) {
            EXPECT_EQ(savedRows(k), c.rows);
        }
    }
}

// Copy is deep: the saved rows match, but moving the copy's element or its tween point leaves the
// source at 20 and 1. Frame objects are copied too, a frame action's comment included, into an
// object of their own.
TEST(clsLayerObject, CopyIsIndependent) {
    const auto k = keyFrame(4);
    k->StartFrame(3);
    k->DispCount(5);
    k->blFixed(true);
    k->blTween(true);
    k->blVisible(false);
    k->Element()->X(20);
    k->Element()->Addtp(tweenPoint(0, 1, 2));
    std::dynamic_pointer_cast<clsObjText>(k->Object())->inEfElement()->blEffect(true);

    const auto copy = k->Copy();
    EXPECT_EQ(copy->SymbolType(), 4);
    EXPECT_EQ(savedRows(*copy), savedRows(*k));
    EXPECT_NE(copy->Object(), k->Object());
    copy->Element()->X(99);
    copy->Element()->TweenPoint(1)->X(50);
    EXPECT_EQ(k->Element()->X(), 20.0f);
    EXPECT_EQ(k->Element()->TweenPoint(1)->X(), 1.0f);

    EXPECT_EQ(keyFrame(9)->Copy()->Object()->eType(), 9);

    const auto action = keyFrame(10);
    std::dynamic_pointer_cast<clsObjFrameAction>(action->Object())->Comment(QStringLiteral("c"));
    const auto actionCopy = action->Copy();
    EXPECT_EQ(std::dynamic_pointer_cast<clsObjFrameAction>(actionCopy->Object())->Comment(),
              QStringLiteral("c"));
    EXPECT_NE(actionCopy->Object(), action->Object());
}

// CopyTo with into true keeps the target's own element and copies the placement and tween points
// into it, but not the text's effect settings. With into false the target's object is replaced by
// a copy of the source's while its type stays 7. A null target is made with the source's type.
TEST(clsLayerObject, CopyToReplacesOrCopiesIntoTheObject) {
    const auto text = keyFrame(4);
    text->StartFrame(7);
    text->blTween(true);
    text->Element()->Angle(30);
    text->Element()->Addtp(tweenPoint(0, 3, 4));
    std::dynamic_pointer_cast<clsObjText>(text->Object())->inEfElement()->blEffect(true);

    // Into a key frame of another kind: the target keeps its sprite element, which receives the
    // placement (with the tween points) and not the text's effect settings.
    auto sprite = keyFrame(7);
    const auto spriteElement = sprite->Object();
    text->CopyTo(sprite, true);
    EXPECT_EQ(sprite->StartFrame(), 7);
    EXPECT_TRUE(sprite->blTween());
    EXPECT_EQ(sprite->Object(), spriteElement);
    EXPECT_EQ(sprite->Element()->Angle(), 30.0f);
    EXPECT_EQ(sprite->Element()->tpCount(), 1);
    EXPECT_FALSE(
        std::dynamic_pointer_cast<clsObjSprite>(sprite->Object())->inEfElement()->blEffect());

    // Not into: the object is replaced by a copy of the source's.
    auto replaced = keyFrame(7);
    text->CopyTo(replaced, false);
    EXPECT_EQ(replaced->Object()->eType(), 4);
    EXPECT_EQ(replaced->SymbolType(), 7) << "the type stays";

    // An empty target is made with the source's type.
    std::shared_ptr<clsLayerObject> empty;
    text->CopyTo(empty, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->SymbolType(), 4);
    EXPECT_EQ(empty->Element()->Angle(), 30.0f);
}

// A copied key frame holds its element in its own allocation: the element lives as long as
// anyone holds either, and nothing the key frame is given back keeps it alive for ever (the
// leak check at exit would tell).
TEST(clsLayerObject, ACopysElementLivesAsLongAsItIsHeld) {
    // An element taken from a temporary copy stays readable after that copy is gone. After the
    // copy is handed its own object and copied into itself, releasing it must still expire the
    // weak watch, so neither step leaves it holding itself.
    const auto source = keyFrame(4);
    source->Element()->X(12);
    std::shared_ptr<clsLayerObjElement> element = source->Copy()->Element();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->X(), 12.0f) << "held after its key frame went";

    auto copy = source->Copy();
    const std::weak_ptr<clsLayerObject> watch = copy;
    copy->Object(copy->Object());
    copy->CopyTo(copy, true);
    EXPECT_EQ(copy->Element()->X(), 12.0f);
    auto again = copy->Copy();
    EXPECT_EQ(again->Element()->X(), 12.0f);
    EXPECT_NE(again->Object(), copy->Object());
    copy.reset();
    EXPECT_TRUE(watch.expired());

    // Given another object, the key frame hands that one out.
    again->SymbolType(3);
    EXPECT_EQ(again->Object()->eType(), 3);
}

// What a copied key frame hands out stays valid for its holder whatever then befalls the key
// frame (AddressSanitizer tells a read of a freed element).
TEST(clsLayerObject, WhatACopyHandsOutOutlivesItsObject) {
    // Whatever change a case makes, the object and element taken before it stay readable and are
    // the same object. While the element is held the weak watch does not expire, because the
    // element keeps the key frame's allocation.
    const auto source = keyFrame(4);
    source->Element()->X(12);
    struct Case {
        const char* name;
        std::function<void(clsLayerObject&)> change;
    };
    const Case cases[] = {
        {"nothing", [](clsLayerObject&) {}},
        {"a frame object", [](clsLayerObject& k) { k.SymbolType(3); }},
        {"a new element", [](clsLayerObject& k) { k.SymbolType(4); }},
        {"another copy's element", [&](clsLayerObject& k) { k.Object(source->Copy()->Object()); }},
        {"no object", [](clsLayerObject& k) { k.Object(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = source->Copy();
        const std::weak_ptr<clsLayerObject> watch = copy;
        const std::shared_ptr<KeyFrameObject> object = copy->Object();
        const std::shared_ptr<clsLayerObjElement> element = copy->Element();
        c.change(*copy);
        EXPECT_EQ(element->X(), 12.0f) << "after the change";
        copy.reset();
        EXPECT_EQ(element->X(), 12.0f) << "after the key frame went";
        EXPECT_EQ(object.get(), element.get());
        EXPECT_FALSE(watch.expired()) << "the element keeps its allocation";
    }
}

// Handed its own object back, now or after holding another, a copy keeps that object and
// values, and nothing of it keeps the key frame alive once it is let go.
TEST(clsLayerObject, ACopyTakesItsOwnObjectBack) {
    // After holding a label object from SymbolType(2), the copy takes back its own object with its
    // X of 12, and releasing the copy still expires the watch.
    const auto source = keyFrame(4);
    source->Element()->X(12);
    auto copy = source->Copy();
    const std::weak_ptr<clsLayerObject> watch = copy;
    const KeyFrameObject* own = copy->Object().get();

    copy->Object(copy->Object());
    EXPECT_EQ(copy->Object().get(), own);
    auto held = copy->Object();
    copy->SymbolType(2);
    EXPECT_EQ(copy->Object()->eType(), 2);
    copy->Object(std::move(held));
    EXPECT_EQ(copy->Object().get(), own);
    EXPECT_EQ(copy->Element()->X(), 12.0f);

    copy.reset();
    EXPECT_TRUE(watch.expired());
}

// With into true, CopyTo leaves the target as it was when the objects cannot take each other's
// values: a target with no object, a frame object and an element, or a label and an element. Two
// frame objects of the same class copy values but stay separate objects.
TEST(clsLayerObject, CopyIntoObjectsThatCannotTakeTheValues) {
    // A target without an object keeps none.
    auto none = keyFrame(13);
    keyFrame(4)->CopyTo(none, true);
    EXPECT_FALSE(none->Object());

    // A frame object and an element do not copy into each other.
    const auto sound = keyFrame(5);
    auto bitmap = keyFrame(3);
    bitmap->Element()->X(5);
    const auto element = bitmap->Object();
    sound->CopyTo(bitmap, true);
    EXPECT_EQ(bitmap->Object(), element);
    EXPECT_EQ(bitmap->Element()->X(), 5.0f);

    auto label = keyFrame(2);
    const auto labelObject = label->Object();
    keyFrame(3)->CopyTo(label, true);
    EXPECT_EQ(label->Object(), labelObject);

    // A frame object into one of its own class gives the target its values.
    const auto source = keyFrame(2);
    std::dynamic_pointer_cast<clsObjFrameLabel>(source->Object())->LabelName(QStringLiteral("x"));
    source->CopyTo(label, true);
    EXPECT_EQ(std::dynamic_pointer_cast<clsObjFrameLabel>(label->Object())->LabelName(),
              QStringLiteral("x"));
    EXPECT_NE(label->Object(), source->Object());
}

// Load raises 13 for a cell that is not a number or flag, and 6 for a length beyond 32 bits.
TEST(clsLayerObject, MalformedCellsRaise) {
    struct Case {
        const char* name;
        QStringList row;
        std::int32_t error;
    };
    const Case cases[] = {
        {"start", cells("x 1 False False True"), 13},
        {"length beyond 32 bits", cells("1 4294967296 False False True"), 6},
        {"flag", cells("1 1 maybe False True"), 13},
        {"visible", cells("1 1 False False ~"), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsCSV csv;
        fillTable(csv, {c.row});
        clsLayerObject k;
        EXPECT_EQ(errorOf([&] { k.Load(csv); }), c.error);
    }
}
