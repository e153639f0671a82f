/*
 * Tests the STools MIDI player against a song whose tempo changes partway. MTReadFile loads the
 * song, and MTPlay or MTCont opens a scripted audio output. Each Take of samples from that output
 * moves the tick counter that MTGetPlayCount reports. Reaching the song's last tick ends playback,
 * which MTIsPlay shows. The tests check tick counts after set amounts of audio, continuing from a
 * set count, silent output without patches, and refusal of files that are not MIDI.
 */
#include "import/sound/STools.h"
#include "platform/sound/MidiSource.h"
#include "tests/support/MidiFiles.h"
#include "tests/support/ScriptedAudioSink.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace STools;

// One second of output at the MIDI renderer's rate; the sink's format must report this same rate.
constexpr std::int64_t kSecond = sound::kMidiSampleRate;

class SToolsPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file(QStringLiteral("song.mid"));
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::TempoChangeSong()));
    }
    // Stops playback and restores the system patch configuration, since
    // PlaysSilentlyWithoutPatches points it at a missing file and later tests need the patches
    // back.
    void TearDown() override {
        MTStop();
        sound::SetMidiPatchConfig(QStringLiteral("/etc/wildmidi/wildmidi.cfg"));
    }

    fixtures::ScriptedAudio audio;
    TempDir dir;
    QString path;
};

bool silent(const std::vector<std::int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t v) { return v == 0; });
}

} // namespace

TEST_F(SToolsPlayback, CountsTicksAsTheTempoSays) {
    ASSERT_TRUE(MTReadFile(path));
    MTSetVolume(100);
    MTSetLoop(0);
    // 2400 ticks in all; the counts below imply 960 ticks in the first second and 480 a second
    // after it, so the song lasts four seconds.
    EXPECT_EQ(MTGetLength(), 2400);
    EXPECT_EQ(MTIsPlay(), 0);
    MTPlay();
    EXPECT_EQ(MTIsPlay(), 1);
    auto* sink = audio.sink();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->format.sampleRate, kSecond);
    EXPECT_EQ(sink->format.channels, 2);
    ASSERT_EQ(sink->Take(kSecond), kSecond);
    EXPECT_EQ(MTGetPlayCount(), 960);
    ASSERT_EQ(sink->Take(kSecond), kSecond);
    EXPECT_EQ(MTGetPlayCount(), 1440);
    // Only checked where the piano patch is installed; without patches the output is all zeros.
    if (QFile::exists(
            QStringLiteral("/usr/share/midi/freepats/Tone_000/000_Acoustic_Grand_Piano.pat"))) {
        EXPECT_FALSE(silent(sink->received)); // the note sounds
    }
    // The rest of the song, and then the end stops playback.
    EXPECT_EQ(sink->Take(3 * kSecond), 2 * kSecond);
    EXPECT_EQ(MTIsPlay(), 0);
    EXPECT_EQ(MTGetPlayCount(), 2400);
}

TEST_F(SToolsPlayback, ContinuesFromASetCountAndStops) {
    ASSERT_TRUE(MTReadFile(path));
    // MTSetPlayCount moves the position without starting; MTCont resumes from it, while MTPlay
    // starts again from tick 0.
    MTSetPlayCount(1200);
    EXPECT_EQ(MTGetPlayCount(), 1200);
    MTCont();
    EXPECT_EQ(MTIsPlay(), 1);
    EXPECT_EQ(MTGetPlayCount(), 1200);
    ASSERT_EQ(audio.sink()->Take(kSecond / 2), kSecond / 2);
    // Tick 1200 is in the slower part: half a second at 480 ticks a second adds 240.
    EXPECT_EQ(MTGetPlayCount(), 1440);
    MTStop();
    EXPECT_EQ(MTIsPlay(), 0);
    EXPECT_EQ(MTGetPlayCount(), 1440);
    MTPlay(); // from the start
    EXPECT_EQ(MTGetPlayCount(), 0);
    ASSERT_EQ(audio.sink()->Take(kSecond / 4), kSecond / 4);
    // From the start the faster part applies: a quarter second at 960 ticks a second gives 240.
    EXPECT_EQ(MTGetPlayCount(), 240);
}

TEST_F(SToolsPlayback, PlaysSilentlyWithoutPatches) {
    sound::SetMidiPatchConfig(dir.file(QStringLiteral("no-such.cfg")));
    ASSERT_TRUE(MTReadFile(path));
    MTPlay();
    ASSERT_EQ(audio.sink()->Take(kSecond), kSecond);
    EXPECT_TRUE(silent(audio.sink()->received));
    EXPECT_EQ(MTGetPlayCount(), 960);
    // One second of the four is taken, so three remain although four are asked for.
    EXPECT_EQ(audio.sink()->Take(4 * kSecond), 3 * kSecond);
    EXPECT_EQ(MTIsPlay(), 0);
    EXPECT_EQ(MTGetPlayCount(), 2400);
}

TEST_F(SToolsPlayback, RefusesWhatIsNoMidiFile) {
    const QString text = dir.file(QStringLiteral("text.mid"));
    ASSERT_TRUE(fixtures::WriteFile(text, "MThd but not really"));
    EXPECT_FALSE(MTReadFile(text));
    EXPECT_FALSE(MTReadFile(dir.file(QStringLiteral("missing.mid"))));
    // A failed read leaves no song loaded: the length is zero and MTPlay does not start.
    EXPECT_EQ(MTGetLength(), 0);
    MTPlay();
    EXPECT_EQ(MTIsPlay(), 0);
    EXPECT_EQ(MTGetPlayCount(), 0);
}
