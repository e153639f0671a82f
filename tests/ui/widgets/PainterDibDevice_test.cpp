// Bitmaps drawn with a QPainter: 1:1 copies show the decoded pixels, stretched copies follow the
// stretch mode, and the painter is left as it was.
#include "core/StoredPath.h"
#include "import/image/clsDib.h"
#include "tests/import/image/DibFixtures.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"
#include "ui/widgets/PainterDibDevice.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(PainterDibDevice, DrawsTheDecodedPixelsOneToOne) {
    TempDir dir;
    // The ImageMagick built-in rose image, cropped to 37 by 23, with +repage dropping the crop
    // offset.
    const QStringList base = {QStringLiteral("rose:"), QStringLiteral("-crop"),
                              QStringLiteral("37x23+10+10"), QStringLiteral("+repage")};
    struct Case {
        const char* output;
        QStringList more;
    };
    // The same pixels stored as 24-bit, RGB565, 16-colour and monochrome BMP, and as GIF, JPEG and
    // 8-bit PNG.
    const std::vector<Case> cases = {
        {"BMP3:%1/a.bmp", {QStringLiteral("-type"), QStringLiteral("TrueColor")}},
        {"BMP:%1/b.bmp",
         {QStringLiteral("-type"), QStringLiteral("TrueColor"), QStringLiteral("-define"),
          QStringLiteral("bmp:subtype=RGB565")}},
        {"BMP3:%1/c.bmp", {QStringLiteral("-colors"), QStringLiteral("16")}},
        {"BMP3:%1/d.bmp", {QStringLiteral("-monochrome")}},
        {"%1/e.gif", {QStringLiteral("-colors"), QStringLiteral("50")}},
        {"%1/f.jpg", {}},
        {"PNG8:%1/g.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Fills the directory into the output name, after any format prefix.
        const QString output = QString::fromLatin1(c.output).arg(dir.path());
        imagemagick::Make(base + c.more, output);
        // Starts at the first slash, dropping a format prefix such as BMP3: from the output name.
        const QString path = StoredPath::FromNative(output.mid(output.indexOf(u'/')));
        clsDib dib;
        ASSERT_TRUE(dib.LoadFromFile(path, true));

        // The 37 by 23 image placed at (2, 3) ends at column 38 and row 25, leaving a black margin
        // on every side.
        QImage canvas(41, 27, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            PainterDibDevice device(painter);
            dib.Draw(device, 2, 3);
        }
        // Pixels as indexed below: 4 bytes each in blue, green, red order, in rows of 37 from the
        // top.
        const QByteArray pixels = dibtest::Prepared(dib);
        int mismatches = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const auto* p =
                    reinterpret_cast<const std::uint8_t*>(pixels.constData()) + 4 * (y * 37 + x);
                // The counter grows only on a mismatch, and only the first three mismatches are
                // reported.
                if (canvas.pixel(x + 2, y + 3) != qRgb(p[2], p[1], p[0]) && mismatches++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y;
            }
        EXPECT_EQ(canvas.pixel(1, 3), qRgb(0, 0, 0)) << "nothing drawn beside it";
        EXPECT_EQ(canvas.pixel(39, 26), qRgb(0, 0, 0));
    }
}

// Black and white side by side, stretched to four pixels.
QImage stretched(bool halftone, clsDib& dib) {
    QImage canvas(4, 1, QImage::Format_RGB32);
    // Red shows any pixel the stretch leaves undrawn.
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    // Set before drawing, so the check below proves the device leaves the hint as it found it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PainterDibDevice device(painter);
    dib.StretchDraw(device, 0, 0, 4, 1, halftone);
    // SetStretchBltMode returns the mode it replaces.
    EXPECT_EQ(device.SetStretchBltMode(DibDevice::COLORONCOLOR), DibDevice::COLORONCOLOR)
        << "the device's mode is the one it had";
    EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    // Ends painting before the canvas is returned.
    painter.end();
    return canvas;
}

TEST(PainterDibDevice, StretchModeChoosesNearestOrSmoothed) {
    // A 2 by 1 24-bit bitmap: a black and a white pixel, then two bytes padding the row to eight.
    clsDib dib = dibtest::Make(2, 1, 24, QByteArray::fromHex("000000FFFFFF0000"));

    const QImage nearest = stretched(false, dib);
    EXPECT_EQ(nearest.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(nearest.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(nearest.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(nearest.pixel(3, 0), qRgb(255, 255, 255));
    const QImage smooth = stretched(true, dib);
    // Halftone stretching blends the two pixels, so pixel 1 falls strictly between black and
    // white.
    const int middle = qRed(smooth.pixel(1, 0));
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);
}

} // namespace
