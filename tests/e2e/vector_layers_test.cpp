// Vector layers of generated movies in the independent player: a morph tween's start, midway
// and end shapes, a free-transformed key frame inside its corners, a vector mask, and a button
// whose hit area is made from its vector up state.
#include "E2E.h"
#include "GeneratedProject.h"
#include "StageProbes.h"
#include "core/ProgramFolder.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsObjVector.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyButton.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

class VectorLayers : public e2e::GeneratedProject {
protected:
    void reset() { NewProject(8); }
    // Generated and parsed whole.
    QString generate(const QString& name) {
        const QString path = GeneratedProject::generate(name);
        const auto parsed = e2e::Parse(path);
        EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
        return path;
    }
    LayerCollection& layers() { return *project.colMainLayer; }

    // A red square of `side` pixels from (0, 0), one sub-shape.
    Symbol square(std::int32_t side) {
        clsVector v;
        v.SetRectShape(0, 0, side * 20, side * 20, static_cast<std::int32_t>(0xFF0000FF));
        auto symbol = NewSymbol(SymbolType::Vector, &project);
        auto& p = PropertyOf<clsPropertyVector>(symbol);
        p.inVector(v.inVector());
        p.Width(side);
        p.height(side);
        return symbol;
    }
    // Plays the movie to its "end" trace and checks the stage there.
    static void playToTheEnd(const QString& path, const std::vector<e2e::Probe>& probes) {
        e2e::PlayOptions options;
        options.until = QStringLiteral("end");
        const auto played = e2e::Play(path, options);
        EXPECT_EQ(played.traces, QStringList{"end"});
        EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
        e2e::ExpectProbes(path, played, probes);
    }
    // A frame action that stops the timeline (the main one, or `into`) at `frame` and traces.
    void stopAt(std::int32_t frame, LayerCollection* into = nullptr) {
        Action(AddLayer(into ? *into : layers(), SymbolType::FrameAction), frame,
               QStringLiteral("stop(); trace(\"end\");"));
    }
};

clsLayerObjElement& at(const Key& key, std::int32_t x, std::int32_t y) {
    auto& e = ElementOf(key);
    e.X(x);
    e.Y(y);
    return e;
}

} // namespace

// A square of 10 pixels morphing into one of 50 over four frames, placed at (20, 20): 10, 30
// and 50 pixels wide at frames 1, 3 and 5.
TEST_F(VectorLayers, AMorphTweenShowsStartMidwayAndEndShapes) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t frame : {1, 3, 5}) {
        reset();
        const auto start = square(10);
        PropertyOf<clsPropertyVector>(start).MorphSymbol(square(50));
        auto layer = AddLayer(layers(), start);
        at(AddKey(layer, 1, 4, true), 20, 20);
        at(AddKey(layer, 5, 1), 20, 20);
        stopAt(frame);
        paths << generate(QStringLiteral("morph_%1.swf").arg(frame));
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    const std::vector<std::vector<e2e::Probe>> probes = {
        {{25, 25, kRed}, {35, 35, kWhite}},
        {{25, 25, kRed}, {45, 45, kRed}, {55, 55, kWhite}},
        {{25, 25, kRed}, {65, 65, kRed}, {75, 75, kWhite}},
    };
    for (qsizetype k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        EXPECT_EQ(played[k].traces, QStringList{"end"});
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
        e2e::ExpectProbes(paths[k], played[k], probes[k]);
    }
}

// A 50-pixel square whose key frame is free-transformed into 100 x 50 pixels, at (10, 10); and a
// vector mask of 20 pixels over a blue bitmap of 60.
TEST_F(VectorLayers, FreeTransformedKeyFramesAndVectorMasksDrawWhereExpected) {
    E2E_REQUIRE_TOOLS();
    reset();
    auto layer = AddLayer(layers(), square(50));
    auto key = AddKey(layer, 1, 2);
    at(key, 10, 10);
    auto& v = dynamic_cast<clsObjVector&>(*key->Object());
    v.blFreeTrans(true);
    v.FreeTransPoint(0, POINT{0, 0});
    v.FreeTransPoint(1, POINT{2000, 0});
    v.FreeTransPoint(2, POINT{2000, 1000});
    v.FreeTransPoint(3, POINT{0, 1000});
    const auto blue = Bitmap(project, Color(0, 0, 255), 60, 60);
    at(AddKey(AddLayer(layers(), blue), 1, 2), 120, 80);
    auto mask = AddLayer(layers(), square(20));
    mask->ClippingDepth(1);
    at(AddKey(mask, 1, 2), 130, 90);
    stopAt(2);
    const QString path = generate(QStringLiteral("free_mask.swf"));
    playToTheEnd(path, {{100, 20, kRed},    // inside the stretched corners
                        {15, 55, kRed},     // near the lower left corner
                        {20, 70, kWhite},   // below them
                        {120, 20, kWhite},  // right of them
                        {140, 100, kBlue},  // the bitmap inside the mask
                        {170, 130, kWhite}, // the bitmap outside the mask
                        {125, 85, kWhite}});
}

// A 20-pixel square at (50, 50) whose free-transformed key frame (frames 1-3) tweens into a plain
// one (frames 4-6); and a mask of 30 pixels at (130, 90) over a blue bitmap of 60 at (120, 80)
// whose key frame at frames 3-5 tweens free-transformed after a plain one. At frame 4 the square
// stands at (50, 50) and the bitmap shows only inside the mask: on the main timeline, and on the
// timeline of a sprite of the stage's size at (0, 0), whose body holds only its timeline (the
// shapes made for the free-transformed key frames are defined ahead of it).
TEST_F(VectorLayers, AfterAFreeTransformedTweenShapesStayInPlaceAndMasksClip) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const bool inSprite : {false, true}) {
        reset();
        LayerCollection* target = &layers();
        Symbol sprite;
        if (inSprite) {
            sprite = Sprite(project, QStringLiteral("clip"), 200, 150);
            target = &LayersOf(sprite);
        }
        const auto freeTransform = [](const Key& key) {
            auto& v = dynamic_cast<clsObjVector&>(*key->Object());
            v.blFreeTrans(true);
            v.FreeTransPoint(0, POINT{0, 0});
            v.FreeTransPoint(1, POINT{600, 0});
            v.FreeTransPoint(2, POINT{600, 600});
            v.FreeTransPoint(3, POINT{0, 600});
        };
        auto layer = AddLayer(*target, square(20));
        const auto tweened = AddKey(layer, 1, 3, true);
        freeTransform(tweened);
        at(tweened, 50, 50);
        at(AddKey(layer, 4, 3), 50, 50);
        const auto blue = Bitmap(project, Color(0, 0, 255), 60, 60);
        at(AddKey(AddLayer(*target, blue), 1, 6), 120, 80);
        auto mask = AddLayer(*target, square(30));
        mask->ClippingDepth(1);
        at(AddKey(mask, 1, 2), 130, 90);
        const auto masking = AddKey(mask, 3, 3, true);
        freeTransform(masking);
        at(masking, 130, 90);
        at(AddKey(mask, 6, 1), 130, 90);
        stopAt(4, target);
        if (inSprite)
            AddKey(AddLayer(layers(), sprite), 1, 1);
        paths << generate(inSprite ? QStringLiteral("after_free_tween_sprite.swf")
                                   : QStringLiteral("after_free_tween.swf"));
        const auto parsed = e2e::Parse(paths.back());
        EXPECT_EQ(e2e::SpriteBodyFaults(parsed), QStringList{});
        EXPECT_EQ(parsed.tags.count(QStringLiteral("DefineSprite")), inSprite ? 1 : 0);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    for (qsizetype k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        EXPECT_EQ(played[k].traces, QStringList{"end"});
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
        e2e::ExpectProbes(paths[k], played[k],
                          {{60, 60, kRed},       // the square in place
                           {5, 5, kWhite},       // not at the stage's corner
                           {140, 100, kBlue},    // the bitmap inside the mask
                           {170, 130, kWhite}}); // the bitmap outside the mask
    }
}

// A button whose up state is a vector square of 40 pixels at (50, 50), with the automatic hit
// area: a click inside the square runs its script.
TEST_F(VectorLayers, AnAutomaticHitAreaReactsToAClickInsideTheUpState) {
    E2E_REQUIRE_TOOLS();
    reset();
    auto button = Button(project, square(40));
    PropertyOf<clsPropertyButton>(button).blAutoHitTest(true);
    auto layer = AddLayer(layers(), button);
    layer->inScript()->Script(QStringLiteral("on (release) { trace(\"clicked\"); }"));
    at(AddKey(layer, 1, 1), 50, 50);
    const QString path = generate(QStringLiteral("vector_button.swf"));
    e2e::PlayOptions options;
    options.clicks = {QPoint(85, 85)};
    options.until = QStringLiteral("clicked");
    const auto played = e2e::Play(path, options);
    EXPECT_EQ(played.traces, QStringList{"clicked"});
    e2e::ExpectProbes(path, played, {{70, 70, kRed}, {20, 20, kWhite}});
}
