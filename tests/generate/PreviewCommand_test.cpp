// The preview commands with a fake preview window and recording launchers: where the preview
// files go by setting and project state, stale files, dispatch by DefaultPreview, the stand-alone
// player and the messages of what cannot be shown.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "core/mdlMain.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "model/project/ProjectWriter.h"
#include "model/project/clsProject.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

using namespace modelproject;
using namespace mdlSWFAuthoring;

namespace {

// Records each call as a short text in calls, so a test can compare the exact order of sizing,
// loading and showing. Visible stays false until Show runs, which lets a test see whether a
// command shows an already visible window again.
class FakePreview : public PreviewWindow {
public:
    void CanvasWidth(std::int32_t pixels) override { calls << QStringLiteral("w%1").arg(pixels); }
    void CanvasHeight(std::int32_t pixels) override { calls << QStringLiteral("h%1").arg(pixels); }
    void LoadSwf(const QString& path) override { calls << QStringLiteral("load ") + path; }
    bool Visible() const override { return visible; }
    void Show() override {
        calls << QStringLiteral("show");
        visible = true;
    }
    QStringList calls;
    bool visible = false;
};

// Ties the window's callbacks to the steps, status and launched lists, and installs shell and
// player launchers that only record, so no real program starts. The destructor uninstalls them and
// clears the program folder, because these settings are process-wide and would otherwise reach
// later tests.
class PreviewTest : public GenerationTest {
protected:
    PreviewTest() {
        // A layer holding a 2x2 bitmap gives every preview command something to generate.
        AddKey(AddLayer(layers(), Bitmap(project, Color(9, 9, 9), 2, 2)), 1, 3);
        // Adopted again after the layer is added, in the same order generate() uses: build the
        // project first, then Adopt.
        generation.Adopt(project);
        mdlMain::SetProgramFolder(programDir.path());
        // The page template lives in the program folder. Its placeholders for file name, size and
        // anchors come back filled in BrowserPageIsFilledForThePreview, for example 120x90 from
        // the canvas size set below.
        EXPECT_TRUE(WriteFileBytes(programDir.file(QStringLiteral("template.txt")),
                                   "<<FILENAME>> <<WIDTH>>x<<HEIGHT>>\r\n<<B_ANCHOR>>\r\n"));
        // runDir is where an unsaved project's preview files go, as
        // PreviewFolderBySettingAndProjectState checks.
        window.ProgramFolder = runDir.path();
        window.CanvasWidth = 120;
        window.CanvasHeight = 90;
        window.colSymbol = &project.colSymbol;
        window.ColEditLayer = project.colMainLayer;
        window.inFontAdmin = generation.Fonts();
        window.BackgroundColor = [] { return 0x102030; };
        window.FocusActiveForm = [this] { steps << QStringLiteral("focus"); };
        window.SetStatusText = [this](const QString& text) { status << text; };
        window.ShowModal = [this](bool on) { steps << QStringLiteral("modal %1").arg(on); };
        window.PreView = [this] { return &preview; };
        // Each launch is recorded as "program arg1|arg2", so a test sees which opener and which
        // path were chosen. Returning true reports the launch as started.
        mdlMain::SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            launched << program + QLatin1Char(' ') + arguments.join(QLatin1Char('|'));
            return true;
        });
        // The "player " prefix tells the stand-alone player apart from the shell opener in the
        // same list.
        SetPlayerLauncher([this](const QString& program, const QStringList& arguments) {
            launched << QStringLiteral("player ") + program + QLatin1Char(' ') +
                            arguments.join(QLatin1Char('|'));
            return true;
        });
    }
    ~PreviewTest() override {
        SetPlayerLauncher({});
        mdlMain::SetShellLauncher({});
        mdlMain::SetProgramFolder(QString());
    }

    // Only sets ProjectPath and writes no project file; that is enough to move where preview files
    // go.
    void saveProjectIn(const QString& folder) {
        window.ProjectPath = StoredPath::FromNative(QDir(folder).filePath(QStringLiteral("p.jxv")));
    }
    QString inRun(const char* name) const { return runDir.file(QLatin1String(name)); }
    QString inProject(const char* name) const { return projectDir.file(QLatin1String(name)); }

    TempDir programDir;
    TempDir runDir;
    TempDir projectDir;
    PreviewMainWindow window;
    FakePreview preview;
    QStringList steps;
    QStringList status;
    QStringList launched;
};

TEST_F(PreviewTest, PreviewFolderBySettingAndProjectState) {
    // The preview lands beside the project only when the project is saved and the setting is on.
    // An unsaved project uses runDir even with the setting on.
    const struct {
        bool saved;
        bool beside;
        bool inProjectFolder;
    } cases[] = {
        {false, true, false}, {true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        // Cleared each round so a path saved in an earlier case does not carry over.
        window.ProjectPath = QString();
        if (c.saved)
            saveProjectIn(projectDir.path());
        mdlMain::SaveFlgPrevPrjPath(c.beside);
        status.clear();
        const QString expected =
            c.inProjectFolder ? inProject("_preview.swf") : inRun("_preview.swf");
        // MkPreviewSWF returns the path of the movie it wrote, so the folder choice is read
        // straight from its result.
        EXPECT_EQ(MkPreviewSWF(window, nullptr), expected);
        const auto movie = movietags::Read(expected);
        ASSERT_TRUE(movie.ok) << expected.toStdString();
        EXPECT_FALSE(movie.compressed);
        // Exactly one status line, the generation time with thousands separated by commas, e.g.
        // "1,234 ms" or "85 ms".
        ASSERT_EQ(status.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})* ms$"))
                        .match(status[0])
                        .hasMatch());
    }
}

// A preview takes relative includes in the folder of the project open at that moment, whichever
// command ran before it.
TEST_F(PreviewTest, IncludesAreTakenInTheOpenProjectsFolder) {
    // A frame action with a relative include, which must be read from the open project's folder.
    Action(AddLayer(layers(), SymbolType::FrameAction), 1, QStringLiteral("#include \"lib.as\""));
    TempDir folders[2];
    // Each folder's lib.as traces its own text, so the compiled movie shows which folder's file
    // was read.
    const QByteArray libraries[2] = {"trace(\"from A\");", "trace(\"from B\");"};
    clsProject open;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(WriteFileBytes(folders[i].file(QStringLiteral("lib.as")), libraries[i]));
        const QString path = StoredPath::FromNative(folders[i].file(QStringLiteral("p.jxv")));
        std::int32_t number = 0;
        QString description;
        // An empty project is saved so that OpenProject has a real file to open.
        ASSERT_TRUE(ProjectWriter::SaveProject(ProjectContent{}, path, number, description));
        // Folder A is opened in the first round and B in the second; the second preview must
        // follow B and not keep A.
        open.OpenProject(path);
        ASSERT_EQ(open.ProjectPath(), path);
        window.ProjectPath = path;
        const auto movie = movietags::Read(MkPreviewSWF(window, nullptr));
        ASSERT_TRUE(movie.ok);
        QStringList traced;
        // Collects which trace texts appear in tags of code 12; each round must find exactly its
        // own.
        for (const auto& t : movie.tags)
            for (const char* from : {"from A", "from B"})
                if (t.code == 12 && t.body.contains(from))
                    traced << QLatin1String(from);
        EXPECT_EQ(traced, QStringList{i == 0 ? "from A" : "from B"});
    }
    EXPECT_TRUE(prompt.messages.empty());
    // Opening a project sets the process-wide project folder, so it is cleared here.
    mdlMain::SetProjectFolder(QString());
}

TEST_F(PreviewTest, StaleFilesGoOnlyWithAStaleMovie) {
    // The browser command writes both the movie and its page in runDir.
    mnuPreViewBrowse_Click(window);
    ASSERT_TRUE(QFile::exists(inRun("_preview.swf")));
    ASSERT_TRUE(QFile::exists(inRun("_preview.html")));

    // Same folder again: nothing is stale, the page stays.
    mnuPreView_Click(window);
    EXPECT_TRUE(QFile::exists(inRun("_preview.html")));
    EXPECT_EQ(window.strPreviewHtmlPath, inRun("_preview.html"));

    // Saved: the preview moves beside the project and takes its page along.
    saveProjectIn(projectDir.path());
    // After the save the preview goes to the project folder. The movie and page in runDir are
    // stale and are removed, and strPreviewHtmlPath empties because the window command writes no
    // page.
    mnuPreView_Click(window);
    EXPECT_TRUE(QFile::exists(inProject("_preview.swf")));
    EXPECT_FALSE(QFile::exists(inRun("_preview.swf")));
    EXPECT_FALSE(QFile::exists(inRun("_preview.html")));
    EXPECT_EQ(window.strPreviewHtmlPath, QString());
    EXPECT_EQ(window.strPreviewSwfPath, inProject("_preview.swf"));
}

TEST_F(PreviewTest, PreviewWindowShowsTheMovie) {
    mnuPreView_Click(window);
    // Width and height are set before the movie loads, and show comes last.
    EXPECT_EQ(preview.calls, QStringList({"w120", "h90", "load " + inRun("_preview.swf"), "show"}));
    // The run sits between modal on and modal off, with the focus call between them.
    EXPECT_EQ(steps, QStringList({"modal 1", "focus", "modal 0"}));
    preview.calls.clear();
    mnuPreView_Click(window);
    // The second run skips "show" because Visible now reports true.
    EXPECT_EQ(preview.calls.size(), 3); // already visible: not shown again
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(PreviewTest, ButtonRunsTheDefaultPreview) {
    // 0 uses the preview window, 1 opens the page, and both 2 and the out-of-range -1 open the
    // movie.
    const struct {
        std::int32_t setting;
        bool window;
        QString launched;
    } cases[] = {
        {0, true, QString()},
        {1, false, "xdg-open " + inRun("_preview.html")},
        {2, false, "xdg-open " + inRun("_preview.swf")},
        {-1, false, "xdg-open " + inRun("_preview.swf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        mdlMain::SaveDefaultPreview(c.setting);
        // A fresh fake for each case, so visibility and calls do not carry over.
        preview = FakePreview();
        launched.clear();
        m_CmdPreview_Click(window);
        EXPECT_EQ(!preview.calls.isEmpty(), c.window);
        EXPECT_EQ(launched, c.launched.isEmpty() ? QStringList() : QStringList{c.launched});
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// The page opens with the desktop's handler of pages, or with the setting in the system's
// default web browser.
TEST_F(PreviewTest, BrowserPageIsFilledForThePreview) {
    // A frame label with its flag set fills the anchor placeholder, as the expected page below
    // shows.
    Label(AddLayer(layers(), SymbolType::FrameLabel), 1, QStringLiteral("top"), true);
    // false opens the page with xdg-open, true with sensible-browser.
    for (const auto& [defaultBrowser, program] :
         {std::pair{false, "xdg-open "}, std::pair{true, "sensible-browser "}}) {
        SCOPED_TRACE(program);
        mdlMain::SaveFlgIEPreview(defaultBrowser);
        launched.clear();
        mnuPreViewBrowse_Click(window);
        EXPECT_EQ(ReadFileBytes(inRun("_preview.html")),
                  QByteArray("_preview.swf 120x90\r\n<A NAME=\"top\"></A>\r\n"));
        EXPECT_EQ(launched, QStringList{program + inRun("_preview.html")});
    }
}

// With the program's page server the preview page gets the player and the browser is handed the
// server's forwarding page for it; the page beside a generated movie stays as the template makes
// it.
TEST_F(PreviewTest, BrowserPageIsServedWithThePlayer) {
    QStringList served;
    QStringList played; // the movies the markup was asked for
    const QString forwarding = runDir.file(QStringLiteral("forward.html"));
    ASSERT_TRUE(WriteFileBytes(forwarding, "<meta http-equiv=\"refresh\">"));
    // The first callback gives player markup for a movie; the second gives the forwarding page to
    // open for a preview page.
    SetPageServer({[&played](const QString& movie) {
                       played << movie;
                       return QStringLiteral("<player>");
                   },
                   [&served, &forwarding](const QString& page) {
                       served << page;
                       return forwarding;
                   }});
    // The markup goes before the first closing head tag, whatever its case, or at the very start
    // when the page has none. The second case has two closing tags and only the first gets it.
    const struct {
        QByteArray page;
        QByteArray written;
    } cases[] = {
        {"<HTML><HEAD></HEAD><BODY><<FILENAME>></BODY></HTML>",
         "<HTML><HEAD><player></HEAD><BODY>_preview.swf</BODY></HTML>"},
        {"<html><head>\r\n</head><head></head>", "<html><head>\r\n<player></head><head></head>"},
        {"<EMBED src=\"<<FILENAME>>\">", "<player><EMBED src=\"_preview.swf\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        ASSERT_TRUE(WriteFileBytes(programDir.file(QStringLiteral("template.txt")), c.page));
        served.clear();
        played.clear();
        launched.clear();
        mnuPreViewBrowse_Click(window);
        EXPECT_EQ(ReadFileBytes(inRun("_preview.html")), c.written);
        EXPECT_EQ(played, QStringList{inRun("_preview.swf")});
        EXPECT_EQ(served, QStringList{inRun("_preview.html")});
        EXPECT_EQ(launched, QStringList{"xdg-open " + forwarding});

        const QString published = runDir.file(QStringLiteral("movie.html"));
        // A page for a generated movie only has its file name filled and gets no player markup.
        WriteMoviePage(runDir.file(QStringLiteral("movie.swf")), 120, 90, StringBuffer());
        // A copy, because replace changes the array in place and c.page is const.
        QByteArray untouched = c.page;
        EXPECT_EQ(ReadFileBytes(published), untouched.replace("<<FILENAME>>", "movie.swf"));
    }
    // A page that cannot be served opens as the file.
    SetPageServer(
        {[](const QString&) { return QString(); }, [](const QString&) { return QString(); }});
    launched.clear();
    mnuPreViewBrowse_Click(window);
    EXPECT_EQ(launched, QStringList{"xdg-open " + inRun("_preview.html")});
    // Uninstalls the server so later tests open pages directly.
    SetPageServer({});
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(PreviewTest, StandAlonePlayerGetsTheMovieAsOneArgument) {
    TempDir blanks;
    // The space in the folder name checks that the movie path reaches the player as one argument
    // and is not split.
    const QString folder = QDir(blanks.path()).filePath(QStringLiteral("my movies"));
    ASSERT_TRUE(QDir().mkpath(folder));
    saveProjectIn(folder);
    const QString player = programDir.file(QStringLiteral("player"));
    ASSERT_TRUE(WriteFileBytes(player, "#"));
    const QString movie = QDir(folder).filePath(QStringLiteral("_preview.swf"));
    // The player runs only when it is specified and a file exists at its path. A missing file, an
    // empty path or an unspecified player all fall back to opening the movie with xdg-open.
    const struct {
        bool specified;
        QString path;
        QString launched;
    } cases[] = {
        {true, player, "player " + player + " " + movie},
        {true, programDir.file(QStringLiteral("missing")), "xdg-open " + movie},
        {true, QString(), "xdg-open " + movie},
        {false, player, "xdg-open " + movie},
    };
    for (const auto& c : cases) {
        mdlMain::SaveFlgSpecifiedStandAlone(c.specified);
        mdlMain::SaveStandAlonePath(c.path);
        launched.clear();
        mnuPreViewStandAlone_Click(window);
        EXPECT_EQ(launched, QStringList{c.launched});
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(PreviewTest, WhatCannotBeShownIsReported) {
    // The common ending of both messages in this test.
    const QString cannot = QStringLiteral("\nブラウザが表示できません。");
    // A folder where the page goes: the write fails and no browser opens an old page.
    ASSERT_TRUE(QDir(runDir.path()).mkdir(QStringLiteral("_preview.html")));
    mnuPreViewBrowse_Click(window);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              inRun("_preview.html") + QStringLiteral(" に書き込めません。") + cannot);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_TRUE(launched.isEmpty());

    // Without a template nothing is written.
    QFile::remove(programDir.file(QStringLiteral("template.txt")));
    QFile::remove(inRun("_preview.swf"));
    mnuPreViewBrowse_Click(window);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("template.txt が開けません。") + cannot);
    EXPECT_FALSE(QFile::exists(inRun("_preview.swf")));
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(PreviewTest, FailingMovieEndsTheCommandInItsErrorBox) {
    // A key at frame 70000 pushes the frame count past the limit the error text names, so
    // generation fails.
    AddKey(AddLayer(layers(), Bitmap(project, Color(1, 2, 3), 2, 2)), 1, 70000);
    mnuPreView_Click(window);
    // Modal is still switched off after the failure.
    EXPECT_EQ(steps, QStringList({"modal 1", "focus", "modal 0"}));
    mnuPreViewStandAlone_Click(window);
    // One message from each command, both headed by MkPreviewSWF.
    ASSERT_EQ(prompt.messages.size(), 2u);
    for (const auto& message : prompt.messages)
        EXPECT_EQ(message.text,
                  QStringLiteral("Function MkPreviewSWF()\nErr Number：6\n"
                                 "フレーム数が65535を超えるため、SWFファイルを生成できません。"));
    EXPECT_TRUE(preview.calls.isEmpty());
    EXPECT_TRUE(launched.isEmpty());
}

// A standard exception from inside the run (here the status line) ends in the same box, never
// in the event loop.
TEST_F(PreviewTest, StandardExceptionEndsTheCommandInItsErrorBox) {
    // The status callback throws, which reaches the command's error box as Err Number 0 followed
    // by the exception's text.
    window.SetStatusText = [](const QString&) { throw std::out_of_range("index 5 of 5"); };
    mnuPreView_Click(window);
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("Function MkPreviewSWF()\nErr Number：0\nindex 5 of 5")});
    EXPECT_TRUE(preview.calls.isEmpty());
}

} // namespace
