// Sound layers in generated movies, read back tag by tag: StartSound fields of event, stop,
// MIDI and linked sounds, and the frames streamed sounds cover.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringMedia.h"
#include "model/symbols/clsPropertySound.h"
#include "model/timeline/clsObjSound.h"
#include "tests/support/SoundFixtures.h"

#include <QtEndian>

using namespace modelproject;

namespace {

constexpr int kDefineSound = 14;
constexpr int kStartSound = 15;
constexpr int kStreamHead = 18;
constexpr int kStreamBlock = 19;

// A StartSound decoded: ID, stop flag, in and out points, loops, envelope levels.
struct Start {
    int frame = 0;
    int id = 0;
    bool stop = false;
    qint64 in = -1, out = -1;
    int loops = 1;
    QList<int> levels; // left, right of each envelope point
};

std::vector<Start> starts(const movietags::Movie& movie) {
    std::vector<Start> list;
    for (const auto& t : movie.tags) {
        if (t.code != kStartSound)
            continue;
        const auto* b = reinterpret_cast<const uchar*>(t.body.constData());
        Start s;
        s.frame = t.frame;
        s.id = qFromLittleEndian<quint16>(b);
        const int flags = b[2];
        s.stop = flags & 0x20;
        int at = 3;
        if (flags & 0x01) {
            s.in = qFromLittleEndian<quint32>(b + at);
            at += 4;
        }
        if (flags & 0x02) {
            s.out = qFromLittleEndian<quint32>(b + at);
            at += 4;
        }
        if (flags & 0x04) {
            s.loops = qFromLittleEndian<quint16>(b + at);
            at += 2;
        }
        if (flags & 0x08) {
            const int n = b[at++];
            for (int k = 0; k < n; ++k, at += 8)
                s.levels << qFromLittleEndian<quint16>(b + at + 4)
                         << qFromLittleEndian<quint16>(b + at + 6);
        }
        list.push_back(s);
    }
    return list;
}

QList<int> framesOf(const movietags::Movie& movie, int code) {
    QList<int> frames;
    for (const auto& t : movie.tags)
        if (t.code == code)
            frames << t.frame;
    return frames;
}

QList<int> range(int first, int last) {
    QList<int> list;
    for (int f = first; f <= last; ++f)
        list << f;
    return list;
}

clsObjSound& soundOf(const Key& key) {
    return dynamic_cast<clsObjSound&>(*key->Object());
}

class SoundLayerTest : public GenerationTest {
protected:
    // A sound symbol of a 16-bit mono PCM file of `seconds` at 22050 Hz.
    Symbol wave(double seconds = 5) {
        auto symbol = PcmSound(project, dir.file(QStringLiteral("tone.wav")),
                               static_cast<int>(22050 * seconds));
        EXPECT_TRUE(symbol);
        return symbol;
    }
    Key soundKey(const Layer& layer, int start, int count, int event) {
        auto key = AddKey(layer, start, count);
        soundOf(key).eEvent(event);
        return key;
    }
};

} // namespace

TEST(SoundLevel, PercentToStartSoundLevel) {
    const struct {
        int percent, level;
    } cases[] = {{100, 32768}, {50, 16384}, {0, 0}, {33, 10813}, {1, 327}};
    for (const auto& c : cases)
        EXPECT_EQ(mdlSWFAuthoring::SoundLevel(c.percent), c.level) << c.percent;
}

// A start with points, loops and levels, then a stop. The in point counts 44.1 kHz samples
// whatever the sound's own rate.
TEST_F(SoundLayerTest, EventStartAndStopSounds) {
    auto layer = AddLayer(layers(), wave());
    auto play = soundKey(layer, 3, 4, clsObjSound::EventStart);
    soundOf(play).StartTime(100);
    soundOf(play).StopTime(200);
    soundOf(play).Loops(3);
    soundOf(play).VolumeL(100);
    soundOf(play).VolumeR(50);
    soundKey(layer, 7, 2, clsObjSound::EventStop);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto defines = framesOf(movie, kDefineSound);
    ASSERT_EQ(defines, QList<int>{2});
    const auto list = starts(movie);
    ASSERT_EQ(list.size(), 2u);
    const int id =
        *movietags::DefinedID(*std::find_if(movie.tags.begin(), movie.tags.end(),
                                            [](const auto& t) { return t.code == kDefineSound; }));
    EXPECT_EQ(list[0].frame, 3);
    EXPECT_EQ(list[0].id, id);
    EXPECT_FALSE(list[0].stop);
    EXPECT_EQ(list[0].in, 44100);
    EXPECT_EQ(list[0].out, 88200);
    EXPECT_EQ(list[0].loops, 3);
    EXPECT_EQ(list[0].levels, (QList<int>{32768, 16384}));
    EXPECT_EQ(list[1].frame, 7);
    EXPECT_EQ(list[1].id, id);
    EXPECT_TRUE(list[1].stop);
    EXPECT_TRUE(framesOf(movie, kStreamBlock).isEmpty());
}

// Stream starts at 10 and 30 give two ranges, the second to the movie's end; a stream stop ends
// its range at its own frame. Streams alone define no DefineSound.
TEST_F(SoundLayerTest, StreamRanges) {
    const struct {
        int secondEvent;
        QList<int> heads, blocks;
    } cases[] = {
        {clsObjSound::StreamStart, {10, 30}, range(10, 40)},
        {clsObjSound::StreamStop, {10}, range(10, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondEvent);
        project = ProjectContent{};
        project.SWFVersion = 8;
        auto layer = AddLayer(layers(), wave());
        soundKey(layer, 10, 20, clsObjSound::StreamStart);
        soundKey(layer, 30, 11, c.secondEvent);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movie.frameCount, 40);
        EXPECT_EQ(framesOf(movie, kStreamHead), c.heads);
        EXPECT_EQ(framesOf(movie, kStreamBlock), c.blocks);
        EXPECT_TRUE(framesOf(movie, kDefineSound).isEmpty());
        EXPECT_TRUE(starts(movie).empty());
    }
}

// A MIDI sound and a link to a sound play every key frame, streamed or not, as plain events
// without points; the link plays its imported ID.
TEST_F(SoundLayerTest, MidiAndLinkedSoundsPlayAsPlainEvents) {
    const QString midi = dir.file(QStringLiteral("a.mid"));
    ASSERT_TRUE(fixtures::WriteFile(midi, QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14)));
    auto device = NewSymbol(SymbolType::Sound, &project);
    PropertyOf<clsPropertySound>(device).eFormat(15);
    device->FilePathName(StoredPath::FromNative(midi));
    auto link = Link(project, QStringLiteral("lib.swf"), QStringLiteral("bang"), SymbolType::Sound);
    for (const auto& symbol : {device, link}) {
        auto layer = AddLayer(layers(), symbol);
        auto first = soundKey(layer, 2, 3, clsObjSound::StreamStart);
        soundOf(first).StartTime(100);
        soundOf(first).Loops(2);
        soundKey(layer, 5, 1, clsObjSound::EventStop);
    }
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    auto list = starts(movie);
    ASSERT_EQ(list.size(), 4u);
    std::stable_sort(list.begin(), list.end(),
                     [](const Start& a, const Start& b) { return a.id < b.id; });
    EXPECT_NE(list[0].id, list[2].id);
    for (const int k : {0, 2}) {
        EXPECT_EQ(list[k].frame, 2);
        EXPECT_FALSE(list[k].stop);
        EXPECT_EQ(list[k].in, -1);
        EXPECT_EQ(list[k].out, -1);
        EXPECT_EQ(list[k].loops, 2);
        EXPECT_EQ(list[k + 1].frame, 5);
        EXPECT_TRUE(list[k + 1].stop);
        EXPECT_EQ(list[k + 1].id, list[k].id);
    }
    EXPECT_TRUE(framesOf(movie, kStreamBlock).isEmpty());
}
