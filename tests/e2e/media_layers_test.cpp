// Sound and FLV layers of generated movies in the independent player: event and streamed
// sounds play without player errors, and an FLV layer shows the movie frame its ratio names,
// on the main timeline and inside a sprite.
#include "E2E.h"
#include "FlvSymbols.h"
#include "GeneratedProject.h"
#include "StageProbes.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "import/video/clsMovie.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/timeline/clsObjSound.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

class MediaLayers : public e2e::GeneratedProject {
protected:
    // An FLV of three H.263 pictures 64 x 32, 100 ms apart, each decoded from the one before:
    // dark | bright, then the left half light, then the right half darker.
    Symbol flv() {
        using Levels = std::function<std::optional<int>(int, int)>;
        const auto halves = [](std::optional<int> left, std::optional<int> right) -> Levels {
            return [=](int column, int) { return column < 2 ? left : right; };
        };
        const std::vector<Levels> pictures = {halves(60, 200), halves(150, std::nullopt),
                                              halves(std::nullopt, 100)};
        FlvWriter w;
        for (int i = 0; i < 3; ++i)
            w.video(FlvWriter::videoData(
                        i == 0 ? 1 : 2, 2,
                        FlvWriter::sorensonPicture(64, 32, i == 0, pictures[size_t(i)])),
                    100 * static_cast<std::uint32_t>(i));
        return e2e::FlvSymbol(project, QStringLiteral("layer.flv"), w.bytes);
    }
};

} // namespace

TEST_F(MediaLayers, EventAndStreamedSoundsPlayWithoutErrors) {
    E2E_REQUIRE_TOOLS();
    const auto sound = PcmSound(project, settings.file(QStringLiteral("tone.wav")), 22050);
    ASSERT_TRUE(sound);
    auto events = AddLayer(layers(), sound);
    auto start = AddKey(events, 1, 4);
    dynamic_cast<clsObjSound&>(*start->Object()).VolumeR(50);
    dynamic_cast<clsObjSound&>(*AddKey(events, 5, 2)->Object()).eEvent(clsObjSound::EventStop);
    auto stream = AddLayer(layers(), sound);
    dynamic_cast<clsObjSound&>(*AddKey(stream, 2, 5)->Object()).eEvent(clsObjSound::StreamStart);
    Action(AddLayer(layers(), SymbolType::FrameAction), 6,
           QStringLiteral("stop(); trace(\"end\");"));
    const QString path = generate(QStringLiteral("sound_layers.swf"));
    const auto parsed = e2e::Parse(path);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::Play(path, options);
    EXPECT_EQ(played.traces, QStringList{"end"});
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
}

// The FLV placed at (20, 40) for three frames at 12 frames per second shows movie frames 0, 1
// and 2; where the movie stops (frame 3) the left half is light and the right half darker.
TEST_F(MediaLayers, AnFlvLayerShowsTheFrameItsRatioNames) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const bool inSprite : {false, true}) {
        project = ProjectContent{};
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        project.FrameRate = 12.0F;
        const auto movie = flv();
        LayerCollection* target = &layers();
        Symbol sprite;
        if (inSprite) {
            sprite = Sprite(project, QStringLiteral("clip"), 200, 150);
            target = &LayersOf(sprite);
        }
        auto& e = ElementOf(AddKey(AddLayer(*target, movie), 1, 3));
        e.X(20);
        e.Y(40);
        Action(AddLayer(*target, SymbolType::FrameAction), 3,
               QStringLiteral("stop(); trace(\"shown\");"));
        if (inSprite)
            AddKey(AddLayer(layers(), sprite), 1, 1);
        paths << generate(inSprite ? QStringLiteral("flv_sprite.swf")
                                   : QStringLiteral("flv_layer.swf"));
        const auto parsed = e2e::Parse(paths.back());
        EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
        // The stream is defined ahead of the sprite; the sprite's body holds its video frames.
        EXPECT_EQ(e2e::SpriteBodyFaults(parsed), QStringList{});
        EXPECT_EQ(parsed.tags.count(QStringLiteral("DefineVideoStream")), 1);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("shown");
    const auto played = e2e::PlayAll(paths, options);
    const QRgb white = qRgb(255, 255, 255);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        EXPECT_EQ(played[k].traces, QStringList{"shown"});
        EXPECT_TRUE(played[k].errors.isEmpty()) << played[k].errors.join('\n').toStdString();
        e2e::ExpectProbes(paths[k], played[k],
                          {{30, 56, e2e::Grey(150), 12},
                           {76, 56, e2e::Grey(100), 12},
                           {10, 56, white},
                           {100, 56, white},
                           {30, 30, white}});
    }
}
