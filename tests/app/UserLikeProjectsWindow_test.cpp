// Projects as users make them, at the benchmarks' sizes, opened in the main window (its canvas
// shows the first frame, tweens and all) and generated with the window's command: no box.
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "model/project/ProjectWriter.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/UserLikeProject.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parameter scales the project, and the prompt records every box shown and hands out queued
// file choices.
class UserLikeProjectsWindow : public SettingsFolderTest,
                               public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        InstallServicesOnce();
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
};

TEST_P(UserLikeProjectsWindow, OpenAndGenerateWithoutABox) {
    const QString path = dir.filePath(QStringLiteral("project.jxv"));
    {
        // The byte count and the description are filled in by the save; the description is printed
        // when the save fails.
        std::int32_t written = 0;
        QString description;
        ASSERT_TRUE(ProjectWriter::SaveProject(userlike::MakeProject(GetParam()),
                                               StoredPath::FromNative(path), written, description))
            << description.toStdString();
    }
    frmMain window;
    window.Load();
    window.LinkExecute(path);
    // A non-empty project path shows that the file was opened rather than refused.
    ASSERT_FALSE(window.Project().ProjectPath().isEmpty());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    // The check expects 500 symbols per unit of scale: 500, 2000 and 8000 for the scales 1, 4 and
    // 16.
    EXPECT_EQ(window.Project().colSymbol().Count(), 500 * GetParam());

    const QString movie = dir.filePath(QStringLiteral("project.swf"));
    // The queued path answers the file prompt that the generate command raises.
    prompt.QueueFiles({movie});
    window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    // A non-empty file shows that the movie was written.
    EXPECT_TRUE(QFileInfo(movie).size() > 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, UserLikeProjectsWindow, ::testing::Values(1, 4, 16));

} // namespace
