// Dragging layer rows (and symbol rows) on the real table: the drop places, refusals, copying
// with Ctrl, the indicator and its erasure, Esc.
#include "tests/ui/main/LayerTables.h"

#include "tests/support/ScriptedPrompt.h"

#include <QDialog>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace layer_tables;

namespace {

constexpr const char* kMain = "A B F{ C D } G( E ) H bg";
// Rows shown: 1 A, 2 B, 3 F, 4 C, 5 D, 6 G, 7 H, 8 bg (list indices: E is 7, H 8, bg 9).
constexpr int kBelow = 26 + 18 * 9 + 5;

struct DropCase {
    const char* name;
    const char* timeline;
    bool main;
    int anchor, end; // list indices
    int from;        // display row pressed (inside the selection)
    int y;      // where the rows are released
    bool ctrl;
    const char* expected; // nullptr: refused
    int selLayer, selLayerEnd;
};

const DropCase kDrops[] = {
    {"before a folder", kMain, true, 1, 1, 1, rowY(3, 1), false, "B A F{ C D } G( E ) H bg", 2, 2},
    {"into a folder", kMain, true, 1, 1, 1, rowY(3, 3), false, "B F{ A C D } G( E ) H bg", 3, 3},
    {"lower part of an open folder", kMain, true, 1, 1, 1, rowY(3, 4), false,
     "B F{ A C D } G( E ) H bg", 3, 3},
    {"lower part of a closed folder", kMain, true, 1, 1, 1, rowY(6, 4), false,
     "B F{ C D } G( E ) A H bg", 7, 7},
    {"into a closed folder", kMain, true, 1, 1, 1, rowY(6, 2), false, "B F{ C D } G( A E ) H bg",
     6, 6},
    {"after the background", kMain, true, 1, 1, 1, rowY(8, 4), false, "B F{ C D } G( E ) H A bg",
     8, 8},
    {"below the rows of the main timeline", kMain, true, 1, 1, 1, kBelow, false,
     "B F{ C D } G( E ) H A bg", 8, 8},
    {"a member out of its folder", kMain, true, 4, 4, 4, rowY(1, 1), false,
     "C A B F{ D } G( E ) H bg", 1, 1},
    {"a folder onto its member", kMain, true, 3, 3, 3, rowY(4, 2), false, nullptr, 3, 3},
    {"a folder into itself", kMain, true, 3, 3, 3, rowY(3, 2), false, nullptr, 3, 3},
    {"a folder copied into itself", kMain, true, 3, 3, 3, rowY(3, 2), true,
     "A B F{ F{ C D } C D } G( E ) H bg", 4, 6},
    {"onto the place below itself", kMain, true, 2, 2, 2, rowY(3, 1), false, nullptr, 2, 2},
    {"onto the place above itself", kMain, true, 2, 2, 2, rowY(1, 4), false, nullptr, 2, 2},
    {"two rows copied", kMain, true, 1, 2, 2, rowY(7, 1), true, "A B F{ C D } G( E ) A B H bg", 8,
     9},
    {"the background stays", kMain, true, 9, 8, 7, rowY(1, 1), false, "H A B F{ C D } G( E ) bg",
     1, 1},
    {"below the rows of a sprite", "A F{ B }", false, 1, 1, 1, kBelow, false, "F{ B } A", 3, 3},
    {"a folder block moved down", "F{ A } B C", false, 1, 1, 1, rowY(4, 4), false, "B C F{ A }",
     3, 4},
};

TEST(LayerDrag, EachDropPlaceKeepsTheListConsistent) {
    for (const DropCase& c : kDrops) {
        SCOPED_TRACE(c.name);
        LayerTable t(QString::fromUtf8(c.timeline), c.main);
        t.select(c.anchor, c.end);
        const QString before = t.text();
        t.drag(c.from, c.y, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(t.text(), c.expected ? QString::fromUtf8(c.expected) : before);
        EXPECT_EQ(t.check(), "");
        EXPECT_EQ(t.services.undo.size(), c.expected ? 1u : 0u);
        EXPECT_EQ(t.selection(), (std::vector<int>{c.selLayer, c.selLayerEnd}));
        EXPECT_EQ(t.editor.lblDragItem().Caption, "");
        EXPECT_FALSE(t.editor.lblDragItem().Dragging());
    }
}

TEST(LayerDrag, AClickOnTheSelectionKeepsIt) {
    LayerTable t(kMain, true);
    t.select(1, 3);
    t.press(50, rowY(2));
    t.release(50, rowY(2));
    EXPECT_EQ(t.text(), kMain);
    EXPECT_EQ(t.selection(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(t.services.undo.empty());
    // The background row inside the selection starts no drag.
    t.select(7, 8);
    t.press(50, rowY(8));
    EXPECT_FALSE(t.editor.lblDragItem().Dragging());
    t.release(50, rowY(8));
}

TEST(LayerDrag, FewerThanTwoLayersMoveNowhere) {
    LayerTable t("A", false);
    t.drag(1, kBelow);
    EXPECT_EQ(t.text(), "A");
    EXPECT_TRUE(t.services.undo.empty());
}

TEST(LayerDrag, CtrlDuringTheDragCopies) {
    LayerTable t("A B C", false);
    t.press(50, rowY(1));
    EXPECT_EQ(t.editor.lblDragItem().Tag, "0");
    t.move(50, rowY(3, 4));
    t.key(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(t.editor.lblDragItem().Tag, "2");
    EXPECT_EQ(t.editor.lblDragItem().MousePointer(), 99);
    t.key(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.editor.lblDragItem().Tag, "3");
    EXPECT_EQ(t.editor.lblDragItem().MousePointer(), 0);
    t.key(Qt::Key_Shift, Qt::ControlModifier, false);
    EXPECT_EQ(t.editor.lblDragItem().MousePointer(), 99);
    t.release(50, rowY(3, 4));
    EXPECT_EQ(t.text(), "A B C A");
    EXPECT_EQ(t.check(), "");
}

TEST(LayerDrag, LeavingTheTableRestoresItsPixels) {
    LayerTable t("A F{ B } C", false);
    t.press(50, rowY(1));
    const QImage before = t.table.Image().copy();
    t.move(50, rowY(2, 3)); // a frame around the folder
    EXPECT_NE(t.table.Image(), before);
    t.move(50, rowY(3, 4)); // a line after C
    EXPECT_NE(t.table.Image(), before);
    t.move(50, -40);
    EXPECT_EQ(t.table.Image(), before);
    // Released outside: nothing dropped, and the table's own release is not called.
    t.release(50, -40);
    EXPECT_EQ(t.text(), "A F{ B } C");
    EXPECT_TRUE(t.services.undo.empty());
    EXPECT_FALSE(t.editor.lblDragItem().Dragging());
}

TEST(LayerDrag, EscCancelsTheDrag) {
    LayerTable t("A B C", false);
    t.press(50, rowY(1));
    const QImage before = t.table.Image().copy();
    t.move(50, rowY(3, 4));
    t.key(Qt::Key_Escape);
    EXPECT_EQ(t.table.Image(), before);
    EXPECT_EQ(t.editor.lblDragItem().Caption, "");
    EXPECT_FALSE(t.editor.lblDragItem().Dragging());
    t.release(50, rowY(3, 4));
    EXPECT_EQ(t.text(), "A B C");
    EXPECT_TRUE(t.services.undo.empty());
}

// A drag lives only while the button that started it is held: a press whose release went
// elsewhere ends it at the next sign of that, and the next click on the table is a click that
// selects a row, whether layer rows or symbol rows were dragged.
TEST(LayerDrag, APressThatLostItsReleaseEndsTheDrag) {
    struct Case {
        const char* name;
        std::function<void(LayerTable&)> lose; // what comes after the press
    };
    const Case cases[] = {
        {"the mouse moves with the button up",
         [](LayerTable& t) { t.mouse(QEvent::MouseMove, 50, rowY(3, 4), Qt::NoButton); }},
        {"the next press comes", [](LayerTable&) {}},
        {"a box comes up",
         [](LayerTable& t) {
             QDialog box(&t.table);
             box.setWindowModality(Qt::ApplicationModal);
             box.show();
             QCoreApplication::processEvents();
         }},
    };
    for (const bool symbols : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(symbols ? "symbol rows" : "layer rows");
            LayerTable t("A B C", false);
            t.table.show();
            DragItem& item = t.editor.lblDragItem();
            if (symbols) {
                item.Caption = QStringLiteral("m_fgrdSymbol");
                item.BeginDrag(t.table.mapToGlobal(QPoint(50, -40)));
            } else {
                t.press(50, rowY(1));
            }
            ASSERT_TRUE(item.Dragging());
            // No drag cursor before the mouse moves with the button held.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            c.lose(t);
            t.press(50, rowY(3, 4));
            EXPECT_FALSE(item.Dragging());
            EXPECT_EQ(item.Caption, "");
            t.release(50, rowY(3, 4));
            EXPECT_EQ(t.text(), "A B C");
            EXPECT_TRUE(t.services.symbolDrops.empty());
            EXPECT_TRUE(t.services.undo.empty());
            EXPECT_EQ(t.selection(), (std::vector<int>{3, 3})) << "the click selects its row";
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
    }
}

TEST(LayerDrag, SymbolRowsBecomeLayersWhereTheyAreDropped) {
    struct Case {
        int y;
        std::int32_t row;
        bool into, after;
    };
    const Case cases[] = {
        {rowY(1, 1), 1, false, false},
        {rowY(2, 2), 2, true, false},
        {rowY(3, 4), 4, false, true},
        {rowY(4, 4), 5, false, false}, // after the background: before it
        {kBelow, 5, false, false},
    };
    for (const Case& c : cases) {
        LayerTable t("A F( B ) C bg", true);
        DragItem& item = t.editor.lblDragItem();
        item.Caption = QStringLiteral("m_fgrdSymbol");
        item.Tag = QStringLiteral("0");
        item.BeginDrag(t.table.mapToGlobal(QPoint(50, -40)));
        t.move(50, c.y);
        t.release(50, c.y);
        ASSERT_EQ(t.services.symbolDrops.size(), 1u) << c.y;
        EXPECT_EQ(t.services.symbolDrops[0].row, c.row) << c.y;
        EXPECT_EQ(t.services.symbolDrops[0].into, c.into) << c.y;
        EXPECT_EQ(t.services.symbolDrops[0].after, c.after) << c.y;
        EXPECT_EQ(t.services.undo.size(), 1u);
        EXPECT_EQ(item.Caption, "");
    }
    // Nothing added: no step.
    LayerTable t("A", false);
    t.services.added = 0;
    t.editor.lblDragItem().Caption = QStringLiteral("m_fgrdSymbol");
    t.editor.lblDragItem().BeginDrag(t.table.mapToGlobal(QPoint(50, rowY(1))));
    t.release(50, rowY(1));
    EXPECT_EQ(t.services.symbolDrops.size(), 1u);
    EXPECT_TRUE(t.services.undo.empty());
}

TEST(LayerDrag, DraggingAboveTheRowsScrollsUp) {
    LayerTable t("A B C D E F G H", false, 26 + 18 * 3);
    t.vsc.setValue(4);
    ASSERT_EQ(t.edit->nTopLayer, 4);
    t.editor.SelectLayers(5, 0, 1);
    t.press(50, rowY(2));
    t.move(50, 10);
    t.move(50, 10);
    EXPECT_EQ(t.vsc.value(), 2);
    t.key(Qt::Key_Escape);
}

// The dropped rows are taken out before their copies go in; a paste that then fails puts the
// list back whole and records nothing.
TEST(LayerDrag, AMoveWhosePasteFailsLosesNoRows) {
    LayerTable t("A B F{ C }", false);
    ScriptedPrompt prompt;
    // The folder claims more members than follow it, as a damaged list can.
    folderOf(*t.layer(3)).LayerCount(5);
    t.drag(1, rowY(3, 2));
    EXPECT_EQ(t.list().Count(), 4);
    EXPECT_EQ(t.layer(1)->LayerName(), "A");
    EXPECT_EQ(t.layer(2)->LayerName(), "B");
    EXPECT_EQ(folderOf(*t.layer(3)).LayerCount(), 5);
    EXPECT_EQ(t.layer(4)->ParentFolder(), t.layer(3));
    EXPECT_TRUE(t.services.undo.empty());
    EXPECT_EQ(prompt.messages.size(), 1u);
}

// A drop after a collapsed folder whose last member lies in a collapsed folder of its own puts
// the rows after the outer folder, where the indicator showed them.
TEST(LayerDrag, ADropAfterNestedCollapsedFoldersLandsAtTheirLevel) {
    LayerTable t("C F( G( A ) ) D", false);
    t.drag(1, rowY(2, 4));
    EXPECT_EQ(t.text(), "F( G( A ) ) C D");
    EXPECT_EQ(t.check(), "");
    EXPECT_EQ(t.services.undo.size(), 1u);
}

} // namespace
