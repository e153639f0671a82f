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
    // Del on the symbol list's row of `s`; true once it is gone from the list.
    bool removeWithDel(const std::shared_ptr<clsSymbolData>& s) {
        const std::int32_t r = symbolRow(s);
        const auto& symbols = window->Project().colSymbol();
        return r >= 0 && toSymbolRow(r, 40) && Click() &&
               waitFor([&] { return window->m_fgrdSymbol()->Row() == r; }) &&
               Keys({QStringLiteral("Delete")}) && waitFor([&] { return symbols.IndexOf(s) == 0; });
    }
};

TEST_F(UndoneTextOutlinesWindowTest, InnerNoBoxAndTheCanvasDrawsTheSpriteAgain) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UndoneTextOutlinesWindow.TwoUndos";
    build(200, 100);
    clsProject& project = window->Project();
    auto X = NewSymbol(SymbolType::Text);
    auto& text = PropertyOf<clsPropertyText>(X);
    text.FontName(QStringLiteral("ＭＳ ゴシック"));
    text.FontSize(20);
    text.InitialText(QStringLiteral("あ"));
    list(X);
    ProjectServices::Current().UpdateTextSymbolSize(*X);
    auto S = NewSymbol(SymbolType::Sprite);
    PropertyOf<clsPropertySprite>(S).SpriteName(QStringLiteral("S"));
    PropertyOf<clsPropertySprite>(S).Width(100);
    PropertyOf<clsPropertySprite>(S).height(60);
    AddKey(AddLayer(LayersOf(S), X, QStringLiteral("X")), 1, 10);
    const Key square = AddKey(AddLayer(LayersOf(S), redLayer->SymbolData()), 1, 10);
    ElementOf(square).X(30);
    list(S);
    const Layer shown = std::make_shared<clsLayer>();
    shown->SymbolData(S);
    ElementOf(AddKey(shown, 1, 10)).X(100);
    project.colMainLayer()->AddBefore(shown, 1);
    window->SymbolListPane()->RefreshSymbolGrid();
    select(-1, 1, 1);
    window->AddUndoRedoData(1, QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(Activate(Id(window.get())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(waitFor([&] { return redPixels() > 0; }));
    const int drawn = redPixels();

    RealBoxes boxes;
    ReturnAnswers user;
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
