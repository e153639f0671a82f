/*
 * Tests the sprite-timeline pop-up tree, which is built from the main layer collection and the
 * symbol collection and reports the chosen timeline through a callback (-1 for the main one). The
 * first top-level node is the main timeline and holds the sprites placed there. A top-level node
 * follows for each sprite symbol, placed or not; labels show the symbol's ID and the tag holds its
 * index. Child nodes are built only when a node is expanded, and a sprite already on the path is
 * not listed again. Clicking or Enter switches and closes; losing activation closes only while
 * blUnload is set. SpriteTree::Show reuses the one open pop-up found through Loaded.
 */
#include "tests/support/ModelProjects.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmTVSprite.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace modelproject;

// A project and the timelines the tree was switched to.
class frmTVSpriteTest : public ::testing::Test, protected WithApplication {
protected:
    // Runs after each test so that no pop-up or self-holding sprite outlives the test.
    void TearDown() override {
        // A pop-up that closed itself may still be the loaded one; deleting it here keeps it from
        // reaching the next test.
        if (frmTVSprite* open = frmTVSprite::Loaded())
            delete open;
        // Sprites placed in themselves hold themselves.
        for (const Symbol& symbol : project.colSymbol)
            if (symbol->eType() == SymbolType::Sprite)
                LayersOf(symbol).Clear();
    }
    // A new pop-up for the project; the caller owns it.
    frmTVSprite* build(std::int32_t editIndex = -1) {
        // Every switch the pop-up asks for is appended to switched, so a test can check both the
        // index and that exactly one switch happened.
        auto* popup = new frmTVSprite([this](std::int32_t n) { switched.push_back(n); });
        // With editIndex -1 nothing is preselected; a symbol index selects that sprite's top-level
        // node.
        popup->SetTV(project.colMainLayer, project.colSymbol, editIndex);
        return popup;
    }
    Symbol sprite(const QString& name) { return Sprite(project, name); }
    void place(const Symbol& child, const Symbol& in) { AddLayer(LayersOf(in), child); }
    void placeInMain(const Symbol& child) { AddLayer(*project.colMainLayer, child); }

    ProjectContent project;
    std::vector<std::int32_t> switched;
};

// Every node, expanding as it goes: two blanks of indent per level, then "text|tag".
void dump(QTreeWidgetItem* node, int depth, QStringList& lines) {
    // Expanding first is needed because children exist only once their node has been expanded.
    node->setExpanded(true);
    lines << QString(depth * 2, u' ') + node->text(0) + u'|' +
                 node->data(0, Qt::UserRole).toString();
    for (int i = 0; i < node->childCount(); ++i)
        dump(node->child(i), depth + 1, lines);
}
QStringList dump(QTreeWidget& tree) {
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        dump(tree.topLevelItem(i), 0, lines);
    return lines;
}

// Counts only the nodes already built, since it never expands; this shows how far the lazy tree
// has grown.
int countNodes(QTreeWidgetItem* node) {
    int n = 1;
    for (int i = 0; i < node->childCount(); ++i)
        n += countNodes(node->child(i));
    return n;
}

TEST_F(frmTVSpriteTest, ProjectWithoutSpritesShowsOnlyTheMainTimeline) {
    // A bitmap layer contributes no sprite, so the main node is left with no children.
    AddKey(AddLayer(*project.colMainLayer, Bitmap(project, Color(1, 2, 3), 2, 2)), 1, 3);
    std::unique_ptr<frmTVSprite> popup(build());
    EXPECT_EQ(dump(*popup->tvSprite), QStringList({"メイン|-1"}));
}

TEST_F(frmTVSpriteTest, SpritesInTheMainTimelineAreListedOnceThereAndAgainAtTheTop) {
    const Symbol ball = sprite("Ball");
    // Ball's ID becomes 12, but its tag stays its index 1. Ball is placed three times in the main
    // timeline yet listed once there, and the unplaced sprite still gets a top-level node.
    project.colSymbol.Item(1)->ID(12);
    const Symbol bitmap = Bitmap(project, Color(1, 2, 3), 2, 2);
    const Symbol unused = sprite("Unused");
    placeInMain(ball);
    placeInMain(ball);
    placeInMain(bitmap);
    placeInMain(ball);
    std::unique_ptr<frmTVSprite> popup(build());
    EXPECT_EQ(dump(*popup->tvSprite), QStringList({
                                          "メイン|-1",
                                          "  Ball (ID：12)|1",
                                          "Ball (ID：12)|1",
                                          "Unused (ID：3)|3",
                                      }));
}

// B sits in the main timeline and A sits inside B, so A appears twice under the main node's path
// and once more below B's own node.
TEST_F(frmTVSpriteTest, NestedSpritesFollowTheirPlacements) {
    const Symbol a = sprite("A");
    const Symbol b = sprite("B");
    place(a, b);
    placeInMain(b);
    std::unique_ptr<frmTVSprite> popup(build());
    EXPECT_EQ(dump(*popup->tvSprite), QStringList({
                                          "メイン|-1",
                                          "  B (ID：2)|2",
                                          "    A (ID：1)|1",
                                          "A (ID：1)|1",
                                          "B (ID：2)|2",
                                          "  A (ID：1)|1",
                                      }));
}

// A holds itself and B, and B holds A. Under the main node, A lists B, but B's A is skipped
// because A is already on the path. The same rule leaves top-level A with just B and top-level B
// with just A.
TEST_F(frmTVSpriteTest, SpriteThatContainsItselfIsNotListedUnderItself) {
    const Symbol a = sprite("A");
    const Symbol b = sprite("B");
    place(a, a);
    place(b, a);
    place(a, b);
    placeInMain(a);
    std::unique_ptr<frmTVSprite> popup(build());
    EXPECT_EQ(dump(*popup->tvSprite), QStringList({
                                          "メイン|-1",
                                          "  A (ID：1)|1",
                                          "    B (ID：2)|2",
                                          "A (ID：1)|1",
                                          "  B (ID：2)|2",
                                          "B (ID：2)|2",
                                          "  A (ID：1)|1",
                                      }));
    // A node that adds nothing shows no expand box.
    QTreeWidgetItem* leaf = popup->tvSprite->topLevelItem(0)->child(0)->child(0);
    EXPECT_EQ(leaf->childCount(), 0);
    EXPECT_EQ(leaf->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(frmTVSpriteTest, WidelySharedSpritesAreBuiltOnlyAsFarAsTheyAreOpened) {
    // Each sprite holds the next two: the whole tree would hold about 1.6e8 nodes.
    std::vector<Symbol> chain;
    // Expanding every level would double the work at each step, so the test only passes if nodes
    // are built as they are opened.
    for (int i = 0; i < 40; ++i)
        chain.push_back(sprite(QStringLiteral("S%1").arg(i)));
    for (int i = 0; i + 1 < 40; ++i) {
        place(chain[std::size_t(i + 1)], chain[std::size_t(i)]);
        if (i + 2 < 40)
            place(chain[std::size_t(i + 2)], chain[std::size_t(i)]);
    }
    placeInMain(chain[0]);
    std::unique_ptr<frmTVSprite> popup(build());
    QTreeWidget& tree = *popup->tvSprite;
    // One main node plus forty sprite nodes, and each starts with no built children, the main node
    // included.
    ASSERT_EQ(tree.topLevelItemCount(), 41);
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        EXPECT_EQ(countNodes(tree.topLevelItem(i)), 1);
    QTreeWidgetItem* first = tree.topLevelItem(1);
    // An unbuilt node still shows an expand box, and opening S0 builds only its two direct
    // children, three nodes in all.
    EXPECT_EQ(first->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    first->setExpanded(true);
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(0)->text(0), "S1 (ID：2)");
    EXPECT_EQ(first->child(1)->text(0), "S2 (ID：3)");
    EXPECT_EQ(countNodes(first), 3);
}

TEST_F(frmTVSpriteTest, EditedSpritesTopLevelNodeIsSelected) {
    const Symbol a = sprite("A");
    const Symbol b = sprite("B");
    placeInMain(b);
    // Top-level order is main, A, B, so editing B selects the third top-level node.
    std::unique_ptr<frmTVSprite> popup(build(b->Index()));
    QTreeWidgetItem* current = popup->tvSprite->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, popup->tvSprite->topLevelItem(2));
    EXPECT_EQ(current->text(0), "B (ID：2)");
}

TEST_F(frmTVSpriteTest, ClickingANodeSwitchesToItsTimelineAndCloses) {
    const Symbol a = sprite("A");
    const Symbol b = sprite("B");
    placeInMain(a);
    // Node 0 is the main timeline and reports -1; node 2 is sprite B and reports its index 2.
    for (const int node : {0, 2}) {
        switched.clear();
        QPointer<frmTVSprite> popup = build();
        popup->show();
        QTreeWidgetItem* item = popup->tvSprite->topLevelItem(node);
        QTest::mouseClick(popup->tvSprite->viewport(), Qt::LeftButton, {},
                          popup->tvSprite->visualItemRect(item).center());
        EXPECT_EQ(switched, std::vector<std::int32_t>({node == 0 ? -1 : 2}));
        // The pop-up deletes itself later, so the guarded pointer is null only after pending
        // deferred deletes are delivered.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(popup.isNull());
    }
}

TEST_F(frmTVSpriteTest, ArrowKeysMoveTheSelectionWithoutSwitchingAndEnterSwitches) {
    const Symbol a = sprite("A");
    const Symbol b = sprite("B");
    std::unique_ptr<frmTVSprite> popup(build(a->Index()));
    popup->show();
    QTreeWidget& tree = *popup->tvSprite;
    tree.setFocus();
    // From A's node, Down moves to B's node without reporting a switch.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
    // Typing does not search.
    QTest::keyClick(&tree, Qt::Key_A);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(switched, std::vector<std::int32_t>({b->Index()}));
    EXPECT_FALSE(popup->isVisible());
    // The pop-up has closed and will delete itself, so ownership is dropped to avoid a double
    // delete.
    popup.release(); // closed: deleted later
}

TEST_F(frmTVSpriteTest, ClickThatAnArrowKeyRaisedIsIgnored) {
    sprite("A");
    std::unique_ptr<frmTVSprite> popup(build());
    popup->show();
    // While an arrow key is held down, a node click is treated as raised by that key and ignored,
    // so the pop-up stays open and nothing switches.
    QTest::keyPress(popup->tvSprite, Qt::Key_Up);
    popup->tvSprite_NodeClick(popup->tvSprite->topLevelItem(1));
    EXPECT_TRUE(switched.empty());
    QTest::keyRelease(popup->tvSprite, Qt::Key_Up);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(frmTVSpriteTest, EnterWithoutASelectedNodeDoesNothing) {
    std::unique_ptr<frmTVSprite> popup(build());
    popup->tvSprite->setCurrentItem(nullptr);
    // With no current item the click handler receives null and must report nothing.
    popup->tvSprite_NodeClick(popup->tvSprite->currentItem());
    EXPECT_TRUE(switched.empty());
}

TEST_F(frmTVSpriteTest, LosingTheActivationClosesWithoutSwitchingWhileUnloadIsSet) {
    QPointer<frmTVSprite> popup = build();
    popup->show();
    // Showing sets blUnload. Cleared, a deactivation leaves the pop-up open; set, the same event
    // closes and deletes it without any switch.
    EXPECT_TRUE(popup->blUnload());
    popup->blUnload(false);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup, &deactivate);
    EXPECT_TRUE(popup->isVisible());
    popup->blUnload(true);
    QApplication::sendEvent(popup, &deactivate);
    EXPECT_FALSE(popup->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(switched.empty());
}

TEST(SpriteTreePlace, OpensAtTheCursorAndTurnsAtTheScreensEdges) {
    // The pop-up's top-left sits at the cursor unless it would pass an edge, in which case it is
    // flipped to end at the cursor. For example, 900 + 257 > 1024 gives x = 643, and 500 + 353 >
    // 768 gives y = 147. At (767, 415) it ends exactly on 1024 and 768, which still fits.
    const QRect screen(0, 0, 1024, 768);
    const QSize size(257, 353);
    struct Case {
        QPoint cursor, expected;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},  {{900, 100}, {643, 100}}, {{100, 500}, {100, 147}},
        {{1000, 700}, {743, 347}}, {{767, 415}, {767, 415}}, // exactly fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmTVSprite::PlaceAt(c.cursor, size, screen), c.expected)
            << c.cursor.x() << "," << c.cursor.y();
}

TEST_F(frmTVSpriteTest, OpeningAgainMovesTheOpenPopupWithoutRebuildingIt) {
    sprite("A");
    const QRect screen(0, 0, 1024, 768);
    auto record = [this](std::int32_t n) { switched.push_back(n); };
    frmTVSprite* first = SpriteTree::Show(nullptr, project.colMainLayer, project.colSymbol, -1,
                                          record, {100, 100}, screen);
    EXPECT_EQ(first->pos(), QPoint(100, 100));
    EXPECT_EQ(frmTVSprite::Loaded(), first);
    // B is added after the first show; the tree keeps only the main node and A, so the second Show
    // does not rebuild.
    sprite("B");
    frmTVSprite* second = SpriteTree::Show(nullptr, project.colMainLayer, project.colSymbol, -1,
                                           record, {1000, 700}, screen);
    // The second Show returns the same pop-up, shown again with blUnload set and placed so that
    // its bottom-right corner sits at (1000, 700).
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->blUnload());
    EXPECT_EQ(second->pos(), QPoint(1000 - second->width(), 700 - second->height()));
    EXPECT_EQ(second->tvSprite->topLevelItemCount(), 2);
}

} // namespace
