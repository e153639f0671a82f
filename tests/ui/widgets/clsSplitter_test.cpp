/*
 * Tests for clsSplitter driving a 4-pixel bar widget on a 400x300 form with synthesised mouse
 * events. The fixture records every value the Change signal emits. Positions are in twips at 15
 * per pixel, so the bar at x 100 is 1500. The tests cover snapping to a MoveTbl table, clamping a
 * drag to Min and Max, releases that change nothing, the Top/Left/Width rules, where the ghost
 * guide stands (including with ShiftX and under a menu bar), and horizontal bars.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsSplitter.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

class Splitter : public ::testing::Test, WithApplication {
protected:
    Splitter() {
        form.resize(400, 300);
        bar = new QWidget(&form);
        // 100 pixels is 1500 twips, which is the 15-per-pixel scale the tests use: 300 twips is 20
        // pixels and 3000 twips is 200.
        bar->setGeometry(100, 0, 4, 300); // left 1500 twips
        split.objImage(bar);
        QObject::connect(&split, &clsSplitter::Change,
                         [this](std::int32_t p) { changes.push_back(p); });
    }
    // Mouse at x pixels of the bar.
    void mouse(QEvent::Type type, double x, double y = 10,
               Qt::MouseButton button = Qt::LeftButton) {
        const QPointF pos(x, y);
        // A release carries no pressed buttons, while a press or move carries the button itself,
        // as real mouse events do.
        QMouseEvent event(type, pos, bar->mapToGlobal(pos), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                             : Qt::MouseButtons(button),
                          Qt::NoModifier);
        // sendEvent delivers synchronously, so the splitter's state can be checked right after
        // each call.
        QApplication::sendEvent(bar, &event);
    }

    QWidget form;
    QWidget* bar;
    clsSplitter split;
    std::vector<std::int32_t> changes;
};

TEST_F(Splitter, SnapsToTheNearestEntryTiesGoingUp) {
    // 149 is nearer 100 than 200, 150 is halfway and goes up to 200, and 300 is halfway between
    // 200 and 400 and goes up to 400. Values outside the table take its nearest end.
    split.MoveTbl({100, 200, 400});
    split.Left(0);
    const struct {
        int candidate, position;
    } cases[] = {{149, 100}, {150, 200}, {300, 400}, {50, 100}, {500, 400}, {200, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(split.Position(c.candidate, 0), c.position) << c.candidate;
    // MoveTblValue indexes the table from zero.
    EXPECT_EQ(split.MoveTblValue(2), 400);
}

TEST_F(Splitter, DragIsClampedToMinAndMax) {
    split.Min(300);
    split.Max(3000);
    mouse(QEvent::MouseButtonPress, 2);
    ASSERT_NE(split.Ghost(), nullptr);
    mouse(QEvent::MouseMove, -95); // the left would be 100 twips
    // The drag is held at Min, 300 twips, which is 20 pixels, so the ghost stands at the form's
    // global x of 20.
    EXPECT_EQ(split.Ghost()->geometry().left(), form.mapToGlobal(QPoint(20, 0)).x());
    mouse(QEvent::MouseButtonRelease, -95);
    // The ghost exists only between press and release.
    EXPECT_EQ(split.Ghost(), nullptr);
    EXPECT_EQ(changes, std::vector<std::int32_t>{300});
    EXPECT_EQ(bar->x(), 20);
    mouse(QEvent::MouseButtonPress, 2);
    // A 398-pixel drag would go far past Max, 3000 twips, so the bar stops at 200 pixels.
    mouse(QEvent::MouseButtonRelease, 400);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{300, 3000}));
    EXPECT_EQ(bar->x(), 200);
}

TEST_F(Splitter, ReleaseInPlaceOrWithAnotherButtonChangesNothing) {
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 2);
    EXPECT_TRUE(changes.empty());
    mouse(QEvent::MouseButtonPress, 2);
    // A release of the right button ends the drag without moving the bar or emitting Change.
    mouse(QEvent::MouseButtonRelease, 50, 10, Qt::RightButton);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(bar->x(), 100);
}

TEST_F(Splitter, TopIsKeptAtOrBelowMinLeftIsNot) {
    split.Min(600);
    // Top is raised to Min, while Left keeps a value below it; Width is Right minus Left, 900 -
    // 150 = 750.
    split.Top(150);
    EXPECT_EQ(split.Top(), 600);
    split.Left(150);
    EXPECT_EQ(split.Left(), 150);
    split.Right(900);
    EXPECT_EQ(split.Width(), 750);
}

TEST_F(Splitter, GhostIsShiftedByTheContainersOffset) {
    mouse(QEvent::MouseButtonPress, 2);
    const int plain = split.Ghost()->geometry().left();
    mouse(QEvent::MouseButtonRelease, 2);
    // 120 twips is 8 pixels, which is exactly how far the ghost moves.
    split.ShiftX(120);
    mouse(QEvent::MouseButtonPress, 2);
    EXPECT_EQ(split.Ghost()->geometry().left(), plain + 8);
    EXPECT_EQ(split.Ghost()->size(), bar->size());
    mouse(QEvent::MouseButtonRelease, 2);
}

// In a main window the form's positions start below the menu bar: the guide stands on the bar.
TEST(SplitterInAMainWindow, GhostStandsOnTheBarBelowTheMenuBar) {
    WithApplication app;
    QMainWindow form;
    form.menuBar()->addMenu(QStringLiteral("File"));
    auto* client = new QWidget(&form);
    form.setCentralWidget(client);
    form.resize(400, 300);
    form.show();
    auto* bar = new QWidget(client);
    bar->setGeometry(0, 100, 400, 4);
    bar->show();
    // The menu bar pushes the client area down, which is the offset the ghost must not add a
    // second time.
    ASSERT_GT(client->y(), 0);
    clsSplitter split;
    split.objImage(bar);
    split.blHorizontal(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 2), bar->mapToGlobal(QPointF(10, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    ASSERT_NE(split.Ghost(), nullptr);
    // The ghost's top-left must match the bar's own global origin.
    EXPECT_EQ(split.Ghost()->geometry().topLeft(), bar->mapToGlobal(QPoint(0, 0)));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 2),
                        bar->mapToGlobal(QPointF(10, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

TEST_F(Splitter, HorizontalBarMovesUpAndDown) {
    bar->setGeometry(0, 100, 400, 4);
    split.blHorizontal(true);
    // Horizontal mode gives the bar the vertical-resize cursor.
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeVerCursor);
    mouse(QEvent::MouseButtonPress, 10, 2);
    mouse(QEvent::MouseButtonRelease, 10, 22);
    // Releasing 20 pixels below the press moves the bar from y 100 to 120, which is 1800 twips.
    EXPECT_EQ(changes, std::vector<std::int32_t>{1800});
    EXPECT_EQ(bar->y(), 120);
}

} // namespace
