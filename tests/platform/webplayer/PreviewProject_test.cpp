// End to end: the main window opens a project and previews it in the web player; the movie's
// traces reach the trace window.
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/WebPlayer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PreviewProject, OpenedProjectPlaysInThePreviewAndTracesReachTheTraceWindow) {
    const QString unavailable = webplayer::Unavailable();
    if (!unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    QTemporaryDir user;
    QTemporaryDir dir;
    QTemporaryDir previews;
    mdlMain::SetUserFileFolder(user.path());
    mdlMain::InstallServices(previews.path());
    ScriptedPrompt prompt;
    InstallPlayerFactory(mdlMain::MoviePlayerFactory());
    mdlMain::TraceBuffer().Clear();
    {
        frmMain window;
        window.Load();
        const QString project = dir.filePath(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/v0_6_4.jxv"), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        window.LinkExecute(project);
        ASSERT_FALSE(window.Project().ProjectPath().isEmpty())
            << prompt.Texts().join(u'|').toStdString();
        // A frame script of the project's own on a new top layer.
        auto layer = modelproject::AddLayer(*window.Project().colMainLayer(), SymbolType::FrameAction);
        modelproject::Action(layer, 1,
                             QStringLiteral("fscommand(\"VelmoraTrace\", \"from the project\");"));

        window.MenuItem(QStringLiteral("mnuTraceShow"))->trigger();
        ASSERT_NE(frmTrace::Loaded(), nullptr);
        window.MenuItem(QStringLiteral("mnuPreView"))->trigger();
        frmPreView* preview = ShellWindows::PreView(&window);
        EXPECT_TRUE(preview->isVisible());
        auto* player = dynamic_cast<webplayer::WebPlayer*>(preview->ShockwaveFlash1.control);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(QFileInfo(player->Movie()).fileName(), QStringLiteral("_preview.swf"));
        QElapsedTimer timer;
        timer.start();
        while (!mdlMain::TraceBuffer().Text().contains(QStringLiteral("from the project")) &&
               timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_TRUE(player->MovieStarted()) << player->LastError().toStdString();
        EXPECT_GT(player->TotalFrames(), 0);
        // The project's movie (version 6) tells its frame through the bridge it loads: the
        // slider and the frame number follow it.
        timer.restart();
        while (!preview->hscFrame->isEnabled() && timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_TRUE(preview->hscFrame->isEnabled());
        EXPECT_EQ(window.Project().SWFVersion(), 6);
        EXPECT_EQ(preview->lblFrameNum->text(), QString::number(preview->hscFrame->value() + 1));
        EXPECT_TRUE(frmTrace::Loaded()->txtTrace->toPlainText().contains(
            QStringLiteral("from the project\n")));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        delete frmTrace::Loaded();
        delete preview;
    }
    InstallPlayerFactory({});
    mdlMain::SetUserFileFolder({});
}

} // namespace
