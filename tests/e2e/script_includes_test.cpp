// Scripts of generated movies in the independent player: frame, clip and button scripts that
// include files trace what the included code says, and a sprite's "#initclip" block runs before
// its frame 1 script from SWF 6 on.
#include "E2E.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoring.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace modelproject;

TEST(ScriptIncludes, IncludedCodeAndInitClipBlocksRunInThePlayer) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    mdlMain::SetUserFileFolder(folder.path());
    mdlSWFAuthoring::ScriptFolder = StoredPath::FromNative(folder.path()) + QLatin1Char('\\');
    ASSERT_TRUE(
        fixtures::WriteFile(folder.file(QStringLiteral("lib.as")), "trace(\"from lib\");\r\n"));
    ASSERT_TRUE(fixtures::WriteFile(folder.file(QStringLiteral("clip.as")),
                                    "onClipEvent (load) { trace(\"clip load\"); }\r\n"));
    ScriptedPrompt prompt;
    headless::Generation generation;
    QStringList paths;
    for (const int version : {6, 8}) {
        ProjectContent project;
        project.SWFVersion = version;
        project.MainWidth = 200;
        project.MainHeight = 150;
        auto sprite = Sprite(project, QStringLiteral("clip"));
        Action(AddLayer(LayersOf(sprite), SymbolType::FrameAction), 1,
               QStringLiteral("#initclip\r\ntrace(\"init\");\r\n#endinitclip\r\n"
                              "trace(\"sprite frame\"); stop();"));
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        auto layer = AddLayer(*project.colMainLayer, sprite);
        layer->inScript()->Script(QStringLiteral("#include \"clip.as\""));
        AddKey(layer, 1, 2);
        auto actions = AddLayer(*project.colMainLayer, SymbolType::FrameAction);
        Action(actions, 1, QStringLiteral("#include \"lib.as\""));
        Action(actions, 2, QStringLiteral("stop(); trace(\"end\");"));
        generation.Adopt(project);
        paths << e2e::MoviePath(QStringLiteral("includes%1.swf").arg(version));
        generation.Generate(project, paths.back());
        EXPECT_TRUE(e2e::Parse(paths.back()).ok);
    }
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
        EXPECT_LT(t.indexOf(QStringLiteral("init")), t.indexOf(QStringLiteral("sprite frame")));
        EXPECT_EQ(t.count(QStringLiteral("init")), 1);
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
    }
    mdlSWFAuthoring::ScriptFolder.clear();
    mdlMain::SetUserFileFolder(QString());
}
