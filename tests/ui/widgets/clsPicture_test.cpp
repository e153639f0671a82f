/*
 * Tests for clsPicture that build in-memory pictures with CreateDDB, draw them with a QPainter
 * onto black canvases, and measure what was painted as the bounding box of the non-black pixels.
 * FitToBox is checked on its own against a table of sizes, and StretchRect is checked to agree
 * with where StretchDraw actually paints. Other tests cover scaled and clipped drawing, holding,
 * unloading and loading a file, the error raised by LoadRes, and replacing one colour with
 * ChangeColor.
 */
#include "core/FitToBox.h"
#include "core/StoredPath.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"
#include "ui/widgets/clsPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture of the size, white with a red top-left pixel.
clsPicture picture(int w, int h) {
    clsPicture p;
    // CreateDDB returns the surface the picture itself holds, so filling it here fills the
    // picture; HoldingAndUnloading checks that hDC returns this same pointer.
    QImage* image = p.CreateDDB(w, h);
    image->fill(Qt::white);
    // The white ground makes every pixel the picture paints count as drawn, and the red corner is
    // the one colour ChangeColorReplacesOneColour swaps.
    image->setPixel(0, 0, qRgb(255, 0, 0));
    return p;
}

// The bounding box of the non-black pixels of a canvas.
QRect drawnRect(const QImage& canvas) {
    // The rectangle grows by union with one 1x1 rectangle per drawn pixel and stays null when
    // nothing was drawn, which HoldingAndUnloading relies on.
    QRect r;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if ((canvas.pixel(x, y) & 0xFFFFFF) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage canvas(int w, int h) {
    QImage c(w, h, QImage::Format_RGB32);
    c.fill(Qt::black);
    return c;
}

} // namespace

TEST(clsPicture, FitToBoxShrinksNeverEnlarges) {
    struct Case {
        std::int32_t w, h, boxW, boxH, fitW, fitH;
    };
    // For example, 100x50 in 40x40 scales to 40x20, but in 400x400 it stays 100x50 because
    // pictures are never enlarged. 30x10 in 20x100 gives 20 by 6, with 10*20/30 = 6.67 cut down to
    // 6. 0x0 stays 0x0.
    const Case cases[] = {
        {100, 50, 40, 40, 40, 20},  {100, 50, 400, 400, 100, 50}, {50, 100, 40, 40, 20, 40},
        {100, 100, 50, 25, 25, 25}, {30, 10, 20, 100, 20, 6},     {10, 10, 10, 10, 10, 10},
        {0, 0, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t w = c.w;
        std::int32_t h = c.h;
        // FitToBox rewrites its first two arguments in place, so it is given copies of the case
        // values.
        FitToBox(w, h, c.boxW, c.boxH);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    }
}

TEST(clsPicture, StretchDrawCentresTheFittedPicture) {
    clsPicture p = picture(100, 50);
    // The 40x20 fit is centred in the 40x40 box with top (40-20)/2 = 10. In 400x400 the unchanged
    // 100x50 picture sits at left (400-100)/2 = 150 and top (400-50)/2 = 175.
    EXPECT_EQ(p.StretchRect(0, 0, 40, 40), QRect(0, 10, 40, 20));
    EXPECT_EQ(p.StretchRect(0, 0, 400, 400), QRect(150, 175, 100, 50));

    QImage small = canvas(40, 40);
    {
        QPainter painter(&small);
        // With -1, -1 for the size, the painted area matches StretchRect of the whole 40x40
        // canvas.
        p.StretchDraw(painter, 0, 0, -1, -1, false);
    }
    EXPECT_EQ(drawnRect(small), QRect(0, 10, 40, 20));

    QImage large = canvas(400, 400);
    {
        QPainter painter(&large);
        p.StretchDraw(painter, 0, 0, 400, 400, true);
    }
    EXPECT_EQ(drawnRect(large), QRect(150, 175, 100, 50));
}

TEST(clsPicture, ScaleDrawAndDraw) {
    clsPicture p = picture(10, 4);
    QImage c = canvas(50, 50);
    {
        QPainter painter(&c);
        // The 10x4 picture scaled by 2.5 and 0.5 covers 25x2 pixels starting at (5, 6).
        p.ScaleDraw(painter, 5, 6, 2.5F, 0.5F, false);
    }
    EXPECT_EQ(drawnRect(c), QRect(5, 6, 25, 2));

    QImage cut = canvas(8, 8);
    {
        QPainter painter(&cut);
        // Draw paints at natural size, so 10x4 placed at (3, 6) on an 8x8 canvas is cut to 5
        // columns and 2 rows.
        p.Draw(painter, 3, 6);
    }
    EXPECT_EQ(drawnRect(cut), QRect(3, 6, 5, 2));
}

TEST(clsPicture, HoldingAndUnloading) {
    clsPicture p;
    EXPECT_EQ(p.hDC(), nullptr);
    // A zero dimension gives no surface.
    EXPECT_EQ(p.CreateDDB(0, 5), nullptr);
    QImage* surface = p.CreateDDB(16, 8);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(p.hDC(), surface);
    EXPECT_EQ(p.pic(), nullptr);
    EXPECT_EQ(p.BitmapInfo().bmWidth, 16);
    EXPECT_EQ(p.BitmapInfo().bmHeight, 8);
    EXPECT_EQ(p.BitmapInfo().bmBitsPixel, 32);
    // 16 pixels of 32 bits make 64 bytes per row.
    EXPECT_EQ(p.BitmapInfo().bmWidthBytes, 64);

    // Drawing does nothing without a picture.
    p.UnLoad();
    EXPECT_EQ(p.hDC(), nullptr);
    QImage c = canvas(10, 10);
    {
        QPainter painter(&c);
        p.StretchDraw(painter, 0, 0, -1, -1, false);
        p.ScaleDraw(painter, 0, 0, 1, 1, false);
        p.Draw(painter, 0, 0);
    }
    EXPECT_TRUE(drawnRect(c).isNull());

    TempDir dir;
    QImage file(3, 2, QImage::Format_RGB32);
    file.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(file.save(dir.file(QStringLiteral("a.png"))));
    ASSERT_NE(p.Load(StoredPath::FromNative(dir.file(QStringLiteral("a.png")))), nullptr);
    ASSERT_NE(p.pic(), nullptr);
    EXPECT_EQ(p.pic()->size(), QSize(3, 2));
    // A failed Load returns nullptr and leaves no surface held.
    EXPECT_EQ(p.Load(StoredPath::FromNative(dir.file(QStringLiteral("missing.png")))), nullptr);
    EXPECT_EQ(p.hDC(), nullptr);
    // errorOf captures the error number LoadRes raises for this resource, here 326.
    EXPECT_EQ(errorOf([&] { p.LoadRes(999, 2); }), 326);
}

TEST(clsPicture, ChangeColorReplacesOneColour) {
    clsPicture p = picture(3, 3);
    // The first argument is the colour replaced and the second is its replacement, both with red
    // in the low byte, so pixel (0, 0) goes from red to blue.
    p.ChangeColor(0x0000FF, 0xFF0000); // red becomes blue
    EXPECT_EQ(p.hDC()->pixel(0, 0), qRgb(0, 0, 255));
    // Pixels of any other colour are left as they were.
    EXPECT_EQ(p.hDC()->pixel(1, 1), qRgb(255, 255, 255));
}
