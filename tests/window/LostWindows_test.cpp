// Windows of the program whose X window another program destroys (xdotool windowclose: no close
// request, the window is simply gone), on a real X server with a window manager. The preview and
// trace windows come back on their commands; the main window, with unsaved work, ends the program
// with a recovery copy, so that the next start opens a window of its own instead of handing its
// path to a process without one.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/window/InstalledProgram.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

using desktopwindows::run;
using namespace installedprogram;

// Runs in the process under the virtual X server only.
TEST(LostWindows, InnerPreviewAndTraceComeBackOnTheirCommands) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by PreviewAndTraceComeBackOnTheirCommands";
    ProgramApp();
    const OwnDataHome data;
    const TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    ScriptedPrompt prompt;
    {
        frmMain window;
        window.Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        struct Case {
            const char* command;
            std::function<QWidget*()> loaded;
        };
        const Case cases[] = {
            {"mnuTraceShow", [] { return static_cast<QWidget*>(frmTrace::Loaded()); }},
            {"mnuPreView", [] { return static_cast<QWidget*>(ShellWindows::LoadedPreView()); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            QAction* command = window.MenuItem(QString::fromLatin1(c.command));
            command->trigger();
            QWidget* shown = c.loaded();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
            ASSERT_TRUE(destroyWindow(desktopwindows::Id(shown)));
            // The destroyed window is closed: nothing is left that the command would only
            // bring forward.
            ASSERT_TRUE(QTest::qWaitFor([&c] { return c.loaded() == nullptr; }, kWait));
            command->trigger();
            QWidget* again = c.loaded();
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(again));
            const QString id = QString::number(desktopwindows::Id(again));
            EXPECT_TRUE(QTest::qWaitFor(
                [&id] { return visibleWindows(::getpid()).contains(id); }, kWait));
            again->close();
        }
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        window.close();
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(LostWindows, PreviewAndTraceComeBackOnTheirCommands) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    ProgramApp();
    virtualserver::RunInner(
        QStringLiteral("LostWindows.InnerPreviewAndTraceComeBackOnTheirCommands"),
        virtualserver::Desktop::WindowManager);
}

// Runs in the process under the virtual X server only.
TEST(LostWindows, InnerMainWindowEndsTheProgramWithARecoveryCopy) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowEndsTheProgramWithARecoveryCopy";
    ProgramApp();
    Installed installed;
    const QString project = installed.folder.file(QStringLiteral("lost.jxv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    QFile original(project);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray onDisk = original.readAll();
    original.close();

    QProcess first;
    installed.start(first, {project});
    const QString main = installed.mainWindow(first, QStringLiteral("lost.jxv"), true);
    ASSERT_FALSE(main.isEmpty()) << first.readAll().toStdString();

    // A change: File > project properties, a new width typed, Enter.
    const QString properties = QStringLiteral("プロジェクトのプロパティ");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (activeWindowName() == properties)
                return true;
            if (visibleWindows(first.processId()).size() == 1) {
                run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                                QStringLiteral("--sync"), main});
                desktopwindows::Keys({QStringLiteral("--clearmodifiers"), QStringLiteral("alt+f")});
                // The menu is open once a second window of the program shows.
                if (QTest::qWaitFor(
                        [&] { return visibleWindows(first.processId()).size() > 1; }, 3000))
                    desktopwindows::Keys({QStringLiteral("p")});
            }
            return QTest::qWaitFor([&] { return activeWindowName() == properties; }, 3000);
        },
        kWait));
    desktopwindows::Keys({QStringLiteral("ctrl+a")});
    desktopwindows::Type(QStringLiteral("543"));
    desktopwindows::Keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleWindows(first.processId()) == QStringList{main}; },
                                kWait));
    EXPECT_TRUE(installed.copies().isEmpty());

    ASSERT_TRUE(destroyWindow(main.toULongLong()));
    ASSERT_TRUE(first.waitForFinished(kWait)) << "the program went on without its window";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << first.readAll().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    const QStringList written = installed.copies();
    ASSERT_EQ(written.size(), 1) << first.readAll().toStdString();
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("lost_"))) << written[0].toStdString();
    QFile copy(QDir(installed.recovery).filePath(written[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("\n543,")) << "the copy holds the new width";
    QFile after(project);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), onDisk);

    // The next start is the running program: its window opens. Unchanged, it ends on the same
    // loss without a copy.
    QProcess second;
    installed.start(second, {});
    const QString next = installed.mainWindow(second, QStringLiteral("Quillo"), true);
    ASSERT_FALSE(next.isEmpty()) << second.readAll().toStdString();
    ASSERT_TRUE(destroyWindow(next.toULongLong()));
    ASSERT_TRUE(second.waitForFinished(kWait));
    EXPECT_EQ(installed.copies(), written);
}

TEST(LostWindows, MainWindowEndsTheProgramWithARecoveryCopy) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    ProgramApp();
    if (!Built())
        GTEST_SKIP() << "the program is not built beside the tests";
    virtualserver::RunInner(
        QStringLiteral("LostWindows.InnerMainWindowEndsTheProgramWithARecoveryCopy"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
