// A command that shows a window shows it in front: on a real X server with a window manager,
// ウィンドウ → トレース brings the trace window forward and gives it the keyboard, also when it
// is open already and the main window covers it.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmTrace.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace desktopwindows;

// Bound of each wait for the window manager, in milliseconds.
constexpr int kWait = 10000;

// Runs in the process under the virtual X server only.
TEST(ShownWindowsInFront, InnerTraceCommandBringsTheTraceWindowForward) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by TraceCommandBringsTheTraceWindowForward";
    TestApp();
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    ScriptedPrompt prompt;
    {
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(Activate(Id(&window)));
        QAction* trace = window.MenuItem(QStringLiteral("mnuTraceShow"));
        ASSERT_NE(trace, nullptr);

        // First shown: in front.
        trace->trigger();
        frmTrace* shown = frmTrace::Loaded();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        const std::uint64_t traceId = Id(shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopWindow() == traceId; }, kWait));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == traceId; }, kWait));

        // The user clicks the main window, which comes over the trace window.
        ASSERT_TRUE(Activate(Id(&window)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return TopWindow() == Id(&window); }, kWait));

        // The command again: the same window, in front and with the keyboard.
        trace->trigger();
        EXPECT_EQ(frmTrace::Loaded(), shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopWindow() == traceId; }, kWait))
            << "the trace window stays behind the main window";
        EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == traceId; }, kWait));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        shown->close();
        window.close();
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(ShownWindowsInFront, TraceCommandBringsTheTraceWindowForward) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("ShownWindowsInFront.InnerTraceCommandBringsTheTraceWindowForward"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
