/*
 * Tests the scanline drawer of GdiDraw pixel by pixel on small images: rectangles, ellipses,
 * lines, Bézier runs and diagonal hatches. The cases cover clipping, right and bottom edges left
 * out, lines without their end pixel, and pen dash patterns that continue across LineTo calls.
 * They also cover an XOR mode that undoes itself when drawn twice. Each picture is compared as
 * text made by rows(). One test covers mdlMsimg32's dotted lines under XOR.
 */
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/mdlMsimg32.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// The picture as rows of '#' (black), 'o' (red) and '.' (white).
std::string rows(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Masks off the alpha byte so only the colour decides the character.
            const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
            // Any colour other than pure black or pure red prints as '.', so mixed colours look
            // the same as white.
            out += p == 0 ? '#' : p == 0xFF0000u ? 'o' : '.';
        }
        out += '\n';
    }
    return out;
}

struct Case {
    const char* name;
    std::function<void(GdiDraw::Scanlines&)> draw;
    const char* expected;
};

TEST(Scanlines, FiguresPixelForPixel) {
    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    // In the 6 by 5 image, Rectangle(1, 1, 5, 4) covers columns 1 to 4 and rows 1 to 3. The hatch
    // marks pixels whose x + y is 7, such as (5, 2). With origin y 2, it marks those where x + y -
    // 2 is 7 mod 8, giving (1, 0), (0, 1) and (5, 4).
    const Case cases[] = {
        {"rectangle: right and bottom left out",
         [&](auto& s) { s.Rectangle(1, 1, 5, 4, black, red); },
         "......\n.####.\n.#oo#.\n.####.\n......\n"},
        {"line without its end pixel, either way",
         [&](auto& s) {
             // Draws x 0 to 3; the next line, drawn upward, covers rows 4 down to 2.
             s.Line(0, 0, 4, 0, black);
             s.Line(5, 4, 5, 1, black);
         },
         "####..\n......\n.....#\n.....#\n.....#\n"},
        {"cut to the clip",
         [&](auto& s) {
             s.Clip(2, 1, 4, 3);
             // The huge fill is cut to columns 2 and 3 of rows 1 and 2.
             s.FillRect(-10, -10, 10, 10, black);
         },
         "......\n..##..\n..##..\n......\n......\n"},
        {"XOR mix twice leaves the picture",
         [&](auto& s) {
             s.XorMix(true);
             // XOR of white onto white gives black for the first 3 by 3 block; the second fill
             // covers its lower right 2 by 2 and turns it back to white.
             s.FillRect(0, 0, 3, 3, qRgb(255, 255, 255));
             s.FillRect(1, 1, 3, 3, qRgb(255, 255, 255));
         },
         "###...\n#.....\n#.....\n......\n......\n"},
        {"diagonal hatch: (x - ox + y - oy) mod 8 = 7",
         [&](auto& s) { s.HatchBDiagonal(0, 0, 6, 5, 0, 0, black); },
         "......\n......\n.....#\n....#.\n...#..\n"},
        {"sloped line without its end pixel", [&](auto& s) { s.Line(0, 0, 5, 2, black); },
         "##....\n..##..\n....#.\n......\n......\n"},
        {"steep line upwards, cut to the picture", [&](auto& s) { s.Line(1, 4, 3, -1, black); },
         "...#..\n..#...\n..#...\n.#....\n.#....\n"},
        {"line from far outside: only the visible pixels",
         [&](auto& s) { s.Line(-2000000000, -1000000000, 2000000000, 1000000000, black); },
         "#.....\n.##...\n...##.\n.....#\n......\n"},
        {"level and upright lines from far outside, cut to the clip",
         [&](auto& s) {
             s.Clip(1, 0, 5, 4);
             // Coordinates near the int limit must still clip to the exact row or column; the red
             // line, drawn last, replaces black in column 4.
             s.Line(2000000000, 1, -2000000000, 1, black);
             s.Line(3, -2000000000, 3, 2000000000, black);
             s.Line(4, 3, 4, -2000000000, red);
         },
         "...#o.\n.###o.\n...#o.\n...#o.\n......\n"},
        {"ellipse inside the box, right and bottom left out",
         [&](auto& s) { s.Ellipse(0, 0, 5, 5, black, red); },
         ".###..\n#ooo#.\n#ooo#.\n#ooo#.\n.###..\n"},
        {"hollow ellipse", [&](auto& s) { s.Ellipse(1, 0, 6, 3, black, std::nullopt); },
         "..###.\n.#...#\n..###.\n......\n......\n"},
        {"ellipse cut to the clip",
         [&](auto& s) {
             s.Clip(0, 0, 3, 2);
             // The outline lies far outside the clip, so only the red fill shows in columns 0 to 2
             // of rows 0 and 1.
             s.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000, black, red);
         },
         "ooo...\nooo...\n......\n......\n......\n"},
        {"hatch origin moved down by 2",
         [&](auto& s) { s.HatchBDiagonal(0, 0, 6, 5, 0, 2, black); },
         ".#....\n#.....\n......\n......\n.....#\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh white 6 by 5 image.
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        GdiDraw::Scanlines s(image);
        c.draw(s);
        EXPECT_EQ(rows(image), c.expected);
    }
}

TEST(Scanlines, PenPatternsRunOnAcrossLineTo) {
    struct PenCase {
        const char* name;
        GdiDraw::Scanlines::PenStyle style;
        const char* expected;
    };
    using Pen = GdiDraw::Scanlines::PenStyle;
    // Dot runs 3 on and 3 off; dash-dot runs 9 on, 6 off, 3 on and 6 off over the 30 pixels drawn.
    const PenCase cases[] = {
        {"solid", Pen::Solid, "##############################"},
        {"dotted", Pen::Dot, "###...###...###...###...###..."},
        {"dash-dot", Pen::DashDot, "#########......###......######"},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(31, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        GdiDraw::Scanlines s(image);
        s.Pen(c.style);
        s.MoveTo(0, 0);
        s.LineTo(4, 0, qRgb(0, 0, 0));
        // The segments end at x 4 and 11, in the middle of a run, so the expected strings show the
        // pattern carrying on rather than restarting per LineTo.
        s.LineTo(11, 0, qRgb(0, 0, 0));
        s.LineTo(30, 0, qRgb(0, 0, 0));
        // x 30 is the last end point and is left out, hence the trailing '.'.
        EXPECT_EQ(rows(image), std::string(c.expected) + ".\n");
        EXPECT_EQ(s.CurrentPosition(), QPoint(30, 0));
        // A move starts the pattern again.
        image.fill(Qt::white);
        s.MoveTo(30, 0);
        s.LineTo(20, 0, qRgb(0, 0, 0));
        const std::string start(c.expected, 10);
        // Drawing from 30 down to 20 fills x 30 to 21, with the pattern starting at 30. So the
        // string for x 21 to 30 is the first 10 pattern pixels reversed.
        EXPECT_EQ(rows(image).substr(21, 10), std::string(start.rbegin(), start.rend()));
    }
}

TEST(Scanlines, XorFiguresDrawnTwiceLeaveThePicture) {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    const QImage before = image.copy();
    GdiDraw::Scanlines s(image);
    s.XorMix(true);
    const auto draw = [&] {
        for (int k = 0; k < 12; ++k) {
            // Spreads the end points over the image: k = 5 gives (35, 26).
            const int x = (k * 7) % 37, y = (k * 11) % 29;
            s.Line(20, 15, x, y, qRgb(255, 255, 255));
            s.Pen(k % 2 ? GdiDraw::Scanlines::PenStyle::DashDot
                        : GdiDraw::Scanlines::PenStyle::Dot);
            s.MoveTo(x, y);
            s.LineTo(39 - x, 29 - y, qRgb(102, 102, 102));
            s.PolyBezierTo({QPoint(x, 0), QPoint(0, y), QPoint(30, 25)}, qRgb(153, 153, 153));
            s.Ellipse(x - 3, y - 3, x + 4, y + 4, qRgb(255, 255, 255), qRgb(128, 128, 128));
        }
    };
    draw();
    EXPECT_NE(image, before);
    draw();
    // XOR with the same colour twice cancels, so the second pass must restore every pixel,
    // including where figures overlap.
    EXPECT_EQ(image, before);
}

TEST(Scanlines, PolyBezierToEndsAtItsLastPointWithoutDrawingIt) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    GdiDraw::Scanlines s(image);
    s.MoveTo(1, 1);
    // The control points (18, 1) and (18, 18) pull the curve from (1, 1) to (1, 18) out to the
    // right.
    s.PolyBezierTo({QPoint(18, 1), QPoint(18, 18), QPoint(1, 18)}, qRgb(0, 0, 0));
    EXPECT_EQ(s.CurrentPosition(), QPoint(1, 18));
    // The start pixel is drawn.
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFFu, 0u);
    // The end pixel is not drawn.
    EXPECT_EQ(image.pixel(1, 18) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(2, 18) & 0xFFFFFFu, 0u);
    // Joined pieces bulging to the right (x = 13.75 at the middle): every row between the ends
    // holds a pixel, the middle rows only right of the chord.
    for (int y = 2; y < 18; ++y) {
        int leftmost = 20;
        // Scanning from right to left leaves leftmost at the smallest black x, or at 20 when the
        // row has none.
        for (int x = 19; x >= 0; --x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == 0)
                leftmost = x;
        EXPECT_LT(leftmost, 20) << y;
        if (y >= 5 && y <= 14) {
            EXPECT_GE(leftmost, 11) << y;
        }
    }
}

TEST(Scanlines, FourHatchPassesCoverEveryPixelWithOddSum) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    GdiDraw::Scanlines s(image);
    for (const int oy : {0, 2, 4, 6})
        s.HatchBDiagonal(0, 0, 16, 16, 0, oy, qRgb(0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ((image.pixel(x, y) & 0xFFFFFFu) == 0, (x + y) % 2 == 1) << x << ", " << y;
}

TEST(DotLines, XorMixInvertsTheDots) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    // On black, the white XOR dots fall on rows 1 and 3 of column 1, then on columns 1 and 3 of
    // row 3. (1, 3) is hit twice and turns back to black.
    mdlMsimg32::DrawDotLineV(image, 1, 0, 4, 0xFFFFFFu, true);
    mdlMsimg32::DrawDotLineH(image, 0, 3, 4, 0xFFFFFFu, true);
    EXPECT_EQ(rows(image), "####\n#.##\n####\n###.\n");
    // Redrawing the column undoes its dot at (1, 1) and sets (1, 3) white again.
    mdlMsimg32::DrawDotLineV(image, 1, 0, 4, 0xFFFFFFu, true);
    EXPECT_EQ(rows(image), "####\n####\n####\n#.#.\n");
}

} // namespace
