/*
 * Checks mdlMsimg32's dotted lines on a 5 by 5 white image. rows() prints each pure red pixel as
 * '#', and each case draws one line and compares the printout.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/mdlMsimg32.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// The picture as rows of '#' (set) and '.'.
std::string rows(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y) == qRgb(255, 0, 0) ? '#' : '.';
        out += '\n';
    }
    return out;
}

struct Case {
    bool vertical;
    int x, y, n;
    const char* expected;
};

TEST(DotLines, EveryOtherPixelWhereXPlusYIsEven) {
    // A line starts at (x,y) and runs n pixels, backward for negative n and clipped to the image,
    // and sets only pixels whose x+y is even. For example, from (4,2) with n=-3 it covers x 4, 3
    // and 2 and marks x=4 and x=2.
    const Case cases[] = {
        {true, 1, 0, 5, ".....\n.#...\n.....\n.#...\n.....\n"},
        {true, 2, 4, -5, "..#..\n.....\n..#..\n.....\n..#..\n"},
        {true, 2, 1, 0, ".....\n.....\n.....\n.....\n.....\n"},
        {false, 0, 1, 5, ".....\n.#.#.\n.....\n.....\n.....\n"},
        {false, 4, 2, -3, ".....\n.....\n..#.#\n.....\n.....\n"},
        {false, -3, 4, 20, ".....\n.....\n.....\n.....\n#.#.#\n"}, // cut to the picture
    };
    for (const Case& c : cases) {
        QImage image(5, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (c.vertical)
            mdlMsimg32::DrawDotLineV(image, c.x, c.y, c.n, 0x0000FF);
        else
            mdlMsimg32::DrawDotLineH(image, c.x, c.y, c.n, 0x0000FF);
        EXPECT_EQ(rows(image), c.expected) << c.vertical << c.x << c.y << c.n;
    }
}

} // namespace
