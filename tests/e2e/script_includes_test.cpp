// Scripts of generated movies in the independent player: frame, clip and button scripts that
// include files trace what the included code says, a sprite's "#initclip" block runs before its
// frame 1 script from SWF 6 on, and previews and movies made in the main window read relative
// includes beside the project open in it.
#include "E2E.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "model/project/ProjectWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace modelproject;

TEST(ScriptIncludes, IncludedCodeAndInitClipBlocksRunInThePlayer) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    // The user file folder and the project folder both point at the temporary folder, so relative
    // includes such as "lib.as" are read from it; the project folder is stored with a trailing
    // backslash.
    mdlMain::SetUserFileFolder(folder.path());
    mdlMain::SetProjectFolder(StoredPath::FromNative(folder.path()) + QLatin1Char('\\'));
    ASSERT_TRUE(
        fixtures::WriteFile(folder.file(QStringLiteral("lib.as")), "trace(\"from lib\");\r\n"));
    ASSERT_TRUE(fixtures::WriteFile(folder.file(QStringLiteral("clip.as")),
                                    "onClipEvent (load) { trace(\"clip load\"); }\r\n"));
    ScriptedPrompt prompt;
    headless::Generation generation;
    QStringList paths;
    // The same project is generated for SWF 6 and SWF 8, and both movies must run the "#initclip"
    // block.
    for (const int version : {6, 8}) {
        ProjectContent project;
        project.SWFVersion = version;
        project.MainWidth = 200;
        project.MainHeight = 150;
        auto sprite = Sprite(project, QStringLiteral("clip"));
        // The sprite's frame 1 action holds an "#initclip" block followed by an ordinary frame
        // script that stops the clip.
        Action(AddLayer(LayersOf(sprite), SymbolType::FrameAction), 1,
               QStringLiteral("#initclip\r\ntrace(\"init\");\r\n#endinitclip\r\n"
                              "trace(\"sprite frame\"); stop();"));
        // The blue bitmap gives the sprite a frame of content to place.
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        auto layer = AddLayer(*project.colMainLayer, sprite);
        // The placed clip's own script pulls its "onClipEvent" handler from "clip.as".
        layer->inScript()->Script(QStringLiteral("#include \"clip.as\""));
        AddKey(layer, 1, 2);
        auto actions = AddLayer(*project.colMainLayer, SymbolType::FrameAction);
        // Frame 1 of the main timeline includes "lib.as", and frame 2 stops and traces the "end"
        // that ends playback.
        Action(actions, 1, QStringLiteral("#include \"lib.as\""));
        Action(actions, 2, QStringLiteral("stop(); trace(\"end\");"));
        generation.Adopt(project);
        // Each movie path is kept, so all movies play in one PlayAll call after the loop.
        paths << e2e::MoviePath(QStringLiteral("includes%1.swf").arg(version));
        generation.Generate(project, paths.back());
        EXPECT_TRUE(e2e::Parse(paths.back()).ok);
    }
    // No prompt message may appear, which means every include was found and every script compiled.
    EXPECT_TRUE(prompt.messages.empty());
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        const QStringList& t = played[k].traces;
        for (const char* line : {"init", "sprite frame", "from lib", "clip load", "end"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(line)))
                << line << ": " << t.join(',').toStdString();
        // "init" must come before "sprite frame", and must appear exactly once, since the block
        // runs once, ahead of the frame script.
        EXPECT_LT(t.indexOf(QStringLiteral("init")), t.indexOf(QStringLiteral("sprite frame")));
        EXPECT_EQ(t.count(QStringLiteral("init")), 1);
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
    }
    // The global folders are cleared so later tests do not read includes from this deleted folder.
    mdlMain::SetProjectFolder(QString());
    mdlMain::SetUserFileFolder(QString());
}

// A button whose script includes its handler runs it on a click. Scripts that fail (a missing
// include, a syntax error in a frame, clip or button script) each show their message naming the
// frame or the layer, and the rest of the movie is written and plays.
TEST(ScriptIncludes, IncludedButtonCodeRunsAndFailingScriptsLeaveTheRestPlaying) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    mdlMain::SetUserFileFolder(folder.path());
    mdlMain::SetProjectFolder(StoredPath::FromNative(folder.path()) + QLatin1Char('\\'));
    ASSERT_TRUE(fixtures::WriteFile(folder.file(QStringLiteral("button.as")),
                                    "on (release) { trace(\"clicked\"); }\r\n"));
    ScriptedPrompt prompt;
    headless::Generation generation;
    ProjectContent project;
    project.SWFVersion = 8;
    project.MainWidth = 200;
    project.MainHeight = 150;
    auto& layers = *project.colMainLayer;
    const auto red = Bitmap(project, Color(255, 0, 0), 50, 50);
    auto button = Button(project, red);
    // The red bitmap is also the hit-test shape, so a click anywhere on the 50 px square hits the
    // button.
    PropertyOf<clsPropertyButton>(button).HitTestSymbol(red);
    // Each placed layer is keyed over frames 1 to 3 at (x, y) in pixels; at (50, 50) the red
    // square covers 50 to 100 on both axes.
    const auto place = [](const Layer& layer, float x, float y) {
        auto& e = ElementOf(AddKey(layer, 1, 3));
        e.X(x);
        e.Y(y);
    };
    auto included = AddLayer(layers, button);
    included->inScript()->Script(QStringLiteral("#include \"button.as\""));
    place(included, 50, 50);
    auto badButton = AddLayer(layers, button);
    badButton->LayerName(QStringLiteral("bad button"));
    // The button script has a syntax error, so it must be reported under the layer name "bad
    // button".
    badButton->inScript()->Script(QStringLiteral("on (release) { trace(; }"));
    place(badButton, 120, 50);
    auto sprite = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
    auto badClip = AddLayer(layers, sprite);
    badClip->LayerName(QStringLiteral("bad clip"));
    // The clip script fails the same way and is reported as "bad clip".
    badClip->inScript()->Script(QStringLiteral("onClipEvent (load) { trace(; }"));
    place(badClip, 20, 120);
    auto actions = AddLayer(layers, SymbolType::FrameAction);
    // Frame 1's missing include yields the same syntax-error text as frame 2's broken trace, each
    // naming its frame number.
    Action(actions, 1, QStringLiteral("#include \"missing.as\""));
    Action(actions, 2, QStringLiteral("trace(;"));
    Action(actions, 3, QStringLiteral("stop(); trace(\"end\");"));
    generation.Adopt(project);
    const QString path = e2e::MoviePath(QStringLiteral("failing-scripts.swf"));
    generation.Generate(project, path);
    ASSERT_TRUE(e2e::Parse(path).ok);

    QStringList texts = prompt.Texts();
    // Both lists are sorted, so the order in which the messages appear does not matter.
    texts.sort();
    QStringList expected = {
        QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム 1）"),
        QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム 2）"),
        QStringLiteral("文法に誤りがあります。\nクリップアクション（bad clip）"),
        QStringLiteral("文法に誤りがあります。\nボタンアクション（bad button）"),
    };
    expected.sort();
    EXPECT_EQ(texts, expected);

    e2e::PlayOptions options;
    // (75, 75) is the centre of the included button at 50 to 100 px, so the click fires its
    // release handler.
    options.clicks = {QPoint(75, 75)};
    const auto played = e2e::Play(path, options);
    EXPECT_TRUE(played.traces.contains(QStringLiteral("end")))
        << played.traces.join(',').toStdString();
    // Exactly one "clicked" trace proves the included handler ran once and the failing button
    // added nothing.
    EXPECT_EQ(played.traces.count(QStringLiteral("clicked")), 1)
        << played.traces.join(',').toStdString();
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
    // The failed button still draws: placed at x 120, its 50 px square covers 120 to 170
    // horizontally and 50 to 100 vertically, so (145, 75) is red.
    EXPECT_EQ(played.Pixel(145, 75), qRgb(255, 0, 0)); // the button whose script failed
    // The failed clip's 10 px blue square at (20, 120) covers (25, 125).
    EXPECT_EQ(played.Pixel(25, 125), qRgb(0, 0, 255)); // the clip whose script failed
    mdlMain::SetProjectFolder(QString());
    mdlMain::SetUserFileFolder(QString());
}

// Relative includes are read in the folder of the project open in the main window on every run:
// the preview of the first project opened in the run, its movie, then the preview and the movie
// of a second project whose own "lib.as" beside it says something else.
TEST(ScriptIncludes, EveryRunReadsIncludesBesideTheOpenProject) {
    E2E_REQUIRE_TOOLS();
    TempDir settings;
    TempDir previews;
    // Each of the two projects gets its own folder, so each has its own "lib.as".
    TempDir folders[2];
    mdlMain::SetUserFileFolder(settings.path());
    // The services are installed with a separate folder for previews.
    mdlMain::InstallServices(previews.path());
    mdlMain::SetProjectFolder(QString()); // as the run starts
    ScriptedPrompt prompt;
    // The stand-alone preview hands its movie to a recording player.
    const QString player = settings.file(QStringLiteral("player"));
    // An empty file gives the stand-alone player path something that exists.
    ASSERT_TRUE(fixtures::WriteFile(player, QByteArray()));
    mdlMain::SaveFlgSpecifiedStandAlone(true);
    mdlMain::SaveStandAlonePath(player);
    QString previewed;
    // The launcher is replaced so nothing starts; its last argument, taken as the preview movie's
    // path, is recorded, and returning true reports the launch as done.
    mdlSWFAuthoring::SetPlayerLauncher([&](const QString&, const QStringList& arguments) {
        previewed = arguments.value(arguments.size() - 1);
        return true;
    });
    const QString names[2] = {QStringLiteral("A"), QStringLiteral("B")};
    QStringList paths;
    {
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(names[i].toStdString());
            ASSERT_TRUE(fixtures::WriteFile(folders[i].file(QStringLiteral("lib.as")),
                                            "trace(\"from " + names[i].toLatin1() + "\");\r\n"));
            ProjectContent project;
            project.MainWidth = 200;
            project.MainHeight = 150;
            Action(AddLayer(*project.colMainLayer, SymbolType::FrameAction), 1,
                   QStringLiteral("#include \"lib.as\"\r\nstop();\r\ntrace(\"end\");"));
            const QString file = folders[i].file(QStringLiteral("p.jxv"));
            std::int32_t number = 0;
            QString description;
            // A failed save reports its reason through the number and description out parameters,
            // and the assertion shows the description.
            ASSERT_TRUE(ProjectWriter::SaveProject(project, StoredPath::FromNative(file), number,
                                                   description))
                << description.toStdString();
            // LinkExecute opens the saved file in the window, and the project path check confirms
            // it became the open project.
            window.LinkExecute(file);
            ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(file));

            // Clearing the recorded path keeps project A's preview from passing for project B's.
            previewed.clear();
            window.MenuItem(QStringLiteral("mnuPreViewStandAlone"))->trigger();
            ASSERT_FALSE(previewed.isEmpty()) << prompt.Texts().join('|').toStdString();
            paths << e2e::MoviePath(QStringLiteral("preview_%1.swf").arg(names[i]));
            // The preview is copied to a movie path so it plays alongside the generated movies.
            ASSERT_TRUE(QFile::copy(previewed, paths.back()));

            paths << e2e::MoviePath(QStringLiteral("generated_%1.swf").arg(names[i]));
            // The queued file answers the authoring save prompt with the movie path.
            prompt.QueueFiles({paths.back()});
            window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
            ASSERT_TRUE(QFileInfo::exists(paths.back())) << prompt.Texts().join('|').toStdString();
        }
    }
    // The launcher, plugins, services and folders are released after the window is gone, so later
    // tests start without them.
    mdlSWFAuthoring::SetPlayerLauncher({});
    mdlMain::ReleaseSusiePlugins();
    ProjectServices::Install(nullptr);
    mdlMain::SetProjectFolder(QString());
    mdlMain::SetUserFileFolder(QString());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('|').toStdString();
    for (const QString& path : paths) {
        const auto parsed = e2e::Parse(path);
        EXPECT_TRUE(parsed.ok) << path.toStdString() << ": " << parsed.error.toStdString();
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    // Paths come in pairs per project, a preview then a movie, so k / 2 picks the name: 0 and 1
    // give A, and 2 and 3 give B.
    for (int k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        EXPECT_EQ(played[k].traces,
                  QStringList({QStringLiteral("from ") + names[k / 2], QStringLiteral("end")}));
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
    }
}
