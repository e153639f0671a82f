/*
 * Checks that PictureBoxCanvas paints a PictureBox's image with the same pixels GdiDraw::Scanlines
 * paints on a copy. The pen colour comes from the box's ForeColor, the mix from its XorMode, and
 * the fill from the canvas's own FillColor. Colours given to the box and the canvas keep red in
 * the low byte, so FillColor(0xFF0000) matches qRgb(0, 0, 255). A second test checks that
 * Rectangle and Ellipse fill their inside unless Hollow is set.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/PictureBoxCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Clearing after BackColor makes every pixel 0xFFFFFF, and the white expectations below rely on
// that.
struct Canvas : WithApplication {
    PictureBox box;
    Canvas() {
        box.resize(40, 30);
        box.BackColor(0xFFFFFFu);
        box.Cls();
    }
};

TEST(PictureBoxCanvas, DrawsThePicturesFiguresInTheBoxsPenAndMix) {
    Canvas c;
    ASSERT_EQ(c.box.Image().size(), QSize(40, 30));
    // copy() gives a separate image, so the reference figures drawn into it leave the box's own
    // image untouched.
    QImage expected = c.box.Image().copy();
    {
        GdiDraw::Scanlines s(expected);
        s.MoveTo(2, 3);
        s.LineTo(30, 20, qRgb(255, 0, 0));
        s.PolyBezierTo({QPoint(35, 0), QPoint(5, 0), QPoint(3, 28)}, qRgb(255, 0, 0));
        s.Ellipse(10, 10, 17, 17, qRgb(255, 0, 0), qRgb(0, 0, 255));
        s.XorMix(true);
        s.Pen(GdiDraw::Scanlines::PenStyle::DashDot);
        s.MoveTo(0, 29);
        s.LineTo(39, 0, qRgb(102, 102, 102));
        s.Frame(20, 2, 26, 8, qRgb(102, 102, 102));
    }

    PictureBoxCanvas canvas(c.box);
    c.box.ForeColor(0x0000FFu); // red, in the low byte
    canvas.FillColor(0xFF0000u);
    canvas.MoveTo({2, 3});
    canvas.LineTo({30, 20});
    canvas.PolyBezierTo({POINT{35, 0}, POINT{5, 0}, POINT{3, 28}});
    canvas.Ellipse({10, 10, 17, 17});
    // The mix is set on the box rather than on the canvas, and the figures drawn after it are
    // XORed, as the reference shows.
    c.box.XorMode(true);
    c.box.ForeColor(0x666666u);
    canvas.Pen(GdiDraw::Scanlines::PenStyle::DashDot);
    canvas.MoveTo({0, 29});
    canvas.LineTo({39, 0});
    // Hollow makes Rectangle draw only its outline, which matches the reference's Frame.
    canvas.Hollow(true);
    canvas.Rectangle({20, 2, 26, 8});
    EXPECT_EQ(c.box.Image(), expected);

    // The same XOR figures again take themselves away.
    canvas.MoveTo({0, 29});
    canvas.LineTo({39, 0});
    canvas.Rectangle({20, 2, 26, 8});
    c.box.XorMode(false);
    // Applying the same XOR figures to the reference takes it back to its state before them, so
    // both images must agree again.
    GdiDraw::Scanlines undo(expected);
    undo.XorMix(true);
    undo.Pen(GdiDraw::Scanlines::PenStyle::DashDot);
    undo.MoveTo(0, 29);
    undo.LineTo(39, 0, qRgb(102, 102, 102));
    undo.Frame(20, 2, 26, 8, qRgb(102, 102, 102));
    EXPECT_EQ(c.box.Image(), expected);
    // (0, 29) is where the XOR line starts, so it is back to the white of the cleared box.
    EXPECT_EQ(c.box.Point(0, 29), 0xFFFFFF);
}

TEST(PictureBoxCanvas, FillsRectanglesUnlessHollow) {
    Canvas c;
    PictureBoxCanvas canvas(c.box);
    c.box.ForeColor(0);
    canvas.FillColor(0x00FF00u);
    canvas.Rectangle({1, 1, 4, 4});
    EXPECT_EQ(c.box.Point(1, 1), 0);
    // The inside is filled, but (4, 4) stays white: the right and bottom edges of {1, 1, 4, 4} are
    // not drawn.
    EXPECT_EQ(c.box.Point(2, 2), 0x00FF00);
    EXPECT_EQ(c.box.Point(4, 4), 0xFFFFFF);
    canvas.Hollow(true);
    canvas.Rectangle({10, 1, 13, 4});
    canvas.Ellipse({20, 0, 25, 5});
    EXPECT_EQ(c.box.Point(10, 1), 0);
    // Hollow leaves the inside white while the outline still takes ForeColor 0. The ellipse's
    // outline crosses (20, 2) and its inside at (22, 2) stays white.
    EXPECT_EQ(c.box.Point(11, 2), 0xFFFFFF);
    EXPECT_EQ(c.box.Point(20, 2), 0);
    EXPECT_EQ(c.box.Point(22, 2), 0xFFFFFF);
}

} // namespace
