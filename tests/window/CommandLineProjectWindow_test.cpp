// The project named on the command line, on a real X server (a virtual one): it opens once the
// main window is up, whether or not anything activates the window (without a window manager
// nothing does), and only once. The program itself is started with the path, on a bare server
// and under a window manager; the main window of this test's own process shows when and how
// often the path is opened.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/window/InstalledProgram.h"
#include "tests/window/ProgramApp.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace installedprogram;

// Runs in the process under the virtual X server only.
TEST(CommandLineProject, InnerTheProgramOpensItsProjectWithoutBeingActivated) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by CommandLineProject.TheProgramStarted";
    ProgramApp();
    Installed installed;
    const QString project = installed.folder.file(QStringLiteral("named.jxv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);

    QProcess program;
    installed.start(program, {project});
    // Nothing is done to the window: no click, no activation.
    const QString main = installed.mainWindow(program, QStringLiteral("named.jxv"), false);
    ASSERT_FALSE(main.isEmpty()) << "the caption names the project: "
                                 << program.readAll().toStdString();

    ASSERT_TRUE(destroyWindow(main.toULongLong()));
    ASSERT_TRUE(program.waitForFinished(kWait));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(installed.copies().isEmpty()) << "an unchanged project leaves no recovery copy";
}

TEST(CommandLineProject, TheProgramStarted) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    if (!Built())
        GTEST_SKIP() << "the program is not built beside the tests";
    virtualserver::RunInnerOnBothDesktops(
        QStringLiteral("CommandLineProject.InnerTheProgramOpensItsProjectWithoutBeingActivated"));
}

// Runs in the process under the virtual X server only.
TEST(CommandLineProject, InnerOpensOnceWhenTheWindowIsUp) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by CommandLineProject.OnceWhenTheWindowIsUp";
    ProgramApp();
    const OwnDataHome data;
    const TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    const TempDir dir;
    const QString present = dir.file(QStringLiteral("named.jxv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), present));
    QFile::setPermissions(present, QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        const char* name;
        QString commandLine; // quoted, as a desktop's launcher hands a path with spaces
        bool opens;          // else the file is missing and a box says so
    };
    const Case cases[] = {
        {"a project", u'"' + present + u'"', true},
        {"a missing file", u'"' + dir.file(QStringLiteral("gone.jxv")) + u'"', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.strCommandLine = c.commandLine;
        // What the user sees when the box about the file comes: the window up behind it.
        bool upAtTheBox = false;
        prompt.whileOpen = [&window, &upAtTheBox] {
            upAtTheBox = window.isVisible() && window.windowHandle() &&
                         window.windowHandle()->isExposed();
        };
        window.show();
        // Nothing activates the window meanwhile.
        if (c.opens) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return window.Project().ProjectPath().endsWith(QStringLiteral("named.jxv")); },
                kWait))
                << "the project opens without an activation";
            EXPECT_TRUE(window.windowHandle()->isExposed());
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            // A change the next opening would ask about.
            window.AddUndoRedoData(1, QString());
            ASSERT_TRUE(window.Project().IsProjectModified());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.messages.empty(); }, kWait))
                << "the missing file is reported without an activation";
            EXPECT_TRUE(upAtTheBox) << "the box comes over the window shown";
            EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("ファイルが見つかりません。")))
                << prompt.messages[0].text.toStdString();
        }
        EXPECT_TRUE(window.strCommandLine.isEmpty());

        // The activation that comes later opens nothing again.
        const auto before = prompt.messages.size();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, kWait));
        QCoreApplication::processEvents();
        EXPECT_EQ(prompt.messages.size(), before) << prompt.Texts().join(u'|').toStdString();
        if (c.opens) {
            EXPECT_TRUE(window.Project().IsProjectModified()) << "the project was not read again";
        }
        window.close();
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(CommandLineProject, OnceWhenTheWindowIsUp) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInnerOnBothDesktops(
        QStringLiteral("CommandLineProject.InnerOpensOnceWhenTheWindowIsUp"));
}

} // namespace
