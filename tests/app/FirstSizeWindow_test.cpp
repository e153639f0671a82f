// The main window as a first start opens it (no place stored) on a real desktop, a window
// manager on a virtual X server: at that size every control of every pane is whole and inside
// the window, with a sprite's and a button's key-frame panel holding a script and with the script
// editor docked into the canvas pane; on a screen smaller than that size the window stays inside
// the screen's free area. The tests run themselves again under xvfb-run.
#include "tests/app/MainWindowOnDesktop.h"
#include "tests/app/VirtualServer.h"
#include "ui/main/ScriptEditing.h"

#include <gtest/gtest.h>

namespace {

using namespace modelproject;

using mainwindowondesktop::Cuts;

using FirstSizeWindowTest = MainWindowOnDesktopTest;

TEST_F(FirstSizeWindowTest, InnerEveryPaneIsWholeAtTheFirstSize) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UnderVirtualServer";
    open();
    EXPECT_EQ(window->size(), window->WholeSize());
    EXPECT_TRUE(freeArea().contains(frame()));

    expectScriptedPanelsWhole();

    // The script editor docked into the canvas pane by its "<<" button.
    ScriptEditing& script = *window->Seams().script;
    script.Show();
    ASSERT_NE(script.FloatingWindow(), nullptr);
    auto* docking =
        script.FloatingWindow()->findChild<QAbstractButton*>(QStringLiteral("cmdDocking"));
    ASSERT_NE(docking, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(script.FloatingWindow()));
    docking->click();
    ASSERT_EQ(script.FloatingWindow(), nullptr);
    EXPECT_EQ(Cuts(&*window).join(u'\n').toStdString(), "") << "docked script editor";
    for (const char* name :
         {"chkChrUpLow", "cboSeekText", "picCmdSeekTextPrevious", "picCmdSeekTextNext"}) {
        const auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    script.cmdDocking_Click();
    script.Unload();
}

TEST_F(FirstSizeWindowTest, InnerTheWindowStaysInASmallerScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SmallerScreenUnderVirtualServer";
    open();
    ASSERT_LT(freeArea().height(), window->WholeSize().height());
    EXPECT_TRUE(freeArea().contains(frame()))
        << frame().width() << 'x' << frame().height() << " in " << freeArea().width() << 'x'
        << freeArea().height();
}

TEST_F(FirstSizeWindowTest, InnerAScreenSmallerThanTheLeastSize) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by ScreenSmallerThanTheLeastSize";
    // The window at its least size, from the screen's top left: the title bar and the menu bar
    // on the screen, the rest past its right and bottom edges.
    open();
    const QRect area = freeArea();
    ASSERT_LT(area.width(), window->minimumWidth());
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_EQ(frame().topLeft(), area.topLeft());
    const QWidget* menu = window->menuWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(area.contains(menu->mapToGlobal(QPoint(0, 0))));
}

TEST(FirstSizeWindow, UnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("FirstSizeWindowTest.InnerEveryPaneIsWholeAtTheFirstSize"),
        virtualserver::Desktop::WindowManager);
}

TEST(FirstSizeWindow, SmallerScreenUnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    // Wider and higher than the size the window was designed at, lower than its first size.
    virtualserver::RunInner(
        QStringLiteral("FirstSizeWindowTest.InnerTheWindowStaysInASmallerScreen"),
        virtualserver::Desktop::WindowManager, QSize(1024, 720));
}

TEST(FirstSizeWindow, ScreenSmallerThanTheLeastSize) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("FirstSizeWindowTest.InnerAScreenSmallerThanTheLeastSize"),
        virtualserver::Desktop::WindowManager, QSize(800, 600));
}

} // namespace
