/*
 * Tests a scroll bar that takes keyboard focus. The arrow, page, Home and End keys move its value
 * as the table shows: both arrow axes work in either orientation, and left and right swap under
 * right-to-left layout. It also gains focus from Tab and from a mouse click in a shown window.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/FocusScrollBar.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The keys of a scroll bar with the focus, from the value 5 of 0 to 20 with a page of 10.
TEST(FocusScrollBar, KeysMoveItAsASystemScrollBar) {
    testApplication();
    const struct {
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        Qt::Key key;
        // The value expected after one key press from 5.
        int value;
    } cases[] = {
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_Right, 6},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_Left, 4},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_Down, 6},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_Up, 4},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_PageDown, 15},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_PageUp, 0},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_End, 20},
        {Qt::Horizontal, Qt::LeftToRight, Qt::Key_Home, 0},
        {Qt::Horizontal, Qt::RightToLeft, Qt::Key_Right, 4},
        {Qt::Horizontal, Qt::RightToLeft, Qt::Key_Left, 6},
        {Qt::Vertical, Qt::LeftToRight, Qt::Key_Down, 6},
        {Qt::Vertical, Qt::LeftToRight, Qt::Key_Up, 4},
        {Qt::Vertical, Qt::LeftToRight, Qt::Key_Right, 6},
    };
    for (const auto& c : cases) {
        FocusScrollBar bar(c.orientation);
        bar.setLayoutDirection(c.direction);
        bar.setRange(0, 20);
        bar.setPageStep(10);
        // Each case builds a fresh bar, so every press starts from 5: PageDown gives 5 + 10 = 15,
        // and PageUp clamps 5 - 10 to 0.
        bar.setValue(5);
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(bar.value(), c.value) << c.orientation << " " << c.direction << " " << c.key;
    }
}

// It takes the focus by a click and by Tab, as the other controls of a window.
TEST(FocusScrollBar, TakesTheFocusByClickAndTab) {
    testApplication();
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* bar = new FocusScrollBar(Qt::Horizontal, &window);
    bar->setGeometry(0, 30, 200, 20);
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    // Focus changes by key and click need the window active, so the test stops here if it never
    // becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(bar->hasFocus());
    // Focus goes back to the other widget, so the click, not the earlier Tab, must move it to the
    // bar.
    before->setFocus();
    // (100, 10) lies inside the bar's 200 by 20 area.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(bar->hasFocus());
}

} // namespace
