// Placements, sprites, buttons and motion tweens in whole movies: they parse with yaswfp, and
// the player shows (pixel probes of the stage) and reports (traces of the movie's own scripts)
// what the tags say.
#include "E2E.h"
#include "PlayerComparison.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "generate/mdlSWFAuthoringServices.h"
#include "generate/mdlSWFAuthoringTween.h"
#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The stage colour that the Movie constructor sets as background, and that probes expect wherever
// nothing is drawn.
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The compiler and the script and tween services of generation, as the application installs
// them, and the movie's SWF version.
class Movie {
public:
    // Sets the process-wide tag version before InitSWF so that the header and the tags are written
    // for `version`. The destructor puts the version back but installs null bridges rather than
    // earlier ones, so each test holds one Movie at a time. The loops below build a fresh Movie
    // per iteration. Stage units are twips, 20 per pixel.
    explicit Movie(std::int32_t version) : saved_(mdlSWFTag::CurrentSWFVersion) {
        mdlSWFTag::CurrentSWFVersion = version;
        ActionScriptBridge::Install(&mdlSWFAuthoring::ScriptCompiler());
        AuthoringBridge::Install(&mdlSWFAuthoring::Services());
        swf.SetDimension(0, 4000, 0, 3000, 0); // 200 x 150 px
        swf.Ver(version);
        swf.InitSWF();
        swf.FrameCount(1);
        swf.BackGroundColor(0xFFFFFF);
    }
    ~Movie() {
        mdlSWFTag::CurrentSWFVersion = saved_;
        ActionScriptBridge::Install(nullptr);
        AuthoringBridge::Install(nullptr);
    }
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // A square of `size` twips from the origin in an RGB colour, defined in frame 1 of `into`.
    std::shared_ptr<clsSWFTagDefineShape> square(std::int32_t rgb, std::int32_t size) {
        auto shape = swf.GetNewShape(3, nullptr);
        auto style = std::make_shared<clsSWFTFillStyle>();
        style->FillMode(0);
        // Turns 0xRRGGBB into 0xAABBGGRR with full alpha by swapping the red and blue bytes. For
        // example, red 0xFF0000 becomes 0xFF0000FF, and blue 0x0000FF becomes 0xFFFF0000.
        const auto color = static_cast<std::int32_t>(0xFF000000u | (rgb & 0xFF) << 16 |
                                                     (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
        // The static cast relies on FillMode(0) having given the style a solid fill object.
        std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(color);
        shape->AddNewFillStyle(style);
        auto& r = *shape->ShapeRecords();
        // Fill style 1 is the one just added, on the left of an outline that starts and ends at
        // the origin, so the square closes.
        r.SetFill0(1);
        r.MovePenTo(0, 0);
        r.DrawLineTo(size, 0);
        r.DrawLineTo(size, size);
        r.DrawLineTo(0, size);
        r.DrawLineTo(0, 0);
        // Definitions go in with true, while the DoActions in script go in with false.
        swf.AddTag(1, shape, true);
        return shape;
    }

    // A DoAction of `script` at the end of the frame's control tags.
    void script(std::int32_t frame, const QString& text, clsSWFAdmin* into = nullptr) {
        // With no `into`, the action goes to the movie. Otherwise it goes to a sprite's own
        // timeline, as the timeline passes do.
        clsSWFAdmin& target = into ? *into : swf;
        bool ok = true;
        auto action = target.GetNewDoAction(text, ok);
        // A fatal assertion here returns only from this helper. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(ok && action) << text.toStdString();
        target.AddTag(frame, action, false);
    }

    // Saves, parses and keeps the tag names in `tags` for the tests to check. A parse failure is
    // only an EXPECT, so the path is still returned and the movie can still be played.
    QString save(const QString& name) {
        const QString path = e2e::Save(swf, name);
        const e2e::Parsed parsed = e2e::Parse(path);
        EXPECT_TRUE(parsed.ok) << name.toStdString() << ": " << parsed.error.toStdString();
        tags = parsed.tags;
        return path;
    }

    clsSWFAdmin swf;
    QStringList tags;

private:
    std::int32_t saved_;
};

// The matrix is unscaled and unrotated, and x and y are in twips. For example, 200 places the
// character at 10 px.
std::shared_ptr<clsSWFTagPlaceObject> place(std::int32_t id, std::int32_t depth, std::int32_t x,
                                            std::int32_t y) {
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID(id);
    p->Depth(depth);
    p->SetMatrix(1, 1, 0, x, y, 0, 0, 0, 0);
    return p;
}

// Stands in for the timeline pass: writes each sprite's timeline with a function of the test.
class Timelines : public TimelineWriter {
public:
    using Pass = std::function<void(clsSWFAdmin& child, clsSWFAdmin& definer)>;
    // Installs itself as the writer for its lifetime. Declared after the Movie, it is destroyed
    // first, so its uninstall runs before the Movie's.
    Timelines() { TimelineWriterBridge::Install(this); }
    ~Timelines() override { TimelineWriterBridge::Install(nullptr); }
    Timelines(const Timelines&) = delete;
    Timelines& operator=(const Timelines&) = delete;

    // The sprite whose layer collection is `layers` is written by `pass`.
    SWFSpriteSource sprite(Pass pass) {
        SWFSpriteSource source;
        source.colLayer = std::make_shared<LayerCollection>();
        passes_.emplace_back(source.colLayer, std::move(pass));
        return source;
    }

    void WriteLayers(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers,
                     clsSWFAdmin& definer, POINT&) override {
        // Runs every pass registered for these layers, in the order they were registered. Layers
        // with no pass get an empty timeline.
        for (const auto& [key, pass] : passes_)
            if (key == layers)
                pass(swf, definer);
        // Taken after the pass runs, so the count includes any definitions the pass added to the
        // definer, such as the inner sprite.
        swf.DefineID(definer.colDefineObj()->Count());
    }
    std::shared_ptr<clsSWFTagPlaceObject>
    WriteEditFrame(clsSWFAdmin&, const std::shared_ptr<LayerCollection>&, std::int32_t,
                   std::int32_t, clsSWFAdmin&, POINT&,
                   vb::List<std::shared_ptr<clsSWFTagPlaceObject>>&, std::int32_t, std::int32_t,
                   QString&) override {
        // Returns no placement: these tests build every frame through WriteLayers passes.
        return nullptr;
    }

private:
    // A vector rather than a map, so that several passes may share a key and keep their order.
    std::vector<std::pair<std::shared_ptr<LayerCollection>, Pass>> passes_;
};

// A stage pixel in pixels, not twips, and the colour expected there.
struct Probe {
    int x, y;
    QRgb color;
};

// If the movie did not play, the fatal assertion ends the helper before any pixel is read. Each
// channel may differ by up to 12, and alpha is not compared. For example, an expected (64, 64, 64)
// accepts 52 to 76 per channel.
void expectProbes(const e2e::Played& played, const std::vector<Probe>& probes) {
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    for (const Probe& p : probes) {
        const QRgb got = played.Pixel(p.x, p.y);
        const bool near = std::abs(qRed(got) - qRed(p.color)) <= 12 &&
                          std::abs(qGreen(got) - qGreen(p.color)) <= 12 &&
                          std::abs(qBlue(got) - qBlue(p.color)) <= 12;
        EXPECT_TRUE(near) << "at " << p.x << "," << p.y << ": " << QColor(got).name().toStdString()
                          << " expected " << QColor(p.color).name().toStdString();
    }
}

TEST(PlacementMovies, NestedSpritesPlayTheirOwnFramesAfterTheirInitAction) {
    E2E_REQUIRE_TOOLS();
    Movie m(8);
    Timelines timelines;
    // The inner sprite: three frames that trace themselves, then stop; an init action.
    const SWFSpriteSource innerSource = timelines.sprite([&](clsSWFAdmin& child, clsSWFAdmin&) {
        for (int f = 1; f <= 3; ++f)
            m.script(f, QStringLiteral("trace(\"inner %1\");").arg(f), &child);
        m.script(3, QStringLiteral("stop();"), &child);
        bool ok = true;
        child.AddInitAction(child.GetNewDoAction(QStringLiteral("trace(\"init\");"), ok), 0);
    });
    // The outer sprite holds the inner one (defined in the movie, placed in the sprite) and
    // traces the inner sprite's frame from its own second frame.
    const SWFSpriteSource outerSource =
        timelines.sprite([&](clsSWFAdmin& child, clsSWFAdmin& definer) {
            // The inner sprite is defined in the definer (here the movie) while the outer sprite's
            // pass runs, and is only placed in the outer sprite's timeline.
            auto inner = definer.GetNewSprite(innerSource, definer);
            definer.AddTag(1, inner, true);
            child.FrameCount(2);
            auto p = place(inner->ID(), 1, 0, 0);
            p->Name(QStringLiteral("inner"));
            child.AddPlaceObj(1, p);
            m.script(2, QStringLiteral("trace(\"outer 2 sees \" + inner._currentframe); stop();"),
                     &child);
        });
    auto outer = m.swf.GetNewSprite(outerSource, m.swf);
    m.swf.AddTag(1, outer, true);
    m.swf.AddColInitAction(1);
    auto p = place(outer->ID(), 1, 0, 0);
    p->Name(QStringLiteral("outer"));
    ASSERT_TRUE(
        p->SetAnction(QStringLiteral("onClipEvent (load) { trace(\"loaded \" + this._name); }\r\n"
                                     "onClipEvent (enterFrame) { }\r\n"
                                     "onClipEvent (unload) { trace(\"unloaded\"); }")));
    ASSERT_EQ(p->ClipActions().size(), 2u); // the empty handler is left out
    m.swf.AddPlaceObj(1, p);
    // Reaches the inner clip through its instance path, so the expected trace is "main inner".
    m.script(1, QStringLiteral("trace(\"main \" + outer.inner._name);"));
    const QString path = m.save(QStringLiteral("nested-sprites.swf"));
    EXPECT_EQ(m.tags.count(QStringLiteral("DefineSprite")), 2);
    EXPECT_TRUE(m.tags.contains(QStringLiteral("DoInitAction")));
    const e2e::Played played = e2e::Play(path);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    // value(0) gives an empty string when there are no traces, so the check fails instead of
    // reading past the end. The init action must trace before any frame script.
    EXPECT_EQ(played.traces.value(0), QStringLiteral("init"));
    EXPECT_TRUE(played.traces.contains(QStringLiteral("main inner")));
    EXPECT_TRUE(played.traces.contains(QStringLiteral("loaded outer")));
    // The outer clip is never removed, so its unload handler must not run.
    EXPECT_FALSE(played.traces.contains(QStringLiteral("unloaded")));
    // Filtering on "inner " keeps only the inner frame traces. The stop in frame 3 keeps them to
    // one round, so a loop would show up as extra entries.
    EXPECT_EQ(played.traces.filter(QStringLiteral("inner ")),
              (QStringList{"inner 1", "inner 2", "inner 3"}));
    // The outer sprite's frame 2 sees the inner sprite at frame 2, so both timelines advance
    // together.
    EXPECT_TRUE(played.traces.contains(QStringLiteral("outer 2 sees 2")));
}

// From SWF 6 the player reads instance names as UTF-8: a script reaches a clip by its Japanese
// name, and the clip knows it.
TEST(PlacementMovies, AJapaneseInstanceNameReachesItsClip) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    // Each iteration builds and destroys its own Movie and Timelines, so globals are restored
    // before the next version is set.
    for (const std::int32_t version : {6, 7, 8}) {
        Movie m(version);
        Timelines timelines;
        const SWFSpriteSource source =
            timelines.sprite([](clsSWFAdmin& child, clsSWFAdmin&) { child.FrameCount(1); });
        auto clip = m.swf.GetNewSprite(source, m.swf);
        m.swf.AddTag(1, clip, true);
        auto p = place(clip->ID(), 1, 0, 0);
        p->Name(QString::fromUtf8("ボタン"));
        m.swf.AddPlaceObj(1, p);
        m.script(1, QString::fromUtf8("trace(ボタン._name); trace(typeof ボタン);"));
        paths << m.save(QStringLiteral("japanese-name-v%1.swf").arg(version));
    }
    // Results come back in the order of `paths`, which the index below relies on.
    const std::vector<e2e::Played> played = e2e::PlayAll(paths);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const e2e::Played& p = played[static_cast<size_t>(i)];
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.traces, (QStringList{QString::fromUtf8("ボタン"), "movieclip"}));
    }
}

TEST(PlacementMovies, DepthsMasksAndColourTransforms) {
    E2E_REQUIRE_TOOLS();
    Movie m(8);
    // Red 60 px square at depth 1 at (10, 10); a blue one over it at depth 3, masked by a 20 px
    // square at depth 2 (clip depth 3) at (20, 20): blue shows only inside the mask.
    const auto red = m.square(0xFF0000, 1200);
    const auto blue = m.square(0x0000FF, 1200);
    const auto mask = m.square(0x000000, 400);
    const auto white = m.square(0xFFFFFF, 400);
    m.swf.AddPlaceObj(1, place(red->ID(), 1, 200, 200));
    auto clip = place(mask->ID(), 2, 400, 400);
    clip->ClippingDepth(1);
    clip->SetColorAlpha(0); // a mask carries no colour transform: it still masks
    m.swf.AddPlaceObj(1, clip);
    m.swf.AddPlaceObj(1, place(blue->ID(), 3, 200, 200));
    // White squares made green by multipliers, and grey by halving them with an add term.
    auto green = place(white->ID(), 4, 2000, 200);
    // The first three values are channel multipliers over 256 and the next three are add terms.
    // Multipliers of 0, 256 and 0 turn white into (0, 255, 0).
    green->SetColorTransform(0, 256, 0, 0, 0, 0, 256, 0);
    m.swf.AddPlaceObj(1, green);
    auto grey = place(white->ID(), 5, 2000, 1000);
    // Each channel is halved by 128/256 and then lowered by 64. For example, 255 × 0.5 − 64 =
    // 63.5, which the probe at (110, 55) expects as 64 within its tolerance.
    grey->SetColorTransform(128, 128, 128, -64, -64, -64, 256, 0);
    m.swf.AddPlaceObj(1, grey);
    const QString path = m.save(QStringLiteral("depths.swf"));
    const e2e::Played played = e2e::Play(path);
    e2e::ExpectSameAsOwnPlayer(path, played);
    // The green square sits at 100 to 120 px by 10 to 30 px, and the grey one at 100 to 120 px by
    // 50 to 70 px.
    expectProbes(played, {
                             {15, 15, qRgb(255, 0, 0)},  // red outside the mask
                             {25, 25, qRgb(0, 0, 255)},  // blue inside it
                             {45, 45, qRgb(255, 0, 0)},  // red again
                             {80, 80, kWhite},           // nothing there
                             {110, 15, qRgb(0, 255, 0)}, // multiplied
                             {110, 55, qRgb(64, 64, 64)},
                         });
}

TEST(PlacementMovies, FiltersAndBlendModesFromSWF8Only) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    std::vector<QStringList> tags;
    // The first entry in `paths`, `tags` and `played` is version 7 and the second is version 8.
    for (const std::int32_t version : {7, 8}) {
        Movie m(version);
        Timelines timelines;
        const auto red = m.square(0xFF0000, 2000);
        const auto white = m.square(0xFFFFFF, 1000);
        // A sprite holding a white square, placed with a blur and the difference blend mode
        // over a red square: white differs from red as cyan.
        const SWFSpriteSource source = timelines.sprite([&](clsSWFAdmin& child, clsSWFAdmin&) {
            // The white square is 50 px inside a sprite placed at 500 twips, so it covers 25 to 75
            // px over a red square of 0 to 100 px.
            child.AddPlaceObj(1, place(white->ID(), 1, 0, 0));
        });
        auto sprite = m.swf.GetNewSprite(source, m.swf);
        m.swf.AddTag(1, sprite, true);
        m.swf.AddPlaceObj(1, place(red->ID(), 1, 0, 0));
        auto p = place(sprite->ID(), 2, 500, 500);
        p->Name(QStringLiteral("mc"));
        auto filters = std::make_shared<clsFilterData>();
        filters->blBlur(true);
        filters->fltBlur()->BlurX(2);
        filters->fltBlur()->BlurY(2);
        p->inFilter(filters);
        p->eBlend(7); // difference
        m.swf.AddPlaceObj(1, p);
        m.script(1, QStringLiteral("trace(mc.blendMode + \" \" + mc.filters.length);"));
        paths << m.save(QStringLiteral("filters-v%1.swf").arg(version));
        tags.push_back(m.tags);
    }
    // Version 7 gets PlaceObject2 while version 8 gets PlaceObject3, which carries the filter and
    // the blend mode.
    EXPECT_TRUE(tags[0].contains(QStringLiteral("PlaceObject2")));
    EXPECT_FALSE(tags[0].contains(QStringLiteral("PlaceObject3")));
    EXPECT_TRUE(tags[1].contains(QStringLiteral("PlaceObject3")));
    const auto played = e2e::PlayAll(paths);
    expectProbes(played[0], {{50, 50, kWhite}, {80, 5, qRgb(255, 0, 0)}});
    // In version 8 the difference of white over red is |255−255|, |255−0|, |255−0| = (0, 255,
    // 255). Version 7 shows plain white at the same probe.
    expectProbes(played[1], {{50, 50, qRgb(0, 255, 255)}, {80, 5, qRgb(255, 0, 0)}});
    EXPECT_EQ(played[1].traces, QStringList{"difference 1"});
    // A version 7 movie must not report the blend mode and filter count that version 8 does.
    EXPECT_NE(played[0].traces, QStringList{"difference 1"});
}

TEST(PlacementMovies, AButtonShowsItsStatesAndRunsItsHandlers) {
    E2E_REQUIRE_TOOLS();
    Movie m(6);
    const auto red = m.square(0xFF0000, 1000);
    const auto blue = m.square(0x0000FF, 1000);
    SWFButtonSource source;
    source.UpID = red->ID();
    source.OverID = blue->ID();
    source.DownID = blue->ID();
    // Shapes are written only when counted as placed: generation counts a button's states.
    m.swf.IncPlaceCount(red->ID(), 2);
    auto button = m.swf.GetNewButton(source, 1);
    ASSERT_TRUE(button->SetAnction(QStringLiteral(
        "on (press) { trace(\"pressed\"); }\r\non (release) { trace(\"released \" + _root.n); }")));
    ASSERT_EQ(button->CondActions().size(), 2u);
    m.swf.AddTag(1, button, true);
    // The 50 px button states are placed at 1000 twips, which is 50 px, so they cover 50 to 100
    // px. Probe (75, 75) is on the button and (45, 45) is off it.
    m.swf.AddPlaceObj(1, place(button->ID(), 1, 1000, 1000));
    // A frame 1 variable on the root that the release handler reads back as "released 7".
    m.script(1, QStringLiteral("n = 7;"));
    const QString path = m.save(QStringLiteral("button.swf"));
    EXPECT_TRUE(m.tags.contains(QStringLiteral("DefineButton2")));

    const e2e::Played idle = e2e::Play(path);
    expectProbes(idle, {{75, 75, qRgb(255, 0, 0)}, {45, 45, kWhite}});
    // Without a click, neither handler runs.
    EXPECT_TRUE(idle.traces.isEmpty());
    e2e::PlayOptions options;
    options.clicks = {QPoint(75, 75)};
    const e2e::Played clicked = e2e::Play(path, options);
    expectProbes(clicked, {{75, 75, qRgb(0, 0, 255)}}); // the pointer stays over it
    EXPECT_EQ(clicked.traces, (QStringList{"pressed", "released 7"}));
}

// A point at arc length `fraction` of the quadratic curve a-c-b, by a fine polyline.
PointF alongCurve(PointF a, PointF c, PointF b, double fraction) {
    // The quadratic Bézier point at parameter s: u²a + 2us·c + s²b, with u = 1 − s.
    auto at = [&](double s) {
        const double u = 1 - s;
        return PointF{static_cast<float>(u * u * a.x + 2 * u * s * c.x + s * s * b.x),
                      static_cast<float>(u * u * a.y + 2 * u * s * c.y + s * s * b.y)};
    };
    // Cumulative lengths of 20000 chords approximate arc length, because the parameter s is not
    // spaced evenly along the curve.
    constexpr int n = 20000;
    std::vector<double> length(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const PointF p = at(double(i - 1) / n);
        const PointF q = at(double(i) / n);
        length[i] = length[i - 1] + std::hypot(q.x - p.x, q.y - p.y);
    }
    const double target = length[n] * fraction;
    int i = 0;
    // Takes the first sample whose length reaches the target, so the error is at most one chord.
    // For this symmetric curve, a fraction of 0.5 gives s = 0.5, which is (100, 55).
    while (i < n && length[i] < target)
        ++i;
    return at(double(i) / n);
}

TEST(PlacementMovies, AMotionTweenFollowsACurvedPath) {
    E2E_REQUIRE_TOOLS();
    Movie m(8);
    Timelines timelines;
    const auto black = m.square(0x000000, 200);
    const SWFSpriteSource source = timelines.sprite([&](clsSWFAdmin& child, clsSWFAdmin&) {
        child.AddPlaceObj(1, place(black->ID(), 1, 0, 0));
    });
    auto sprite = m.swf.GetNewSprite(source, m.swf);
    m.swf.AddTag(1, sprite, true);
    // From (10, 100) px through the control point (100, 10) to (190, 100) over 4 frames.
    PlainLayerObjElement element;
    element.X(10);
    element.Y(100);
    auto control = std::make_shared<clsTweenPointData>();
    control->PointType(clsTweenPointData::Control);
    control->PointXY(PointF{100, 10});
    element.Addtp(control);
    TweenPath path;
    // Builds the path from the element's start, its control point and the end point. The single
    // segment checked below is the one curve.
    AuthoringBridge::BuildTweenPath(path, element, PointF{190, 100}, POINT{0, 0});
    ASSERT_EQ(path.size(), 1u);
    // Twips matching the path in pixels: (200, 2000) is (10, 100) px, and (3800, 2000) is (190,
    // 100) px.
    auto start = place(sprite->ID(), 1, 200, 2000);
    start->Name(QStringLiteral("mc"));
    auto end = place(0, 1, 3800, 2000);
    m.swf.FrameCount(5);
    std::vector<std::int32_t> table;
    std::int32_t index = 0;
    // Tweens frames 1 to 4, and frame 5 then places the end. Frame f is expected at arc fraction
    // (f−1)/4, so frame 3 should be at (100, 55).
    m.swf.AddTweenPlaceObjects(1, 4, start, end, path, 0, SWFTweenSymbol{7, false}, table, index,
                               element, 0);
    m.swf.AddPlaceObj(5, end);
    for (int f = 2; f <= 4; ++f)
        m.script(f, QStringLiteral("trace(mc._x + \",\" + mc._y);"));
    m.script(5, QStringLiteral("stop();"));
    // Named path2 because `path` already holds the TweenPath.
    const QString path2 = m.save(QStringLiteral("curved-tween.swf"));
    const e2e::Played played = e2e::Play(path2);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    ASSERT_GE(played.traces.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Trace i comes from frame i+2, so it is checked at fraction (i+1)/4, within half a pixel
        // on each axis.
        const PointF expected = alongCurve({10, 100}, {100, 10}, {190, 100}, (i + 1) / 4.0);
        const QStringList xy = played.traces[i].split(QLatin1Char(','));
        ASSERT_EQ(xy.size(), 2) << played.traces[i].toStdString();
        EXPECT_NEAR(xy[0].toDouble(), expected.x, 0.5) << "frame " << i + 2;
        EXPECT_NEAR(xy[1].toDouble(), expected.y, 0.5) << "frame " << i + 2;
    }
}

} // namespace
