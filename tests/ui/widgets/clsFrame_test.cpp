/*
 * Tests a frame that clsFrame draws onto a PictureBox: a rounded rectangle whose line colour comes
 * from the box background, with an optional caption that cuts a gap in the top line. Each test
 * sets properties on the frame, attaches the box with PictureBox(&box), and reads pixels back
 * through at(). Attaching draws the frame, and setters called after that redraw it. Setters called
 * before it leave the box untouched. The tests also cover fill, enabling the box's child controls,
 * and placement given in twips.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using SysColor::RGB;

class Frame : public ::testing::Test, WithApplication {
protected:
    Frame() {
        // A 120 by 80 box in pixel scale, so at() coordinates and BorderTop are in pixels; the
        // caption test switches to twips to see BorderTop follow the scale.
        box.resize(120, 80);
        box.ScaleMode(PictureBox::ScaleModes::Pixels);
    }
    std::int64_t at(int x, int y) const { return box.Point(x, y); }

    PictureBox box;
    clsFrame frame;
};

TEST_F(Frame, LineColourComesFromTheBackground) {
    // Each pair differs by 32 per channel: a channel above 32 drops by 32 and one at 32 or below
    // rises by 32, so (200,10,40) gives (168,42,8).
    struct Case {
        std::uint32_t back, line;
    } const cases[] = {
        {RGB(0, 0, 0), RGB(32, 32, 32)},
        {RGB(255, 255, 255), RGB(223, 223, 223)},
        {RGB(200, 10, 40), RGB(168, 42, 8)},
        {RGB(33, 32, 0), RGB(1, 64, 32)},
    };
    for (const Case& c : cases) {
        box.BackColor(c.back);
        // Attaching takes the line colour from the current background and draws, so each case
        // attaches again after changing the colour.
        frame.PictureBox(&box);
        EXPECT_EQ(frame.RectColor(), c.line) << std::hex << c.back;
        // Without a caption the line runs unbroken along the top edge.
        EXPECT_EQ(frame.BorderTop(), 0);
        // The midpoints of the four edges carry the line and the centre keeps the background.
        EXPECT_EQ(at(60, 0), c.line);
        EXPECT_EQ(at(60, 79), c.line);
        EXPECT_EQ(at(0, 40), c.line);
        EXPECT_EQ(at(119, 40), c.line);
        EXPECT_EQ(at(60, 40), c.back);
        EXPECT_EQ(at(0, 0), c.back); // rounded corner
    }
}

TEST_F(Frame, CaptionBreaksTheLineAndSetsBorderTop) {
    box.BackColor(RGB(255, 255, 255));
    frame.Caption(QStringLiteral("Group"));
    EXPECT_EQ(at(60, 79), RGB(255, 255, 255)); // not drawn before the box is set
    frame.PictureBox(&box);
    // BorderTop is half the height of a line of text in the box font; after switching to twips and
    // redrawing, it reads 15 times as much.
    const int top = box.ToPixels(box.TextHeight(QStringLiteral("A")) / 2);
    ASSERT_GT(top, 0);
    EXPECT_EQ(frame.BorderTop(), float(top));
    box.ScaleMode(PictureBox::ScaleModes::Twips);
    frame.Disp();
    EXPECT_EQ(frame.BorderTop(), float(top * 15));
    const std::uint32_t line = frame.RectColor();
    const int width = box.TextExtent(QStringLiteral("Group")).width();
    // The top line breaks from x 8 to the caption width plus 8, and the text itself starts at x 9.
    EXPECT_EQ(at(7, top), line);
    for (int x = 8; x < width + 9; ++x)
        EXPECT_NE(at(x, top), line) << x;
    EXPECT_EQ(at(width + 9, top), line);
    EXPECT_EQ(at(60, top - 1), RGB(255, 255, 255));
    // The caption is written in ForeColor.
    bool captionInk = false;
    for (int y = 0; y < box.TextExtent(QStringLiteral("G")).height(); ++y)
        for (int x = 9; x < width + 9; ++x)
            captionInk = captionInk || at(x, y) == RGB(0, 70, 213);
    EXPECT_TRUE(captionInk);
}

// A caption whose glyphs come from a font standing in for the box's, taller than the box font's
// ascent, is written whole: as much ink as the same text written with room all around.
TEST_F(Frame, CaptionShowsWholeInTheBoxFont) {
    box.BackColor(RGB(255, 255, 255));
    // A bold 9-point font without antialiasing, so each pixel is either ink or background and the
    // counts compare exactly.
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    box.setFont(font);
    for (const char* text : {"背景", "背景色", "Group"}) {
        const QString caption = QString::fromUtf8(text);
        // The reference is drawn in black on a 200 by 100 image with its baseline at (20, 60), far
        // from every edge, so no glyph is cut off.
        QImage room(200, 100, QImage::Format_RGB32);
        room.fill(Qt::white);
        {
            QPainter painter(&room);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(20, 60), caption);
        }
        int expected = 0;
        for (int y = 0; y < room.height(); ++y)
            for (int x = 0; x < room.width(); ++x)
                expected += room.pixel(x, y) == qRgb(0, 0, 0);
        ASSERT_GT(expected, 0) << text;
        frame.Caption(caption);
        frame.PictureBox(&box);
        int ink = 0;
        // Counts ForeColor pixels in the top 40 rows; a clipped glyph would give fewer than the
        // reference.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                ink += at(x, y) == frame.ForeColor();
        EXPECT_EQ(ink, expected) << text;
    }
}

TEST_F(Frame, FillAndBackColour) {
    box.BackColor(RGB(255, 255, 255));
    frame.PictureBox(&box);
    frame.FillColor(RGB(10, 200, 30));
    EXPECT_EQ(at(60, 40), RGB(10, 200, 30));
    EXPECT_EQ(at(60, 0), frame.RectColor());
    frame.FillColor(clsFrame::NoFill);
    EXPECT_EQ(at(60, 40), RGB(255, 255, 255));
    // A new background clears the box; the line colour stays as it was taken.
    frame.BackColor(RGB(0, 0, 0));
    EXPECT_EQ(frame.RectColor(), RGB(223, 223, 223));
    EXPECT_EQ(at(60, 0), RGB(0, 0, 0));
}

TEST_F(Frame, ControlsEnabledReachesOnlyTheBoxsOwnControls) {
    QWidget form;
    box.setParent(&form);
    auto* inside = new QCheckBox(&box);
    auto* nested = new PictureBox(&box);
    auto* deeper = new QCheckBox(nested);
    auto* outside = new QCheckBox(&form);
    frame.PictureBox(&box);
    // Only the box's direct children get disabled; the grandchild is disabled through its parent
    // without its own forced-disabled flag, and the form's other child stays enabled.
    frame.ControlsEnabled(&form, false);
    EXPECT_FALSE(inside->isEnabled());
    EXPECT_FALSE(nested->isEnabled());
    EXPECT_FALSE(deeper->testAttribute(Qt::WA_ForceDisabled)); // its own state is left alone
    EXPECT_TRUE(outside->isEnabled());
    frame.ControlsEnabled(&form, true);
    EXPECT_TRUE(inside->isEnabled());
    // The box is a fixture member, so it is unparented before the local form is destroyed;
    // otherwise Qt would delete it along with the form.
    box.setParent(nullptr);
}

TEST_F(Frame, PlaceAndSizeInTwips) {
    frame.PictureBox(&box);
    // At 15 twips per pixel, 150, 300, 1500 and 900 become 10, 20, 100 and 60.
    frame.Left(150);
    frame.Top(300);
    frame.Width(1500);
    frame.height(900);
    EXPECT_EQ(box.geometry(), QRect(10, 20, 100, 60));
    EXPECT_EQ(frame.Width(), 1500);
    EXPECT_EQ(at(50, 59), frame.RectColor()); // redrawn at the new size
}

} // namespace
