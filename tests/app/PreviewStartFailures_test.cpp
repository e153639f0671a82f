// The browser and stand-alone previews on a desktop that cannot show them: the window menus'
// commands start the desktop's real helpers (xdg-open, sensible-browser) in a desktop of the
// test's own making (no handler of pages or SWF movies, no browser, a handler whose program is
// missing), and what keeps them from starting a program is shown in the shell's words at once.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Case {
    const char* name;
    const char* command;
    // The page goes to the default web browser (sensible-browser) instead of the page's handler.
    bool defaultBrowser = false;
    // A player chosen in the options: a file that is not a program.
    bool chosenPlayer = false;
    // A display, and a desktop entry for SWF movies whose program is not installed.
    bool brokenSwfHandler = false;
    const char* message;
};

const Case kCases[] = {
    {"page without a handler", "mnuPreViewBrowse", false, false, false,
     "関連付けられているファイルがありません。"},
    {"no default browser", "mnuPreViewBrowse", true, false, false,
     "関連付けられているファイルがありません。"},
    {"movie without a handler", "mnuPreViewStandAlone", false, false, false,
     "関連付けられているファイルがありません。"},
    {"movie handler whose program is missing", "mnuPreViewStandAlone", false, false, true,
     "実行できませんでした。"},
    {"chosen player that is not a program", "mnuPreViewStandAlone", false, true, false,
     "実行できませんでした。"},
};

TEST(PreviewStartFailures, TheShellsMessageIsShownForEachPreviewThatCannotStart) {
    TestApp();
    for (const char* helper : {"xdg-open", "sensible-browser"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(helper)).isEmpty())
            GTEST_SKIP() << helper << " is missing (scripts/install-deps installs xdg-utils)";
    }
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    ScriptedPrompt prompt;
    frmMain window;
    window.Load();

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir desktop;
        ASSERT_TRUE(desktop.isValid());
        const QString data = desktop.filePath(QStringLiteral("data"));
        const QString config = desktop.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/applications")));
        ASSERT_TRUE(QDir().mkpath(config));
        ScopedEnvironment env;
        env.Set("XDG_DATA_HOME", data);
        env.Set("XDG_DATA_DIRS", data);
        env.Set("XDG_CONFIG_HOME", config);
        env.Set("XDG_CONFIG_DIRS", config);
        // A browser that is not installed: neither helper finds one.
        env.Set("BROWSER", QStringLiteral("quillo-test-no-browser"));
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "DISPLAY"})
            env.Unset(name);
        if (c.brokenSwfHandler) {
            // Only a desktop with a display asks the desktop entries.
            env.Set("DISPLAY", QStringLiteral(":999"));
            ASSERT_TRUE(writeFile(data + QStringLiteral("/applications/quillo-test-player.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Player\n"
                                  "Exec=quillo-test-missing-player %f\n"
                                  "MimeType=application/x-shockwave-flash;\n"));
            ASSERT_TRUE(writeFile(config + QStringLiteral("/mimeapps.list"),
                                  "[Default Applications]\n"
                                  "application/x-shockwave-flash=quillo-test-player.desktop\n"));
        }
        mdlMain::SaveFlgIEPreview(c.defaultBrowser);
        const QString player = desktop.filePath(QStringLiteral("player"));
        ASSERT_TRUE(writeFile(player, "not a program\n"));
        mdlMain::SaveFlgSpecifiedStandAlone(c.chosenPlayer);
        mdlMain::SaveStandAlonePath(c.chosenPlayer ? player : QString());

        prompt.messages.clear();
        QAction* command = window.MenuItem(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr);
        command->trigger();
        // Told by the command itself, before any helper starts.
        ASSERT_EQ(prompt.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompt.messages.front().icon, prompt::Icon::Exclamation);
    }
    mdlMain::SaveFlgIEPreview(false);
    mdlMain::SaveFlgSpecifiedStandAlone(false);
    mdlMain::SaveStandAlonePath(QString());
    mdlMain::SetUserFileFolder(QString());
}

} // namespace
