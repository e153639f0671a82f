// Video in whole movies: a stream read from an FLV file and the movie symbol previews parse with
// yaswfp, and the player decodes the frames the placements ask for (pixel probes of H.263
// pictures made of flat grey macroblocks).
#include "E2E.h"
#include "FlvSymbols.h"
#include "StageProbes.h"
#include "core/StoredPath.h"
#include "import/video/MoviePreviewWriter.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using e2e::Probe;

// Luma of each 16 x 16 macroblock (column, row from the top), or none for one left as it was.
using Levels = std::function<std::optional<int>(int, int)>;

// An FLV file of Sorenson H.263 pictures 64 x 32 (four macroblocks by two), 100 ms apart; the
// first picture is a key frame, and so is every picture `keys` names.
std::shared_ptr<clsMovie> loadMovie(const QString& name, const std::vector<Levels>& pictures,
                                    const std::function<bool(int)>& keys) {
    FlvWriter w;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const bool key = i == 0 || keys(i);
        w.video(FlvWriter::videoData(key ? 1 : 2, 2,
                                     FlvWriter::sorensonPicture(64, 32, key, pictures[size_t(i)])),
                100 * static_cast<std::uint32_t>(i));
    }
    const QString path = e2e::MoviePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(w.bytes);
    file.close();
    auto movie = std::make_shared<clsMovie>();
    EXPECT_TRUE(movie->LoadFromFile(StoredPath::FromNative(path)));
    return movie;
}

// The left half (two macroblock columns) and the right half.
Levels halves(std::optional<int> left, std::optional<int> right) {
    return [=](int column, int) { return column < 2 ? left : right; };
}

std::shared_ptr<clsSWFTagDoAction> stopAndTrace(const QString& text) {
    auto action = std::make_shared<clsSWFTagDoAction>();
    action->bufAction(e2e::PushTrace(text) + QByteArray(1, '\x07')); // ActionStop
    return action;
}

// The frames of an FLV stream on a 200 x 150 stage, the video at (20, 40) pixels doubled in
// size: SWF frame i shows movie frame i - 1 and the last stops. Key picture dark | bright, then
// the left half turns light, then the right half darker: each frame is decoded from the one
// before.
QString streamMovie(std::vector<Probe>& probes) {
    const auto movie =
        loadMovie(QStringLiteral("stream.flv"),
                  {halves(60, 200), halves(150, std::nullopt), halves(std::nullopt, 100)},
                  [](int) { return false; });
    clsPropertyMovie property;
    property.inMovie(movie);
    mdlSWFTag::CurrentSWFVersion = 8;
    clsSWFAdmin swf;
    swf.Ver(8);
    swf.SetDimension(0, 4000, 0, 3000, 0);
    swf.BackGroundColor(0xFFFFFF);
    auto stream = swf.GetNewVideoStream(property);
    swf.AddTag(1, stream, true);
    for (std::int32_t k = 0; k < movie->FrameCount(); ++k) {
        swf.AddTag(k + 1, movie->VideoFrameTag(k, stream->ID()), false);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->PlaceID(k == 0 ? stream->ID() : 0);
        place->Depth(1);
        place->Ratio(k);
        if (k == 0)
            place->SetMatrix(2.0f, 2.0f, 0.0f, 400, 800, 0, 0, 0.0f, 0.0f);
        swf.AddPlaceObj(k + 1, place);
    }
    swf.AddTag(movie->FrameCount(), stopAndTrace(QStringLiteral("shown")), false);
    const QRgb white = qRgb(255, 255, 255);
    probes = {{50, 70, e2e::Grey(150), 12},
              {130, 70, e2e::Grey(100), 12},
              {10, 70, white},
              {160, 70, white},
              {50, 30, white},
              {50, 110, white}};
    return e2e::Save(swf, QStringLiteral("stream.swf"));
}

// A 100-frame movie for the previews: the left half has a level of its own in every picture,
// the right half changes only in key pictures.
int leftLevel(int i) {
    return 41 + 2 * i; // odd: never 128
}

int rightLevel(int key) {
    return 30 + key;
}

std::shared_ptr<clsMovie> previewedMovie(int keyEvery) {
    std::vector<Levels> pictures;
    for (int i = 0; i < 100; ++i) {
        const bool key = i % keyEvery == 0;
        pictures.push_back(halves(leftLevel(i), key ? std::optional(rightLevel(i)) : std::nullopt));
    }
    return loadMovie(QStringLiteral("keys%1.flv").arg(keyEvery), pictures,
                     [=](int i) { return i % keyEvery == 0; });
}

QString copied(const QString& from, const QString& name) {
    const QString to = e2e::MoviePath(name);
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

TEST(VideoMovies, StreamFromAnFlvFile) {
    E2E_REQUIRE_TOOLS();
    std::vector<Probe> probes;
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    const QString path = streamMovie(probes);
    mdlSWFTag::CurrentSWFVersion = saved;
    const e2e::Parsed parsed = e2e::Parse(path);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    EXPECT_EQ(parsed.tags,
              (QStringList{"FileAttributes", "SetBackgroundColor", "DefineVideoStream",
                           "VideoFrame", "PlaceObject2", "ShowFrame", "VideoFrame", "PlaceObject2",
                           "ShowFrame", "VideoFrame", "PlaceObject2", "DoAction", "ShowFrame"}));
    e2e::PlayOptions options;
    options.until = QStringLiteral("shown");
    const e2e::Played played = e2e::Play(path, options);
    EXPECT_EQ(played.traces, QStringList{QStringLiteral("shown")});
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join(QLatin1Char('\n')).toStdString();
    e2e::ExpectProbes(path, played, probes);
}

// PreView of frame 130 of a movie with key frames every 25 shows frame 30; Preview2 of frame 45
// with key frames every 30 is 30 frames showing movie frames 30 to 59.
TEST(VideoMovies, MovieSymbolPreviews) {
    E2E_REQUIRE_TOOLS();
    const QString folder = QFileInfo(e2e::MoviePath(QStringLiteral("x"))).absolutePath();
    MoviePreviewWriter writer(folder);
    clsPropertyMovie property;
    property.inMovie(previewedMovie(25));
    writer.PreView(property, 130);
    const QString one = copied(writer.Path(), QStringLiteral("preview.swf"));
    property.inMovie(previewedMovie(30));
    writer.Preview2(property, 45);
    const QString interval = copied(writer.Path(), QStringLiteral("preview2.swf"));

    const e2e::Parsed first = e2e::Parse(one);
    EXPECT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.frames, 1);
    QStringList tags{"DefineVideoStream"};
    for (int i = 25; i <= 30; ++i)
        tags << QStringLiteral("VideoFrame");
    tags << QStringLiteral("PlaceObject2") << QStringLiteral("ShowFrame");
    EXPECT_EQ(first.tags, tags);
    const e2e::Parsed second = e2e::Parse(interval);
    EXPECT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.frames, 30);
    EXPECT_EQ(second.tags.count(QStringLiteral("VideoFrame")), 30);
    EXPECT_EQ(second.tags.count(QStringLiteral("ShowFrame")), 30);

    const std::vector<e2e::Played> played = e2e::PlayAll({one, interval});
    // Frame 30 (frames 25 to 30 decoded from key frame 25).
    e2e::ExpectProbes(
        one, played[0],
        {{16, 16, e2e::Grey(leftLevel(30)), 12}, {48, 16, e2e::Grey(rightLevel(25)), 12}},
        QSize(64, 32));
    // Whichever frame of the interval was on screen: key frame 30's right half, and a left half
    // of a frame from 30 to 59.
    e2e::ExpectProbes(interval, played[1], {{48, 16, e2e::Grey(rightLevel(30)), 12}},
                      QSize(64, 32));
    const int left = qGreen(played[1].Pixel(16, 16));
    EXPECT_GE(left, qGreen(e2e::Grey(leftLevel(30))) - 12);
    EXPECT_LE(left, qGreen(e2e::Grey(leftLevel(59))) + 12);
}

} // namespace
