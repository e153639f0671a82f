// Frame scripts in generated movies: included files, "#initclip" blocks of sprites (init
// actions from SWF 6, dropped in the main movie) and the message of a failing frame script.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoring.h"
#include "tests/support/SoundFixtures.h"

#include <QDir>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace modelproject;

namespace {

constexpr int kDoAction = 12;
constexpr int kDoInitAction = 59;

// "frame:code" of the action tags whose bodies hold `text`.
QStringList actionsWith(const movietags::Movie& movie, const QByteArray& text) {
    QStringList list;
    for (const auto& t : movie.tags)
        if ((t.code == kDoAction || t.code == kDoInitAction) && t.body.contains(text))
            list << QStringLiteral("%1:%2").arg(t.frame).arg(t.code);
    return list;
}

class FrameScriptTest : public GenerationTest {
protected:
    FrameScriptTest() {
        mdlMain::SetProjectFolder(StoredPath::FromNative(dir.path()) + QLatin1Char('\\'));
    }
    ~FrameScriptTest() override { mdlMain::SetProjectFolder(QString()); }
    void write(const QString& name, const QByteArray& text) {
        ASSERT_TRUE(fixtures::WriteFile(dir.file(name), text));
    }
};

} // namespace

// A relative include is read in the project's folder, from a sub-folder too; a missing file
// fails only its own frame, with the frame's message, and the rest of the movie is written.
TEST_F(FrameScriptTest, IncludedFilesAndAFailingInclude) {
    write(QStringLiteral("lib.as"), "trace(\"from lib\");\r\n#include \"sub\\\\deep.as\"\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    write(QStringLiteral("sub/deep.as"), "trace(\"from deep\");\r\n");
    auto actions = AddLayer(layers(), SymbolType::FrameAction);
    Action(actions, 1, QStringLiteral("#include \"lib.as\"\r\ntrace(\"own\");"));
    Action(actions, 2, QStringLiteral("#include \"missing.as\"\r\ntrace(\"lost\");"));
    Action(actions, 3, QStringLiteral("trace(\"three\");"));
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(actionsWith(movie, "from lib"), QStringList{"1:12"});
    EXPECT_EQ(actionsWith(movie, "from deep"), QStringList{"1:12"});
    EXPECT_EQ(actionsWith(movie, "own"), QStringList{"1:12"});
    EXPECT_TRUE(actionsWith(movie, "lost").isEmpty());
    EXPECT_EQ(actionsWith(movie, "three"), QStringList{"3:12"});
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral(
                                  "文法に誤りがあります。\nフレームアクション（フレーム 2）")});
}

// A frame-1 "#initclip" block: an init action of the sprite from SWF 6, dropped in the main
// movie; at SWF 5 the directive is not cut out and the script is compiled as it stands.
TEST_F(FrameScriptTest, InitClipBlocksBySwfVersion) {
    const QString script =
        QStringLiteral("#initclip 2\r\ntrace(\"init\");\r\n#endinitclip\r\ntrace(\"frame\");");
    const struct {
        int version;
        QStringList init, spriteInit; // action tags holding "init": the movie's, the sprite's
    } cases[] = {
        {5, {}, {"1:12"}},
        {6, {"1:59"}, {}},
        {8, {"1:59"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        project = ProjectContent{};
        project.SWFVersion = c.version;
        prompt.messages.clear();
        auto sprite = Sprite(project, QStringLiteral("clip"));
        Action(AddLayer(LayersOf(sprite), SymbolType::FrameAction), 1, script);
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 4, 4)), 1, 1);
        AddKey(AddLayer(layers(), sprite), 1, 1);
        Action(AddLayer(layers(), SymbolType::FrameAction), 1, script);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        // The sprite's init action is in the main timeline; its frame script in the sprite.
        EXPECT_EQ(actionsWith(movie, "init"), c.init + c.spriteInit);
        EXPECT_EQ(actionsWith(movie, "frame"), QStringList{"1:12"});
        int spriteID = 0;
        for (const auto& t : movie.tags)
            if (t.code == 39)
                spriteID = *movietags::DefinedID(t);
        EXPECT_EQ(actionsWith(movietags::Sprite(movie, spriteID), "frame"), QStringList{"1:12"});
        EXPECT_EQ(actionsWith(movietags::Sprite(movie, spriteID), "init"), c.spriteInit);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// Clip and button scripts expand their includes too; a failing include shows the layer's
// message and leaves only that script out.
TEST_F(FrameScriptTest, ClipAndButtonScriptsIncludeFiles) {
    write(QStringLiteral("clip.as"), "onClipEvent (load) { trace(\"clip load\"); }\r\n");
    write(QStringLiteral("button.as"), "on (release) { trace(\"pressed\"); }\r\n");
    const auto blue = Bitmap(project, Color(0, 0, 255), 4, 4);
    auto sprite = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(sprite), blue), 1, 1);
    auto clip = AddLayer(layers(), sprite, QStringLiteral("C"));
    clip->inScript()->Script(QStringLiteral("#include \"clip.as\""));
    AddKey(clip, 1, 2);
    auto broken = AddLayer(layers(), sprite, QStringLiteral("B"));
    broken->inScript()->Script(QStringLiteral("#include \"none.as\""));
    AddKey(broken, 1, 2);
    auto button = AddLayer(layers(), Button(project, blue), QStringLiteral("K"));
    button->inScript()->Script(QStringLiteral("#include \"button.as\""));
    AddKey(button, 1, 2);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList found;
    for (const auto& t : movie.tags)
        for (const QByteArray& text : {QByteArray("clip load"), QByteArray("pressed")})
            if (t.body.contains(text))
                found << QStringLiteral("%1:%2").arg(t.code).arg(QString::fromLatin1(text));
    EXPECT_EQ(found, (QStringList{"70:clip load", "34:pressed"}));
    const auto places = movietags::Places(movie);
    EXPECT_EQ(std::count_if(places.begin(), places.end(),
                            [](const movietags::Place& p) { return p.clipActions; }),
              1);
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("文法に誤りがあります。\nクリップアクション（B）")});
}

// A button script of two event blocks writes two condition records, the last one ending the list
// (CondActionSize 0), as a reader walks them.
TEST_F(FrameScriptTest, ButtonScriptWritesOneRecordPerEventBlock) {
    const auto blue = Bitmap(project, Color(0, 0, 255), 4, 4);
    auto button = AddLayer(layers(), Button(project, blue), QStringLiteral("K"));
    button->inScript()->Script(QStringLiteral("on (press) {\r\n  trace(\"a\");\r\n}\r\n"
                                              "on (release) {\r\n  trace(\"b\");\r\n}\r\n"));
    AddKey(button, 1, 2);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto tag = std::find_if(movie.tags.begin(), movie.tags.end(),
                                  [](const auto& t) { return t.code == 34; });
    ASSERT_NE(tag, movie.tags.end());
    const QByteArray& body = tag->body;
    const auto word = [&](qsizetype at) {
        return std::uint8_t(body[at]) | (std::uint16_t(std::uint8_t(body[at + 1])) << 8);
    };
    // ID (2), flags (1), ActionOffset counted from its own start.
    qsizetype at = 3 + word(3);
    std::vector<int> conditions;
    while (at + 4 <= body.size()) {
        const int size = word(at);
        conditions.push_back(word(at + 2) & 0x1FF);
        if (size == 0)
            break;
        at += size;
    }
    EXPECT_EQ(conditions, (std::vector<int>{4, 8}));
}
