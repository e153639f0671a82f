// A script typed into the window's own script editor for a frame-action key frame: the action
// panel opens the editor, OK hands the text back to the key frame as one undo step, and the movie
// generated from the saved project traces it in the independent player.
#include "E2E.h"
#include "ProgramServices.h"
#include "WindowGeneration.h"
#include "app/frmMain.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsUndoRedo.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/main/KeyFramePanels.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace modelproject;

namespace {

TEST(ScriptEditorMovies, ScriptTypedInTheEditorIsTracedByTheGeneratedMovie) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    // The services sit in an optional so they can be torn down after the window's scope has
    // closed, and before the movie is parsed and played.
    std::optional<e2e::ProgramServices> services(std::in_place);
    ScriptedPrompt prompt;
    const QString movie = e2e::MoviePath(QStringLiteral("script_editor.swf"));
    // The global SWF version is saved here because the project setup overwrites it with 8, and it
    // is put back once the window and services are gone.
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    {
        // The window lives in its own scope so it is destroyed before the services are reset.
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ProjectContent content;
        auto red = AddLayer(*content.colMainLayer, Bitmap(content, Color(255, 0, 0), 20, 20));
        AddKey(red, 1, 2);
        auto actions = AddLayer(*content.colMainLayer, SymbolType::FrameAction);
        // Frame 2 of the action layer starts with an empty script, so everything the movie traces
        // comes from the editor.
        Action(actions, 2, QString());
        clsProject& project = window.Project();
        for (const auto& symbol : content.colSymbol)
            project.colSymbol().Add(symbol);
        project.colMainLayer(content.colMainLayer);
        project.MainWidth(100);
        project.MainHeight(100);
        project.SWFVersion(8);
        // The global version is set to the project's version so that the tag code and the project
        // agree while the movie is generated.
        mdlSWFTag::CurrentSWFVersion = 8;
        std::int32_t row = 2;
        std::int32_t key = 1;
        // Row 2 and key 1 select the action layer's key frame; the same row and object 1 are read
        // back after OK.
        window.SetLayers(-1, row, key);
        window.AddUndoRedoData(0, QString());
        // The undo history count is reset only after the starting state has been recorded.
        window.Project().ResetUndoHistoryCount();

        // The Edit Script button is found by its object name in the action panel; it must be
        // enabled for the current selection.
        auto* edit = window.Seams()
                         .panels->FramehWnd(FramePanel::Action)
                         ->findChild<QPushButton*>(QStringLiteral("cmdEditScript"));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        edit->click();
        // The dynamic_cast yields null if the window holds some other script seam, and the
        // assertion after it catches that.
        auto* editing = dynamic_cast<ScriptEditor*>(window.Seams().script.get());
        ASSERT_NE(editing, nullptr);
        ASSERT_TRUE(editing->IsLoaded());
        frmScriptEditor& editor = *editing->Form();
        ASSERT_TRUE(editor.isVisible());
        editor.activateWindow();
        // The script box needs focus for the typed keys to reach it.
        editor.rtxtScript()->setFocus();
        QTest::keyClicks(editor.rtxtScript(), QStringLiteral("trace(\"typed\");"));
        // The Return key's line break comes back in the key frame's script as CRLF, as the
        // expected string shows.
        QTest::keyClick(editor.rtxtScript(), Qt::Key_Return);
        QTest::keyClicks(editor.rtxtScript(), QStringLiteral("stop(); trace(\"end\");"));
        // Counting before OK lets the test check that the edit lands as exactly one undo step.
        const std::int32_t before = window.m_cUndoRedo()->Count();
        editor.cmdOK()->click();
        EXPECT_EQ(window.m_cUndoRedo()->Count(), before + 1);
        auto& action = dynamic_cast<clsObjFrameAction&>(
            *window.Project().colMainLayer()->Item(row)->Object(1)->Object());
        EXPECT_EQ(action.Script(), QStringLiteral("trace(\"typed\");\r\nstop(); trace(\"end\");"));
        // A second OK without an edit hands nothing over.
        editor.cmdOK()->click();
        // The count is still one more than before, so the repeated OK added no undo step.
        EXPECT_EQ(window.m_cUndoRedo()->Count(), before + 1);

        e2e::SaveAndGenerate(window, prompt,
                             QDir(folder.path()).filePath(QStringLiteral("script.jxv")), movie);
    }
    services.reset();
    mdlSWFTag::CurrentSWFVersion = version;
    // If the movie is missing, every prompt text is shown to explain why.
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();
    const auto parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    e2e::PlayOptions options;
    // Playback stops at the "end" trace, and the traces must come in typed order.
    options.until = QStringLiteral("end");
    const auto played = e2e::Play(movie, options);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_EQ(played.traces, (QStringList{QStringLiteral("typed"), QStringLiteral("end")}));
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join(u'\n').toStdString();
}

} // namespace
