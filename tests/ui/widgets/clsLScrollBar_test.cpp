/*
 * Tests clsLScrollBar, a horizontal scroll bar drawn into a 100 by 16 PictureBox and driven by
 * mouse and key events sent straight to the box. The fixture records the Change, Scroll and Cancel
 * signals as the letters C, S and X in events, so each test can assert their order. Pixels are
 * read back through at(). Values set before PictureBox(&box) raise nothing; once the box is
 * attached, the tests check layout, thumb size and position, hit testing, stepping and its repeat
 * timer, dragging, Esc, and how Min and Max interact.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

using SysColor::RGB;

// The four colours the drawing is checked against.
const std::uint32_t kGrey = RGB(128, 128, 128);
const std::uint32_t kButton = RGB(200, 200, 200);
const std::uint32_t kWhite = RGB(255, 255, 255);
const std::uint32_t kBlack = RGB(0, 0, 0);

class ScrollBar : public ::testing::Test, WithApplication {
protected:
    ScrollBar() {
        box.resize(100, 16);
        // Each signal appends its letter, so a test can compare a whole sequence at once.
        QObject::connect(&bar, &clsLScrollBar::Change, [this] { events += "C"; });
        QObject::connect(&bar, &clsLScrollBar::Scroll, [this] { events += "S"; });
        QObject::connect(&bar, &clsLScrollBar::Cancel, [this] { events += "X"; });
    }
    // Builds the event on row 8, the middle of the box; a release lists no button still held, as
    // Qt reports one, and sendEvent delivers it at once so the next line can check the result.
    void mouse(QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint pos(x, 8);
        QMouseEvent event(type, QPointF(pos), QPointF(box.mapToGlobal(pos)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                             : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
    }
    void press(int x, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, x, button);
    }
    void move(int x) { mouse(QEvent::MouseMove, x); }
    void release(int x) { mouse(QEvent::MouseButtonRelease, x); }
    std::int64_t at(int x, int y) const { return box.Point(x, y); }

    PictureBox box;
    clsLScrollBar bar;
    std::string events;
};

TEST_F(ScrollBar, ValuesSetBeforeAttachingRaiseNothing) {
    bar.Max(100);
    bar.Value(50);
    bar.LargeChange(10);
    EXPECT_TRUE(events.empty());
    // blEvents stays false until a box is attached.
    EXPECT_FALSE(bar.blEvents());
    bar.PictureBox(&box);
    EXPECT_TRUE(bar.blEvents());
    bar.Value(50);
    EXPECT_TRUE(events.empty()); // the same value
    bar.Value(51);
    EXPECT_EQ(events, "C");
}

TEST_F(ScrollBar, LayoutArrowsTrackAndTriangles) {
    bar.Max(100);
    bar.PictureBox(&box);
    // Each arrow box is 16 pixels wide, 0 to 15 and 84 to 99, which leaves a 70-pixel track from
    // 16 to 83.
    EXPECT_EQ(bar.LeftBoxRight(), 16);
    EXPECT_EQ(bar.RightBoxLeft(), 84);
    struct Pixel {
        int x, y;
        std::uint32_t colour;
    } const pixels[] = {
        {0, 0, kGrey},   {1, 1, kButton},  {15, 5, kGrey},   {99, 15, kGrey},  {98, 1, kButton},
        {84, 0, kGrey},  {60, 0, kGrey},   {60, 15, kGrey},  {60, 7, kWhite},  {5, 7, kBlack},
        {9, 3, kBlack},  {9, 11, kBlack},  {4, 7, kButton},  {10, 7, kButton}, {94, 7, kBlack},
        {90, 3, kBlack}, {90, 11, kBlack}, {95, 7, kButton},
    };
    // Grey edges and button faces, a white track, and each arrow as a black triangle: its tip is
    // at x 5 or 94 on row 7, and its base is at x 9 or 90 from row 3 to 11.
    for (const Pixel& p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Thumb: LargeChange 5 of 105 of the 70-pixel track is 3 pixels, so 8; at x 15.
    EXPECT_EQ(bar.ThumbLength(), 8);
    // The thumb starts at 15 and shares its grey edge with the left arrow box, so it covers 15 to
    // 22 and white track shows from 23.
    EXPECT_EQ(bar.ThumbPos(), 15);
    EXPECT_EQ(at(16, 7), kButton);
    EXPECT_EQ(at(22, 7), kGrey);
    EXPECT_EQ(at(23, 7), kWhite);
}

TEST_F(ScrollBar, ThumbSizeAndPosition) {
    // Travel is the track less the thumb. With an 8-pixel thumb that is 62, so Max puts the thumb
    // at 15 + 62 = 77 and half of Max at 46. In 60 units plus a LargeChange of 10, the 10 units
    // give a 10-pixel thumb with 60 pixels of travel, from 15 to 75.
    struct Case {
        std::int32_t min, max, large, value;
        std::int32_t length, pos;
    } const cases[] = {
        {0, 2147483647, 5, 2147483647, 8, 77}, // default maximum: no overflow
        {0, 2147483647, 5, 1073741824, 8, 46},
        {0, 60, 10, 0, 10, 15},
        {0, 60, 10, 60, 10, 75},
        {5, 5, 3, 7, 70, 15},        // Min = Max: the leftmost place whatever the value
        {5, 5, 0, 5, 70, 15},        // nothing to scroll: the thumb fills the track
        {-100, 100, 200, 0, 35, 32}, // 32.5 rounds to even
    };
    bar.PictureBox(&box);
    for (const Case& c : cases) {
        // Raising Max first keeps the previous case's Max from clamping the new Min.
        bar.Max(2147483647);
        bar.Min(c.min);
        bar.Max(c.max);
        bar.LargeChange(c.large);
        bar.Value(c.value);
        EXPECT_EQ(bar.ThumbLength(), c.length) << c.max << " " << c.large;
        EXPECT_EQ(bar.ThumbPos(), c.pos) << c.max << " " << c.large;
    }
    bar.Min(5);
    bar.Max(5);
    bar.LargeChange(0);
    // When the thumb fills the whole track, both Travel and div are zero.
    EXPECT_EQ(bar.Travel(), 0);
    EXPECT_EQ(bar.div(), 0);
}

TEST_F(ScrollBar, NarrowBarHasTwoArrowBoxesOnly) {
    box.resize(20, 16);
    bar.PictureBox(&box);
    // In 20 pixels the arrow boxes meet: the left one ends at 11, past where the right one begins
    // at 10.
    EXPECT_EQ(bar.LeftBoxRight(), 11);
    EXPECT_EQ(bar.RightBoxLeft(), 10);
    EXPECT_EQ(at(10, 1), kGrey);
}

TEST_F(ScrollBar, HitParts) {
    bar.Max(100);
    bar.LargeChange(10);
    bar.PictureBox(&box);
    bar.Value(50);
    const int pos = bar.ThumbPos();
    // Parts by number: 1 is the left arrow, 4 the track left of the thumb, 3 the thumb, 5 the
    // track right of it, and 2 the right arrow.
    struct Case {
        int x, part;
    } const cases[] = {
        {0, 1},
        {15, 1},
        {16, 4},
        {pos - 1, 4},
        {pos, 3},
        {pos + bar.ThumbLength() - 1, 3},
        {pos + bar.ThumbLength(), 5},
        {83, 5},
        {84, 2},
        {99, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.HitPart(c.x), c.part) << c.x;
}

TEST_F(ScrollBar, StepsStopAtTheEnds) {
    bar.Max(10);
    bar.PictureBox(&box);
    bar.Value(3);
    events.clear();
    // LargeChange stays at its default of 5, so paging left from 3 clamps at Min and raises a
    // single Change.
    press(20); // page left
    release(20);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(events, "C");
    press(3);                    // left arrow at Min: only a redraw
    EXPECT_EQ(at(6, 8), kBlack); // the held glyph moved one pixel right and down
    EXPECT_EQ(at(5, 7), kButton);
    release(3);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(events, "C");
    EXPECT_EQ(at(5, 7), kBlack);
    press(90, Qt::RightButton); // any button steps
    release(90);
    EXPECT_EQ(bar.Value(), 1);
    bar.Value(8);
    // 8 plus a page of 5 clamps at Max.
    press(80, Qt::MiddleButton);           // page right near Max
    EXPECT_EQ(at(20, 7), RGB(64, 64, 64)); // the track darkens while a page part is held
    release(80);
    EXPECT_EQ(bar.Value(), 10);
    EXPECT_EQ(at(20, 7), kWhite);
}

// The repeat timer is driven here, one timeout at a time: what each repeat does and the delay
// before the next, whatever the machine's load. Left to itself the timer repeats as well.
TEST_F(ScrollBar, HeldArrowRepeatsAfter400AndThenEvery60Milliseconds) {
    bar.Max(1000);
    bar.PictureBox(&box);
    // The repeat timer is found by its object name.
    auto* repeat = bar.findChild<QTimer*>(QStringLiteral("repeat"));
    ASSERT_NE(repeat, nullptr);
    // Checks that the timer is running, stops it and calls its timeout slot directly, so each
    // repeat happens without waiting.
    const auto fire = [repeat] {
        ASSERT_TRUE(repeat->isActive());
        repeat->stop();
        QMetaObject::invokeMethod(repeat, "timeout");
    };
    press(90);
    EXPECT_EQ(bar.Value(), 1);
    ASSERT_TRUE(repeat->isActive());
    // The first repeat waits FirstRepeatDelay; every later one waits RepeatDelay.
    EXPECT_EQ(repeat->interval(), clsLScrollBar::FirstRepeatDelay);
    EXPECT_EQ(repeat->timerType(), Qt::PreciseTimer) << "a coarse timer may fire 5 % early";
    fire();
    EXPECT_EQ(bar.Value(), 2);
    EXPECT_EQ(repeat->interval(), clsLScrollBar::RepeatDelay);
    fire();
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_EQ(repeat->interval(), clsLScrollBar::RepeatDelay);
    // Sliding off the arrow pauses the repeat; coming back resumes it.
    move(50);
    fire();
    // Off the arrow the timeout fires without stepping but the timer keeps running, which is why
    // the next fire() still finds it active.
    EXPECT_EQ(bar.Value(), 3);
    move(90);
    fire();
    EXPECT_EQ(bar.Value(), 4);
    release(90);
    EXPECT_FALSE(repeat->isActive());
    EXPECT_EQ(bar.Value(), 4);

    press(90);
    EXPECT_EQ(bar.Value(), 5);
    // Left to run on its own, the timer must step at least twice more within 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(bar.Value() >= 7, 10000);
    release(90);
    EXPECT_FALSE(repeat->isActive());
}

TEST_F(ScrollBar, PageStepsStopWhenTheThumbReachesTheMouse) {
    bar.Max(100);
    bar.LargeChange(10);
    bar.PictureBox(&box);
    // x 40 lies in the track right of the thumb, so the press pages right and keeps repeating.
    press(40);
    // Paging stops once the thumb covers x 40, and the next 150 ms must bring no further step.
    QTRY_VERIFY_WITH_TIMEOUT(bar.HitPart(40) != clsLScrollBar::PageRight, 3000);
    const std::int32_t reached = bar.Value();
    QTest::qWait(150);
    EXPECT_EQ(bar.Value(), reached);
    release(40);
    EXPECT_EQ(bar.HitPart(40), clsLScrollBar::Thumb);
}

TEST_F(ScrollBar, DraggingTheThumb) {
    bar.Max(100);
    bar.LargeChange(17);
    bar.PictureBox(&box);
    // A thumb of 10 pixels: 60 pixels of travel for 100 units.
    ASSERT_EQ(bar.Travel(), 60);
    // x 18 is 3 pixels into the thumb at 15. Moving to 48 shifts it 30 of the 60 pixels of travel,
    // giving value 50 and ThumbPos 45.
    press(18);
    EXPECT_EQ(bar.HeldPart(), clsLScrollBar::Thumb);
    move(48);
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(bar.ThumbPos(), 45);
    move(500); // clamped to the end of the travel
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_EQ(bar.ThumbPos(), 75);
    move(-50);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.ThumbPos(), 15);
    // Each move during a drag raises Scroll, not Change.
    EXPECT_EQ(events, "SSS");
    release(-50);
    EXPECT_EQ(events, "SSSX"); // back where it started
    press(18);
    move(30);
    release(30);
    // 12 pixels of 60 is 20 units: one Scroll for the move, then Change on release.
    EXPECT_EQ(events, "SSSXSC");
    EXPECT_EQ(bar.Value(), 20);
}

TEST_F(ScrollBar, EscDuringADragRestoresTheValue) {
    bar.Max(100);
    bar.LargeChange(10);
    bar.PictureBox(&box);
    const int x = bar.ThumbPos() + 2;
    press(x);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(events, "C"); // even when the value had not moved
    release(x);
    EXPECT_EQ(events, "C");
    press(x);
    move(x + 30);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.ThumbPos(), 15);
    // One Scroll for the move, then Change when Esc puts the value back to 0.
    EXPECT_EQ(events, "CSC");
}

TEST_F(ScrollBar, MinAndMaxKeepTheirOrderAndPullTheValue) {
    bar.PictureBox(&box);
    bar.Max(50);
    bar.Value(40);
    events.clear();
    bar.Max(30);
    EXPECT_EQ(bar.Value(), 30);
    // Lowering Max below the value pulls the value down and raises Change.
    EXPECT_EQ(events, "C");
    bar.Min(60);
    // A Min requested above Max is held at Max.
    EXPECT_EQ(bar.Min(), 30);
    EXPECT_EQ(bar.Value(), 60); // set to the requested minimum
}

} // namespace
