/*
 * Tests the windows the shell shows around the main work: the start-up window (frmLoad), the help
 * command, the progress and preview windows that InstallShellWindows sets up, and a modal preview
 * for a dialog. Each test sets process-wide state (the program folder, the player factory, the
 * shell launcher) and resets it at the end, so a later test gets the defaults again. The start-up
 * tests give frmLoad a clock function instead of real time, so the test decides when the
 * five-second time-out comes. ScriptedPlayer stands in for the player except in the test that
 * plays the shipped movie in the program's own player.
 */
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "core/progress.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmLoad.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmProgress.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One way the movie may end the wait; endsAt is 100 when the arguments sent at 100 ms end it at
// once, and 5000 when only the time-out ends it.
struct WaitCase {
    const char* args;    // of the movie's "blEnd"; nullptr sends nothing
    std::int64_t endsAt; // ms after loading when blEnd first holds
};

// "TRUE" and "1" end the wait at once, while "false", "maybe" and no command wait for the
// time-out; "blend" with "true" is sent first in every case and never ends it on its own.
TEST(StartUpMovie, LoadsTheMovieWithTheVersionAndEndsTheWaitThreeWays) {
    testApplication();
    TempDir folder;
    mdlMain::SetProgramFolder(folder.path());
    ScriptedPlayer* player = nullptr;
    // An empty frame map gives every loaded path 0 frames, so the player never plays and only the
    // FSCommands and the clock end the wait.
    ScriptedPlayer::Install(&player, {});
    const WaitCase cases[] = {
        {"TRUE", 100}, {"1", 100}, {"false", 5000}, {"maybe", 5000}, {nullptr, 5000},
    };
    for (const WaitCase& c : cases) {
        // Each case starts its clock at 1000 ms, so the time-out falls at 6000.
        std::int64_t now = 1000;
        // The clock captures `now` by reference, so the steps below move the window's time without
        // any real waiting.
        frmLoad window(nullptr, [&now] { return now; });
        // `player` is the one the factory made last, which is this window's, so its loads are this
        // window's alone.
        EXPECT_EQ(player->loads, (QStringList{QStringLiteral("Window"),
                                              folder.path() + QStringLiteral("/load/load.swf")}));
        EXPECT_FALSE(player->Loop());
        EXPECT_EQ(player->Quality(), 1);
        // The version's exact text is not checked here, only that the window set one.
        EXPECT_FALSE(player->variables.value(QStringLiteral("p_version")).isEmpty());
        EXPECT_EQ(player->variables.value(QStringLiteral("blGetVersion")), QStringLiteral("true"));
        now += 100;
        if (c.args) {
            player->Send(QStringLiteral("blend"), QStringLiteral("true")); // other letter case
            player->Send(QStringLiteral("blEnd"), QString::fromLatin1(c.args));
        }
        EXPECT_EQ(window.blEnd(), c.endsAt == 100) << (c.args ? c.args : "none");
        // One millisecond before the time-out the answer is still what the FSCommand made it.
        now = 1000 + 4999;
        EXPECT_EQ(window.blEnd(), c.endsAt == 100);
        // At exactly 5000 ms after loading the wait ends in every case, even when the movie sent
        // nothing.
        now = 1000 + 5000;
        EXPECT_TRUE(window.blEnd());
    }
    // An empty factory puts back the default player for later tests.
    InstallPlayerFactory({});
    mdlMain::SetProgramFolder({});
}

// With our own player, the shipped start-up movie plays through once and its last frame ends
// the wait: the loader polls until the movie's length, not until the time-out.
TEST(StartUpMovie, TheShippedMovieEndsTheWaitWhenItHasPlayed) {
    testApplication();
    // The folder is the data directory, so the window loads the shipped load/load.swf.
    mdlMain::SetProgramFolder(QStringLiteral(QUILLO_DATA_DIR));
    InstallPlayerFactory({});
    // Each look at the clock is one poll of the wait, counted as 10 ms.
    std::int64_t polls = 0;
    {
        // The clock returns 0, 10, 20 and so on, so `polls` counts the window's looks at the clock
        // and 10 * polls is the time the wait took.
        frmLoad window(nullptr, [&polls] { return 10 * polls++; });
        PlayerControl& player = *window.ShockwaveFlash1.control;
        // The shipped start-up movie has 12 frames, about a second at 12 frames a second.
        ASSERT_EQ(player.TotalFrames(), 12);
        EXPECT_TRUE(player.IsPlaying());
        window.show();
        window.WaitForEnd();
        // The movie stopped on its last frame, where its script runs stop() and sends blEnd.
        EXPECT_EQ(player.FrameNum(), player.TotalFrames() - 1);
    }
    // Fewer than 500 polls means the movie's own FSCommand ended the wait, not the 5000 ms
    // time-out.
    EXPECT_LT(10 * polls, 5000);
    mdlMain::SetProgramFolder({});
}

TEST(HelpCommand, OpensTheFileBesideTheProgramOrSaysItIsMissing) {
    testApplication();
    TempDir folder;
    mdlMain::SetProgramFolder(folder.path());
    // The prompt records the messages shown instead of showing them.
    ScriptedPrompt prompt;
    QStringList opened;
    // The launcher records what it would have opened and reports success, so no program is
    // started.
    mdlMain::SetShellLauncher([&opened](const QString&, const QStringList& arguments) {
        opened << arguments;
        return true;
    });

    // The folder is empty, so Quillo.chm is missing: one exclamation message and nothing opened.
    ShellWindows::ShowHelp();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral(
                  "Helpファイルが見つかりません。\nQuillo配布URLよりダウンロードして下さい。"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);

    // An empty file is enough; only its presence is checked.
    QFile help(folder.path() + QStringLiteral("/Quillo.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // Now the file is found: it is opened and no second message is added.
    ShellWindows::ShowHelp();
    EXPECT_EQ(prompt.messages.size(), 1u);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("Quillo.chm")));

    mdlMain::SetShellLauncher({});
    mdlMain::SetProgramFolder({});
}

// InstallShellWindows takes the player factory, so the preview's player can be checked as this
// test's own.
TEST(ShellWindowsInstall, MakesTheProgressWindowTheReadersOneAndReusesThePreview) {
    testApplication();
    QWidget owner;
    ScriptedPlayer* player = nullptr;
    ShellWindows::InstallShellWindows(&owner, [&player](QWidget* parent) {
        auto* p = new ScriptedPlayer(parent);
        player = p;
        return HostedPlayer{p, p};
    });
    EXPECT_FALSE(ShellWindows::Progress()->isVisible())
        << "nothing of it shows until a reader does";
    // Status text set through the process-wide progress object appears in the progress window's
    // caption, which shows that the window is the one the readers report to.
    progress::Current().StatusText(QStringLiteral("動画ファイル読込中...[a.flv]"));
    EXPECT_EQ(ShellWindows::Progress()->lblCaption->text(),
              QStringLiteral("動画ファイル読込中...[a.flv]"));
    frmPreView* preview = ShellWindows::PreView(&owner);
    // A second PreView call returns the same window instead of making another.
    EXPECT_EQ(ShellWindows::PreView(&owner), preview);
    EXPECT_EQ(preview->ShockwaveFlash1.control, player);
    delete preview;
    // After the preview is deleted, PreView makes a new one instead of handing back the deleted
    // pointer.
    EXPECT_NE(ShellWindows::PreView(&owner), preview);
    // The new preview and the progress window are deleted here, because their owner would outlive
    // the test's checks otherwise.
    delete ShellWindows::PreView(&owner);
    delete ShellWindows::Progress();
    InstallPlayerFactory({});
}

// A dialog's preview movie plays in a window of its own, sized to the movie, modal over the dialog
// and released when it closes; the reused preview window stays as it was.
TEST(ShellWindowsModalPreView, PlaysInANewWindowAndLeavesTheReusedOne) {
    testApplication();
    QWidget owner;
    ScriptedPlayer* player = nullptr;
    const QString movie = QStringLiteral("/previews/EffectPrev.swf");
    // The preview movie has 5 frames, so the scripted player loads and plays it.
    ScriptedPlayer::Install(&player, {{movie, 5}});
    frmPreView* reused = ShellWindows::PreView(&owner);
    reused->show();
    frmPreView* modal = nullptr;
    // The zero-delay timer fires inside the modal loop that PlayModalPreView starts, so it can
    // inspect the modal window and then close it to let the call return.
    QTimer::singleShot(0, [&] {
        modal = dynamic_cast<frmPreView*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        EXPECT_NE(modal, reused);
        EXPECT_EQ(modal->parentWidget(), &owner);
        EXPECT_EQ(modal->ShockwaveFlash1.control->Movie(), movie);
        // The client size is in twips: 320 pixels times TwipsPerPixel across, and down the movie's
        // 120 pixels plus the row of controls under it.
        EXPECT_EQ(modal->ClientWidth(), 320 * PictureBox::TwipsPerPixel);
        EXPECT_EQ(modal->ClientHeight(),
                  frmPreView::ControlRowHeight + 120 * PictureBox::TwipsPerPixel);
        // Closing the modal window ends its loop, and PlayModalPreView returns.
        modal->close();
    });
    ShellWindows::PlayModalPreView(&owner, movie, QSize(320, 120));
    EXPECT_NE(modal, nullptr);
    // The modal window is gone from the owner's children once it closes; only the reused preview
    // is left.
    EXPECT_EQ(owner.findChildren<frmPreView*>(), QList<frmPreView*>{reused});
    EXPECT_EQ(ShellWindows::LoadedPreView(), reused);
    EXPECT_TRUE(reused->isVisible());
    delete reused;
    InstallPlayerFactory({});
}

} // namespace
