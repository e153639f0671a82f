#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmProgress.h"
#include "ui/widgets/PictureBox.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The filled width of the bar: blue pixels along its middle row.
int filled(const PictureBox& bar) {
    const QImage& image = bar.Image();
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, image.height() / 2) == QColor(0, 0, 255) ? 1 : 0;
    return count;
}

struct DispCase {
    std::int64_t value;
    std::int64_t maximum;
    int pixels; // on a bar 100 pixels wide
};

TEST(ProgressWindow, DispFillsTheBarToTheNearestPixel) {
    testApplication();
    frmProgress window;
    PictureBox& bar = *window.picBar;
    bar.resize(bar.width() + 100 - bar.Image().width(), bar.height());
    ASSERT_EQ(bar.Image().width(), 100);
    const DispCase cases[] = {
        {0, 100, 0},
        {100, 100, 100},
        {1, 3, 33},
        {2, 3, 67},
        {50, 100, 50},
        {0, 0, 0},
        {5, 0, 0},
        {5, -1, 0}, // empty sound: an empty bar
        {-7, 10, 0},
        {15, 10, 100}, // held to 0..maximum
        {std::numeric_limits<std::int64_t>::max() / 2, std::numeric_limits<std::int64_t>::max(),
         50},
    };
    for (const DispCase& c : cases) {
        window.Disp(c.value, c.maximum);
        EXPECT_EQ(filled(bar), c.pixels) << c.value << " / " << c.maximum;
    }
}

TEST(ProgressWindow, HidesLeftOfTheScreenAndKeepsItsText) {
    testApplication();
    frmProgress window;
    EXPECT_EQ(window.x(), -window.width());
    window.StatusText(QStringLiteral("サウンドファイル処理中...[a.mp3]"));
    window.ShowEx();
    EXPECT_GE(window.x(), 0);
    window.HideEx();
    EXPECT_EQ(window.x(), -window.width());
    window.ShowEx();
    EXPECT_EQ(window.lblCaption->text(), QStringLiteral("サウンドファイル処理中...[a.mp3]"));
}

} // namespace
