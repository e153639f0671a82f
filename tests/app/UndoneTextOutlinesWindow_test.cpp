// A sprite brought back by undo with a text inside it, on a real desktop (a window manager on a
// virtual X server; the mouse and the keys worked through the server): sprite S on the main
// timeline shows a red square and text X, which nothing else shows. S and then X are removed
// with Del in the symbol list, and Ctrl+Z pressed twice. No box comes on the way, and the
// canvas draws S again as it did before the removals.
#include "tests/app/RealBoxes.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"

namespace {

using namespace desktopwindows;
using namespace modelproject;

class UndoneTextOutlinesWindowTest : public ShortCutPaneWindowTest {
protected:
    // The canvas's pixels of the red squares.
    int redPixels() {
        const QImage image = box().Image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == kRed ? 1 : 0;
        return n;
    }
};

TEST_F(UndoneTextOutlinesWindowTest, InnerNoBoxAndTheCanvasDrawsTheSpriteAgain) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UndoneTextOutlinesWindow.TwoUndos";
    build(200, 100);
    clsProject& project = window->Project();
    auto X = outlinedText();
    list(X);
    auto S = spriteS(100, 60);
    AddKey(AddLayer(LayersOf(S), X, QStringLiteral("X")), 1, 10);
    const Key square = AddKey(AddLayer(LayersOf(S), redLayer->SymbolData()), 1, 10);
    ElementOf(square).X(30);
    list(S);
    ElementOf(showOnMain(S)).X(100);
    showBuilt();
    window->AddUndoRedoData(1, QString());
    ASSERT_TRUE(activated());
    ASSERT_TRUE(waitFor([&] { return redPixels() > 0; }));
    const int drawn = redPixels();

    RealBoxes boxes;
    BoxUser user(false);
    ASSERT_TRUE(removeWithDel(S));
    ASSERT_TRUE(removeWithDel(X));
    EXPECT_TRUE(waitFor([&] { return redPixels() < drawn; })) << "S is gone from the canvas";
    for (int undo = 1; undo <= 2; ++undo) {
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+z")})) << undo;
        QTest::qWait(300);
    }
    EXPECT_TRUE(waitFor([&] { return project.colSymbol().IndexOf(S) != 0; })) << "S is back";
    EXPECT_TRUE(waitFor([&] { return redPixels() == drawn; })) << "the canvas draws S again";
    QCoreApplication::processEvents();
    EXPECT_EQ(user.answers, 0);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

TEST(UndoneTextOutlinesWindow, TwoUndos) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("UndoneTextOutlinesWindowTest.InnerNoBoxAndTheCanvasDrawsTheSpriteAgain"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
