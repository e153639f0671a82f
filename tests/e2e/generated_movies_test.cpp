// Movies generated from whole projects (built with the model API, or the project fixtures) play
// in the independent player: frame scripts, sprites, buttons, what the stage shows where the
// movie stops itself, tweens, and link symbols importing sprites and sounds from a movie beside
// it.
#include "E2E.h"
#include "GeneratedProject.h"
#include "StageProbes.h"
#include "core/ProgramFolder.h"
#include "model/elements/clsEdgingTable.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "model/timeline/clsObjSound.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace modelproject;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

// A value of the parser's details as compact JSON, for comparisons that print what differs.
QString json(const QJsonValue& value) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
}

class GeneratedMovies : public e2e::GeneratedProject {
protected:
    Layer actions() {
        if (!actions_)
            actions_ = AddLayer(layers(), SymbolType::FrameAction);
        return actions_;
    }

private:
    Layer actions_;
};

} // namespace

TEST_F(GeneratedMovies, FrameScriptsTraceInOrderAndJumpToLabels) {
    E2E_REQUIRE_TOOLS();
    Action(actions(), 1, QStringLiteral("trace(\"one\");"));
    Action(actions(), 2, QStringLiteral("trace(\"two\"); gotoAndPlay(\"four\");"));
    Action(actions(), 3, QStringLiteral("trace(\"three\");"));
    Action(actions(), 4, QStringLiteral("trace(\"at four\"); stop(); trace(\"end\");"));
    Label(AddLayer(layers(), SymbolType::FrameLabel), 4, QStringLiteral("four"));
    const QString path = generate(QStringLiteral("scripts.swf"));
    ASSERT_TRUE(e2e::Parse(path).ok);
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::Play(path, options);
    EXPECT_EQ(played.traces, QStringList({"one", "two", "at four", "end"}));
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
}

TEST_F(GeneratedMovies, SpritesRunTheirOwnTimelinesAndScripts) {
    E2E_REQUIRE_TOOLS();
    auto sprite = Sprite(project, QStringLiteral("clip"));
    auto inner = AddLayer(LayersOf(sprite), SymbolType::FrameAction);
    Action(inner, 1, QStringLiteral("trace(\"inner 1\");"));
    Action(inner, 2, QStringLiteral("trace(\"inner 2\"); stop();"));
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 3);
    auto layer = AddLayer(layers(), sprite);
    layer->inScript()->Script(QStringLiteral("onClipEvent (load) { trace(\"loaded\"); }"));
    AddKey(layer, 1, 4);
    Action(actions(), 4, QStringLiteral("stop(); trace(\"end\");"));
    const QString path = generate(QStringLiteral("sprite.swf"));
    ASSERT_TRUE(e2e::Parse(path).ok);
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::Play(path, options);
    EXPECT_EQ(played.traces.filter(QStringLiteral("inner")), QStringList({"inner 1", "inner 2"}));
    EXPECT_TRUE(played.traces.contains(QStringLiteral("loaded")));
    EXPECT_EQ(played.traces.value(played.traces.size() - 1), QStringLiteral("end"));
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
}

// A button script of two event blocks writes one condition record per block, each with its state
// change and its actions; in the player the pointer rolling over the button and then clicking it
// runs each block once.
TEST_F(GeneratedMovies, EachEventBlockOfAButtonScriptRunsOnItsEvent) {
    E2E_REQUIRE_TOOLS();
    const auto up = Bitmap(project, Color(255, 0, 0), 50, 50);
    auto button = Button(project, up);
    PropertyOf<clsPropertyButton>(button).HitTestSymbol(up);
    auto layer = AddLayer(layers(), button);
    layer->inScript()->Script(QStringLiteral("on (rollOver) {\r\n  trace(\"over\");\r\n}\r\n"
                                             "on (release) {\r\n  trace(\"clicked\");\r\n}\r\n"));
    auto& e = ElementOf(AddKey(layer, 1, 1));
    e.X(50);
    e.Y(50);
    const QString path = generate(QStringLiteral("button.swf"));
    const auto parsed = e2e::Parse(path);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    const auto buttons = parsed.Details(QStringLiteral("DefineButton2"));
    ASSERT_EQ(buttons.size(), 1u);
    QStringList conditions;
    for (const QJsonValue& c : buttons[0][QStringLiteral("conditions")].toArray())
        conditions
            << json(c[QStringLiteral("events")]) +
                   (json(c[QStringLiteral("actions")]).contains(QStringLiteral("ActionTrace"))
                        ? QStringLiteral(" traces")
                        : QStringLiteral(" traces nothing"));
    EXPECT_EQ(conditions, QStringList({QStringLiteral("[\"IdleToOverUp\"] traces"),
                                       QStringLiteral("[\"OverDownToOverUp\"] traces")}));
    e2e::PlayOptions options;
    options.clicks = {QPoint(75, 75)};
    options.until = QStringLiteral("clicked");
    const auto played = e2e::Play(path, options);
    EXPECT_EQ(played.traces, QStringList({"over", "clicked"}));
    e2e::ExpectProbes(path, played, {{75, 75, qRgb(255, 0, 0)}, {20, 20, kWhite}});
}

// Where the movie stops itself (frame 3): bitmaps, colour transforms, a mask, the current
// frame-by-frame picture and, in SWF 8 only, a blend mode and a filter.
TEST_F(GeneratedMovies, TheStageShowsWhatTheProjectPlacesWhereItStops) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t version : {7, 8}) {
        NewProject(version);
        const auto at = [](const Key& key, float x, float y) -> clsLayerObjElement& {
            auto& e = ElementOf(key);
            e.X(x);
            e.Y(y);
            return e;
        };
        Layer actionLayer = AddLayer(layers(), SymbolType::FrameAction);
        Action(actionLayer, 3, QStringLiteral("stop(); trace(\"end\");"));
        // Green over red in the difference blend mode gives yellow at SWF 8.
        const auto red = Bitmap(project, Color(255, 0, 0), 20, 20);
        const auto green = Bitmap(project, Color(0, 255, 0), 20, 20);
        auto greenClip = Sprite(project, QStringLiteral("green"));
        AddKey(AddLayer(LayersOf(greenClip), green), 1, 1);
        at(AddKey(AddLayer(layers(), greenClip), 1, 3), 10, 10).eBlend(7); // difference
        at(AddKey(AddLayer(layers(), red), 1, 3), 10, 10);
        // Half opaque blue; a bright black.
        const auto blue = Bitmap(project, Color(0, 0, 255), 20, 20);
        at(AddKey(AddLayer(layers(), blue), 1, 3), 40, 10).Toumei(50);
        const auto black = Bitmap(project, Color(0, 0, 0), 20, 20);
        at(AddKey(AddLayer(layers(), black), 1, 3), 70, 10).Bright(100);
        // A large green square masked by a small one: only the small area shows.
        const auto big = Bitmap(project, Color(0, 128, 0), 60, 60);
        at(AddKey(AddLayer(layers(), big), 1, 3), 100, 60);
        auto mask = AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 20, 20));
        mask->ClippingDepth(1);
        at(AddKey(mask, 1, 3), 110, 70);
        // Pictures red, blue, black, one frame each: black at frame 3.
        auto koma = AddLayer(layers(), Koma(project, {red, blue, black}, 1));
        at(AddKey(koma, 1, 3), 10, 100);
        paths << generate(QStringLiteral("stage%1.swf").arg(version));
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    const std::vector<e2e::Probe> common = {
        {50, 20, qRgb(127, 127, 255), 12}, // half opaque blue over white
        {80, 20, kWhite},                  // black brightened to white
        {115, 75, qRgb(0, 128, 0)},        // inside the mask
        {150, 100, kWhite},                // the big square outside the mask
        {20, 110, qRgb(0, 0, 0)},          // the third picture
    };
    auto probes7 = common;
    probes7.push_back({20, 20, qRgb(0, 255, 0)}); // green in front, no blend mode
    auto probes8 = common;
    probes8.push_back({20, 20, qRgb(255, 255, 0)}); // the difference of green and red
    e2e::ExpectProbes(paths[0], played[0], probes7);
    e2e::ExpectProbes(paths[1], played[1], probes8);
    for (const auto& p : played)
        EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join('\n').toStdString();
}

// A black square in a sprite blurred by 16 pixels, on the layer below a mask layer: grey beside
// its edge at SWF 8, white at SWF 7. The player's canvas and webgl renderers draw no filters at
// all, with or without a mask; its wgpu renderer does.
TEST_F(GeneratedMovies, ASpriteBelowAMaskLayerIsBlurredAtSwf8) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t version : {7, 8}) {
        NewProject(version);
        Layer actionLayer = AddLayer(layers(), SymbolType::FrameAction);
        Action(actionLayer, 1, QStringLiteral("stop(); trace(\"end\");"));
        const auto black = Bitmap(project, Color(0, 0, 0), 20, 20);
        const auto big = Bitmap(project, Color(0, 128, 0), 60, 60);
        auto& square = ElementOf(AddKey(AddLayer(layers(), big), 1, 1));
        square.X(100);
        square.Y(60);
        auto mask = AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 20, 20));
        mask->ClippingDepth(1);
        auto& cut = ElementOf(AddKey(mask, 1, 1));
        cut.X(110);
        cut.Y(70);
        auto blurred = Sprite(project, QStringLiteral("blurred"));
        AddKey(AddLayer(LayersOf(blurred), black), 1, 1);
        auto& soft = ElementOf(AddKey(AddLayer(layers(), blurred), 1, 1));
        soft.X(160);
        soft.Y(100);
        auto filters = std::make_shared<clsFilterData>();
        filters->blBlur(true);
        filters->fltBlur()->BlurX(16);
        filters->fltBlur()->BlurY(16);
        soft.inFilter(filters);
        paths << generate(QStringLiteral("blur%1.swf").arg(version));
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    options.renderer = QStringLiteral("wgpu-webgl");
    const auto played = e2e::PlayAll(paths, options);
    e2e::ExpectProbes(paths[0], played[0], {{170, 110, qRgb(0, 0, 0)}, {157, 110, kWhite}});
    const QRgb beside = played[1].Pixel(157, 110);
    EXPECT_LT(qRed(beside), 240) << "no blur beside the square";
    EXPECT_GT(qRed(beside), 15) << "no blur beside the square";
}

// A named sprite tweened from x 0 to 100 over 10 frames traces its position every frame; the
// positions match the easing computed here: t + e sin(pi t) / (255 pi) for a plain easing
// value, and for the custom curve through (0.5, 0) to (1, 1), whose progress is t squared.
TEST_F(GeneratedMovies, EasedTweensMoveAsTheirCurvesSay) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    const std::int32_t easing = 200;
    for (const bool custom : {false, true}) {
        NewProject(8);
        auto sprite = Sprite(project, QStringLiteral("ball"));
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        Layer actionLayer = AddLayer(layers(), SymbolType::FrameAction);
        for (int f = 1; f <= 11; ++f)
            Action(actionLayer, f,
                   f < 11 ? QStringLiteral("trace(mc._x);")
                          : QStringLiteral("trace(mc._x); stop(); trace(\"end\");"));
        auto layer = AddLayer(layers(), sprite);
        layer->InstanceName(QStringLiteral("mc"));
        auto& from = ElementOf(AddKey(layer, 1, 10, true));
        from.Y(50);
        if (custom) {
            from.blCustomEdging(true);
            auto table = std::make_shared<clsEdgingTable>();
            table->EdgingArray(std::vector<PointF>{{0.5F, 0.0F}, {1.0F, 1.0F}});
            from.EdgingTblXY(table);
        } else {
            from.Edging(easing);
        }
        auto& to = ElementOf(AddKey(layer, 11, 1));
        to.X(100);
        to.Y(50);
        paths << generate(custom ? QStringLiteral("custom.swf") : QStringLiteral("eased.swf"));
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    const double pi = std::acos(-1.0);
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(paths[m].toStdString());
        ASSERT_EQ(played[m].traces.size(), 12) << played[m].traces.join(',').toStdString();
        for (int f = 1; f <= 11; ++f) {
            const double t = (f - 1) / 10.0;
            const double progress = m == 0 ? t + easing * std::sin(pi * t) / (255 * pi) : t * t;
            EXPECT_NEAR(played[m].traces[f - 1].toDouble(), 100 * progress, 0.1) << "frame " << f;
        }
    }
}

// A link symbol imports a sprite from a movie of no frames generated beside it. The library's
// export, in the first frame or not, is written with its sprite in the one frame it has.
TEST_F(GeneratedMovies, ALinkSymbolImportsFromAMovieGeneratedBesideIt) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const bool inFirstFrame : {true, false}) {
        SCOPED_TRACE(inFirstFrame);
        const QString suffix = inFirstFrame ? QString() : QStringLiteral("_later");
        NewProject(8);
        auto ball = Sprite(project, QStringLiteral("Ball"));
        ball->blExport(true);
        ball->blExportTop(inFirstFrame);
        ball->ObjectName(QStringLiteral("Ball"));
        Action(AddLayer(LayersOf(ball), SymbolType::FrameAction), 1,
               QStringLiteral("trace(\"ball here\"); stop();"));
        AddKey(AddLayer(LayersOf(ball), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        const QString library = QStringLiteral("library%1.swf").arg(suffix);
        const auto parsed = e2e::Parse(generate(library));
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        const auto sprites = parsed.Details(QStringLiteral("DefineSprite"));
        const auto exports = parsed.Details(QStringLiteral("ExportAssets"));
        ASSERT_EQ(sprites.size(), 1u);
        ASSERT_EQ(exports.size(), 1u);
        EXPECT_EQ(json(exports[0][QStringLiteral("assets")]),
                  QStringLiteral("[[%1,\"Ball\"]]").arg(sprites[0][QStringLiteral("id")].toInt()));
        EXPECT_EQ(sprites[0][QStringLiteral("frame")].toInt(), 1);
        EXPECT_EQ(exports[0][QStringLiteral("frame")].toInt(), 1);
        EXPECT_EQ(parsed.tags.count(QStringLiteral("ShowFrame")), 1);

        NewProject(8);
        auto link = Link(project, library, QStringLiteral("Ball"), SymbolType::Sprite);
        AddKey(AddLayer(layers(), link), 1, 1);
        paths << generate(QStringLiteral("linking%1.swf").arg(suffix));
        ASSERT_TRUE(e2e::Parse(paths.back()).ok);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("ball here");
    const auto played = e2e::PlayAll(paths, options);
    for (int k = 0; k < paths.size(); ++k)
        EXPECT_EQ(played[k].traces, QStringList{"ball here"}) << paths[k].toStdString();
}

// A link symbol to a sound of a movie beside it: below SWF 5 the layer is refused with its
// message, and nothing imports or starts a sound; from SWF 5 the sound is imported and started
// in the key frame. Every movie plays to its end.
TEST_F(GeneratedMovies, ALinkToASoundIsStartedFromSwf5AndRefusedBelow) {
    E2E_REQUIRE_TOOLS();
    const auto bang = PcmSound(project, settings.file(QStringLiteral("bang.wav")), 2205);
    ASSERT_TRUE(bang);
    bang->blExport(true);
    bang->ObjectName(QStringLiteral("bang"));
    const auto library = e2e::Parse(generate(QStringLiteral("sounds.swf")));
    ASSERT_TRUE(library.ok) << library.error.toStdString();
    ASSERT_EQ(library.Details(QStringLiteral("DefineSound")).size(), 1u);

    mdlMain::SaveFlgSWFCompress(false); // SWF 4 and 5 cannot be compressed: one message less
    QStringList paths;
    for (const std::int32_t version : {4, 5, 8}) {
        SCOPED_TRACE(version);
        NewProject(version);
        prompt.messages.clear();
        auto link =
            Link(project, QStringLiteral("sounds.swf"), QStringLiteral("bang"), SymbolType::Sound);
        dynamic_cast<clsObjSound&>(
            *AddKey(AddLayer(layers(), link, QStringLiteral("L")), 2, 1)->Object())
            .eEvent(clsObjSound::EventStart);
        Action(AddLayer(layers(), SymbolType::FrameAction), 3,
               QStringLiteral("stop(); trace(\"end\");"));
        paths << generate(QStringLiteral("sound_link%1.swf").arg(version));
        const auto parsed = e2e::Parse(paths.back());
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        auto imports = parsed.Details(QStringLiteral("ImportAssets"));
        for (const auto& i : parsed.Details(QStringLiteral("ImportAssets2")))
            imports.push_back(i);
        const auto starts = parsed.Details(QStringLiteral("StartSound"));
        if (version < 5) {
            EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral(
                                          "リンクシンボルはSWF5以降の機能です。\nSWF4では使用"
                                          "できません。\nリンクシンボル（L）")});
            EXPECT_TRUE(imports.empty());
            EXPECT_TRUE(starts.empty());
            continue;
        }
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('|').toStdString();
        ASSERT_EQ(imports.size(), 1u);
        EXPECT_EQ(imports[0][QStringLiteral("url")].toString(), QStringLiteral("sounds.swf"));
        const QJsonArray assets = imports[0][QStringLiteral("assets")].toArray();
        ASSERT_EQ(assets.size(), 1);
        EXPECT_EQ(assets[0][1].toString(), QStringLiteral("bang"));
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0][QStringLiteral("id")].toInt(), assets[0][0].toInt());
        EXPECT_EQ(starts[0][QStringLiteral("frame")].toInt(), 2);
        EXPECT_FALSE(starts[0][QStringLiteral("stop")].toBool());
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    for (int k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        EXPECT_EQ(played[k].traces, QStringList{"end"});
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
    }
}

TEST_F(GeneratedMovies, EveryProjectFixtureGeneratesAMovieThatParsesAndPlays) {
    E2E_REQUIRE_TOOLS();
    const QDir folder(QStringLiteral(QUILLO_FIXTURES_DIR "/projects"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.jxv")}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        ProjectContent fixture;
        ASSERT_TRUE(generation.OpenFixture(folder.filePath(name), settings.path(), fixture))
            << prompt.Texts().join('|').toStdString();
        const QString path = e2e::MoviePath(name + QStringLiteral(".swf"));
        generation.Generate(fixture, path);
        const auto parsed = e2e::Parse(path);
        EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
        paths << path;
    }
    ASSERT_FALSE(paths.isEmpty());
    const auto played = e2e::PlayAll(paths);
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_TRUE(played[i].ok) << played[i].error.toStdString();
        EXPECT_TRUE(played[i].errors.isEmpty()) << played[i].errors.join('\n').toStdString();
    }
}
