// Symbol rows dragged to the layer table on a real desktop (a window manager on a virtual X
// server; the mouse and the keyboard worked through the server, as a user works them). A press
// on the list whose release went to a range box ends there: the next click on the layer table or
// on the timeline is a click. A press moved with the button held still drops the symbol on the
// table as a new layer.
#include "tests/app/PaneWindow.h"
#include "tests/app/RealBoxes.h"
#include "tests/app/VirtualServer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

using namespace desktopwindows;
using namespace modelproject;

class RowDragWindowTest : public PaneWindowTest {
protected:
    // The layers of the edited timeline that show `symbol`.
    std::int32_t layersOf(const std::shared_ptr<clsSymbolData>& symbol) {
        std::int32_t n = 0;
        for (const auto& layer : *window->ColEditLayer())
            n += layer->SymbolData() == symbol ? 1 : 0;
        return n;
    }
};

TEST_F(RowDragWindowTest, InnerAPressWhoseReleaseARangeBoxTookDragsNothing) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by RowDragWindow.PressesThatLostTheirRelease";
    // Rows: red (key frames 1 to 10 and 15 to 18), blue, background; the list shows the red and
    // the blue symbol. The red layer's first key frame can start at 1 to 5.
    build(200, 100);
    AddKey(redLayer, 15, 4);
    window->SymbolListPane()->RefreshSymbolGrid();
    select(-1, 1, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(Activate(Id(window.get())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* start = window->findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    ASSERT_NE(start, nullptr);
    const auto red = redLayer->SymbolData();
    clsFlexGrid& grid = *window->m_fgrdSymbol();
    ASSERT_TRUE(toSymbolRow(0, 40));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return grid.Row() == 0 && grid.RowSel() == 0; }));

    std::optional<RealBoxes> boxes(std::in_place);
    // 20 typed as the start frame, then a press on the selected symbol row: the range box comes
    // while the button is down, and the user lets go of the button over it and answers it.
    const auto pressAfterTypingOutOfRange = [&] {
        ASSERT_TRUE(Click(start));
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == start; }));
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Type(QStringLiteral("20")));
        ASSERT_TRUE(waitFor([&] { return start->text() == QLatin1String("20"); }));
        boxes->texts.clear();
        BoxUser user;
        ASSERT_TRUE(toSymbolRow(0, 60));
        ASSERT_TRUE(Press());
        ASSERT_TRUE(
            waitFor([&] { return user.answers == 1 && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes->texts,
                  QStringList{QStringLiteral(
                      "設定値は有効範囲を超えています。\n[1～5]の数値を入力してください。")});
        EXPECT_EQ(start->text(), QStringLiteral("1"));
    };

    // The next click on the timeline selects its frame.
    pressAfterTypingOutOfRange();
    ASSERT_TRUE(toFrame(1, 7));
    ASSERT_TRUE(Click());
    EXPECT_TRUE(waitFor([&] { return edit().nSelFrame == 7 && edit().nSelFrameEnd == 7; }))
        << "the click on frame 7 selects it";
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblSelFrame"))->text(),
              QStringLiteral("7[1]"));

    // The next click on the layer table selects the layer there and adds none.
    const std::int32_t layers = window->ColEditLayer()->Count();
    const std::int32_t steps = history().Count();
    pressAfterTypingOutOfRange();
    ASSERT_TRUE(toLayerName(2));
    ASSERT_TRUE(Click());
    EXPECT_TRUE(waitFor([&] { return editor().EditLayer() == blueLayer; }))
        << "the click on the blue layer selects it";
    EXPECT_EQ(window->ColEditLayer()->Count(), layers);
    EXPECT_EQ(layersOf(red), 1);
    EXPECT_EQ(history().Count(), steps);
    boxes.reset();

    // A press on the row moved with the button held to the layer table and released there adds
    // the symbol's layer, one step.
    ASSERT_TRUE(toSymbolRow(0, 40));
    ASSERT_TRUE(Press());
    ASSERT_TRUE(toPixel(editor().picDataTbl(), 40, 10));
    ASSERT_TRUE(toLayerName(1));
    ASSERT_TRUE(Release());
    EXPECT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == layers + 1; }))
        << "the dropped symbol becomes a layer";
    EXPECT_EQ(layersOf(red), 2);
    EXPECT_EQ(history().Count(), steps + 1);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST(RowDragWindow, PressesThatLostTheirRelease) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("RowDragWindowTest.InnerAPressWhoseReleaseARangeBoxTookDragsNothing"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
