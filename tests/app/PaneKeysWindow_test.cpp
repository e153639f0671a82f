// The keys of the main window's panes on a real desktop (a window manager on a virtual X server;
// the mouse and the keyboard worked through the server, as a user works them): a click on the
// layer table, the timeline, the canvas or the symbol list leaves the keyboard with that pane, so
// the keys its handlers take act on what the click chose.
#include "tests/app/PaneWindow.h"
#include "tests/app/VirtualServer.h"
#include "ui/main/canvas/clsEditBounds.h"

#include <QGuiApplication>
#include <QLineEdit>

namespace {

using namespace desktopwindows;
using namespace modelproject;

class PaneKeysWindowTest : public PaneWindowTest {
protected:
    clsEditBounds& bounds() { return canvas().inEditBounds(); }
};

// One start of the window walks all four panes; each key is checked once the window acted on it.
TEST_F(PaneKeysWindowTest, InnerAClickLeavesTheKeysWithThePane) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by PaneKeysWindow.ClickedPanesTakeTheirKeys";
    // Rows: red, blue, background, the background edited. The red layer gets a second key
    // frame, from 15 to 18, and its square is centred on its registration point; a green symbol
    // that no layer shows waits at the end of the list.
    build(200, 100);
    AddKey(redLayer, 15, 4);
    ElementOf(redKey).OffsetX(10);
    ElementOf(redKey).OffsetY(10);
    ElementOf(redKey).X(20);
    ElementOf(redKey).Y(20);
    ProjectContent spare;
    const Symbol green = Bitmap(spare, Color(0, 255, 0), 10, 10);
    green->ID(3);
    window->Project().colSymbol().Add(green);
    window->SymbolListPane()->RefreshSymbolGrid();
    select(-1, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(Activate(Id(window.get())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Layer table: a click makes the red layer the edited one; Down and Up move the edited
    // layer; Del removes it in one step.
    ASSERT_TRUE(toLayerName(1));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return editor().EditLayer() == redLayer; }));
    ASSERT_TRUE(Keys({QStringLiteral("Down")}));
    EXPECT_TRUE(waitFor([&] { return editor().EditLayer() == blueLayer; })) << "Down";
    ASSERT_TRUE(Keys({QStringLiteral("Down")}));
    EXPECT_TRUE(waitFor([&] { return editor().EditLayer() == backLayer; })) << "Down";
    ASSERT_TRUE(Keys({QStringLiteral("Up")}));
    EXPECT_TRUE(waitFor([&] { return editor().EditLayer() == blueLayer; })) << "Up";
    std::int32_t steps = history().Count();
    ASSERT_TRUE(Keys({QStringLiteral("Delete")}));
    EXPECT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 2; })) << "Del";
    EXPECT_TRUE(row(1) == redLayer && row(2) == backLayer) << "the blue layer went";
    EXPECT_EQ(history().Count(), steps + 1);

    // Timeline: a click inside the red layer's second key frame (15 to 18) selects it; Left
    // moves the frame cursor to the key frame's start, Delete removes the key frame there in one
    // step, Right moves the cursor on. A count typed for the selected key frame is committed by
    // the press of a double click on the first key frame, which enters the key-frame drag mode;
    // Esc ends it.
    ASSERT_TRUE(toFrame(1, 17));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] {
        return editor().EditLayer() == redLayer && redLayer->SelectIndex() == 2 &&
               edit().nSelFrame == 17;
    }));
    for (const std::int32_t frame : {16, 15}) {
        ASSERT_TRUE(Keys({QStringLiteral("Left")}));
        EXPECT_TRUE(waitFor([&] {
            return edit().nSelFrame == frame && edit().nSelFrameEnd == frame;
        })) << "Left to "
            << frame;
    }
    steps = history().Count();
    ASSERT_TRUE(Keys({QStringLiteral("Delete")}));
    EXPECT_TRUE(waitFor([&] { return redLayer->ObjectCount() == 1; })) << "Delete";
    EXPECT_EQ(history().Count(), steps + 1);
    ASSERT_TRUE(Keys({QStringLiteral("Right")}));
    EXPECT_TRUE(waitFor([&] { return edit().nSelFrame == 16 && edit().nSelFrameEnd == 16; }))
        << "Right";
    auto* count = window->findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
    ASSERT_NE(count, nullptr);
    const auto counted = redLayer->SelectObject();
    ASSERT_NE(counted, nullptr);
    ASSERT_TRUE(MoveTo(count, count->rect().center()));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return count->hasFocus(); }));
    ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(Type(QStringLiteral("12")));
    ASSERT_TRUE(waitFor([&] { return count->text() == QLatin1String("12"); }));
    steps = history().Count();
    ASSERT_TRUE(toFrame(1, 5));
    ASSERT_TRUE(Click(2));
    ASSERT_TRUE(waitFor([&] { return redLayer->blMouseEdit(); }));
    EXPECT_EQ(counted->DispCount(), 12);
    EXPECT_EQ(history().Count(), steps + 1);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_TRUE(Keys({QStringLiteral("Escape")}));
    EXPECT_TRUE(waitFor([&] { return !redLayer->blMouseEdit(); })) << "Esc";

    // Canvas: a press on the red square's control point and a move drag the handles; Esc ends
    // the drag with the handles back on the key frame; the release then changes nothing.
    select(-1, 1, 1);
    ASSERT_NE(bounds().EditLayer(), nullptr);
    const PointF control = bounds().ptCtrl();
    steps = history().Count();
    ASSERT_TRUE(toPixel(box(), int(control.x), int(control.y)));
    ASSERT_TRUE(Press());
    ASSERT_TRUE(toPixel(box(), int(control.x) + 15, int(control.y) + 10));
    ASSERT_TRUE(waitFor([&] { return bounds().DragStatus() != 0 && bounds().X() > 30; }));
    ASSERT_TRUE(Keys({QStringLiteral("Escape")}));
    EXPECT_TRUE(waitFor([&] { return bounds().DragStatus() == 0; })) << "Esc";
    EXPECT_NEAR(bounds().X(), 20, 0.01) << "the handles went back to the key frame";
    ASSERT_TRUE(Release());
    ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
    EXPECT_EQ(history().Count(), steps);
    EXPECT_NEAR(ElementOf(redKey).X(), 20, 0.01);
    EXPECT_NEAR(ElementOf(redKey).OffsetX(), 10, 0.01);

    // Symbol list: a click selects the green symbol, a second one lands in the selection (a row
    // drag that never moved); Delete removes the symbol.
    clsFlexGrid& grid = *window->m_fgrdSymbol();
    const std::int32_t greenRow = grid.Rows() - 1;
    ASSERT_TRUE(toSymbolRow(greenRow, 40));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return grid.Row() == greenRow && grid.RowSel() == greenRow; }));
    // Farther than a double click reaches. The server hands the window this click before the
    // key after it.
    ASSERT_TRUE(toSymbolRow(greenRow, 60));
    ASSERT_TRUE(Click());
    const std::int32_t symbols = window->Project().colSymbol().Count();
    ASSERT_TRUE(Keys({QStringLiteral("Delete")}));
    EXPECT_TRUE(waitFor([&] { return window->Project().colSymbol().Count() == symbols - 1; }))
        << "Delete";
    for (const auto& symbol : window->Project().colSymbol())
        EXPECT_TRUE(symbol != green) << "the green symbol left the list";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST(PaneKeysWindow, ClickedPanesTakeTheirKeys) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("PaneKeysWindowTest.InnerAClickLeavesTheKeysWithThePane"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
