// The custom easing dialog's time axis label, as the screen shows it: five letters stacked,
// each turned a quarter anticlockwise, so that "Ｔｗｅｅｎ" reads upwards from the bottom.
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/panels/frmCustomEdging.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CustomEasingLabelTest : public WithApplication, public ::testing::Test {};

TEST_F(CustomEasingLabelTest, TweenLetterStackReadsUpwards) {
    frmCustomEdging dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("ｎ\nｅ\nｅ\nｗ\nＴ"));
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Ink: the grey letters against the light form.
    const auto ink = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    const auto rowInk = [&](int y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += ink(x, y);
        return n;
    };
    // The letters are the runs of rows with ink.
    std::vector<std::pair<int, int>> letters; // first and last row
    for (int y = 0; y < image.height(); ++y) {
        if (!rowInk(y))
            continue;
        if (!letters.empty() && letters.back().second == y - 1)
            letters.back().second = y;
        else
            letters.emplace_back(y, y);
    }
    ASSERT_EQ(letters.size(), 5u) << "one letter a line";

    // The bottom one is the "Ｔ": turned, its bar is the leftmost column of ink, running the
    // letter's whole height, and its top row is only the bar's end.
    const auto [top, bottom] = letters.back();
    int left = image.width(), right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int tall = bottom - top + 1;
    const int wide = right - left + 1;
    ASSERT_GE(tall, 6);
    ASSERT_GE(wide, 6);
    int barColumn = 0;
    for (int y = top; y <= bottom; ++y)
        barColumn += ink(left, y) || ink(left + 1, y);
    int topRow = 0;
    for (int x = left; x <= right; ++x)
        topRow += ink(x, top);
    EXPECT_GE(barColumn * 10, tall * 8) << "the bar stands on the left";
    EXPECT_LE(topRow * 2, wide) << "no bar across the top";
    // The stem runs right from the bar's middle: the middle rows hold ink at the right end.
    bool stemEnd = false;
    for (int y = top + tall / 3; y <= bottom - tall / 3; ++y)
        stemEnd = stemEnd || ink(right, y);
    EXPECT_TRUE(stemEnd);
}

} // namespace
