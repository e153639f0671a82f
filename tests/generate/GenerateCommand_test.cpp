// The generate command through the scripted prompt: the proposed file name, the overwrite
// question, the elapsed time and the error box of a failing run.
#include "GenerationFixture.h"
#include "generate/mdlSWFAuthoringCommand.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QRegularExpression>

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

TEST_F(CommandTest, ProposesTheProjectTitleAndStopsWhenCancelled) {
    const struct {
        QString projectPath;
        QString proposed;
    } cases[] = {{QString(), QString()},
                 {QStringLiteral("D:\\work\\anim.v2.jxv"), QStringLiteral("anim.v2.swf")},
                 {QStringLiteral("\\home\\me\\walk.jxvz"), QStringLiteral("walk.swf")}};
    for (const auto& c : cases) {
        window.ProjectPath = c.projectPath;
        mdlSWFAuthoring::mnuAuthoring_Click(window);
        ASSERT_FALSE(prompt.requests.empty());
        const auto& request = prompt.requests.back();
        EXPECT_EQ(request.fileName, c.proposed);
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
