// The edit-view movie in the independent player: the one-frame movie of a frame draws what the
// generated movie draws when it holds at that frame (tweens, a morph, a frame-by-frame layer, a
// one-frame sprite, a vector mask), and an FLV layer shows the key frame at or before the frame.
#include "E2E.h"
#include "FlvSymbols.h"
#include "StageProbes.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringCommand.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "import/video/clsMovie.h"
#include "model/elements/clsObjVector.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/timeline/clsObjBackGround.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorSquares.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace modelproject;

namespace {

class EditView : public ::testing::Test {
protected:
    EditView() {
        mdlMain::SetUserFileFolder(settings.path());
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        project.FrameRate = 12.0F;
    }
    ~EditView() override { mdlMain::SetUserFileFolder(QString()); }

    LayerCollection& layers() { return *project.colMainLayer; }

    // A white background from frame 1 to `frames`.
    void whiteBackground(std::int32_t frames) {
        auto key = AddKey(AddLayer(layers(), SymbolType::Background), 1, frames);
        auto& back = dynamic_cast<clsObjBackGround&>(*key->Object());
        back.BackColorRed(255);
        back.BackColorGreen(255);
        back.BackColorBlue(255);
    }

    // The whole movie, holding at `frame` (an action layer at the end of the layer table, which
    // takes no depth).
    QString generateHeldAt(std::int32_t frame, const QString& name) {
        auto actions = AddLayer(layers(), SymbolType::FrameAction);
        Action(actions, frame, QStringLiteral("stop(); trace(\"held\");"));
        generation.Adopt(project);
        const QString path = e2e::MoviePath(name);
        generation.Generate(project, path);
        layers().Remove(layers().Count());
        return path;
    }

    // The edit view of `frame`, as the canvas writes it.
    QString editView(std::int32_t frame, const QString& name) {
        generation.Adopt(project);
        clsSWFAdmin swf;
        swf.SetDimension(0, project.MainWidth * 20, 0, project.MainHeight * 20, 0);
        swf.FrameRate(project.FrameRate);
        swf.Ver(mdlSWFTag::CurrentSWFVersion);
        swf.FontAdmin(generation.Fonts());
        const QString path = e2e::MoviePath(name);
        mdlSWFAuthoring::PlaceList hits;
        mdlSWFAuthoring::MakeEditSWF(swf, project.colSymbol, project.colMainLayer, 0, frame, path,
                                     1, -1, hits);
        return path;
    }

    TempDir settings;
    ScriptedPrompt prompt;
    headless::Generation generation;
    ProjectContent project;
};

clsLayerObjElement& at(const Key& key, float x, float y) {
    auto& e = ElementOf(key);
    e.X(x);
    e.Y(y);
    return e;
}

// Pixels whose colours differ by more than `tolerance` in some channel.
int differing(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    return n;
}

// Frames inside a moving, turning tween, a morph tween, a frame-by-frame run, a one-frame
// sprite and a vector mask over a bitmap, each compared with the generated movie held there.
TEST_F(EditView, DrawsWhatTheMovieDrawsAtTheFrame) {
    E2E_REQUIRE_TOOLS();
    whiteBackground(12);
    // A green square moving right and turning over frames 1 to 8.
    auto moving = AddLayer(layers(), Bitmap(project, Color(0, 160, 0), 30, 30));
    at(AddKey(moving, 1, 8, true), 10, 10);
    at(AddKey(moving, 9, 4), 130, 40).Angle(60);
    // A square morphing into a bigger one over frames 1 to 6.
    const auto start = Squares(project, 1, 200);
    PropertyOf<clsPropertyVector>(start).MorphSymbol(Squares(project, 1, 900));
    auto morph = AddLayer(layers(), start);
    at(AddKey(morph, 1, 6, true), 10, 100);
    at(AddKey(morph, 7, 6), 30, 90);
    // A square free-transformed into a wider quadrilateral, tweening into a plain one.
    auto turned = AddLayer(layers(), Squares(project, 1, 400));
    auto bent = AddKey(turned, 1, 6, true);
    at(bent, 60, 50);
    auto& corners = dynamic_cast<clsObjVector&>(*bent->Object());
    corners.blFreeTrans(true);
    corners.FreeTransPoint(0, POINT{0, 0});
    corners.FreeTransPoint(1, POINT{800, 100});
    corners.FreeTransPoint(2, POINT{700, 400});
    corners.FreeTransPoint(3, POINT{0, 400});
    at(AddKey(turned, 7, 6), 60, 60);
    // Pictures of three colours, two frames each.
    const auto koma = Koma(project,
                           {Bitmap(project, Color(255, 200, 0), 20, 20),
                            Bitmap(project, Color(0, 200, 255), 20, 20),
                            Bitmap(project, Color(120, 0, 160), 20, 20)},
                           2);
    at(AddKey(AddLayer(layers(), koma), 1, 12), 160, 110);
    // A sprite of one frame: two overlapping bitmaps.
    auto clip = Sprite(project, QStringLiteral("clip"), 40, 40);
    at(AddKey(AddLayer(LayersOf(clip), Bitmap(project, Color(0, 0, 200), 20, 20)), 1, 1), 0, 0);
    at(AddKey(AddLayer(LayersOf(clip), Bitmap(project, Color(200, 0, 200), 20, 20)), 1, 1), 10, 10);
    at(AddKey(AddLayer(layers(), clip), 1, 12), 80, 100);
    // A bitmap of 60 pixels masked by the vector of 30 below it in the table, which tweens
    // right.
    at(AddKey(AddLayer(layers(), Bitmap(project, Color(40, 40, 40), 60, 60)), 1, 12), 110, 0);
    auto mask = AddLayer(layers(), Squares(project, 1, 600));
    mask->ClippingDepth(1);
    at(AddKey(mask, 1, 10, true), 100, 5);
    at(AddKey(mask, 11, 2), 140, 5);

    const std::vector<std::int32_t> frames = {1, 4, 6, 8, 11};
    QStringList movies, views;
    for (const std::int32_t frame : frames) {
        movies << generateHeldAt(frame, QStringLiteral("held_%1.swf").arg(frame));
        views << editView(frame, QStringLiteral("edit_%1.swf").arg(frame));
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('\n').toStdString();
    e2e::PlayOptions held;
    held.until = QStringLiteral("held");
    const auto playedMovies = e2e::PlayAll(movies, held);
    const auto playedViews = e2e::PlayAll(views);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << frames[k]);
        ASSERT_TRUE(e2e::Parse(views[k]).ok);
        ASSERT_TRUE(playedMovies[k].ok) << playedMovies[k].error.toStdString();
        ASSERT_TRUE(playedViews[k].ok) << playedViews[k].error.toStdString();
        EXPECT_EQ(playedMovies[k].traces, QStringList{"held"});
        EXPECT_TRUE(playedViews[k].errors.isEmpty())
            << playedViews[k].errors.join('\n').toStdString();
        // The same picture, but for anti-aliased edges.
        EXPECT_LE(differing(playedMovies[k].screenshot, playedViews[k].screenshot, 24), 40);
    }
}

// An FLV layer shows the key frame at or before the movie frame the layer has reached, so that
// it decodes alone: what the movie held at that key frame's own frame shows.
TEST_F(EditView, VideoShowsTheKeyFrameAtOrBeforeTheFrame) {
    E2E_REQUIRE_TOOLS();
    project.FrameRate = 10.0F; // one movie frame per SWF frame
    // Pictures 100 ms apart, 64 x 32 pixels of flat macroblocks; key frames 0 and 4.
    using Level = std::optional<int>;
    const auto halves = [](Level left, Level right) {
        return [=](int column, int) { return column < 2 ? left : right; };
    };
    const std::vector<std::function<Level(int, int)>> pictures = {
        halves(40, 40),   halves(200, Level()), halves(Level(), 90), halves(160, Level()),
        halves(120, 220), halves(Level(), 30),  halves(60, Level()),
    };
    FlvWriter flv;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const bool key = i == 0 || i == 4;
        flv.video(FlvWriter::videoData(
                      key ? 1 : 2, 2, FlvWriter::sorensonPicture(64, 32, key, pictures[size_t(i)])),
                  100 * static_cast<std::uint32_t>(i));
    }
    const auto video = e2e::FlvSymbol(project, QStringLiteral("pictures.flv"), flv.bytes);
    ASSERT_EQ(clsMovie::Of(PropertyOf<clsPropertyMovie>(video))->FrameCount(), 7);
    whiteBackground(7);
    at(AddKey(AddLayer(layers(), video), 1, 7), 20, 20);

    // The edit view of each frame against the movie held at its key frame's frame.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {1, 1}, {3, 1}, {4, 1}, {5, 5}, {7, 5}};
    QStringList views, movies;
    for (const auto& [frame, keyFrame] : cases) {
        views << editView(frame, QStringLiteral("edit_video_%1.swf").arg(frame));
        movies << generateHeldAt(keyFrame, QStringLiteral("held_video_%1.swf").arg(frame));
    }
    // What a frame after a key frame shows differs from the key frame: the comparison sees it.
    movies << generateHeldAt(3, QStringLiteral("held_video_delta.swf"));
    e2e::PlayOptions held;
    held.until = QStringLiteral("held");
    const auto playedMovies = e2e::PlayAll(movies, held);
    const auto playedViews = e2e::PlayAll(views);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << cases[k].first);
        ASSERT_TRUE(e2e::Parse(views[static_cast<int>(k)]).ok);
        ASSERT_TRUE(playedMovies[k].ok) << playedMovies[k].error.toStdString();
        ASSERT_TRUE(playedViews[k].ok) << playedViews[k].error.toStdString();
        EXPECT_LE(differing(playedMovies[k].screenshot, playedViews[k].screenshot, 12), 0);
    }
    EXPECT_GT(differing(playedMovies.back().screenshot, playedViews[1].screenshot, 12), 500);
}

// An FLV layer whose start lies past its file's end (a shorter file put in its place) shows the
// file's last picture, one whose file holds sound only shows none, and the layers around them draw:
// the edit view of a frame draws what the movie held there draws.
TEST_F(EditView, VideoPastItsEndOrWithoutPicturesLeavesTheOtherLayers) {
    E2E_REQUIRE_TOOLS();
    project.FrameRate = 10.0F;
    // Four pictures 100 ms apart, key pictures 0 and 3: the last is dark | light.
    using Level = std::optional<int>;
    const auto halves = [](Level left, Level right) {
        return [=](int column, int) { return column < 2 ? left : right; };
    };
    const std::vector<std::function<Level(int, int)>> pictures = {
        halves(200, 200), halves(120, Level()), halves(Level(), 160), halves(60, 220)};
    FlvWriter shorter;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const bool key = i == 0 || i == 3;
        shorter.video(
            FlvWriter::videoData(key ? 1 : 2, 2,
                                 FlvWriter::sorensonPicture(64, 32, key, pictures[size_t(i)])),
            100 * static_cast<std::uint32_t>(i));
    }
    FlvWriter soundOnly;
    for (std::uint32_t i = 0; i < 3; ++i)
        soundOnly.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), i * 100);
    const auto past = e2e::FlvSymbol(project, QStringLiteral("shorter.flv"), shorter.bytes);
    PropertyOf<clsPropertyMovie>(past).StartFrame(20);
    const auto silent = e2e::FlvSymbol(project, QStringLiteral("sound_only.flv"), soundOnly.bytes);
    ASSERT_EQ(clsMovie::Of(PropertyOf<clsPropertyMovie>(silent))->FrameCount(), 0);
    // Reading it says so once, as an import does; the edit view and the movie add nothing.
    ASSERT_EQ(prompt.messages.size(), 1u);
    prompt.messages.clear();

    at(AddKey(AddLayer(layers(), Bitmap(project, Color(200, 0, 0), 30, 30)), 1, 4), 10, 10);
    at(AddKey(AddLayer(layers(), past), 1, 4), 60, 20);
    at(AddKey(AddLayer(layers(), silent), 1, 4), 60, 80);
    at(AddKey(AddLayer(layers(), Bitmap(project, Color(0, 160, 0), 40, 40)), 1, 4), 40, 70);
    whiteBackground(4);
    const QString view = editView(3, QStringLiteral("edit_video_missing.swf"));
    const QString movie = generateHeldAt(3, QStringLiteral("held_video_missing.swf"));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('\n').toStdString();
    for (const QString& path : {view, movie}) {
        const e2e::Parsed parsed = e2e::Parse(path);
        EXPECT_TRUE(parsed.ok) << path.toStdString() << ": " << parsed.error.toStdString();
    }
    e2e::PlayOptions held;
    held.until = QStringLiteral("held");
    const auto playedMovie = e2e::Play(movie, held);
    const auto playedView = e2e::Play(view);
    ASSERT_TRUE(playedMovie.ok) << playedMovie.error.toStdString();
    ASSERT_TRUE(playedView.ok) << playedView.error.toStdString();
    EXPECT_EQ(playedMovie.traces, QStringList{"held"});
    EXPECT_TRUE(playedView.errors.isEmpty()) << playedView.errors.join('\n').toStdString();
    // The last picture, the red square above, the green one below the silent video's place.
    const QRgb white = qRgb(255, 255, 255);
    e2e::ExpectProbes(view, playedView,
                      {{76, 36, e2e::Grey(60), 12},
                       {108, 36, e2e::Grey(220), 12},
                       {25, 25, qRgb(200, 0, 0)},
                       {50, 100, qRgb(0, 160, 0)},
                       {90, 100, white},
                       {140, 60, white}});
    EXPECT_LE(differing(playedMovie.screenshot, playedView.screenshot, 12), 0);
}

// The page the generate command writes beside the movie (the HTML option on) plays it: the
// browser player takes over its object element, the movie's first frame traces and draws.
TEST_F(EditView, PageBesideTheMoviePlaysIt) {
    E2E_REQUIRE_TOOLS();
    mdlMain::SaveFlgMakeHTML(true);
    whiteBackground(1);
    at(AddKey(AddLayer(layers(), Bitmap(project, Color(200, 0, 0), 40, 40)), 1, 1), 20, 30);
    Action(AddLayer(layers(), SymbolType::FrameAction), 1,
           QStringLiteral("stop(); trace(\"page\");"));
    generation.Adopt(project);
    const QString movie = e2e::MoviePath(QStringLiteral("paged.swf"));
    prompt.QueueFiles({movie});
    mdlSWFAuthoring::AuthoringWindow window;
    window.MainWidth = project.MainWidth;
    window.MainHeight = project.MainHeight;
    window.ProjectFrameRate = project.FrameRate;
    window.colSymbol = &project.colSymbol;
    window.colMainLayer = project.colMainLayer;
    window.inFontAdmin = generation.Fonts();
    mdlSWFAuthoring::mnuAuthoring_Click(window);
    mdlMain::SaveFlgMakeHTML(false);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('\n').toStdString();
    const QString page = e2e::MoviePath(QStringLiteral("paged.html"));
    ASSERT_TRUE(QFileInfo::exists(page));
    e2e::PlayOptions options;
    options.until = QStringLiteral("page");
    const auto played = e2e::Play(page, options);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_EQ(played.traces, QStringList{"page"});
    // The movie sits at the page's top left, inside the body's margin.
    bool red = false;
    for (int y = 30; y < 90 && !red; ++y)
        for (int x = 20; x < 80 && !red; ++x)
            red = played.Pixel(x, y) == qRgb(200, 0, 0);
    EXPECT_TRUE(red);
}

} // namespace
