/*
 * Tests clsFlexGrid, which keeps rows of tab-separated cells, draws them as a grid into the
 * PictureBox given to PictureBox(&box), and scrolls with the QScrollBar given to VScrollBar. The
 * Grid fixture adds the columns and scroll bar before attaching the box. It records SelChange,
 * MouseDown and PreMouseDown as letters and sends mouse events at x 20, inside the first column.
 * The tests assume a 16-pixel header and 16-pixel rows, so the n-th shown row starts at y 16 + 16
 * n. They cover row editing and selection, hit testing, drawing, scrolling, drop indicators and
 * presses.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

namespace {

using SysColor::RGB;

class Grid : public ::testing::Test, WithApplication {
protected:
    // Room for the header and 10 rows of 16 pixels.
    Grid() {
        // 176 = 16 for the header + 10 × 16 for the rows.
        box.resize(200, 176);
        // The scroll bar is parented to the box; once rows overflow, the grid shows it at the
        // right edge, as ScrollBarShowsWhenRowsOverflow checks.
        vsc = new QScrollBar(Qt::Vertical, &box);
        vsc->resize(16, 176);
        grid.AddColItem(QStringLiteral("Name"), 50, 0);
        // Unlike the fixed 50, a width of -1 adds nothing to MinWidth, as the sum in
        // MinWidthAndColumnLefts shows.
        grid.AddColItem(QStringLiteral("Rest"), -1, 0);
        grid.VScrollBar(vsc);
        grid.PictureBox(&box);
        QObject::connect(&grid, &clsFlexGrid::SelChange, [this] { events += "S"; });
        QObject::connect(&grid, &clsFlexGrid::MouseDown,
                         [this](int, int, float, float) { events += "D"; });
        QObject::connect(&grid, &clsFlexGrid::PreMouseDown,
                         [this](int, int, float, float, bool in, bool& cancel) {
                             events += in ? "p" : "P";
                             cancel = cancelPress;
                         });
    }
    void fill(int rows) {
        // SelChange is held back while the rows are added, and the recorder is then cleared so
        // tests start with no events.
        grid.blChangeEvent(false);
        for (int i = 0; i < rows; ++i)
            grid.AddItem(QStringLiteral("r%1\tx").arg(i));
        grid.blChangeEvent(true);
        events.clear();
    }
    void mouse(QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {}) {
        // x 20 lies inside the 50-pixel first column.
        const QPoint pos(20, y);
        QMouseEvent event(type, QPointF(pos), QPointF(box.mapToGlobal(pos)), button, buttons,
                          modifiers);
        QApplication::sendEvent(&box, &event);
    }
    void press(int y, Qt::KeyboardModifiers modifiers = {}) {
        mouse(QEvent::MouseButtonPress, y, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void drag(int y) { mouse(QEvent::MouseMove, y, Qt::NoButton, Qt::LeftButton); }
    void release(int y) { mouse(QEvent::MouseButtonRelease, y, Qt::LeftButton, {}); }
    std::int64_t at(int x, int y) const { return box.Point(x, y); }
    std::uint32_t highlight() const { return SysColor::Resolve(SysColor::Highlight); }

    PictureBox box;
    QScrollBar* vsc;
    clsFlexGrid grid;
    std::string events;
    bool cancelPress = false;
};

TEST_F(Grid, RowsAndSelectionOfAddItemAndRowLet) {
    EXPECT_EQ(grid.Rows(), 0);
    grid.AddItem(QStringLiteral("a\tb"));
    EXPECT_EQ(grid.Rows(), 1);
    // The first row moves the selection onto row 0 and emits SelChange; the second row leaves it
    // there and emits nothing.
    EXPECT_EQ(events, "S");
    grid.AddItem(QStringLiteral("c"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(events, "S");
    // An index inserts the row at that position and pushes the earlier rows down, so row 1 is now
    // "a\tb".
    grid.AddItem(QStringLiteral("first"), 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("first"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("b"));
    grid.Row(0);
    EXPECT_EQ(events, "S"); // Row and RowSel were 0 already
    for (int i = 0; i < 7; ++i)
        grid.AddItem(QStringLiteral("more"));
    // Row clamps to the last of the 10 rows, 9, and RowSel follows, with one SelChange.
    grid.Row(1000);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.RowSel(), 9);
    EXPECT_EQ(events, "SS");
}

TEST_F(Grid, RemoveItemMovesTheSelectionWithItsRows) {
    fill(5);
    grid.Row(2);
    grid.RowSel(3);
    events.clear();
    // Removing a row above the selection moves Row and RowSel up with their rows, so 2 and 3
    // become 1 and 2, with one SelChange.
    grid.RemoveItem(0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("r2"));
    EXPECT_EQ(events, "S");
    // The rows are now r1 to r4; removing the last one, index 3, also emits SelChange.
    grid.RemoveItem(3);
    EXPECT_EQ(events, "S");
    for (int i = 0; i < 3; ++i)
        grid.RemoveItem(0);
    EXPECT_EQ(grid.Rows(), 0);
}

TEST_F(Grid, SelShiftKeepsTheSpan) {
    fill(10);
    grid.Row(1);
    grid.RowSel(4);
    // The shift moves both ends and keeps RowSel - Row = 3.
    grid.SelShift(-3);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.RowSel(), 3);
    grid.Row(7);
    grid.RowSel(8);
    events.clear();
    // Shifting 7 and 8 by 5 runs past the last row, and both read back as 9.
    grid.SelShift(5);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.RowSel(), 9); // stored as 10, read clamped
    EXPECT_EQ(events, "S");
}

TEST_F(Grid, ClipKeepsTheCellsAfterItsPieces) {
    grid.AddItem(QStringLiteral("0\t1\t2\t3\t4"));
    // Clip writes the tab-separated pieces over the row's cells from column 0; cells after the
    // last piece keep their text.
    grid.Clip(0, QStringLiteral("a\tb"));
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("a"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.TextMatrix(0, 4), QStringLiteral("4"));
}

TEST_F(Grid, MinWidthAndColumnLefts) {
    clsFlexGrid other;
    for (int w : {0, 32, 51, -1})
        other.AddColItem(QStringLiteral("c"), w, 0);
    // Lefts start at -1 and add each earlier width, so ColLeft(2) = -1 + 0 + 32 = 31 and MinWidth
    // = 31 + 51 = 82. The -1 column adds nothing.
    EXPECT_EQ(other.ColLeft(0), -1);
    EXPECT_EQ(other.ColLeft(2), 31);
    EXPECT_EQ(other.MinWidth(), 82);
}

TEST_F(Grid, DropZonesByQuarterOfARow) {
    fill(3);
    const struct {
        float y;
        int zone;
    } cases[] = {{5, 1}, {17, 1}, {20, 2}, {25, 3}, {30, 4}, {33, 1}, {170, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(grid.CheckRow(c.y), c.zone) << c.y;
    // The header holds no row, so GetRow gives -1; y 40 falls in row 1, which spans 32 to 47.
    EXPECT_EQ(grid.GetRow(5), -1);
    EXPECT_EQ(grid.GetRow(40), 1);
}

TEST_F(Grid, DrawsHeaderRowsSelectionAndGreyArea) {
    fill(3);
    grid.Row(1);
    // Scroll bar hidden: the drawing takes the whole width.
    EXPECT_FALSE(vsc->isVisibleTo(&box));
    EXPECT_EQ(at(196, 3), RGB(0, 192, 0));      // header
    EXPECT_EQ(at(196, 15), RGB(0, 0, 0));       // header bottom line
    EXPECT_EQ(at(49, 5), RGB(0, 0, 0));         // column line in the header
    EXPECT_EQ(at(49, 20), RGB(192, 192, 192));  // grid line between the cells
    EXPECT_EQ(at(120, 31), RGB(192, 192, 192)); // line under row 0
    EXPECT_EQ(at(120, 20), SysColor::Resolve(SysColor::WindowBackground));
    EXPECT_EQ(at(120, 40), highlight()); // selected row 1 (top at 32)
    // The focus rectangle on Row: dots inverted over the highlight.
    EXPECT_EQ(at(0, 32), highlight() ^ 0xFFFFFFu);
    EXPECT_EQ(at(1, 32), highlight());
    // Three rows end at y 16 + 3 × 16 - 1 = 63, closed by a black line, with the grey area below.
    EXPECT_EQ(at(120, 63), RGB(0, 0, 0));       // black line closing the last row
    EXPECT_EQ(at(120, 64), RGB(128, 128, 128)); // grey area below the rows
    EXPECT_EQ(at(120, 175), RGB(128, 128, 128));
}

TEST_F(Grid, ScrollBarShowsWhenRowsOverflow) {
    fill(15);
    EXPECT_TRUE(vsc->isVisibleTo(&box));
    // 15 rows with 10 shown give a maximum of 15 - 10 = 5 and a page of 10 rows.
    EXPECT_EQ(vsc->maximum(), 5);
    EXPECT_EQ(vsc->pageStep(), 10);
    EXPECT_EQ(vsc->geometry(), QRect(185, 0, 16, 177));
    // Once the scroll bar shows, MinWidth grows by 17 for it.
    EXPECT_EQ(grid.MinWidth(), 49 + 17);
    vsc->setValue(5);
    // Scrolled by 5, the first shown row is row 5, and y 20 falls in it.
    EXPECT_EQ(grid.GetRow(20), 5);
    EXPECT_EQ(grid.RowTop(5), 16 * 15);
}

TEST_F(Grid, IconsIndentationAndTreeLines) {
    clsFlexGrid tree;
    PictureBox picture;
    picture.resize(120, 60);
    tree.AddColItem(QStringLiteral("<ICON>"), 0, 0);
    tree.AddColItem(QStringLiteral("<ROOT>"), 0, 0);
    tree.AddColItem(QStringLiteral("<SHFT>"), 0, 0);
    tree.AddColItem(QStringLiteral("Name"), -1, 0);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    tree.IconTbl({red});
    // With a black cell background, every pixel that nothing else draws reads black in the checks
    // below.
    tree.CellBackColor(RGB(0, 0, 0));
    tree.blRowSelectDisp(false);
    tree.PictureBox(&picture);
    // The cells fill the columns in order: "0" for <ICON>, "1,0" for <ROOT>, "2" for <SHFT> and
    // "leaf" for Name.
    tree.AddItem(QStringLiteral("0\t1,0\t2\tleaf"));
    // Indented by 2 × 13 from e = -1: the icon at 27, scaled to 13 × 13, centred in the row.
    EXPECT_EQ(picture.Point(27, 17), RGB(255, 0, 0));
    EXPECT_EQ(picture.Point(39, 29), RGB(255, 0, 0));
    EXPECT_EQ(picture.Point(40, 29), RGB(0, 0, 0));
    // The out parameters start at -1, so a hit must set each one.
    std::int32_t row = -1, col = -1, icon = -1;
    // (30, 20) lies on the icon, which covers x 27 to 39 and y 17 to 29 in row 0; (60, 20) is past
    // it.
    EXPECT_TRUE(tree.CheckIcon(30, 20, row, col, icon));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(icon, 0);
    EXPECT_FALSE(tree.CheckIcon(60, 20, row, col, icon));
    // Tree lines drawn before the indentation, at x0 = -1 + 8 = 7: a pass-through line at
    // level 0, the end connector of level 1 at x 20 (half line down to the middle, 6-pixel branch).
    const std::uint32_t white = RGB(255, 255, 255);
    const struct {
        int x, y;
        bool dot;
    } dots[] = {{7, 17, true},  {7, 16, false}, {7, 29, true},   {7, 30, false},
                {20, 16, true}, {20, 22, true}, {20, 24, false}, {22, 23, false},
                {23, 23, true}, {25, 23, true}, {26, 23, false}};
    // White marks a tree-line dot and black marks the bare cell. The lines are dotted, so along
    // the branch at y 23, (22, 23) is bare between the dots at (23, 23) and (25, 23), and (26, 23)
    // lies past the branch's end.
    for (const auto& d : dots)
        EXPECT_EQ(picture.Point(d.x, d.y), d.dot ? white : RGB(0, 0, 0)) << d.x << "," << d.y;
}

TEST_F(Grid, DropIndicatorIsDrawnAndRemovedExactly) {
    fill(4);
    bool want = true;
    // The first handler asks for an indicator while `want` is true. The second records
    // PreDragOver, so `order` shows it is emitted before each DragOverEvent.
    QObject::connect(&grid, &clsFlexGrid::PreDragOver,
                     [&](const QMimeData*, float, float, int, bool& request) { request = want; });
    std::string order;
    QObject::connect(&grid, &clsFlexGrid::PreDragOver,
                     [&](const QMimeData*, float, float, int, bool&) { order += "p"; });
    QObject::connect(&grid, &clsFlexGrid::DragOverEvent,
                     [&](const QMimeData*, float, float, int) { order += "o"; });
    const QImage before = box.Image().copy();
    // y 37 lies in row 1, which spans 32 to 47, in its second quarter (36 to 39).
    grid.DragOver(nullptr, 20, 37, 0); // second quarter of row 1: a box over the row
    EXPECT_TRUE(grid.IndicatorBox());
    EXPECT_EQ(grid.IndicatorTop(), 33);
    EXPECT_EQ(grid.IndicatorBottom(), 46);
    EXPECT_NE(box.Image(), before);
    grid.DragOver(nullptr, 20, 46, 2); // last quarter: a line at the row's bottom
    EXPECT_FALSE(grid.IndicatorBox());
    EXPECT_EQ(grid.IndicatorTop(), 45);
    grid.DragOver(nullptr, 20, 150, 2); // below the rows: a line under the last
    EXPECT_EQ(grid.IndicatorTop(), 4 * 16 + 16 + 1);
    // State 1 at the origin removes the indicator and restores every pixel that was drawn under
    // it.
    grid.DragOver(nullptr, 0, 0, 1);
    EXPECT_EQ(grid.IndicatorTop(), 0);
    EXPECT_EQ(box.Image(), before);
    // Four calls, each emitting PreDragOver and then DragOverEvent.
    EXPECT_EQ(order, "popopopo");
    want = false;
    // With no indicator requested, nothing is drawn.
    grid.DragOver(nullptr, 20, 37, 0);
    EXPECT_EQ(box.Image(), before);
}

TEST_F(Grid, PressesOnHeaderRowsAndBelow) {
    fill(15);
    vsc->setValue(5);
    press(5); // header: selects the first row shown, no PreMouseDown
    release(5);
    EXPECT_EQ(grid.Row(), 5);
    // One MouseDown and one SelChange; a press on the header emits no PreMouseDown.
    EXPECT_EQ(events, "DS");
    events.clear();
    // y 68 falls in the fourth shown row, which spans 16 + 3 × 16 = 64 to 79; scrolled by 5, that
    // is row 5 + 3 = 8.
    press(16 + 16 * 3 + 4); // row 8
    // Row 8 lies outside the selection at row 5, so PreMouseDown reports "P".
    EXPECT_EQ(events, "PD");
    release(16 + 16 * 3 + 4);
    EXPECT_EQ(grid.Row(), 8);
    events.clear();
    press(16 + 16 * 3 + 4); // inside the selection
    EXPECT_EQ(events, "pD");
    release(16 + 16 * 3 + 4);
    events.clear();
    cancelPress = true;
    // y 20 falls in row 5. The cancelled press emits only PreMouseDown and leaves the selection on
    // row 8.
    press(16 + 4);
    EXPECT_EQ(events, "P");
    EXPECT_EQ(grid.Row(), 8);
    cancelPress = false;
}

TEST_F(Grid, PressBelowTheRowsSelectsTheLast) {
    fill(3);
    events.clear();
    // A press below the three rows selects the last one, row 2.
    press(150);
    release(150);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(events, "DS");
}

TEST_F(Grid, ShiftPressExtendsFromRow) {
    fill(10);
    grid.Row(3);
    // y 146 falls in row 8, which spans 16 + 8 × 16 = 144 to 159. Shift keeps Row at 3 and moves
    // only RowSel.
    press(16 + 16 * 8 + 2, Qt::ShiftModifier);
    release(16 + 16 * 8 + 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.RowSel(), 8);
    // A plain press collapses the selection onto row 5.
    press(16 + 16 * 5 + 2);
    release(16 + 16 * 5 + 2);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.RowSel(), 5);
}

TEST_F(Grid, DraggingInTheBottomBandScrollsOneRowPerMove) {
    fill(20);
    // y 20 falls in row 0.
    press(20);
    events.clear();
    // y 170 lies in the bottom band of the shown rows. Each move there scrolls one row regardless
    // of distance, here only 1 pixel apart.
    drag(170);
    EXPECT_EQ(vsc->value(), 1);
    drag(171);
    EXPECT_EQ(vsc->value(), 2);
    drag(172);
    EXPECT_EQ(vsc->value(), 3);
    // RowSel follows the bottom shown row: with row 3 at the top and 10 rows shown, that is 3 + 9
    // = 12.
    EXPECT_EQ(grid.RowSel(), 3 + 9);
    // SelChange waits for the release.
    EXPECT_EQ(events, "");
    release(172);
    EXPECT_EQ(events, "S");
    drag(5); // above the rows: back up (the drag stays active after the release)
    EXPECT_EQ(vsc->value(), 2);
    // The top shown row is now 2, and RowSel moves to it.
    EXPECT_EQ(grid.RowSel(), 2);
}

TEST_F(Grid, HeaderColumnTakesTheFocusUnderTheMouse) {
    fill(3);
    grid.blColSelect(true);
    // x 20, y 5 lies on the header of column 0.
    mouse(QEvent::MouseMove, 5, Qt::NoButton, {});
    EXPECT_TRUE(grid.blColForcus());
    EXPECT_EQ(grid.ColForcusIndex(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), &box);
    EXPECT_EQ(at(2, 3), RGB(0, 0, 0)); // the header cell inverted
    EXPECT_EQ(at(196, 3), RGB(0, 192, 0));
    // y 100 is off the header, so the column focus, the grab and the inverted cell all go away.
    mouse(QEvent::MouseMove, 100, Qt::NoButton, {});
    EXPECT_FALSE(grid.blColForcus());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(at(2, 3), RGB(0, 192, 0));
}

} // namespace
