#include "app/MainTimeline.h"
#include "model/timeline/clsLayer.h"
#include "tests/app/SymbolListEditing.h"
#include "ui/main/DragItem.h"
#include "ui/main/TimelineEditor.h"

#include <QAction>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

class SymbolDragTest : public SymbolEditingTest {
protected:
    DragItem& drag() { return window.Timeline().Editor().lblDragItem(); }
    // Mouse events of the drag go through the application, whichever widget they reach.
    void MouseAt(QWidget* on, QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(on->mapToGlobal(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(on, &event);
    }
    // Presses row `from` of the grid (inside the selection), moves to y on the grid and
    // releases there.
    void DragRows(std::int32_t from, int y) {
        MouseAt(box, QEvent::MouseButtonPress, QPoint(200, RowY(from)));
        ASSERT_TRUE(drag().Dragging());
        EXPECT_EQ(drag().Caption, u"m_fgrdSymbol"_s);
        MouseAt(box, QEvent::MouseMove, QPoint(200, y));
        MouseAt(box, QEvent::MouseButtonRelease, QPoint(200, y));
        EXPECT_FALSE(drag().Dragging());
    }
    // A point in the quarter `zone` (1 to 4) of a row.
    static int Zone(std::int32_t row, int zone) {
        static const int offset[] = {1, 6, 10, 14};
        return 16 + row * 16 + offset[zone - 1];
    }
};

TEST_F(SymbolDragTest, DroppedRowsMoveBeforeAfterOrIntoTheRowThere) {
    // Rows: a F f1 f2 b c G(collapsed: g1) d
    const std::vector<Entry> list = {S("a", 1), F("F", 2),        S("f1", 2), S("f2", 3), S("b", 4),
                                     S("c", 5), F("G", 1, false), S("g1", 6), S("d", 7)};
    struct Case {
        const char* what;
        std::int32_t row, rowSel; // the selected rows
        std::int32_t target;      // the row dropped on, -1 below the last
        int zone;
        const char* order;
        const char* parentOfMoved; // the first moved symbol's folder afterwards ("" none)
    };
    const Case cases[] = {
        {"on its own rows: nothing moves", 0, 0, 0, 2, "a F f1 f2 b c G g1 d", ""},
        {"middle of a collapsed folder: its first member", 7, 7, 6, 2, "a F f1 f2 b c G d g1", "G"},
        {"bottom of a collapsed folder: behind its block", 0, 0, 6, 4, "F f1 f2 b c G g1 a d", ""},
        {"bottom of an expanded folder with members: into it", 7, 7, 1, 4, "a F d f1 f2 b c G g1",
         "F"},
        {"middle of an ordinary row below: after it", 0, 0, 5, 2, "F f1 f2 b c a G g1 d", ""},
        {"middle of an ordinary row above: before it", 7, 7, 4, 2, "a F f1 f2 d b c G g1", ""},
        {"top of a row", 5, 5, 0, 1, "c a F f1 f2 b G g1 d", ""},
        {"a range with a collapsed folder carries its members", 6, 7, 0, 1, "G g1 d a F f1 f2 b c",
         ""},
        {"below the last row: the end, top level", 2, 2, -1, 0, "a F f2 b c G g1 d f1", ""},
        {"a folder on its own member rows: refused", 1, 1, 3, 2, "a F f1 f2 b c G g1 d", ""},
        {"a folder moved down keeps its block", 1, 1, 5, 4, "a b c F f1 f2 G g1 d", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.Project().ResetUndoHistoryCount();
        Show(list);
        Select(c.row, c.rowSel);
        const Symbol moved = col().Item(grid->TextMatrix(std::min(c.row, c.rowSel), 0).toInt());
        DragRows(c.row, c.target < 0 ? 16 + grid->Rows() * 16 + 6 : Zone(c.target, c.zone));
        EXPECT_EQ(Names(col()), QString::fromLatin1(c.order));
        EXPECT_EQ(Inconsistency(col()), QString());
        EXPECT_EQ(drag().Caption, QString());
        EXPECT_EQ(grid->IndicatorTop(), 0);
        const auto parent = moved->ParentFolder();
        EXPECT_EQ(parent ? parent->ObjectName() : QString(), QString::fromLatin1(c.parentOfMoved));
        const bool same = Names(col()) == u"a F f1 f2 b c G g1 d"_s;
        EXPECT_EQ(window.Project().IsProjectModified(), !same);
    }
}

TEST_F(SymbolDragTest, FoldersMovedTogetherStayConsecutiveBlocks) {
    Show({F("F1", 1), S("m1", 1), F("F2", 1), S("m2", 2), S("x", 3), S("y", 4), S("z", 5)});
    // F1 m1 F2 m2 x, dropped on the bottom of z.
    Select(0, 4);
    DragRows(2, Zone(6, 4));
    EXPECT_EQ(Names(col()), u"y z F1 m1 F2 m2 x"_s);
    EXPECT_EQ(Inconsistency(col()), QString());
    for (std::int32_t i = 3; i <= 7; ++i)
        if (col().Item(i)->ObjectName().startsWith(u'F') || col().Item(i)->ObjectName() == u"x"_s) {
            EXPECT_EQ(col().Item(i)->ParentFolder(), nullptr) << i;
        }
    // After a move down the selection stays on the same rows.
    EXPECT_EQ(std::min(grid->Row(), grid->RowSel()), 0);
    // Moved up again, the selection follows the rows.
    Select(2, 6);
    DragRows(2, Zone(0, 1));
    EXPECT_EQ(Names(col()), u"F1 m1 F2 m2 x y z"_s);
    EXPECT_EQ(std::min(grid->Row(), grid->RowSel()), 0);
    EXPECT_EQ(std::max(grid->Row(), grid->RowSel()), 4);
    EXPECT_EQ(Inconsistency(col()), QString());
}

// A press in a selection of several rows that is released before the mouse went the drag
// distance is a click: the pressed row alone is selected. Once the mouse went that far it is a
// drag, and a drop back on the selection keeps the selection.
TEST_F(SymbolDragTest, AClickInTheSelectionSelectsThePressedRowAlone) {
    const int distance = QApplication::startDragDistance();
    struct Case {
        const char* what;
        std::vector<QPoint> moves; // from the press, the last one where the mouse is released
        bool alone;
    };
    const Case cases[] = {
        {"a click", {}, true},
        {"a tremble", {QPoint(1, 1), QPoint(distance - 1, 0)}, true},
        {"a drag back to the press", {QPoint(0, distance), QPoint(0, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show({S("a", 1), S("b", 2), S("c", 3), S("d", 4)});
        Select(0, 2);
        const QPoint press(200, RowY(1));
        MouseAt(box, QEvent::MouseButtonPress, press);
        ASSERT_TRUE(drag().Dragging());
        QPoint at = press;
        for (const QPoint& move : c.moves)
            MouseAt(box, QEvent::MouseMove, at = press + move);
        MouseAt(box, QEvent::MouseButtonRelease, at);
        EXPECT_FALSE(drag().Dragging());
        EXPECT_EQ(drag().Caption, QString());
        EXPECT_EQ(grid->IndicatorTop(), 0);
        EXPECT_EQ(Names(col()), u"a b c d"_s);
        EXPECT_EQ(std::min(grid->Row(), grid->RowSel()), c.alone ? 1 : 0);
        EXPECT_EQ(std::max(grid->Row(), grid->RowSel()), c.alone ? 1 : 2);
    }
}

TEST_F(SymbolDragTest, EscEndsTheDragWithoutMovingAndClearsTheIndicator) {
    Show({S("a", 1), S("b", 2), S("c", 3)});
    Select(0, 0);
    MouseAt(box, QEvent::MouseButtonPress, QPoint(200, RowY(0)));
    ASSERT_TRUE(drag().Dragging());
    MouseAt(box, QEvent::MouseMove, QPoint(200, Zone(2, 4)));
    EXPECT_NE(grid->IndicatorTop(), 0);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(drag().Dragging());
    EXPECT_EQ(drag().Caption, QString());
    EXPECT_EQ(grid->IndicatorTop(), 0);
    MouseAt(box, QEvent::MouseButtonRelease, QPoint(200, Zone(2, 4)));
    EXPECT_EQ(Names(col()), u"a b c"_s);
}

TEST_F(SymbolDragTest, RowsDroppedOnTheLayerTableBecomeLayers) {
    Show({F("S", 2), S("a", 1), S("b", 2), S("c", 3)});
    auto& layers = *window.ColEditLayer();
    const std::int32_t before = layers.Count();
    window.AddUndoRedoData(0, QString());
    Select(0, 0);
    PictureBox* table = window.findChild<PictureBox*>(u"picDataTbl"_s);
    ASSERT_NE(table, nullptr);
    MouseAt(box, QEvent::MouseButtonPress, QPoint(200, RowY(0)));
    ASSERT_TRUE(drag().Dragging());
    // Above the first layer row: the new layers go first.
    const QPoint at = table->ClientRect().topLeft() + QPoint(40, 30);
    MouseAt(table, QEvent::MouseMove, at);
    MouseAt(table, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(drag().Caption, QString());
    ASSERT_EQ(layers.Count(), before + 3);
    EXPECT_EQ(layers.Item(1)->LayerName(), u"S"_s);
    EXPECT_EQ(layers.Item(2)->ParentFolder(), layers.Item(1));
    EXPECT_EQ(layers.Item(3)->ParentFolder(), layers.Item(1));
    EXPECT_EQ(Names(col()), u"S a b c"_s);
    // One step, undone through the shell.
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(window.ColEditLayer()->Count(), before);
}

TEST_F(SymbolDragTest, AFailingMovePutsTheListBack) {
    // A folder whose count runs past the list cannot be moved: the list is as it was.
    const auto symbols = Show({S("a", 1), S("b", 2), F("F", 0)});
    symbols[2]->PropertyData()->LayerCount(3);
    Select(2, 2);
    DragRows(2, Zone(0, 1));
    EXPECT_EQ(Names(col()), u"a b F"_s);
    EXPECT_EQ(symbols[2]->PropertyData()->LayerCount(), 3);
    EXPECT_EQ(drag().Caption, QString());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(u"Sub m_fgrdSymbol_DragDrop(m_fgrdSymbol, "_s));
    EXPECT_EQ(Column(0), u"1|2|3"_s);
}

} // namespace
