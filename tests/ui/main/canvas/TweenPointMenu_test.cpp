/*
 * Checks the canvas tween-point menu: that it builds its actions in a fixed order with fixed
 * captions and parent, and that TweenMenuFor turns a hit code, the tween-point mode flag, an
 * element and a tween number into the set of items, which Prepare then applies to the menu. All
 * cases run in sequence against one menu, so a case that opens no menu also checks that the
 * visible items stay as the case before left them.
 */
#include "model/elements/clsLayerObjElement.h"
#include "tests/ui/main/EditBoundsFixtures.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/TweenPointMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace edit_bounds_test;
using timeline_test::layerOf;

// The menu's actions in order: the object name of each visible one, "-" for a separator.
std::string visibleItems(const QMenu& menu) {
    std::string names;
    for (const QAction* action : menu.actions()) {
        // Hidden actions are skipped, so the string shows only what Prepare left visible.
        if (!action->isVisible())
            continue;
        if (!names.empty())
            names += ' ';
        // Separators are written as "-" instead of their object name, so the expected strings stay
        // short.
        names += action->isSeparator() ? "-" : action->objectName().toStdString();
    }
    return names;
}

TEST(TweenPointMenu, CarriesTheCommandsInOrderWithTheirCaptions) {
    WithApplication app;
    QWidget owner;
    TweenPointMenu menu(&owner);
    EXPECT_EQ(menu.mnuCanvas()->objectName(), "mnuCanvas");
    EXPECT_EQ(menu.mnuCanvas()->title(), "キャンバス");
    EXPECT_EQ(menu.mnuCanvas()->parent(), &owner);
    // Unlike visibleItems, this lists every action, hidden or not, as "objectName=caption", with
    // "-" standing for a separator's caption.
    QStringList items;
    for (const QAction* action : menu.mnuCanvas()->actions())
        items << action->objectName() + u'=' + (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items,
              (QStringList{"mnuChangeTPType=曲線ポイントにする(&P)",
                           "mnuInputTweenPoint=座標値入力(&I)", "mnuLine6=-",
                           "mnuAddTweenPoint=移動点追加(&A)", "mnuRemoveTweenPoint=移動点削除(&D)",
                           "mnuRemoveTPAll=全ての移動点を削除(&C)"}));
    // The separator accessor must return the third action, the one between the coordinate input
    // and the add command.
    EXPECT_EQ(menu.mnuLine6(), menu.mnuCanvas()->actions().at(2));
}

TEST(TweenPointMenu, OffersTheItemsOfTheHitCode) {
    WithApplication app;
    // One element without tween points, one with a straight point 1 and a curve point 2.
    auto bare = layerOf(SymbolType::Bitmap, {{1, 4, true}, {5}});
    auto withPath = layerOf(SymbolType::Bitmap, {{1, 4, true}, {5}});
    addPath(*withPath);
    // Three element states: no element at all, an element without points, and one with points 1
    // and 2.
    const clsLayerObjElement* none = nullptr;
    const clsLayerObjElement* noPoints = &elementOf(*bare, 1);
    const clsLayerObjElement* points = &elementOf(*withPath, 1);

    const std::string add = "mnuAddTweenPoint";
    const std::string point =
        "mnuChangeTPType mnuInputTweenPoint - mnuRemoveTweenPoint mnuRemoveTPAll";
    struct Case {
        const char* name;
        std::int32_t code;
        bool tweenMode;
        const clsLayerObjElement* element;
        std::int32_t tweenNum;
        std::string items; // empty: no menu, the items stay as the row before left them
        const char* typeCaption;
    };
    // For code 12, only tween numbers 1 and 2 name an existing point; 0 and 3 open no menu.
    const Case cases[] = {
        {"empty canvas, no points yet", 0, true, noPoints, 0, add, nullptr},
        {"a straight point", 12, true, points, 1, point, "曲線ポイントにする"},
        {"a curve point", 12, true, points, 2, point, "直線ポイントにする"},
        {"the path line", 13, true, points, 2, add, nullptr},
        {"the path's end, on the last segment", 13, true, points, 3, add, nullptr},
        {"a point outside tween-point mode", 12, false, points, 1, point, "曲線ポイントにする"},
        {"empty canvas with points", 0, true, points, 0, "", nullptr},
        {"empty canvas without an element", 0, true, none, 0, "", nullptr},
        {"empty canvas outside tween-point mode", 0, false, noPoints, 0, "", nullptr},
        {"the path line outside tween-point mode", 13, false, points, 1, "", nullptr},
        {"the path's start", 12, true, points, 0, "", nullptr},
        {"beyond the last point", 12, true, points, 3, "", nullptr},
        {"a point without an element", 12, true, none, 1, "", nullptr},
        {"the body", 1, true, points, 0, "", nullptr},
        {"a corner", 2, true, noPoints, 0, "", nullptr},
        {"an edge", 9, true, noPoints, 0, "", nullptr},
        {"the control point", 10, true, noPoints, 0, "", nullptr},
        {"the rotation handle", 11, true, noPoints, 0, "", nullptr},
        {"all points", 14, true, points, 0, "", nullptr},
    };
    QWidget owner;
    TweenPointMenu menu(&owner);
    // Starts from the freshly built menu, which the first case with no menu would then have to
    // keep.
    std::string before = visibleItems(*menu.mnuCanvas());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TweenMenuItems items = TweenMenuFor(c.code, c.tweenMode, c.element, c.tweenNum);
        EXPECT_EQ(items.open, !c.items.empty());
        // Prepare reports whether the menu opens, in agreement with items.open.
        EXPECT_EQ(menu.Prepare(items), !c.items.empty());
        const std::string shown = visibleItems(*menu.mnuCanvas());
        EXPECT_EQ(shown, c.items.empty() ? before : c.items);
        if (c.typeCaption) {
            // The type caption depends on the hit point: point 1 (straight) and point 2 (curve)
            // expect different texts.
            EXPECT_EQ(menu.mnuChangeTPType()->text(), QString::fromUtf8(c.typeCaption));
        }
        // Updated on every row, so the next row that opens no menu is compared with this row's
        // result.
        before = shown;
    }
}

} // namespace
