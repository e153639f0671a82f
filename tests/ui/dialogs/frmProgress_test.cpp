#include "tests/support/PaintCounter.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmProgress.h"
#include "ui/widgets/PictureBox.h"

#include <QLabel>
#include <QTest>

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
        // Past the pace at which reports that do not complete the work are drawn.
        QTest::qWait(ProgressPace::kInterval + 5);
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
    EXPECT_TRUE(window.isVisible());
    window.HideEx();
    EXPECT_EQ(window.x(), -window.width());
    EXPECT_FALSE(window.isVisible()) << "no part of it stays on the screen";
    window.ShowEx();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblCaption->text(), QStringLiteral("サウンドファイル処理中...[a.mp3]"));
}

// Long work reports far more often than the bar has pixels: the window is drawn again only when
// the bar changes, and at a bounded pace.
TEST(ProgressWindow, DrawsTheBarOnlyWhenItChanges) {
    testApplication();
    frmProgress window;
    window.ShowEx();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PictureBox& bar = *window.picBar;
    PaintCounter counter(bar);
    constexpr int kSteps = 20000;
    for (int i = 0; i <= kSteps; ++i)
        window.Disp(i, kSteps);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, bar.Image().width() + 2);
    EXPECT_EQ(filled(bar), bar.Image().width()) << "the completing report is drawn";
    counter.paints = 0;
    window.Disp(kSteps, kSteps);
    EXPECT_EQ(counter.paints, 0) << "the same bar again";
    QTest::qWait(ProgressPace::kInterval + 5);
    window.Disp(0, kSteps);
    EXPECT_EQ(filled(bar), 0) << "a bar going back is drawn";
}

} // namespace
