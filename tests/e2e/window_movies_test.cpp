// A movie generated through the main window's command, with the program's own start-up
// services: a project fixture opened in the window, generated into the file the prompt answers,
// parses and plays.
#include "E2E.h"
#include "ProgramServices.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Generates a movie from a saved project through the main window's authoring menu command and
// checks that the result parses and plays without errors. The fixture project is copied into a
// temporary folder and opened through LinkExecute. Any earlier movie file is removed, and the
// prompt is queued to answer the file request with the movie path. The window lives in an inner
// block and the services in an optional, so the window is destroyed before the services are reset.
// If no file appears, the failure message lists the prompt's texts.
TEST(WindowMovies, GeneratedThroughTheWindowParsesAndPlays) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    std::optional<e2e::ProgramServices> services(std::in_place);
    ScriptedPrompt prompt;
    const QString movie = e2e::MoviePath(QStringLiteral("window_v0_6_4.swf"));
    {
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        const QString project = QDir(folder.path()).filePath(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/v0_6_4.jxv"), project));
        window.LinkExecute(project);
        ASSERT_FALSE(window.Project().ProjectPath().isEmpty());
        QFile::remove(movie);
        prompt.QueueFiles({movie});
        window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
    }
    services.reset();
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join('|').toStdString();
    const auto parsed = e2e::Parse(movie);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    const auto played = e2e::Play(movie);
    EXPECT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
}

} // namespace
