// The generate command through the scripted prompt: the proposed file name, the overwrite
// question, the elapsed time and the error box of a failing run.
#include "GenerationFixture.h"
#include "core/StageSize.h"
#include "core/SteadyClock.h"
#include "generate/mdlSWFAuthoringCommand.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

using namespace modelproject;

namespace {

class CommandTest : public GenerationTest {
protected:
    CommandTest() {
        AddKey(AddLayer(layers(), Bitmap(project, Color(9, 9, 9), 2, 2)), 1, 3);
        generation.Adopt(project);
        window.MainWidth = 200;
        window.MainHeight = 150;
        window.colSymbol = &project.colSymbol;
        window.colMainLayer = project.colMainLayer;
        window.inFontAdmin = generation.Fonts();
        window.FocusActiveForm = [this] { steps << QStringLiteral("focus"); };
        window.UpdateEndFrame = [this] { steps << QStringLiteral("end frame"); };
        window.DispLayers = [this] { steps << QStringLiteral("layers"); };
        window.SetStatusText = [this](const QString& text) { status << text; };
    }

    mdlSWFAuthoring::AuthoringWindow window;
    QStringList steps;
    QStringList status;
};

} // namespace

TEST_F(CommandTest, ProposesTheProjectTitleInItsFolderAndStopsWhenCancelled) {
    const struct {
        QString projectPath;
        QString proposed;
        QString folder; // where the dialog opens; "" for the dialog's own choice
    } cases[] = {
        {QString(), QString(), QString()},
        // A drive letter names no folder on this system.
        {QStringLiteral("D:\\work\\anim.v2.jxv"), QStringLiteral("anim.v2.swf"), QString()},
        {QStringLiteral("\\home\\me\\walk.jxvz"), QStringLiteral("walk.swf"),
         QStringLiteral("/home/me/")},
    };
    for (const auto& c : cases) {
        window.ProjectPath = c.projectPath;
        mdlSWFAuthoring::mnuAuthoring_Click(window);
        ASSERT_FALSE(prompt.requests.empty());
        const auto& request = prompt.requests.back();
        EXPECT_EQ(request.fileName, c.proposed);
        EXPECT_EQ(request.initialDir, c.folder);
        EXPECT_EQ(request.title, QStringLiteral("SWFファイル生成"));
        EXPECT_EQ(request.filter, QStringLiteral("SWFファイル (*.swf)|*.swf"));
        EXPECT_EQ(request.kind, prompt::FileRequest::Kind::Save);
    }
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CommandTest, WritesTheMovieAndShowsTheElapsedTime) {
    prompt.QueueFiles({path()});
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    EXPECT_EQ(steps, QStringList({"focus", "end frame", "layers"}));
    EXPECT_TRUE(prompt.messages.empty());
    const auto movie = movietags::Read(path());
    ASSERT_TRUE(movie.ok);
    EXPECT_TRUE(movie.compressed); // flgSWFCompress is on by default
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})* ms$")).match(status[0]).hasMatch())
        << status[0].toStdString();
}

TEST_F(CommandTest, RefusedOverwriteLeavesTheFile) {
    ASSERT_TRUE(WriteFileBytes(path(), "old"));
    prompt.QueueFiles({path()});
    prompt.QueueAnswer(prompt::Answer::No);
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              path() + QStringLiteral(" は既に存在します。\n上書きしますか？"));
    EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::YesNo);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("old"));
    EXPECT_TRUE(status.isEmpty());

    prompt.QueueFiles({path()});
    prompt.QueueAnswer(prompt::Answer::Yes);
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    EXPECT_TRUE(movietags::Read(path()).ok);
}

TEST_F(CommandTest, FailingRunShowsTheErrorBoxAndWritesNoFile) {
    AddKey(AddLayer(layers(), Bitmap(project, Color(1, 2, 3), 2, 2)), 1, 70000);
    prompt.QueueFiles({path()});
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("Sub mnuAuthoring_Click()\nErr Number：6\n"
                             "フレーム数が65535を超えるため、SWFファイルを生成できません。"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(status.isEmpty());
    EXPECT_FALSE(mdlSWFAuthoring::IsGenerating());
}

// A disk that fills up during the write keeps the old movie, and the box says why and names the
// file.
TEST_F(CommandTest, AFullDiskKeepsTheOldMovieAndSaysSo) {
    ASSERT_TRUE(WriteFileBytes(path(), "old"));
    prompt.QueueFiles({path()});
    prompt.QueueAnswer(prompt::Answer::Yes);
    {
        FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        mdlSWFAuthoring::mnuAuthoring_Click(window);
    }
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("Sub mnuAuthoring_Click()\nErr Number：61\n"
                                                      "ディスクの空き容量が不足しています。 (") +
                                           path() + QStringLiteral(": File too large)"));
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("old"));
    const QFileInfo movie(path());
    EXPECT_EQ(QDir(movie.absolutePath())
                  .entryList({movie.fileName() + u'*'}, QDir::Files | QDir::Hidden)
                  .size(),
              1);
    EXPECT_TRUE(status.isEmpty());
}

// A standard exception from inside the run ends in the command's box, never in the event loop.
TEST_F(CommandTest, StandardExceptionShowsTheErrorBox) {
    window.SetStatusText = [](const QString&) { throw std::out_of_range("index 5 of 5"); };
    prompt.QueueFiles({path()});
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("Sub mnuAuthoring_Click()\nErr Number：0\nindex 5 of 5")});
    EXPECT_FALSE(mdlSWFAuthoring::IsGenerating());
}

// The stage becomes twips in 64 bits: the largest stage the project properties allow makes its
// movie, and a size past what 32 bits of twips hold ends in the error box, with no file.
TEST_F(CommandTest, StageSizesBecomeTwipsWithoutOverflow) {
    ASSERT_TRUE(mdlMain::SaveFlgSWFCompress(false));
    window.MainWidth = StageSize::Max;
    window.MainHeight = StageSize::Max;
    prompt.QueueFiles({path()});
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    const auto movie = movietags::Read(path());
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.width, 40000);
    EXPECT_EQ(movie.height, 40000);

    const struct {
        std::int32_t w, h;
    } sizes[] = {{200000000, 10}, {10, std::numeric_limits<std::int32_t>::min()}};
    ASSERT_TRUE(QFile::remove(path()));
    for (const auto& size : sizes) {
        prompt.messages.clear();
        window.MainWidth = size.w;
        window.MainHeight = size.h;
        prompt.QueueFiles({path()});
        mdlSWFAuthoring::mnuAuthoring_Click(window);
        EXPECT_EQ(prompt.Texts(),
                  QStringList{QStringLiteral("Sub mnuAuthoring_Click()\n"
                                             "Err Number：6\nオーバーフローしました。")});
        EXPECT_FALSE(QFile::exists(path()));
    }
}

// The page beside the movie: written from the template in the program's folder when the HTML
// option is on; every way it cannot be written is reported and leaves the movie as written.
class MoviePageTest : public CommandTest {
protected:
    MoviePageTest() {
        mdlMain::SetProgramFolder(programDir.path());
        mdlMain::SaveFlgMakeHTML(true);
        ShipTemplate("<T><<FILENAME>> <<WIDTH>>x<<HEIGHT>>\r\n<<B_ANCHOR>>\r\n</T>");
    }
    ~MoviePageTest() override { mdlMain::SetProgramFolder(QString()); }

    void ShipTemplate(const QByteArray& bytes) {
        ASSERT_TRUE(WriteFileBytes(programDir.file(QStringLiteral("template.txt")), bytes));
    }
    QString page() const { return dir.file(QStringLiteral("movie.html")); }
    QString generateTo(const QString& moviePath) {
        prompt.QueueFiles({moviePath});
        if (QFile::exists(moviePath))
            prompt.QueueAnswer(prompt::Answer::Yes);
        mdlSWFAuthoring::mnuAuthoring_Click(window);
        return prompt.messages.empty() ? QString() : prompt.messages.back().text;
    }

    TempDir programDir;
};

TEST_F(MoviePageTest, WritesThePageBesideTheMovie) {
    Label(AddLayer(layers(), SymbolType::FrameLabel), 1, QStringLiteral("a&b"), true);
    EXPECT_EQ(generateTo(path()), QString());
    EXPECT_EQ(ReadFileBytes(page()),
              QByteArray("<T>movie.swf 200x150\r\n<A NAME=\"a&amp;b\"></A>\r\n</T>"));
    EXPECT_EQ(status.size(), 1);

    mdlMain::SaveFlgMakeHTML(false);
    QFile::remove(page());
    generateTo(path());
    EXPECT_FALSE(QFile::exists(page()));
}

// The time shown is the generation's own: a box that stood open a minute meanwhile adds none.
TEST_F(MoviePageTest, TheTimeShownLeavesOutTheBoxesShownMeanwhile) {
    std::int64_t now = 1000;
    SteadyClock::Install([&now] { return now; });
    prompt.whileOpen = [&now] { now += 60000; };
    QFile::remove(programDir.file(QStringLiteral("template.txt")));
    EXPECT_TRUE(generateTo(path()).startsWith(QStringLiteral("template.txt が開けません。")));
    SteadyClock::Install({});
    EXPECT_EQ(status, QStringList{QStringLiteral("0 ms")});
}

TEST_F(MoviePageTest, FailuresAreReportedAndKeepTheMovie) {
    const QString cannot = QStringLiteral("\nHTMLファイルが保存できません。");
    const QString htmlMovie = dir.file(QStringLiteral("x.html"));
    // In this order: each case leaves its arrangement for the next.
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString movie;
        QString message;
    } cases[] = {
        // A folder in the page's place: the write fails and must not pass for success.
        {"failed write", [this] { ASSERT_TRUE(QDir(dir.path()).mkdir("movie.html")); }, path(),
         page() + QStringLiteral(" に書き込めません。") + cannot},
        // A movie named like its page is never overwritten by it.
        {"movie named like its page", [] {}, htmlMovie,
         htmlMovie + QStringLiteral(" に書き込めません。") + cannot},
        {"missing template",
         [this] { QFile::remove(programDir.file(QStringLiteral("template.txt"))); }, path(),
         QStringLiteral("template.txt が開けません。") + cannot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        status.clear();
        EXPECT_EQ(generateTo(c.movie), c.message);
        EXPECT_EQ(prompt.messages.back().icon, prompt::Icon::Exclamation);
        EXPECT_TRUE(movietags::Read(c.movie).ok);
        EXPECT_EQ(status.size(), 1); // the time is still shown
    }
}
