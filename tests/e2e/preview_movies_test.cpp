// Movies written through the main window's preview and generate commands, with the program's own
// start-up services, from a project file opened in the window: a sprite opened for editing
// previews on its own stage and the canvas's background, and both commands bring the end frame of
// the edited timeline up to date first.
#include "E2E.h"
#include "StageProbes.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "model/project/ProjectWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace modelproject;

namespace {

clsLayerObjElement& at(const Key& key, float x, float y) {
    auto& e = ElementOf(key);
    e.X(x);
    e.Y(y);
    return e;
}

// A bitmap symbol of one colour read from a PNG file in `folder`, as a project file names it.
Symbol pngBitmap(ProjectContent& project, const QString& folder, const QString& name,
                 std::uint32_t color, int size) {
    const QString file = QDir(folder).filePath(name);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(file));
    auto symbol = Bitmap(project, color, size, size);
    symbol->FilePathName(StoredPath::FromNative(file));
    return symbol;
}

// Two squares in frame 1 of `layers`: a red one held (it lasts to the end frame) and a blue one.
void squares(LayerCollection& layers, const Symbol& red, const Symbol& blue) {
    auto held = AddKey(AddLayer(layers, red), 1, 1);
    held->blFixed(true);
    at(held, 10, 10);
    at(AddKey(AddLayer(layers, blue), 1, 1), 70, 40);
}

// The main window with a project file open: a 200 x 150 movie whose main timeline and whose
// sprite "walk" of 120 x 80 show the squares. The stand-alone player and the canvas are
// stand-ins: the player records the movie it is given, the canvas has a dark blue background.
class WindowCommands : public ::testing::Test {
protected:
    WindowCommands() {
        mdlMain::SetUserFileFolder(settings.path());
        mdlMain::InstallServices(previews.path());
        const QString player = folder.file(QStringLiteral("player"));
        QFile file(player);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        mdlMain::SaveFlgSpecifiedStandAlone(true);
        mdlMain::SaveStandAlonePath(player);
        mdlSWFAuthoring::SetPlayerLauncher([this](const QString&, const QStringList& arguments) {
            launched << arguments;
            return true;
        });
        canvas->background = 0x336699;
    }
    ~WindowCommands() override {
        window.reset();
        mdlSWFAuthoring::SetPlayerLauncher({});
        mdlMain::ReleaseSusiePlugins();
        ProjectServices::Install(nullptr);
        mdlMain::SetUserFileFolder(QString());
    }

    // Opens the project, then edits the main timeline or the sprite (opened first) as an edit
    // leaves it, the end frame not yet brought up to date: the blue square lasts to frame 5,
    // where an action stops the movie.
    void openAndLengthen(bool sprite) {
        ProjectContent project;
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        project.FrameRate = 12.0F;
        const auto walk = Sprite(project, QStringLiteral("walk"), 120, 80);
        const auto red =
            pngBitmap(project, folder.path(), QStringLiteral("red.png"), Color(200, 0, 0), 30);
        const auto blue =
            pngBitmap(project, folder.path(), QStringLiteral("blue.png"), Color(0, 0, 200), 20);
        squares(LayersOf(walk), red, blue);
        squares(*project.colMainLayer, red, blue);
        const QString path = folder.file(QStringLiteral("walk.jxv"));
        std::int32_t number = 0;
        QString description;
        ASSERT_TRUE(
            ProjectWriter::SaveProject(project, StoredPath::FromNative(path), number, description))
            << description.toStdString();

        window = std::make_unique<frmMain>();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed);
        window->Seams().canvas = canvas;
        window->LinkExecute(path);
        ASSERT_FALSE(window->Project().ProjectPath().isEmpty())
            << prompt.Texts().join('|').toStdString();
        if (sprite) {
            std::int32_t row = 1, key = 0;
            window->SetLayers(walk->Index(), row, key);
        }
        LayerCollection& layers = *window->ColEditLayer();
        ASSERT_EQ(layers.Count(), 2);
        layers.Item(2)->Object(1)->DispCount(5);
        Action(AddLayer(layers, SymbolType::FrameAction), 5,
               QStringLiteral("stop(); trace(\"end\");"));
    }

    // The movie parses whole with a stage of `stage` pixels, five frames and the background
    // first set to `background`; played to frame 5 it shows both squares there on that
    // background.
    void expectMovie(const QString& movie, QSize stage, const QString& background) {
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('|').toStdString();
        const e2e::Parsed parsed = e2e::Parse(movie);
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.stage, stage * 20);
        EXPECT_EQ(parsed.frames, 5);
        const auto backgrounds = parsed.Details(QStringLiteral("SetBackgroundColor"));
        ASSERT_FALSE(backgrounds.empty());
        EXPECT_EQ(backgrounds.front().value(QStringLiteral("colour")).toString(), background);

        e2e::PlayOptions options;
        options.until = QStringLiteral("end");
        const e2e::Played played = e2e::Play(movie, options);
        EXPECT_EQ(played.traces, QStringList{"end"});
        EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
        const QRgb back = QColor(QStringLiteral("#") + background).rgb();
        e2e::ExpectProbes(
            movie, played,
            {{25, 25, qRgb(200, 0, 0)}, {80, 50, qRgb(0, 0, 200)}, {110, 70, back}, {5, 75, back}},
            stage);
    }

    TempDir settings;
    TempDir previews;
    TempDir folder;
    ScriptedPrompt prompt;
    QStringList launched;
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    std::unique_ptr<frmMain> window;
};

TEST_F(WindowCommands, PreviewOfAnOpenSpriteHasItsStageTheCanvasBackgroundAndTheEndFrame) {
    E2E_REQUIRE_TOOLS();
    ASSERT_NO_FATAL_FAILURE(openAndLengthen(true));
    window->MenuItem(QStringLiteral("mnuPreViewStandAlone"))->trigger();
    ASSERT_EQ(launched.size(), 1) << prompt.Texts().join('|').toStdString();
    const QString movie = e2e::MoviePath(QStringLiteral("sprite_preview.swf"));
    QFile::remove(movie);
    ASSERT_TRUE(QFile::copy(launched[0], movie));
    expectMovie(movie, QSize(120, 80), QStringLiteral("336699"));
}

TEST_F(WindowCommands, GenerateBringsTheEndFrameUpToDate) {
    E2E_REQUIRE_TOOLS();
    ASSERT_NO_FATAL_FAILURE(openAndLengthen(false));
    const QString movie = e2e::MoviePath(QStringLiteral("generated_to_the_end.swf"));
    QFile::remove(movie);
    prompt.QueueFiles({movie});
    window->MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
    expectMovie(movie, QSize(200, 150), QStringLiteral("ffffff"));
}

} // namespace
