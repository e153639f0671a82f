// Effects in generated movies: the definitions an effect makes and where they go, the effect
// sprite placed in the key frame's stead, the templates of one run, and the key frames placed
// without effect.
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/project/ProjectWriter.h"
#include "swf/clsSWFAdmin.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/generate/GenerationFixture.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

using namespace modelproject;

namespace {

constexpr int kDefineText2 = 33;
constexpr int kDefineSprite = 39;
constexpr int kCSMTextSettings = 74;

Symbol Text(ProjectContent& project, const QString& text) {
    auto symbol = NewSymbol(SymbolType::Text, &project);
    auto& t = PropertyOf<clsPropertyText>(symbol);
    t.FontName(QStringLiteral("IPAGothic"));
    t.FontSize(20);
    t.InitialText(text);
    t.Width(120);
    t.height(30);
    return symbol;
}

clsEffectElement& EffectOf(const Key& key) {
    if (auto* text = dynamic_cast<clsObjText*>(key->Object().get()))
        return *text->inEfElement();
    return *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
}

clsEffectElement& SetEffect(const Key& key, std::int32_t type, const QString& name,
                            bool perLetter) {
    auto& e = EffectOf(key);
    e.blEffect(true);
    e.EffectType(type);
    e.EffectName(name);
    e.blApplyOne(perLetter);
    e.EffectInterval(2);
    return e;
}

// "frame:code:id" of every definition tag and CSMTextSettings of a timeline.
QStringList Definitions(const movietags::Movie& movie) {
    QStringList out;
    for (const auto& tag : movie.tags) {
        if (const auto id = movietags::DefinedID(tag))
            out << QStringLiteral("%1:%2:%3").arg(tag.frame).arg(tag.code).arg(*id);
        else if (tag.code == kCSMTextSettings)
            out << QStringLiteral("%1:%2").arg(tag.frame).arg(tag.code);
    }
    return out;
}

std::vector<int> NewPlacementIDs(const movietags::Movie& movie) {
    std::vector<int> ids;
    for (const auto& p : movietags::Places(movie))
        if (p.id)
            ids.push_back(*p.id);
    return ids;
}

class GenerateEffects : public GenerationTest {
protected:
    // Templates of our own in a program folder of the test's; the shipped ones beside them.
    void UseOwnTemplates() {
        mdlMain::SetProgramFolder(programDir.path());
        for (const ShippedTemplate& t : shippedTemplates())
            SaveTemplate(t.folder, t.title, t.content);
    }
    void SaveTemplate(const QString& folder, const QString& title, const ProjectContent& content) {
        QDir().mkpath(programDir.file(QStringLiteral("effect/") + folder));
        std::int32_t number = 0;
        QString description;
        ASSERT_TRUE(ProjectWriter::SaveProject(
            content,
            StoredPath::FromNative(programDir.file(QStringLiteral("effect/") + folder + u'/' +
                                                   title + QStringLiteral(".jxv"))),
            number, description));
    }
    ~GenerateEffects() override { mdlMain::SetProgramFolder(QString()); }

    TempDir programDir;
};

// A per-letter effect on "ABA": per distinct character a DefineText (with CSMTextSettings from
// SWF 8) and its character sprite, an ID for the measuring text that is never written, then the
// effect sprite; all in frame 1 for a key frame at frame 1, in frame 2 for one starting later.
// The text's own DefineText (ID 2) is defined first but never placed, so it is left out, and so
// are its anti-aliasing settings.
TEST_F(GenerateEffects, PerLetterEffectDefinesEachCharacterOnceBeforeTheEffectSprite) {
    struct Case {
        std::int32_t version;
        std::int32_t start;
        std::int32_t type;
        int defineFrame;
        // The sprites defined after the characters, the effect sprite last.
        std::vector<int> sprites;
        std::vector<int> effectPlaces;
        int effectFrames;
    };
    const Case cases[] = {
        // In: three letters, then the holds of the first two.
        {8, 1, clsEffectElement::EffectIn, 1, {8}, {4, 6, 4, 4, 6}, 20},
        {7, 1, clsEffectElement::EffectIn, 1, {8}, {4, 6, 4, 4, 6}, 20},
        {8, 7, clsEffectElement::EffectIn, 2, {8}, {4, 6, 4, 4, 6}, 20},
        // Loop: a letter sprite per letter (IDs 8 to 10) before the effect sprite; the letters
        // that start late are held at first (characters B and A), and the effect sprite stops
        // once the last one has started.
        {8, 1, clsEffectElement::EffectLoop, 1, {8, 9, 10, 11}, {8, 6, 4, 9, 10}, 5},
    };
    // The characters A and B: DefineText 3 and 5, each with its CSMTextSettings from SWF 8, and
    // their character sprites 4 and 6 (7 measures the text); then the case's sprites.
    const auto expectedDefinitions = [](const Case& c) {
        const QString frame = QString::number(c.defineFrame) + u':';
        QStringList out;
        for (const int text : {3, 5}) {
            out << frame + QStringLiteral("33:") + QString::number(text);
            if (c.version >= 8)
                out << frame + QStringLiteral("74");
            out << frame + QStringLiteral("39:") + QString::number(text + 1);
        }
        for (const int sprite : c.sprites)
            out << frame + QStringLiteral("39:") + QString::number(sprite);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SWF " << c.version << ", frame " << c.start << ", type " << c.type);
        project = ProjectContent{};
        project.SWFVersion = c.version;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const auto text = Text(project, QStringLiteral("ABA"));
        auto layer = AddLayer(layers(), text);
        SetEffect(AddKey(layer, c.start, 20), c.type,
                  c.type == clsEffectElement::EffectIn ? QStringLiteral("SlideIn")
                                                       : QStringLiteral("Hop"),
                  true);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        QStringList definitions = Definitions(movie);
        definitions.removeFirst(); // the font
        EXPECT_EQ(definitions, expectedDefinitions(c));
        // The key frame places the effect sprite.
        const int effectID = c.sprites.back();
        EXPECT_EQ(NewPlacementIDs(movie), std::vector<int>{effectID});
        const auto effect = movietags::Sprite(movie, effectID);
        ASSERT_TRUE(effect.ok);
        EXPECT_EQ(NewPlacementIDs(effect), c.effectPlaces);
        EXPECT_EQ(effect.frameCount, c.effectFrames);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// A letter outside the Basic Multilingual Plane (a surrogate pair) is one letter, as the text's
// layout counts it: "A𠀋B" brings in three letters, each with its own character.
TEST_F(GenerateEffects, PerLetterEffectCountsALetterOutsideTheBmpOnce) {
    const auto text = Text(project, QStringLiteral("A\U0002000BB"));
    SetEffect(AddKey(AddLayer(layers(), text), 1, 20), clsEffectElement::EffectIn,
              QStringLiteral("SlideIn"), true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Definitions(movie).filter(QStringLiteral(":33:")).size(), 3);
    const auto placed = NewPlacementIDs(movie);
    ASSERT_EQ(placed.size(), 1U);
    const auto effect = movietags::Sprite(movie, placed[0]);
    ASSERT_TRUE(effect.ok);
    const auto letters = NewPlacementIDs(effect);
    EXPECT_EQ(std::set<int>(letters.begin(), letters.end()).size(), 3U);
}

// Two key frames with per-letter effects on one text: one set of characters, two effect sprites
// with ratios 1 and 2, the second after a RemoveObject.
TEST_F(GenerateEffects, KeyFramesOfOneTextShareItsCharacters) {
    const auto text = Text(project, QStringLiteral("Hi"));
    auto layer = AddLayer(layers(), text);
    SetEffect(AddKey(layer, 1, 10), clsEffectElement::EffectIn, QStringLiteral("SlideIn"), true);
    SetEffect(AddKey(layer, 11, 10), clsEffectElement::EffectOut, QStringLiteral("FloatOut"), true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const QStringList definitions = Definitions(movie);
    EXPECT_EQ(definitions.filter(QStringLiteral(":33:")).size(), 2);
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 2U);
    EXPECT_NE(places[0].id, places[1].id);
    EXPECT_EQ(places[0].ratio, 1);
    EXPECT_EQ(places[1].ratio, 2);
    const auto removes = movietags::Removes(movie);
    ASSERT_EQ(removes.size(), 1U);
    EXPECT_EQ(removes[0].frame, 11);
}

// An effect on a key frame inside a sprite defines into the root frame that holds the sprite's
// own definition, before the sprite.
TEST_F(GenerateEffects, EffectInsideASpriteDefinesWhereTheSpriteIsDefined) {
    const auto text = Text(project, QStringLiteral("ab"));
    auto sprite = Sprite(project, QStringLiteral("holder"));
    SetEffect(AddKey(AddLayer(LayersOf(sprite), text), 3, 12), clsEffectElement::EffectIn,
              QStringLiteral("SlideIn"), false);
    AddKey(AddLayer(layers(), sprite), 5, 20);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const QStringList definitions = Definitions(movie);
    // The text, its whole-symbol wrapper, the effect sprite, then the holder: all in frame 2.
    EXPECT_EQ(definitions.mid(1), QStringList({"2:33:2", "2:74", "2:39:3", "2:39:4", "2:39:5"}));
    const auto holder = movietags::Sprite(movie, 5);
    ASSERT_TRUE(holder.ok);
    const auto places = movietags::Places(holder);
    ASSERT_EQ(places.size(), 1U);
    EXPECT_EQ(places[0].frame, 3);
    EXPECT_EQ(places[0].id, 4);
    EXPECT_EQ(NewPlacementIDs(movietags::Sprite(movie, 4)), std::vector<int>{3});
}

// Without a template the key frame shows its own text; a run names each missing template once,
// however many key frames use it, and the movie is written all the same. The next run says it
// again.
TEST_F(GenerateEffects, MissingTemplateIsNamedOnceARunAndItsKeyFramesPlacedWithoutEffect) {
    const auto text = Text(project, QStringLiteral("ab"));
    auto layer = AddLayer(layers(), text);
    SetEffect(AddKey(layer, 1, 5), clsEffectElement::EffectIn, QStringLiteral("NoSuch"), true);
    SetEffect(AddKey(layer, 6, 5), clsEffectElement::EffectIn, QStringLiteral("nosuch"), true);
    SetEffect(AddKey(layer, 11, 5), clsEffectElement::EffectOut, QStringLiteral("Gone"), false);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        prompt.messages.clear();
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        ASSERT_EQ(prompt.messages.size(), 2U) << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.messages[0].text.startsWith(
            QStringLiteral("エフェクトのテンプレート「NoSuch」が見つかりません。")));
        EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("effect/in/")));
        EXPECT_TRUE(prompt.messages[1].text.startsWith(
            QStringLiteral("エフェクトのテンプレート「Gone」が見つかりません。")));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(NewPlacementIDs(movie), (std::vector<int>{2, 2, 2}));
        EXPECT_TRUE(Definitions(movie).filter(QStringLiteral(":39:")).isEmpty());
    }
}

// A per-letter effect on a text with nothing but line breaks has no letters to bring in: the
// text is placed as it is, without a message.
TEST_F(GenerateEffects, PerLetterEffectOnATextWithoutLettersPlacesTheText) {
    const auto text = Text(project, QStringLiteral("\r\n\r\n"));
    SetEffect(AddKey(AddLayer(layers(), text), 1, 5), clsEffectElement::EffectIn,
              QStringLiteral("SlideIn"), true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(NewPlacementIDs(movie), std::vector<int>{2});
    EXPECT_TRUE(prompt.messages.empty());
}

// Effect settings of a hand-edited project outside the dialog's ranges no longer end the run.
TEST_F(GenerateEffects, SettingsOutsideTheDialogsRangesStillGenerate) {
    const auto text = Text(project, QStringLiteral("abc"));
    auto layer = AddLayer(layers(), text);
    SetEffect(AddKey(layer, 1, 10), clsEffectElement::EffectIn, QStringLiteral("SlideIn"), true)
        .EffectInterval(-3);
    auto& loop =
        SetEffect(AddKey(layer, 11, 10), clsEffectElement::EffectLoop, QStringLiteral("Hop"), true);
    loop.EffectFrames(0);
    loop.EffectInterval(2000000000);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movietags::Places(movie).size(), 2U);
}

// The key frame's parameters follow the template: stored values kept whatever their letter case,
// names the template no longer declares dropped.
TEST_F(GenerateEffects, KeyFrameParametersFollowTheTemplate) {
    const auto text = Text(project, QStringLiteral("ab"));
    auto& e = SetEffect(AddKey(AddLayer(layers(), text), 1, 10), clsEffectElement::EffectIn,
                        QStringLiteral("SlideIn"), true);
    auto stored = std::make_shared<EffectParamCollection>();
    for (const auto& [name, value] : {std::pair{"FADE", "0"}, std::pair{"gone", "1"}}) {
        auto p = std::make_shared<clsEffectParam>();
        p->Name(QString::fromUtf8(name));
        p->Value(QString::fromUtf8(value));
        stored->Add(p, p->Name());
    }
    e.colEffectPrm(stored);
    ASSERT_TRUE(generate().ok);
    ASSERT_TRUE(e.colEffectPrm());
    ASSERT_EQ(e.colEffectPrm()->Count(), 1);
    EXPECT_EQ(e.colEffectPrm()->Item(1)->Name(), QStringLiteral("fade"));
    EXPECT_EQ(e.colEffectPrm()->Item(1)->Value(), QStringLiteral("0"));
}

// A template declaring one name twice: the first declaration is the parameter, and the run goes
// on.
TEST_F(GenerateEffects, TemplateDeclaringANameTwiceKeepsTheFirst) {
    UseOwnTemplates();
    ShippedTemplate twice =
        shippedTemplate("in", "Twice", "", "var __n = 1; var __N = 2;", {{1, 5, 0, 0, false}}, "");
    SaveTemplate(twice.folder, twice.title, twice.content);
    const auto text = Text(project, QStringLiteral("ab"));
    auto& e = SetEffect(AddKey(AddLayer(layers(), text), 1, 10), clsEffectElement::EffectIn,
                        QStringLiteral("Twice"), false);
    ASSERT_TRUE(generate().ok);
    ASSERT_TRUE(e.colEffectPrm());
    ASSERT_EQ(e.colEffectPrm()->Count(), 1);
    EXPECT_EQ(e.colEffectPrm()->Item(1)->Value(), QStringLiteral("1"));
}

// A template whose own key frames carry the same effect is not applied again inside its
// expansion: the run ends with one effect sprite.
TEST_F(GenerateEffects, TemplateIsNotAppliedInsideItsOwnExpansion) {
    UseOwnTemplates();
    ShippedTemplate self =
        shippedTemplate("in", "Again", "", "", {{1, 5, -20, 0, true}, {6, 5, 0, 0, false}}, "");
    for (const auto& layer : *self.content.colMainLayer)
        if (layer->SymbolData()->eType() == SymbolType::Sprite)
            for (const auto& key : *layer) {
                auto& inner = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
                inner.blEffect(true);
                inner.EffectType(clsEffectElement::EffectIn);
                inner.EffectName(QStringLiteral("Again"));
            }
    SaveTemplate(self.folder, self.title, self.content);
    const auto text = Text(project, QStringLiteral("abc"));
    SetEffect(AddKey(AddLayer(layers(), text), 1, 10), clsEffectElement::EffectIn,
              QStringLiteral("Again"), true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    // Per character a character sprite, and the one effect sprite.
    EXPECT_EQ(Definitions(movie).filter(QStringLiteral(":39:")).size(), 3 + 1);
    EXPECT_TRUE(prompt.messages.empty());
}

// One read per template and run: the cache answers later key frames (and other letter cases of
// the name) even when the file is gone.
TEST_F(GenerateEffects, TemplateIsReadOncePerRun) {
    UseOwnTemplates();
    mdlSWFAuthoring::colEffectIn = std::make_shared<mdlSWFAuthoring::EffectTemplates>();
    const auto first = mdlSWFAuthoring::FindEffectTemplate(0, QStringLiteral("SlideIn"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(QFile::remove(programDir.file(QStringLiteral("effect/in/SlideIn.jxv"))));
    EXPECT_EQ(mdlSWFAuthoring::FindEffectTemplate(0, QStringLiteral("SlideIn")), first);
    EXPECT_EQ(mdlSWFAuthoring::FindEffectTemplate(0, QStringLiteral("slidein")), first);
    // Another kind has a cache of its own.
    EXPECT_FALSE(mdlSWFAuthoring::FindEffectTemplate(1, QStringLiteral("SlideIn")));
    EXPECT_EQ(prompt.messages.size(), 1U);
    mdlSWFAuthoring::colEffectIn.reset();
    mdlSWFAuthoring::colEffectOut.reset();
}

// The caches live for one run: a template removed after a run is missed by the next.
TEST_F(GenerateEffects, NextRunReadsTheTemplatesAfresh) {
    UseOwnTemplates();
    const auto text = Text(project, QStringLiteral("ab"));
    SetEffect(AddKey(AddLayer(layers(), text), 1, 10), clsEffectElement::EffectIn,
              QStringLiteral("SlideIn"), true);
    ASSERT_TRUE(generate().ok);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_TRUE(QFile::remove(programDir.file(QStringLiteral("effect/in/SlideIn.jxv"))));
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(prompt.messages.size(), 1U);
    EXPECT_EQ(NewPlacementIDs(movie), std::vector<int>{2});
}

// A per-letter effect on a text fitted to a shape: the letters stand where the fit put them, each
// showing its character's fitted text through a character sprite.
TEST_F(GenerateEffects, PerLetterEffectOnAFittedText) {
    auto image = std::make_shared<clsVectorData>();
    clsVector square;
    square.SetRectShape(0, 0, 4000, 2000, static_cast<std::int32_t>(0xFF0000FF));
    image->colShapeData()->Add(square.inVector()->ShapeDataTbl(1));
    auto shape = NewSymbol(SymbolType::Vector, &project);
    auto& v = PropertyOf<clsPropertyVector>(shape);
    v.inVector(image);
    v.Width(200);
    v.height(100);
    const auto text = Text(project, QStringLiteral("aba"));
    PropertyOf<clsPropertyText>(text).FitShapeSymbol(shape);
    SetEffect(AddKey(AddLayer(layers(), text), 1, 20), clsEffectElement::EffectIn,
              QStringLiteral("SlideIn"), true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_TRUE(prompt.messages.empty());
    const auto fitted = PropertyOf<clsPropertyText>(text).inSprite();
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->colLayer()->Count(), 3);
    const auto ids = NewPlacementIDs(movie);
    ASSERT_EQ(ids.size(), 1U);
    const auto effect = movietags::Sprite(movie, ids[0]);
    ASSERT_TRUE(effect.ok);
    // Letters a, b, a, then the holds of the first two; each letter comes to rest at its fitted
    // place (the character sprite's base point is the letter's centre).
    const auto placed = NewPlacementIDs(effect);
    ASSERT_EQ(placed.size(), 5U);
    EXPECT_EQ(placed[0], placed[2]);
    EXPECT_NE(placed[0], placed[1]);
    std::vector<movietags::Place> holds;
    for (const auto& p : movietags::Places(effect))
        if (p.id && p.frame >= 17) // the holds after letters 0 and 1 end (frames 16 and 18)
            holds.push_back(p);
    ASSERT_EQ(holds.size(), 2U);
    for (std::size_t k = 0; k < 2; ++k) {
        const auto e =
            fitted->colLayer()->Item(static_cast<std::int32_t>(k) + 1)->Object(1)->Element();
        EXPECT_NEAR(holds[k].translateX, e->X() * 20, 20) << k;
        EXPECT_NEAR(holds[k].translateY, e->Y() * 20, 20) << k;
    }
}

TEST_F(GenerateEffects, NoEffectOutsideAGenerationRun) {
    auto text = Text(project, QStringLiteral("ab"));
    clsSWFAdmin swf;
    clsEffectElement e;
    e.blEffect(true);
    e.EffectName(QStringLiteral("SlideIn"));
    EXPECT_EQ(mdlSWFAuthoring::ApplyEffect(swf, text, e, 1, 10), 0);
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
