// Effects in generated movies, played in the independent player with the templates that ship
// with the program (and a loop template of the test's own): letters coming in one after another
// and coming to rest, a sprite going out, letter sprites that keep repeating after their effect
// sprite has stopped, clip scripts with their macros replaced, and an effect inside a sprite.
#include "E2E.h"
#include "StageProbes.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/clsEffectParam.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/project/ProjectWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineText.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

// A filled square glyph: its box is ink throughout, so its centre shows whether it is there.
const QString kSquares = QString(3, QChar(0x25A0));

clsEffectElement& EffectOf(const Key& key) {
    if (auto* text = dynamic_cast<clsObjText*>(key->Object().get()))
        return *text->inEfElement();
    return *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
}

clsEffectElement& SetEffect(const Key& key, std::int32_t type, const QString& name, bool perLetter,
                            std::int32_t interval) {
    auto& e = EffectOf(key);
    e.blEffect(true);
    e.EffectType(type);
    e.EffectName(name);
    e.blApplyOne(perLetter);
    e.EffectInterval(interval);
    return e;
}

void SetParam(clsEffectElement& e, const QString& name, const QString& value) {
    auto params = e.colEffectPrm() ? e.colEffectPrm() : std::make_shared<EffectParamCollection>();
    auto p = std::make_shared<clsEffectParam>();
    p->Name(name);
    p->Value(value);
    params->Add(p, name);
    e.colEffectPrm(params);
}

class Effects : public ::testing::Test {
protected:
    Effects() {
        mdlMain::SetUserFileFolder(settings.path());
        reset();
    }
    ~Effects() override {
        mdlMain::SetUserFileFolder(QString());
        mdlMain::SetProgramFolder(QString());
    }

    void reset() {
        project = ProjectContent{};
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
    }
    QString generate(const QString& name) {
        generation.Adopt(project);
        const QString path = e2e::MoviePath(name);
        generation.Generate(project, path);
        return path;
    }
    LayerCollection& layers() { return *project.colMainLayer; }

    Symbol Squares() {
        auto symbol = NewSymbol(SymbolType::Text, &project);
        auto& t = PropertyOf<clsPropertyText>(symbol);
        t.FontName(QStringLiteral("IPAGothic"));
        t.FontSize(30);
        t.InitialText(kSquares);
        t.Width(100);
        t.height(40);
        return symbol;
    }

    // The centre of each glyph of the text placed at (x, y), stage pixels, laid out as the
    // movie lays it out.
    std::vector<QPoint> GlyphCentres(const Symbol& text, int x, int y) {
        generation.Adopt(project);
        clsSWFAdmin swf;
        swf.FontAdmin(generation.Fonts());
        swf.InitSWF();
        auto tag = swf.GetNewText(2, PropertyOf<clsPropertyText>(text));
        RECT bounds{};
        tag->LayoutText(true, bounds);
        std::vector<QPoint> out;
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(kSquares.size()); ++k) {
            PointF c;
            tag->GetCharCenter(k, c);
            out.emplace_back(x + qRound(c.x / 20), y + qRound(c.y / 20));
        }
        return out;
    }

    // At `frame` the main timeline stops the clip at SWF depth 16383 (the first layer's), the
    // clip it holds there when asked, and itself.
    static void StopAt(const Layer& actions, std::int32_t frame, bool nested = false) {
        Action(actions, frame,
               QStringLiteral("var m = getInstanceAtDepth(-1); m.stop();") +
                   (nested ? QStringLiteral(" m.getInstanceAtDepth(-1).stop();") : QString()) +
                   QStringLiteral(" stop(); trace(\"end\");"));
    }

    TempDir settings;
    ScriptedPrompt prompt;
    headless::Generation generation;
    ProjectContent project;
};

// Three letters coming in from the left one after another, 15 frames apart over 45 frames: each
// moves for 13 frames and rests from its 14th. Stopped at frames 7, 14, 29 and 45.
TEST_F(Effects, PerLetterInEffectBringsTheLettersInTheirOrderAndLeavesThemAtRest) {
    E2E_REQUIRE_TOOLS();
    struct Moment {
        std::int32_t frame;
        bool atRest[3];
    };
    const Moment moments[] = {
        {7, {false, false, false}},
        {14, {true, false, false}},
        {29, {true, true, false}},
        {45, {true, true, true}},
    };
    QStringList paths;
    std::vector<QPoint> centres;
    for (const Moment& m : moments) {
        reset();
        const auto text = Squares();
        auto layer = AddLayer(layers(), text);
        const auto key = AddKey(layer, 1, 45);
        ElementOf(key).X(90);
        ElementOf(key).Y(60);
        auto& e = SetEffect(key, clsEffectElement::EffectIn, QStringLiteral("SlideIn"), true, 15);
        SetParam(e, QStringLiteral("fade"), QStringLiteral("0"));
        StopAt(AddLayer(layers(), SymbolType::FrameAction), m.frame);
        paths << generate(QStringLiteral("letters-in-%1.swf").arg(m.frame));
        centres = GlyphCentres(text, 90, 60);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(moments[i].frame);
        std::vector<e2e::Probe> probes;
        for (std::size_t k = 0; k < 3; ++k)
            probes.push_back(
                {centres[k].x(), centres[k].y(), moments[i].atRest[k] ? kBlack : kWhite, 40});
        e2e::ExpectProbes(paths[static_cast<int>(i)], played[i], probes);
        EXPECT_TRUE(played[i].errors.isEmpty()) << played[i].errors.join('\n').toStdString();
    }
    // At frame 7 the first letter is on its way, 43 pixels short of its place.
    EXPECT_EQ(played[0].Pixel(centres[0].x() - 43, centres[0].y()), kBlack);
}

// A red sprite floating out: in place at the start, gone once the effect has run.
TEST_F(Effects, OutEffectTakesASpriteAway) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t frame : {1, 20}) {
        reset();
        // The clip script fades the sprite at every frame, stopped or not: slowly at the start.
        project.FrameRate = frame == 1 ? 2.0F : 12.0F;
        auto sprite = Sprite(project, QStringLiteral("red"), 40, 40);
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, modelproject::Color(255, 0, 0), 40, 40)),
               1, 1);
        const auto key = AddKey(AddLayer(layers(), sprite), 1, 20);
        ElementOf(key).X(80);
        ElementOf(key).Y(50);
        SetEffect(key, clsEffectElement::EffectOut, QStringLiteral("FloatOut"), false, 0);
        StopAt(AddLayer(layers(), SymbolType::FrameAction), frame);
        paths << generate(QStringLiteral("sprite-out-%1.swf").arg(frame));
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    e2e::ExpectProbes(paths[0], played[0], {{100, 70, kRed, 60}, {20, 20, kWhite}});
    e2e::ExpectProbes(paths[1], played[1], {{100, 70, kWhite, 40}});
}

// A loop template whose letter leaves and comes back in every pass of 8 frames, so that its clip
// script runs at each pass; the script names the letter and a parameter.
ShippedTemplate passTemplate() {
    return shippedTemplate("loop", "Pass", "", "var __word = \"hop\";\r\n",
                           {{1, 3, 0, 0, false}, {6, 3, 0, 0, false}},
                           "onClipEvent (load) {\r\n"
                           "\ttrace(__word + \",\" + __lettercount + \",\" + "
                           "_parent.__lettertotal);\r\n"
                           "}\r\n");
}

// The effect sprite stops at its first frame (every letter starts at once); the letter sprites go
// on repeating, and their clip scripts trace the substituted values at every pass. A letter
// outside the Basic Multilingual Plane is one letter, as the text's layout counts it.
TEST_F(Effects, LoopLettersKeepRepeatingAfterTheEffectSpriteStops) {
    E2E_REQUIRE_TOOLS();
    TempDir program;
    mdlMain::SetProgramFolder(program.path());
    const ShippedTemplate pass = passTemplate();
    QDir().mkpath(program.file(QStringLiteral("effect/loop")));
    std::int32_t number = 0;
    QString description;
    ASSERT_TRUE(ProjectWriter::SaveProject(
        pass.content, StoredPath::FromNative(program.file(QStringLiteral("effect/loop/Pass.jxv"))),
        number, description));

    const struct {
        QString text;
        int letters;
    } cases[] = {{QStringLiteral("ab"), 2}, {QStringLiteral("a\U0002000Bb"), 3}};
    QStringList paths;
    for (const auto& c : cases) {
        reset();
        auto text = Squares();
        PropertyOf<clsPropertyText>(text).InitialText(c.text);
        const auto key = AddKey(AddLayer(layers(), text), 1, 40);
        auto& e = SetEffect(key, clsEffectElement::EffectLoop, QStringLiteral("Pass"), true, 0);
        e.EffectFrames(8);
        SetParam(e, QStringLiteral("word"), QStringLiteral("\"jump\""));
        Action(AddLayer(layers(), SymbolType::FrameAction), 40,
               QStringLiteral("stop(); trace(\"end\");"));
        paths << generate(QStringLiteral("loop%1.swf").arg(c.letters));
        ASSERT_TRUE(e2e::Parse(paths.back()).ok);
    }
    EXPECT_TRUE(prompt.messages.empty());
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    for (qsizetype k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        ASSERT_TRUE(played[k].ok) << played[k].error.toStdString();
        const QStringList& traces = played[k].traces;
        // 40 frames are five passes; each letter comes in at least once a pass after the first.
        for (int letter = 0; letter < cases[k].letters; ++letter)
            EXPECT_GE(traces.count(QStringLiteral("jump,%1,%2").arg(letter).arg(cases[k].letters)),
                      4)
                << traces.join('|').toStdString();
        EXPECT_EQ(traces.filter(QStringLiteral("hop")).size(), 0);
    }
}

// An in effect on a key frame inside a sprite: the letters are away early on and at rest at the
// end, where the sprite puts them.
TEST_F(Effects, EffectOnAKeyFrameInsideASpritePlays) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    std::vector<QPoint> centres;
    for (const std::int32_t frame : {3, 30}) {
        reset();
        const auto text = Squares();
        auto holder = Sprite(project, QStringLiteral("holder"), 150, 100);
        const auto inner = AddKey(AddLayer(LayersOf(holder), text), 1, 20);
        ElementOf(inner).X(30);
        ElementOf(inner).Y(20);
        auto& e = SetEffect(inner, clsEffectElement::EffectIn, QStringLiteral("SlideIn"), false, 0);
        SetParam(e, QStringLiteral("fade"), QStringLiteral("0"));
        const auto key = AddKey(AddLayer(layers(), holder), 1, 30);
        ElementOf(key).X(40);
        ElementOf(key).Y(40);
        StopAt(AddLayer(layers(), SymbolType::FrameAction), frame, true);
        paths << generate(QStringLiteral("inside-sprite-%1.swf").arg(frame));
        centres = GlyphCentres(text, 70, 60);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    std::vector<e2e::Probe> away, atRest;
    for (const QPoint& c : centres) {
        away.push_back({c.x(), c.y(), kWhite, 40});
        atRest.push_back({c.x(), c.y(), kBlack, 40});
    }
    e2e::ExpectProbes(paths[0], played[0], away);
    e2e::ExpectProbes(paths[1], played[1], atRest);
}

// A template that is missing or not a project file: the user is told, and the text plays at
// rest from its first frame, as it would without effect.
TEST_F(Effects, KeyFrameWithoutItsTemplatePlaysWithoutEffect) {
    E2E_REQUIRE_TOOLS();
    TempDir program;
    mdlMain::SetProgramFolder(program.path());
    QDir().mkpath(program.file(QStringLiteral("effect/in")));
    QFile broken(program.file(QStringLiteral("effect/in/Broken.jxv")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project\r\n");
    broken.close();
    QStringList paths;
    std::vector<QPoint> centres;
    for (const char* name : {"NoSuch", "Broken"}) {
        reset();
        const auto text = Squares();
        const auto key = AddKey(AddLayer(layers(), text), 1, 20);
        ElementOf(key).X(90);
        ElementOf(key).Y(60);
        SetEffect(key, clsEffectElement::EffectIn, QString::fromUtf8(name), true, 5);
        StopAt(AddLayer(layers(), SymbolType::FrameAction), 2);
        paths << generate(QStringLiteral("without-%1.swf").arg(QString::fromUtf8(name)));
        centres = GlyphCentres(text, 90, 60);
    }
    // The missing one is named; the one that does not read gets the reader's warning.
    ASSERT_EQ(prompt.messages.size(), 2U);
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("「NoSuch」が見つかりません")))
        << prompt.messages[0].text.toStdString();
    EXPECT_EQ(prompt.messages[1].title, QStringLiteral("ファイルが不正です"));
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    std::vector<e2e::Probe> atRest;
    for (const QPoint& c : centres)
        atRest.push_back({c.x(), c.y(), kBlack, 40});
    for (int i = 0; i < 2; ++i)
        e2e::ExpectProbes(paths[i], played[static_cast<std::size_t>(i)], atRest);
}

} // namespace
