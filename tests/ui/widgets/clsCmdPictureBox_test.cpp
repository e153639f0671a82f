/*
 * Tests clsCmdPictureBox, which draws a button face into the PictureBox given to PictureBox(&box).
 * It turns that box's mouse, focus and key events into Click, RightClick, Hover, Leave and
 * KeyPress. The CmdButton fixture shows a 60 x 24 box as its own window, sends synthetic mouse and
 * focus events straight to it, and records the notifications as letters. Pixels are read back with
 * at, and ink finds where a colour was drawn. Colours are set before the box is attached; the
 * tests then check the border, caption, focus outline and pictures, and the hover, capture and
 * click rules.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using SysColor::RGB;

// The event goes straight to the box, with its global position worked out from the box, so no
// window routing decides where it lands.
void mouse(PictureBox& box, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(box.mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

// Base classes are built before members, so WithApplication creates the application before box
// exists.
class CmdButton : public ::testing::Test, WithApplication {
protected:
    CmdButton() {
        QFont font = box.font();
        // Without antialiasing, the caption's pixels are exactly the font colour, which ink needs
        // in order to find them.
        font.setStyleStrategy(QFont::NoAntialias);
        box.setFont(font);
        box.resize(60, 24);
        box.move(100, 100);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        QObject::connect(&cmd, &clsCmdPictureBox::Click, [this] { events += "C"; });
        QObject::connect(&cmd, &clsCmdPictureBox::Hover, [this] { events += "H"; });
        QObject::connect(&cmd, &clsCmdPictureBox::Leave, [this] { events += "L"; });
        QObject::connect(&cmd, &clsCmdPictureBox::RightClick, [this] { events += "R"; });
    }
    ~CmdButton() override {
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }
    // Passing a held button turns the move into a drag.
    void move(QPoint pos, Qt::MouseButtons buttons = {}) {
        mouse(box, QEvent::MouseMove, pos, Qt::NoButton, buttons);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        mouse(box, QEvent::MouseButtonPress, pos, button, button);
    }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        // After a release no button is held, so the buttons state is empty.
        mouse(box, QEvent::MouseButtonRelease, pos, button, {});
    }
    void focus(bool in) {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(&box, &event);
    }
    // Point returns a 64-bit value, which is compared here with 32-bit RGB colours.
    std::int64_t at(int x, int y) const { return box.Point(x, y); }
    // The box spanned by pixels of `colour`.
    QRect ink(std::uint32_t colour) const {
        // The rectangle starts empty. Joining each matching 1 x 1 square gives the bounding
        // rectangle, which stays empty if the colour was never drawn.
        QRect r;
        for (int y = 0; y < box.Image().height(); ++y)
            for (int x = 0; x < box.Image().width(); ++x)
                if (at(x, y) == colour)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    PictureBox box;
    clsCmdPictureBox cmd;
    std::string events;
};

// The cases expect each background channel to move by 96: up when it is 96 or less, down when it
// is above. For example, (96, 97, 200) becomes (96 + 96, 97 - 96, 200 - 96) = (192, 1, 104).
TEST_F(CmdButton, BorderColourIsTheCornerMovedBy96) {
    struct Case {
        std::uint32_t back, border;
    } const cases[] = {
        {RGB(240, 240, 240), RGB(144, 144, 144)},
        {RGB(0, 0, 0), RGB(96, 96, 96)},
        {RGB(96, 97, 200), RGB(192, 1, 104)},
    };
    for (const Case& c : cases) {
        cmd.BackColor(c.back);
        cmd.PictureBox(&box);
        EXPECT_EQ(cmd.BoderColor(), c.border);
        // The corner carries the border colour and the pixel diagonally inside it carries the
        // background, so the default border is one pixel wide.
        EXPECT_EQ(at(0, 0), c.border);
        EXPECT_EQ(at(1, 1), c.back);
    }
}

// Width 0 draws no border unless the button is hovered, in which case one pixel is drawn. Other
// widths draw that many pixels either way, in blue with a tinted fill while hovered.
TEST_F(CmdButton, TextModeBorderWhileHoveredAndNot) {
    struct Case {
        int width;
        bool hovered;
        int inside; // border pixels inside the client area
    } const cases[] = {{1, false, 1}, {1, true, 1}, {0, false, 0}, {0, true, 1},
                       {2, false, 2}, {2, true, 2}, {3, true, 3}};
    for (const Case& c : cases) {
        // Each case is labelled by width and hover, so 21 means width 2 while hovered.
        SCOPED_TRACE(c.width * 10 + c.hovered);
        cmd.BackColor(RGB(240, 240, 240));
        cmd.PictureBox(&box);
        cmd.BoderWidth(c.width);
        // Moving onto the centre hovers the button, and the face is redrawn with the hover colours
        // checked below.
        if (c.hovered)
            move({30, 12});
        const std::uint32_t border = c.hovered ? RGB(0, 0, 255) : RGB(144, 144, 144);
        const std::uint32_t fill = c.hovered ? RGB(192, 192, 255) : RGB(240, 240, 240);
        // The check runs at the middle of each edge: row 12 from the left and right, and column 30
        // from the top and bottom. 59 and 23 are the last column and the last row.
        for (int i = 0; i < c.inside; ++i) {
            EXPECT_EQ(at(i, 12), border) << i;
            EXPECT_EQ(at(59 - i, 12), border) << i;
            EXPECT_EQ(at(30, i), border) << i;
            EXPECT_EQ(at(30, 23 - i), border) << i;
        }
        // The first pixel past the border must be fill, so the border is no thicker than inside.
        EXPECT_EQ(at(c.inside, 12), fill);
        EXPECT_EQ(at(59 - c.inside, 12), fill);
        // Ending the hover lets the next case start from the plain face.
        cmd.CanvelHover();
    }
}

TEST_F(CmdButton, CaptionIsCentredAndShiftedWhilePressed) {
    cmd.BackColor(RGB(255, 255, 255));
    cmd.FontColor(RGB(0, 0, 0));
    cmd.PictureBox(&box);
    cmd.blSetCapture(false);
    cmd.Caption(QStringLiteral("W"));
    const QRect up = ink(RGB(0, 0, 0));
    ASSERT_FALSE(up.isEmpty());
    // Centred ink, within a pixel of rounding.
    EXPECT_LE(std::abs(up.left() - (60 - up.right() - 1)), 1);
    press({30, 12});
    // While pressed, the same ink is drawn one pixel right and one pixel down.
    EXPECT_EQ(ink(RGB(0, 0, 0)), up.translated(1, 1));
    release({30, 12});
    // After the release, Disp redraws the face and the caption goes back where it started.
    cmd.Disp();
    EXPECT_EQ(ink(RGB(0, 0, 0)), up);
    cmd.Enabled(false);
    cmd.DisableFontColor(RGB(128, 0, 0));
    // A disabled button draws the same caption in DisableFontColor, with the ink in the same
    // place.
    EXPECT_EQ(ink(RGB(128, 0, 0)), up);
}

// The play button's face writes vertically: its caption lies on its side.
TEST_F(CmdButton, VerticalWritingFaceLaysTheCaptionOnItsSide) {
    cmd.BackColor(RGB(255, 255, 255));
    cmd.FontColor(RGB(0, 0, 0));
    cmd.PictureBox(&box);
    cmd.blSetCapture(false);
    // Counts black pixels along column `at` when column is true, and along row `at` otherwise.
    const auto count = [this](bool column, int at) {
        int n = 0;
        for (int i = 0; i < (column ? box.Image().height() : box.Image().width()); ++i)
            n += (column ? this->at(at, i) : this->at(i, at)) == RGB(0, 0, 0);
        return n;
    };
    QFont font = box.font();
    font.setPixelSize(16);
    // The same family is tried without and with a leading '@', and only the '@' form is expected
    // to lay the caption on its side.
    for (const QString& family : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("@ＭＳ ゴシック")}) {
        SCOPED_TRACE(family.toStdString());
        font.setFamily(family);
        box.setFont(font);
        // A downward-pointing triangle: its broad top becomes a broad left edge when laid on its
        // side.
        cmd.Caption(QStringLiteral("▼"));
        const QRect r = ink(RGB(0, 0, 0));
        // Requiring at least 5 x 5 pixels of ink makes the edge counts below compare a drawn
        // glyph.
        ASSERT_GE(r.width(), 5);
        ASSERT_GE(r.height(), 5);
        if (family.startsWith(u'@')) {
            // Pointing right: the widest edge is the left one; centred within two pixels.
            EXPECT_GT(count(true, r.left()), 2 * count(true, r.right()));
            EXPECT_LE(std::abs(r.left() - (60 - r.right() - 1)), 2);
            EXPECT_LE(std::abs(r.top() - (24 - r.bottom() - 1)), 2);
        } else {
            // Pointing down: the widest edge is the top one.
            EXPECT_GT(count(false, r.top()), 2 * count(false, r.bottom()));
        }
    }
}

// With BoderWidth 2 and FocusOffset 1, the outline starts 2 + 1 = 3 in from each edge. It runs
// over x 3 to 56 (59 - 3) and y 3 to 20 (23 - 3), leaving the gap at (2, 2) in the background.
TEST_F(CmdButton, FocusRectangleLiesInsideTheBorder) {
    cmd.BackColor(RGB(255, 255, 255));
    cmd.PictureBox(&box);
    cmd.BoderWidth(2);
    cmd.FocusOffset(1);
    focus(true);
    // Dotted outline from (3, 3): every other pixel inverted to black.
    EXPECT_EQ(at(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(at(4, 3), RGB(255, 255, 255));
    EXPECT_EQ(at(5, 3), RGB(0, 0, 0));
    EXPECT_EQ(at(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(at(1, 1), cmd.BoderColor());
    EXPECT_EQ(at(3, 5), RGB(0, 0, 0));
    EXPECT_EQ(at(56, 3), RGB(255, 255, 255));
    // The dots run on around the corner. On the top edge the black dots fall on odd columns (3,
    // 5), while on the right edge they fall on even rows (4).
    EXPECT_EQ(at(56, 4), RGB(0, 0, 0));
    EXPECT_EQ(at(57, 4), RGB(255, 255, 255));
    EXPECT_EQ(at(4, 20), RGB(0, 0, 0));
    EXPECT_EQ(at(4, 21), RGB(255, 255, 255));
    focus(false);
    // Losing the focus inverts the dots back to the background.
    EXPECT_EQ(at(3, 3), RGB(255, 255, 255));
}

TEST_F(CmdButton, PictureModeFallsBackToTheEnabledPicture) {
    auto solid = [](QColor colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    cmd.BackColor(RGB(255, 255, 255));
    cmd.PictureBox(&box);
    cmd.EnabledPic(solid(Qt::red));
    // Centred at (28, 10); no border in the picture mode.
    EXPECT_EQ(ink(RGB(255, 0, 0)), QRect(28, 10, 4, 4));
    EXPECT_EQ(at(0, 0), RGB(255, 255, 255));
    // Without a HoverPic, the hovered face still shows the enabled picture.
    move({30, 12});
    EXPECT_EQ(ink(RGB(255, 0, 0)), QRect(28, 10, 4, 4));
    press({30, 12});
    // While pressed, the picture moves one pixel right and one pixel down, to (29, 11).
    EXPECT_EQ(ink(RGB(255, 0, 0)), QRect(29, 11, 4, 4));
    release({30, 12});
    cmd.HoverPic(solid(Qt::green));
    // The mouse is still over the button after the release, so setting HoverPic shows the new
    // picture at once.
    EXPECT_EQ(ink(RGB(0, 255, 0)), QRect(28, 10, 4, 4));
    cmd.DisabledPic(solid(Qt::blue));
    cmd.Enabled(false);
    // When disabled, the DisabledPic is drawn in the same place.
    EXPECT_EQ(ink(RGB(0, 0, 255)), QRect(28, 10, 4, 4));
    focus(true);
    // In picture mode the focus dots start at (1, 1), where there is no border.
    EXPECT_EQ(at(1, 1), RGB(0, 0, 0));
}

TEST_F(CmdButton, HoverLeaveAndClicks) {
    cmd.PictureBox(&box);
    // The first move over the button emits Hover and grabs the mouse for the box; later moves
    // inside emit nothing more.
    move({10, 10});
    EXPECT_EQ(events, "H");
    EXPECT_EQ(QWidget::mouseGrabber(), &box);
    move({12, 10});
    EXPECT_EQ(events, "H");
    press({12, 10});
    release({12, 10});
    EXPECT_EQ(events, "HC");
    EXPECT_EQ(QWidget::mouseGrabber(), &box); // taken again after the click
    press({12, 10}, Qt::RightButton);
    release({12, 10}, Qt::RightButton);
    EXPECT_EQ(events, "HCR");
    // (80, 10) lies outside the 60-pixel-wide box, so the button emits Leave and gives the mouse
    // up.
    move({80, 10});
    EXPECT_EQ(events, "HCRL");
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(CmdButton, PressDraggedOutKeepsTheLookUntilTheRelease) {
    cmd.BackColor(RGB(240, 240, 240));
    cmd.PictureBox(&box);
    move({10, 10});
    press({10, 10});
    // The move carries the held left button, so leaving the face during a press emits nothing and
    // keeps the hovered border.
    move({80, 10}, Qt::LeftButton);
    EXPECT_EQ(events, "H");
    EXPECT_EQ(at(0, 0), RGB(0, 0, 255)); // still hovered
    release({80, 10});
    // The release outside ends the press and emits the held-back Leave. The corner returns to the
    // plain border for a 240 background, 240 - 96 = 144.
    EXPECT_EQ(events, "HL");
    EXPECT_EQ(at(0, 0), RGB(144, 144, 144));
}

TEST_F(CmdButton, DoubleClickRaisesOneClick) {
    cmd.PictureBox(&box);
    move({10, 10});
    press({10, 10});
    release({10, 10});
    // The double-click between the two releases adds no second Click.
    mouse(box, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    release({10, 10});
    EXPECT_EQ(events, "HC");
}

TEST_F(CmdButton, DisablingWhileHoveredLeavesFirst) {
    cmd.PictureBox(&box);
    move({10, 10});
    bool enabledAtLeave = false;
    // Records whether the box is still enabled at the moment Leave is emitted.
    QObject::connect(&cmd, &clsCmdPictureBox::Leave, [&] { enabledAtLeave = box.isEnabled(); });
    cmd.Enabled(false);
    EXPECT_EQ(events, "HL");
    // Leave arrives while the box is still enabled, before the box is disabled and the grab is
    // given up.
    EXPECT_TRUE(enabledAtLeave);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(CmdButton, WithoutCaptureEveryMoveLeaves) {
    cmd.PictureBox(&box);
    // Without capture, no Hover is emitted and nothing grabs the mouse; every move reports Leave.
    cmd.blSetCapture(false);
    move({10, 10});
    move({11, 10});
    EXPECT_EQ(events, "LL");
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(CmdButton, CoveringWindowEndsTheHover) {
    cmd.PictureBox(&box);
    move({10, 10});
    QWidget cover;
    // A separate window covers the box's right half, from box x 30 to 59.
    cover.setGeometry(box.mapToGlobal(QPoint(30, 0)).x(), box.mapToGlobal(QPoint(0, 0)).y(), 30,
                      24);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.raise();
    // Box x 20 is left of the cover, so the hover stays.
    move({20, 10});
    EXPECT_EQ(events, "H");
    // Box x 40 is under the cover, so the button emits Leave even though the point lies inside its
    // own rectangle.
    move({40, 10});
    EXPECT_EQ(events, "HL");
}

// With the focus, Tab and the arrows move it on through the window and back; Enter clicks, other
// characters are typed at the button.
TEST(CmdButtonKeys, TabAndTheArrowsMoveTheFocusOnOtherKeysStayWithTheButton) {
    // This test is not a fixture, so the application is created here.
    testApplication();
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    // The box is created between before and next, so the window's focus chain runs before, box,
    // next.
    auto* box = new PictureBox(&window);
    box->setGeometry(0, 30, 60, 24);
    clsCmdPictureBox cmd;
    cmd.PictureBox(box);
    auto* next = new QWidget(&window);
    next->setGeometry(0, 60, 60, 24);
    next->setFocusPolicy(Qt::StrongFocus);
    std::string events;
    QObject::connect(&cmd, &clsCmdPictureBox::Click, [&] { events += "C"; });
    QObject::connect(&cmd, &clsCmdPictureBox::KeyPress, [&](int& ascii) { events += char(ascii); });
    window.resize(60, 90);
    window.show();
    window.activateWindow();
    // Focus can only move within an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Tab, Right and Down move the focus to next, while Backtab, Left and Up move it to before. A
    // and Return leave it on the box: A is reported through KeyPress and Return as a Click.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus; // afterwards, from the button
    } cases[] = {
        {Qt::Key_Tab, {}, next},       {Qt::Key_Backtab, Qt::ShiftModifier, before},
        {Qt::Key_Right, {}, next},     {Qt::Key_Down, {}, next},
        {Qt::Key_Left, {}, before},    {Qt::Key_Up, {}, before},
        {Qt::Key_A, {}, box},          {Qt::Key_Return, {}, box},
    };
    for (const auto& c : cases) {
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, c.key, c.modifiers);
        QCoreApplication::processEvents(); // the arrows' own Tab is posted
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.key;
    }
    // Shift+Tab from the other control comes back.
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->hasFocus());
    // The letter key adds 'a' and Return adds C; the focus keys add nothing.
    EXPECT_EQ(events, "aC");
}

} // namespace
