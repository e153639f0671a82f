/*
 * Checks that the player widget draws a loaded movie at its own size from the top-left corner, and
 * that when fitted it scales the movie and centres it across. App supplies the single QApplication
 * that every widget needs before it is built.
 */
#include "platform/playerwidget/MoviePlayerWidget.h"
#include "tests/platform/player/SwfBytes.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace player;
using namespace swfbytes;

namespace {

// Builds the application once, on the first call, and returns that same one later; argc and argv
// are static so they outlive it.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace

// A 100 x 50 movie with a red square in its top-left 20 pixels, shown in a 300 x 100 widget:
// unscaled from the corner, and fitted (scale 2, centred across).
TEST(MoviePlayerWidget, ShowsTheMovieUnscaledOrFitted) {
    App();
    TempDir dir;
    {
        QFile f(dir.file("m.swf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 400 twips is 20 pixels, so the square covers pixels 0 to 19 of the 100 x 50 stage.
        f.write(Movie(Background(0xFFFFFF) + RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                          Place(1, 1) + ShowFrame(),
                      8, 100, 50));
    }
    MoviePlayerWidget w;
    w.resize(300, 100);
    w.Player().Movie(dir.file("m.swf"));
    EXPECT_EQ(w.sizeHint(), QSize(100, 50));
    QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(25, 15), qRgb(255, 255, 255));

    // Scale 2 makes the stage 200 x 100, filling the height; centring leaves (300 - 200) / 2 = 50
    // on the left, so the square spans 50 to 89 across and 0 to 39 down.
    w.Fitted(true);
    EXPECT_DOUBLE_EQ(w.Scale(), 2);
    EXPECT_EQ(w.Origin(), QPoint(50, 0));
    shot = w.grab().toImage();
    EXPECT_EQ(shot.pixel(50 + 35, 35), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(50 + 45, 35), qRgb(255, 255, 255));
}
