// FLV movie layers in generated movies, read back tag by tag: the video frames each SWF frame
// carries, the ratios of the placements, one stream per layer, and the codec warnings.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "tests/import/FlvWriter.h"

#include <QtEndian>

#include <map>

using namespace modelproject;

namespace {

constexpr int kDefineVideoStream = 60;
constexpr int kVideoFrame = 61;

// "frame:movie frame" of every VideoFrame tag.
QStringList videoFrames(const movietags::Movie& movie, int streamID) {
    QStringList list;
    for (const auto& t : movie.tags) {
        if (t.code != kVideoFrame)
            continue;
        const auto* b = reinterpret_cast<const uchar*>(t.body.constData());
        if (qFromLittleEndian<quint16>(b) == streamID)
            list << QStringLiteral("%1:%2").arg(t.frame).arg(qFromLittleEndian<quint16>(b + 2));
    }
    return list;
}

std::vector<int> streamIDs(const movietags::Movie& movie) {
    std::vector<int> ids;
    for (const auto& t : movie.tags)
        if (t.code == kDefineVideoStream)
            ids.push_back(*movietags::DefinedID(t));
    return ids;
}

// "frame:ratio" of the placements at `depth`.
QStringList ratios(const movietags::Movie& movie, int depth) {
    QStringList list;
    for (const auto& p : movietags::Places(movie))
        if (p.depth == depth)
            list << QStringLiteral("%1:%2").arg(p.frame).arg(p.ratio ? *p.ratio : -1);
    return list;
}

class VideoLayerTest : public GenerationTest {
protected:
    // A movie symbol of an FLV file: `count` H.263 pictures 100 ms apart, a key frame every
    // `keyEvery`; `codec` other than 2 labels the same payloads so.
    Symbol flv(int count, int keyEvery = 5, std::uint8_t codec = 2) {
        FlvWriter w;
        for (int i = 0; i < count; ++i) {
            const bool key = i % keyEvery == 0;
            QByteArray payload = QByteArray("\x00pic", 4);
            if (codec == 2)
                payload = FlvWriter::h263Header(6);
            else if (codec == 3 || codec == 6)
                payload = FlvWriter::screenHeader(160, 120);
            w.video(FlvWriter::videoData(key ? 1 : 2, codec, payload),
                    100 * static_cast<std::uint32_t>(i));
        }
        const QString file = dir.file(QStringLiteral("movie%1.flv").arg(++files_));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(w.bytes);
        out.close();
        auto loaded = std::make_shared<clsMovie>();
        if (count > 0) {
            EXPECT_TRUE(loaded->LoadFromFile(StoredPath::FromNative(file)));
        }
        auto symbol = NewSymbol(SymbolType::Movie, &project);
        symbol->FilePathName(StoredPath::FromNative(file));
        PropertyOf<clsPropertyMovie>(symbol).inMovie(loaded);
        return symbol;
    }
    int files_ = 0;
};

} // namespace

// At 12 frames per second SWF frame j of a run shows the movie frame at t0 + 41 + 83 j ms; the
// first frame copies from the key frame at or before the start, the next ones what is new.
TEST_F(VideoLayerTest, FramesAndRatiosOfARun) {
    const struct {
        const char* name;
        float rate;
        int startFrame;
        QStringList frames, ratios;
    } cases[] = {
        // 41, 124, 207, 290 ms.
        {"from the start", 12.0F, 1, {"3:0", "4:1", "5:2"}, {"3:0", "4:1", "5:2", "6:2"}},
        // From movie frame 3 (300 ms): 341, 424, 507, 590 ms; decoding starts at key frame 0.
        {"from frame 4",
         12.0F,
         4,
         {"3:0", "3:1", "3:2", "3:3", "4:4", "5:5"},
         {"3:3", "4:4", "5:5", "6:5"}},
        // Below half a frame per second the rate counts as 1: 499, 1499, ... ms.
        {"rate 0.4",
         0.4F,
         1,
         {"3:0", "3:1", "3:2", "3:3", "3:4", "4:5", "4:6", "4:7", "4:8", "4:9"},
         {"3:4", "4:9", "5:9", "6:9"}},
        // A start past the movie's end (a shorter file) shows the last frame, from its key frame.
        {"start past the end",
         12.0F,
         50,
         {"3:5", "3:6", "3:7", "3:8", "3:9"},
         {"3:9", "4:9", "5:9", "6:9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project = ProjectContent{};
        project.SWFVersion = 8;
        project.FrameRate = c.rate;
        auto symbol = flv(10);
        PropertyOf<clsPropertyMovie>(symbol).StartFrame(c.startFrame);
        auto layer = AddLayer(layers(), symbol);
        AddKey(layer, 3, 2);
        AddKey(layer, 5, 2);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        const auto ids = streamIDs(movie);
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(videoFrames(movie, ids[0]), c.frames);
        EXPECT_EQ(ratios(movie, 16383), c.ratios);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// Two layers of one symbol get a stream each; an FLV without frames still gets its stream and
// places it with no video frames.
TEST_F(VideoLayerTest, OwnStreamPerLayerAndEmptyMovies) {
    auto symbol = flv(4);
    AddKey(AddLayer(layers(), symbol), 1, 3);
    AddKey(AddLayer(layers(), symbol), 2, 2);
    AddKey(AddLayer(layers(), flv(0)), 1, 2);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    // Streams in file order: the first layer's and the empty one's in frame 1, the second
    // layer's in its first frame.
    const auto ids = streamIDs(movie);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(videoFrames(movie, ids[0]), (QStringList{"1:0", "2:1", "3:2"}));
    EXPECT_EQ(videoFrames(movie, ids[2]), (QStringList{"2:0", "3:1"}));
    EXPECT_TRUE(videoFrames(movie, ids[1]).isEmpty());
    EXPECT_EQ(ratios(movie, 16382), (QStringList{"2:0", "3:1"}));
    EXPECT_EQ(ratios(movie, 16381), (QStringList{"1:0", "2:0"}));
}

// A long run keeps pace with the movie's clock: at 24 frames per second the first SWF frame of
// each second shows the picture of that second (10 pictures a second), not one that lags a
// little more each second.
TEST_F(VideoLayerTest, LongRunKeepsPaceWithTheMovie) {
    project.FrameRate = 24.0F;
    AddKey(AddLayer(layers(), flv(40)), 1, 73);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const QStringList shown = ratios(movie, 16383);
    ASSERT_EQ(shown.size(), 73);
    for (int second = 0; second <= 3; ++second)
        EXPECT_EQ(shown[24 * second],
                  QStringLiteral("%1:%2").arg(1 + 24 * second).arg(10 * second));
}

TEST_F(VideoLayerTest, CodecWarningsByVersion) {
    const struct {
        std::uint8_t codec;
        int version;
        QString message; // empty: none
    } cases[] = {
        {3, 6, QStringLiteral("SWF6ではScreen Video形式のFLVは再生できない可能性があります。")},
        {3, 7, {}},
        {4, 6, QStringLiteral("SWF6ではOn2 VP6形式のFLVは再生できない可能性があります。")},
        {4, 7, QStringLiteral("SWF7ではOn2 VP6形式のFLVは再生できない可能性があります。")},
        {4, 8, {}},
        {5, 7, QStringLiteral("SWF7ではOn2 VP6 (Alpha)形式のFLVは再生できない可能性があります。")},
        {6, 7, QStringLiteral("SWF7ではScreen Video V2形式のFLVは再生できない可能性があります。")},
        {2, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.codec) << " at " << c.version);
        project = ProjectContent{};
        project.SWFVersion = c.version;
        prompt.messages.clear();
        AddKey(AddLayer(layers(), flv(2, 1, c.codec)), 1, 2);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(streamIDs(movie).size(), 1u);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.messages.empty());
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text, c.message);
            EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        }
    }
}

// An FLV layer inside a sprite: the sprite's body holds the layer's placements and video frames
// only; the stream is defined ahead of the sprite, in the frame the sprite is defined in (1 for a
// sprite shown from the start, 2 for one first met later), also for a sprite inside a sprite.
TEST_F(VideoLayerTest, StreamOfALayerInASpriteIsDefinedBeforeTheSprite) {
    const struct {
        const char* name;
        int start; // of the main timeline's key frame
        bool nested;
        int frame; // of the stream's and the sprite's definitions
    } cases[] = {
        {"shown from frame 1", 1, false, 1},
        {"first shown in frame 3", 3, false, 2},
        {"in a sprite's sprite", 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project = ProjectContent{};
        project.SWFVersion = 8;
        project.FrameRate = 12.0F;
        auto clip = Sprite(project, QStringLiteral("clip"));
        AddKey(AddLayer(LayersOf(clip), flv(4)), 1, 3);
        auto shown = clip;
        if (c.nested) {
            shown = Sprite(project, QStringLiteral("holder"));
            AddKey(AddLayer(LayersOf(shown), clip), 1, 3);
        }
        AddKey(AddLayer(layers(), shown), c.start, 3);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movietags::SpriteBodyFaults(movie), QStringList{});
        const auto ids = streamIDs(movie);
        ASSERT_EQ(ids.size(), 1u);
        std::map<int, int> frameOf; // definition frames by ID
        for (const auto& t : movie.tags)
            if (const auto id = movietags::DefinedID(t))
                frameOf[*id] = t.frame;
        const int clipID = clip->DefineID();
        EXPECT_EQ(frameOf[ids[0]], c.frame);
        EXPECT_EQ(frameOf[clipID], c.frame);
        const auto body = movietags::Sprite(movie, clipID);
        ASSERT_TRUE(body.ok);
        EXPECT_EQ(videoFrames(body, ids[0]), (QStringList{"1:0", "2:1", "3:2"}));
        EXPECT_EQ(ratios(body, 16383), (QStringList{"1:0", "2:1", "3:2"}));
    }
}
