/*
 * Tests the loading of effect templates from project files. Covered are the title, labels and
 * parameters, the choice of the animated sprite's layers and their move so the reference key frame
 * sits at the origin, the end frame, refusals with their messages, lookup by title, and the
 * shipped templates. The fixture installs the real parameter parser for each test. Afterwards it
 * puts back the previous parser and the project file version, which loading changes. Templates are
 * built with TemplateBuilder, saved to a temporary folder and read back with
 * mdlMain::LoadEffectFile. Messages the loader shows are collected by the ScriptedPrompt member,
 * where the tests read them.
 */
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "generate/mdlSWFAuthoringScript.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/mdlMainEffect.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolReferences.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The message for a file that cannot be read as a template; some failures append a description
// after it.
const QString kNotReadable =
    QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。");
// The message for a template that holds no sprite.
const QString kNoSprite =
    QStringLiteral("不正なエフェクトファイルです。\r\nスプライトが最低１つは必要です。");

struct Position {
    float x;
    float y;
};

// Installs the parameter parser; restores the file version afterwards.
class EffectTemplates : public ::testing::Test {
protected:
    // Install returns the parser it replaces, which is kept to be put back in TearDown.
    void SetUp() override {
        previous_ = EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams);
    }
    void TearDown() override {
        EffectParamHook::Install(std::move(previous_));
        // Loading leaves ProjectFileVersion at the version of the file read, as the tests check,
        // so it is restored for later tests.
        ProjectFileVersion = savedVersion_;
    }

    QString stored(const QString& name) const { return StoredPath::FromNative(dir.file(name)); }

    // EXPECT rather than ASSERT: a failed save is reported, and the path is still returned, so the
    // load that follows fails too.
    QString save(const ProjectContent& c, const QString& name) {
        std::int32_t number = 0;
        QString description;
        EXPECT_TRUE(ProjectWriter::SaveProject(c, stored(name), number, description));
        return stored(name);
    }

    // The element position of each key frame, in the layer's order.
    static std::vector<Position> positions(const clsLayer& layer) {
        std::vector<Position> out;
        for (const auto& key : layer)
            out.push_back({key->Element()->X(), key->Element()->Y()});
        return out;
    }

    ScriptedPrompt prompt;
    TempDir dir;

private:
    EffectParamHook::Parser previous_;
    // Read when the fixture is constructed, before SetUp and before any load in the test.
    std::int32_t savedVersion_ = ProjectFileVersion;
};

// Sprites of IDs 7 and 3: the main layers placing sprite 3 are the animation, one of them hidden.
// A text and a frame-by-frame symbol before them add cross-reference rows to be passed over.
TemplateBuilder twoSpriteTemplate() {
    // The label and action layers use capitalised names; the test reading this template expects
    // their texts all the same.
    TemplateBuilder b;
    b.Symbol(SymbolType::Text, 1);
    b.Symbol(SymbolType::Koma, 2);
    const auto other = b.Sprite(7, QStringLiteral("other"));
    const auto effect = b.Sprite(3, QStringLiteral("effect"));
    b.Label(QStringLiteral("Author"), QStringLiteral("作者"));
    b.Label(QStringLiteral("COMMENT"), QStringLiteral("説明"));
    b.Action(QStringLiteral("Param"),
             QStringLiteral("var __speed = 4; /* 速度:num:1,9 */ // 速さ"));
    // Sprite 7 is placed too, but only sprite 3, the one of lower ID, becomes the animation, so
    // this layer is not in the effect.
    TemplateBuilder::Key(*b.Layer(other, QStringLiteral("not placed")), 1, 40, 5, 5);
    auto moving = b.Layer(effect, QStringLiteral("moving"));
    // Reference points are the first key at (100, 50) and the last key at (300, 50); the tween
    // point (150, 20) belongs to the first.
    auto first = TemplateBuilder::Key(*moving, 1, 9, 100, 50, true);
    TemplateBuilder::TweenPoint(*first, 150, 20);
    TemplateBuilder::Key(*moving, 10, 1, 300, 50);
    auto hidden = b.Layer(effect, QStringLiteral("hidden"));
    TemplateBuilder::Key(*hidden, 1, 30, 120, 60);
    hidden->Visible(true, false);
    return b;
}

TEST_F(EffectTemplates, ReadsTheLowestSpriteAsTheAnimationMovedToTheReferencePoint) {
    const QString path = save(twoSpriteTemplate().content, QStringLiteral("Slide.jxv"));
    // kind is the effect type passed to the loader. For type 1 the reference is (100, 50): the
    // last key becomes (200, 0), hidden (120, 60) becomes (20, 10) and the tween point (50, -30).
    // For 0 and 2 the reference is (300, 50), giving (-200, 0), (-180, 10) and (-150, -30).
    struct Case {
        std::int32_t kind;
        std::vector<Position> moving;
        Position hidden;
        Position tweenPoint;
    };
    // Out (1): the first key frame is the reference; in and loop: the last one.
    for (const Case& c : {Case{1, {{0, 0}, {200, 0}}, {20, 10}, {50, -30}},
                          Case{0, {{-200, 0}, {0, 0}}, {-180, 10}, {-150, -30}},
                          Case{2, {{-200, 0}, {0, 0}}, {-180, 10}, {-150, -30}}}) {
        SCOPED_TRACE(c.kind);
        clsEffectData effect;
        ASSERT_TRUE(mdlMain::LoadEffectFile(path, effect, c.kind, true));
        // The title is the file name without its extension.
        EXPECT_EQ(effect.Title(), QStringLiteral("Slide"));
        EXPECT_EQ(effect.Author(), QStringLiteral("作者"));
        EXPECT_EQ(effect.Comment(), QStringLiteral("説明"));
        // The single parameter line gives the variable name without its leading underscores as the
        // name and the label from its comment as the second name.
        ASSERT_EQ(effect.colPrm()->Count(), 1);
        EXPECT_EQ(effect.colPrm()->Item(1)->Name(), QStringLiteral("speed"));
        EXPECT_EQ(effect.colPrm()->Item(1)->Name2(), QStringLiteral("速度"));
        // The hidden layer is moved but does not lengthen the effect.
        EXPECT_EQ(effect.endFrame(), 10);
        // Only the layers placing sprite 3 are kept, in main-timeline order: moving, then hidden.
        ASSERT_EQ(effect.colLayer()->Count(), 2);
        const auto& moving = *effect.colLayer()->Item(1);
        EXPECT_EQ(moving.LayerName(), QStringLiteral("moving"));
        EXPECT_EQ(moving.SymbolData()->ID(), 3);
        const auto got = positions(moving);
        ASSERT_EQ(got.size(), 2U);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.moving[i].x) << i;
            EXPECT_FLOAT_EQ(got[i].y, c.moving[i].y) << i;
        }
        const auto point = moving.Object(1)->Element()->TweenPoint(1);
        EXPECT_FLOAT_EQ(point->X(), c.tweenPoint.x);
        EXPECT_FLOAT_EQ(point->Y(), c.tweenPoint.y);
        const auto hidden = positions(*effect.colLayer()->Item(2));
        EXPECT_FLOAT_EQ(hidden.at(0).x, c.hidden.x);
        EXPECT_FLOAT_EQ(hidden.at(0).y, c.hidden.y);
        // A freshly written file leaves the current file version set.
        EXPECT_EQ(ProjectFileVersion, CurrentProjectFileVersion);
    }
    // None of the three loads shows a message.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(EffectTemplates, EndFrameCountsTheLastVisibleKeyFrameOfVisibleLayers) {
    // Keys cover frames 1 to 9 and 10 to 25 (start 10, 16 frames). All visible gives 25. A hidden
    // last key leaves the first key's end, 9. A hidden layer counts for nothing, and the end frame
    // stays at 1.
    struct Case {
        const char* name;
        bool layerVisible;
        bool lastKeyVisible;
        std::int32_t endFrame;
    };
    for (const Case& c :
         {Case{"all shown", true, true, 25}, Case{"last key hidden", true, false, 9},
          Case{"layer hidden", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        TemplateBuilder b;
        auto layer = b.Layer(b.Sprite(1, QStringLiteral("s")), QStringLiteral("e"));
        TemplateBuilder::Key(*layer, 1, 9, 0, 0);
        TemplateBuilder::Key(*layer, 10, 16, 0, 0);
        // Object 2 is the key starting at frame 10.
        layer->Object(2)->blVisible(c.lastKeyVisible);
        layer->Visible(true, c.layerVisible);
        clsEffectData effect;
        ASSERT_TRUE(
            mdlMain::LoadEffectFile(save(b.content, QStringLiteral("e.jxv")), effect, 0, true));
        EXPECT_EQ(effect.endFrame(), c.endFrame);
    }
}

TEST_F(EffectTemplates, PositionsAreRoundedByTheElementSetters) {
    TemplateBuilder b;
    auto layer = b.Layer(b.Sprite(1, QStringLiteral("s")), QStringLiteral("e"));
    auto first = TemplateBuilder::Key(*layer, 1, 5, 10.33F, 0.04F, true);
    TemplateBuilder::TweenPoint(*first, 15.55F, 0);
    TemplateBuilder::Key(*layer, 6, 1, 20.07F, 7.77F);
    clsEffectData effect;
    ASSERT_TRUE(mdlMain::LoadEffectFile(save(b.content, QStringLiteral("r.jxv")), effect, 1, true));
    const auto& moved = *effect.colLayer()->Item(1);
    // Elements keep one decimal: 10.3 and 0.0 are the reference, 20.1 - 10.3 is 9.8.
    EXPECT_FLOAT_EQ(moved.Object(1)->Element()->X(), 0);
    EXPECT_FLOAT_EQ(moved.Object(2)->Element()->X(), 9.8F);
    // 7.77 rounds to 7.8, and the reference y, 0.04, rounds to 0, so y keeps its rounded value.
    EXPECT_FLOAT_EQ(moved.Object(2)->Element()->Y(), 7.8F);
    // Tween points are stored exactly.
    EXPECT_FLOAT_EQ(moved.Object(1)->Element()->TweenPoint(1)->X(), 15.55F - 10.3F);
}

// Files from before 0x60300 hold no text cross-reference rows: only the rows that exist are passed
// over, so the sprite sections and main layers after them still read. The one sprite (ID 3) is
// the effect object; its layer showing the text is not a frame action and is dropped.
TEST_F(EffectTemplates, OldTemplatesWithoutTextReferenceRowsRead) {
    // Each fixture is read as an effect of type 1, whose reference is the first key.
    for (const char* file : {"sprites_buttons_0_5_10.jxv", "sprites_buttons_0_5_12.jxv",
                             "sprites_buttons_0_5_24.jxv"}) {
        SCOPED_TRACE(file);
        const QString path = FixtureProject(file);
        clsEffectData effect;
        ASSERT_TRUE(mdlMain::LoadEffectFile(path, effect, 1, true));
        // The version left set is the old file's own.
        EXPECT_LT(ProjectFileVersion, 0x60300);
        ASSERT_EQ(effect.colLayer()->Count(), 1);
        const auto& layer = *effect.colLayer()->Item(1);
        ASSERT_EQ(layer.SymbolData()->ID(), 3);
        // After loading, SymbolReferences lists no layers for the effect sprite.
        EXPECT_EQ(SymbolReferences::Layers(*layer.SymbolData())->Count(), 0);
        // With a single key frame, the reference is that key, so it sits at the origin.
        EXPECT_FLOAT_EQ(layer.Object(1)->Element()->X(), 0);
        EXPECT_FLOAT_EQ(layer.Object(1)->Element()->Y(), 0);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// Only a label layer and no symbol at all.
TEST_F(EffectTemplates, TemplateWithoutSpriteIsRefusedWithItsMessage) {
    TemplateBuilder b;
    b.Label(QStringLiteral("author"), QStringLiteral("a"));
    clsEffectData effect;
    // Refused with the no-sprite message even with the last argument false, under which a template
    // without layers is otherwise accepted.
    EXPECT_FALSE(
        mdlMain::LoadEffectFile(save(b.content, QStringLiteral("n.jxv")), effect, 0, false));
    ASSERT_EQ(prompt.messages.size(), 1U);
    EXPECT_EQ(prompt.messages[0].text, kNoSprite);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
}

TEST_F(EffectTemplates, TemplateWithoutLabelsOrParametersLoadsEmpty) {
    TemplateBuilder b;
    b.Sprite(1, QStringLiteral("s"));
    // The .jxvz extension is dropped from the title just as .jxv is.
    const QString path = save(b.content, QStringLiteral("Plain.jxvz"));
    clsEffectData effect;
    // Without layers no placing layer is needed.
    ASSERT_TRUE(mdlMain::LoadEffectFile(path, effect, 0, false));
    EXPECT_EQ(effect.Title(), QStringLiteral("Plain"));
    EXPECT_TRUE(effect.Author().isEmpty());
    EXPECT_TRUE(effect.Comment().isEmpty());
    EXPECT_EQ(effect.colPrm()->Count(), 0);
    EXPECT_EQ(effect.colLayer()->Count(), 0);
    EXPECT_TRUE(prompt.messages.empty());

    // With layers the effect object must be placed.
    clsEffectData withLayers;
    // The same file with the last argument true is refused, and the message has no description
    // appended.
    EXPECT_FALSE(mdlMain::LoadEffectFile(path, withLayers, 0, true));
    ASSERT_EQ(prompt.messages.size(), 1U);
    EXPECT_EQ(prompt.messages[0].text, kNotReadable);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("ファイルが不正です"));
}

TEST_F(EffectTemplates, UnreadableTemplatesAreReportedWithTheErrorDescription) {
    // A label layer with no key frame, refused with a description.
    TemplateBuilder noKeys;
    noKeys.Sprite(1, QStringLiteral("s"));
    noKeys.Layer(TemplateBuilder::builtIn(SymbolType::FrameLabel), QStringLiteral("author"));
    save(noKeys.content, QStringLiteral("nokeys.jxv"));
    // A first row that does not start with JXV.
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("other.jxv")), "XYZ,1,2\r\n"));
    // A JXV header whose second cell is not a number.
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("badcell.jxv")), "JXV,x,1,0\r\n"));
    // A symbol count far beyond the rows of the file.
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("count.jxv")),
                               "JXV,0,6,4,1\r\n550,400,12,6\r\n2000000000\r\n"));
    // A folder named like a template file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.jxv"));
    struct Case {
        const char* file;
        bool hasDescription;
    };
    // Failures before any project data is read (a missing file, a folder, another format) give the
    // bare message. Failures while reading it append a description.
    for (const Case& c :
         {Case{"missing.jxv", false}, Case{"folder.jxv", false}, Case{"other.jxv", false},
          Case{"badcell.jxv", true}, Case{"nokeys.jxv", true}, Case{"count.jxv", true}}) {
        SCOPED_TRACE(c.file);
        // Cleared so each case checks only its own single message.
        prompt.messages.clear();
        clsEffectData effect;
        EXPECT_FALSE(mdlMain::LoadEffectFile(stored(QString::fromUtf8(c.file)), effect, 0, true));
        ASSERT_EQ(prompt.messages.size(), 1U);
        const QString text = prompt.messages[0].text;
        EXPECT_TRUE(text.startsWith(kNotReadable)) << text.toStdString();
        // The text is longer than the bare message exactly when a description was appended.
        EXPECT_EQ(text.size() > kNotReadable.size(), c.hasDescription) << text.toStdString();
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("ファイルが不正です"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    }
}

TEST_F(EffectTemplates, LookUpAcceptsOnlyPlainTitles) {
    // Only the names matter here. Fadeaway.jxv shares Fade's start, so a prefix or wildcard title
    // would have more than one file to match.
    for (const char* name : {"Fade.jxv", "Wave.jxvz", "[swf6]Spin.jxv", "Fadeaway.jxv"})
        ASSERT_TRUE(WriteFileBytes(dir.file(QString::fromUtf8(name)), "JXV\r\n"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // A template in a subfolder, which no title may reach.
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("sub/Deep.jxv")), "JXV\r\n"));
    const QString folder = StoredPath::FromNative(dir.path() + u'/');
    struct Case {
        const char* title;
        const char* found; // empty: no template
    };
    // Matching ignores case, and the result keeps the file's own spelling. An empty title, a
    // prefix, wildcards, separators, .. and a drive prefix find nothing.
    for (const Case& c :
         {Case{"Fade", "Fade.jxv"}, Case{"fade", "Fade.jxv"}, Case{"Wave", "Wave.jxvz"},
          Case{"[swf6]Spin", "[swf6]Spin.jxv"}, Case{"Fa", ""}, Case{"", ""}, Case{"*", ""},
          Case{"Fa?e", ""}, Case{"F*", ""}, Case{"sub/Deep", ""}, Case{"sub\\Deep", ""},
          Case{"../sub/Deep", ""}, Case{"..", ""}, Case{"C:Fade", ""}}) {
        SCOPED_TRACE(c.title);
        const QString found = mdlMain::FindEffectFile(folder, QString::fromUtf8(c.title));
        const QString expected = QString::fromUtf8(c.found);
        // A found file comes back as the folder followed by its name; nothing found gives an empty
        // string.
        EXPECT_EQ(found, expected.isEmpty() ? QString() : folder + expected);
    }
}

TEST_F(EffectTemplates, NameThatIsNoPlainTitleIsNoSuchTemplate) {
    clsEffectData effect;
    // Type 0 is the in folder, so ../in/SlideIn would lead back to an existing shipped template;
    // it is still refused, with the bare message.
    EXPECT_FALSE(mdlMain::LoadEffectTemplate(0, QStringLiteral("../in/SlideIn"), effect));
    ASSERT_EQ(prompt.messages.size(), 1U);
    EXPECT_EQ(prompt.messages[0].text, kNotReadable);
}

// The templates in data/effect are what shippedTemplates() writes. Run with
// QUILLO_WRITE_EFFECT_TEMPLATES=1 to write them again after changing it.
TEST_F(EffectTemplates, ShippedTemplatesAreWrittenByOurWriter) {
    // Any value but exactly 1 only compares.
    const bool write = qEnvironmentVariableIntValue("QUILLO_WRITE_EFFECT_TEMPLATES") == 1;
    for (const ShippedTemplate& t : shippedTemplates()) {
        SCOPED_TRACE(t.title.toStdString());
        const QString name = t.title + QStringLiteral(".jxv");
        const QString source = QStringLiteral(QUILLO_DATA_DIR "/effect/") + t.folder + u'/' + name;
        if (write) {
            QDir().mkpath(QFileInfo(source).path());
            std::int32_t number = 0;
            QString description;
            ASSERT_TRUE(ProjectWriter::SaveProject(t.content, StoredPath::FromNative(source),
                                                   number, description));
        }
        // The template is also saved to the temporary folder, and the two files must match byte
        // for byte. A change to shippedTemplates or to the writer's output therefore fails here.
        save(t.content, name);
        EXPECT_EQ(ReadFileBytes(source), ReadFileBytes(dir.file(name)));
    }
}

TEST_F(EffectTemplates, ShippedTemplatesLoadFromBesideTheProgram) {
    // The types follow the order in which shippedTemplates lists its templates: in, out, loop.
    const std::int32_t types[] = {0, 1, 2};
    std::size_t i = 0;
    for (const ShippedTemplate& t : shippedTemplates()) {
        SCOPED_TRACE(t.title.toStdString());
        clsEffectData effect;
        // Loaded by title through the program's own lookup of its data folder, not from files the
        // test wrote.
        ASSERT_TRUE(mdlMain::LoadEffectTemplate(types[i++], t.title, effect));
        EXPECT_EQ(effect.Title(), t.title);
        EXPECT_EQ(effect.Author(), QStringLiteral("Quillo"));
        EXPECT_FALSE(effect.Comment().isEmpty());
        EXPECT_EQ(effect.colPrm()->Count(), 1);
        EXPECT_EQ(effect.colLayer()->Count(), 1);
        // The last keys of the shipped templates end at frames 10, 10 and 11.
        EXPECT_GT(effect.endFrame(), 1);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// Every event script of the shipped templates, its macros replaced as generation replaces them,
// compiles for each SWF version a movie may have.
TEST_F(EffectTemplates, ShippedEffectScriptsCompileForEveryVersion) {
    const std::int32_t types[] = {0, 1, 2};
    std::size_t i = 0;
    for (const ShippedTemplate& t : shippedTemplates()) {
        clsEffectData effect;
        ASSERT_TRUE(mdlMain::LoadEffectTemplate(types[i++], t.title, effect));
        for (const auto& layer : *effect.colLayer()) {
            // No name with a double underscore may remain after the macros are replaced.
            const QString script = mdlSWFAuthoring::ReplaceEffectMacros(
                layer->Script(), 1, 3, effect.endFrame(), 40, 32, effect.colPrm().get());
            ASSERT_FALSE(script.contains(QLatin1String("__"))) << script.toStdString();
            std::int32_t position = 0;
            std::int32_t blocks = 0;
            for (;;) {
                ScriptEventBlock block;
                // position is advanced by one before each call, so the first call gets 1. The
                // parser sets it to 0 when no block follows, which ends the loop.
                ++position;
                ASSERT_TRUE(mdlSWFAuthoring::ParseEventBlock(script, position, block, 2))
                    << block.Text.toStdString();
                if (position == 0)
                    break;
                ++blocks;
                // Each block is compiled for SWF versions 4 through 8.
                for (std::int32_t version = 4; version <= 8; ++version) {
                    SCOPED_TRACE(version);
                    QByteArray result;
                    EXPECT_TRUE(
                        mdlSWFAuthoring::CompileActionScript(result, block.Text, version, true))
                        << t.title.toStdString() << ": " << result.toStdString();
                }
            }
            // Each layer's script yields at least one event block.
            EXPECT_GT(blocks, 0) << t.title.toStdString();
        }
    }
}

} // namespace
