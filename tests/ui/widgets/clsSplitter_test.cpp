#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsSplitter.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

class Splitter : public ::testing::Test, WithApplication {
protected:
    Splitter() {
        form.resize(400, 300);
        bar = new QWidget(&form);
        bar->setGeometry(100, 0, 4, 300); // left 1500 twips
        split.objImage(bar);
        QObject::connect(&split, &clsSplitter::Change,
                         [this](std::int32_t p) { changes.push_back(p); });
    }
    // Mouse at x pixels of the bar.
    void mouse(QEvent::Type type, double x, double y = 10,
               Qt::MouseButton button = Qt::LeftButton) {
        const QPointF pos(x, y);
        QMouseEvent event(type, pos, bar->mapToGlobal(pos), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                             : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }

    QWidget form;
    QWidget* bar;
    clsSplitter split;
    std::vector<std::int32_t> changes;
};

TEST_F(Splitter, SnapsToTheNearestEntryTiesGoingUp) {
    split.MoveTbl({100, 200, 400});
    split.Left(0);
    const struct {
        int candidate, position;
    } cases[] = {{149, 100}, {150, 200}, {300, 400}, {50, 100}, {500, 400}, {200, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(split.Position(c.candidate, 0), c.position) << c.candidate;
    EXPECT_EQ(split.MoveTblValue(2), 400);
}

TEST_F(Splitter, DragIsClampedToMinAndMax) {
    split.Min(300);
    split.Max(3000);
    mouse(QEvent::MouseButtonPress, 2);
    ASSERT_NE(split.Ghost(), nullptr);
    mouse(QEvent::MouseMove, -95); // the left would be 100 twips
    EXPECT_EQ(split.Ghost()->geometry().left(), form.mapToGlobal(QPoint(20, 0)).x());
    mouse(QEvent::MouseButtonRelease, -95);
    EXPECT_EQ(split.Ghost(), nullptr);
    EXPECT_EQ(changes, std::vector<std::int32_t>{300});
    EXPECT_EQ(bar->x(), 20);
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 400);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{300, 3000}));
    EXPECT_EQ(bar->x(), 200);
}

TEST_F(Splitter, ReleaseInPlaceOrWithAnotherButtonChangesNothing) {
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 2);
    EXPECT_TRUE(changes.empty());
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 50, 10, Qt::RightButton);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(bar->x(), 100);
}

TEST_F(Splitter, TopIsKeptAtOrBelowMinLeftIsNot) {
    split.Min(600);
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
    split.ShiftX(120);
    mouse(QEvent::MouseButtonPress, 2);
    EXPECT_EQ(split.Ghost()->geometry().left(), plain + 8);
    EXPECT_EQ(split.Ghost()->size(), bar->size());
    mouse(QEvent::MouseButtonRelease, 2);
}

TEST_F(Splitter, HorizontalBarMovesUpAndDown) {
    bar->setGeometry(0, 100, 400, 4);
    split.blHorizontal(true);
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeVerCursor);
    mouse(QEvent::MouseButtonPress, 10, 2);
    mouse(QEvent::MouseButtonRelease, 10, 22);
    EXPECT_EQ(changes, std::vector<std::int32_t>{1800});
    EXPECT_EQ(bar->y(), 120);
}

} // namespace
