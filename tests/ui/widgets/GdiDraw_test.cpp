#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/mdlMsimg32.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The picture as rows of '#' (black), 'o' (red) and '.' (white).
std::string rows(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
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
    const Case cases[] = {
        {"rectangle: right and bottom left out",
         [&](auto& s) { s.Rectangle(1, 1, 5, 4, black, red); },
         "......\n.####.\n.#oo#.\n.####.\n......\n"},
        {"line without its end pixel, either way",
         [&](auto& s) {
             s.Line(0, 0, 4, 0, black);
             s.Line(5, 4, 5, 1, black);
         },
         "####..\n......\n.....#\n.....#\n.....#\n"},
        {"cut to the clip",
         [&](auto& s) {
             s.Clip(2, 1, 4, 3);
             s.FillRect(-10, -10, 10, 10, black);
         },
         "......\n..##..\n..##..\n......\n......\n"},
        {"XOR mix twice leaves the picture",
         [&](auto& s) {
             s.XorMix(true);
             s.FillRect(0, 0, 3, 3, qRgb(255, 255, 255));
             s.FillRect(1, 1, 3, 3, qRgb(255, 255, 255));
         },
         "###...\n#.....\n#.....\n......\n......\n"},
        {"diagonal hatch: (x - ox + y - oy) mod 8 = 7",
         [&](auto& s) { s.HatchBDiagonal(0, 0, 6, 5, 0, 0, black); },
         "......\n......\n.....#\n....#.\n...#..\n"},
        {"hatch origin moved down by 2",
         [&](auto& s) { s.HatchBDiagonal(0, 0, 6, 5, 0, 2, black); },
         ".#....\n#.....\n......\n......\n.....#\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        GdiDraw::Scanlines s(image);
        c.draw(s);
        EXPECT_EQ(rows(image), c.expected);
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
    mdlMsimg32::DrawDotLineV(image, 1, 0, 4, 0xFFFFFFu, true);
    mdlMsimg32::DrawDotLineH(image, 0, 3, 4, 0xFFFFFFu, true);
    EXPECT_EQ(rows(image), "####\n#.##\n####\n###.\n");
    mdlMsimg32::DrawDotLineV(image, 1, 0, 4, 0xFFFFFFu, true);
    EXPECT_EQ(rows(image), "####\n####\n####\n#.#.\n");
}

} // namespace
