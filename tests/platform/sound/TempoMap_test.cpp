#include "platform/sound/TempoMap.h"
#include "tests/support/MidiFiles.h"

#include <gtest/gtest.h>

using fixtures::MidiChunk;
using fixtures::MidiHeader;

TEST(TempoMap, FollowsTheTempoChangesOfEveryTrack) {
    // Format 1: the tempo track halves the tempo's speed at tick 96; the other track changes it
    // again at tick 288. Division 96.
    const QByteArray tempoTrack = QByteArray::fromHex("00FF510307A120" // 500000 at 0
                                                      "60FF51030F4240" // 1000000 at 96
                                                      "00FF2F00");
    const QByteArray noteTrack = QByteArray::fromHex("8140FF510303D090" // 250000 at 192
                                                     "00FF2F00");
    const auto midi = sound::MidiFile::Parse(MidiHeader(1, 2, 96) + MidiChunk("MTrk", tempoTrack) +
                                             MidiChunk("MTrk", noteTrack));
    ASSERT_TRUE(midi);
    ASSERT_EQ(midi->tempos.size(), 3u);
    EXPECT_EQ(midi->tempos[2].tick, 192);
    EXPECT_EQ(midi->tempos[2].microsPerQuarter, 250000);
    const sound::TempoMap map(*midi, 1000);
    // 96 ticks a half second, then a second, then a quarter second.
    const struct {
        std::int64_t tick, sample;
    } cases[] = {{0, 0}, {48, 250}, {96, 500}, {144, 1000}, {192, 1500}, {288, 1750}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.SampleAt(c.tick), c.sample) << c.tick;
        EXPECT_EQ(map.TickAt(c.sample), c.tick) << c.sample;
    }
    EXPECT_EQ(map.TickAt(1010), 144); // a tick lasts 10.4 samples there
    EXPECT_EQ(map.TickAt(1011), 145);
}

TEST(TempoMap, CountsSmpteTicksWhateverTheTempo) {
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second.
    const QByteArray track = QByteArray::fromHex("00FF51030F4240"
                                                 "00FF2F00");
    const auto midi = sound::MidiFile::Parse(MidiHeader(0, 1, 0xE728) + MidiChunk("MTrk", track));
    ASSERT_TRUE(midi);
    const sound::TempoMap map(*midi, 44100);
    EXPECT_EQ(map.SampleAt(1000), 44100);
    EXPECT_EQ(map.TickAt(22050), 500);
}

TEST(TempoMap, TracksOfFormat2FollowOneAnother) {
    // Each track lasts 96 ticks; the second sets its tempo at its own start, tick 96 of the file.
    const QByteArray first = QByteArray::fromHex("60FF2F00");
    const QByteArray second = QByteArray::fromHex("00FF51030F4240"
                                                  "60FF2F00");
    const auto midi = sound::MidiFile::Parse(MidiHeader(2, 2, 96) + MidiChunk("MTrk", first) +
                                             MidiChunk("MTrk", second));
    ASSERT_TRUE(midi);
    EXPECT_EQ(midi->lengthTicks, 192);
    ASSERT_EQ(midi->tempos.size(), 1u);
    EXPECT_EQ(midi->tempos[0].tick, 96);
    EXPECT_EQ(sound::TempoMap(*midi, 100).SampleAt(192), 150);
}

TEST(TempoMap, DivisionZeroHasNoTime) {
    const auto midi = sound::MidiFile::Parse(MidiHeader(0, 1, 0) +
                                             MidiChunk("MTrk", QByteArray::fromHex("60FF2F00")));
    ASSERT_TRUE(midi);
    const sound::TempoMap map(*midi, 44100);
    EXPECT_EQ(map.SampleAt(96), 0);
    EXPECT_EQ(map.TickAt(44100), 0);
}
