#include "import/sound/VBMP3.h"
#include "platform/sound/ByteOrder.h"
#include "platform/sound/Mp3Decoder.h"
#include "tests/support/ScriptedAudioSink.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace VBMP3;

constexpr qsizetype kWaveHeader = 44; // "RIFF", "WAVE", a 16-byte "fmt " chunk, "data"

// The 16-bit samples a WAVE file of PcmWave holds (8-bit ones moved to 16 bits).
std::vector<std::int16_t> waveSamples(const QByteArray& wave, std::int32_t bits) {
    std::vector<std::int16_t> out;
    const qsizetype end = kWaveHeader + sound::le32(wave, kWaveHeader - 4); // before a pad byte
    for (qsizetype at = kWaveHeader; at + bits / 8 <= end; at += bits / 8)
        out.push_back(bits == 8 ? std::int16_t((std::uint8_t(wave[at]) - 128) * 256)
                                : std::int16_t(sound::le16(wave, at)));
    return out;
}

struct SoundFile {
    QString path;
    std::int32_t rate = 0, channels = 0;
    std::vector<std::int16_t> samples; // what a whole decode gives
};

SoundFile wave(const TempDir& dir, std::int32_t rate, std::int32_t channels, std::int32_t bits,
               std::int32_t frames) {
    const QByteArray bytes = fixtures::PcmWave(rate, channels, bits, frames);
    SoundFile f{dir.file(QStringLiteral("s.wav")), rate, channels, waveSamples(bytes, bits)};
    EXPECT_TRUE(fixtures::WriteFile(f.path, bytes));
    return f;
}

// An MP3 file of a second, or that MP3 stream in a RIFF file of the form `riffForm` ("WAVE" with
// the MPEG format tag, or "RMP3").
SoundFile mp3(const TempDir& dir, std::int32_t rate, std::int32_t channels, std::int32_t kbps,
              const QByteArray& riffForm = {}) {
    SoundFile f{dir.file(QStringLiteral("s.mp3")), rate, channels, {}};
    const QString failure = fixtures::MakeMp3(f.path, rate, channels, kbps, 1.0);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    QFile file(f.path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stream = file.readAll();
    sound::Pcm16 pcm;
    EXPECT_TRUE(sound::Mp3Decoder::Decode(stream, {}, pcm));
    f.samples = std::move(pcm.samples);
    if (!riffForm.isEmpty()) {
        // WAVEFORMATEX of MPEG layer 3 audio: tag 0x55, channels, rate, bytes a second, block
        // alignment 1, 0 bits a sample, no extra bytes.
        QByteArray fmt = QByteArray::fromHex("5500") + char(channels) + '\0';
        for (const std::uint32_t v : {std::uint32_t(rate), std::uint32_t(kbps * 125)})
            fmt.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
        fmt += QByteArray::fromHex("010000000000");
        f.path = dir.file(QStringLiteral("s.wav"));
        EXPECT_TRUE(fixtures::WriteFile(
            f.path, fixtures::Riff(riffForm, {{"fmt ", fmt}, {"data", stream}})));
    }
    return f;
}

// What the preview window does to start at a position.
void startAt(std::int64_t samples) {
    vbmp3_play();
    vbmp3_pause();
    vbmp3_setPlaySamples(samples);
    vbmp3_restart();
}

class VBMP3Playback : public ::testing::Test {
protected:
    void TearDown() override { vbmp3_close(); }

    fixtures::ScriptedAudio audio;
    TempDir dir;
};

} // namespace

TEST_F(VBMP3Playback, DeliversTheFileFromTheSetPositionToItsEnd) {
    struct Case {
        const char* name;
        std::function<SoundFile()> make;
    } cases[] = {
        {"16-bit stereo wave", [&] { return wave(dir, 44100, 2, 16, 30000); }},
        {"8-bit mono wave", [&] { return wave(dir, 22050, 1, 8, 9001); }},
        {"stereo mp3", [&] { return mp3(dir, 44100, 2, 128); }},
        {"mono mp3", [&] { return mp3(dir, 22050, 1, 64); }},
        {"mpeg wave", [&] { return mp3(dir, 44100, 2, 128, "WAVE"); }},
        {"riff mp3", [&] { return mp3(dir, 11025, 1, 32, "RMP3"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFile f = c.make();
        const std::int64_t total = std::int64_t(f.samples.size()) / f.channels;
        for (const std::int64_t from : {std::int64_t(0), std::int64_t(5555), total - 700}) {
            SCOPED_TRACE(from);
            InputInfo info;
            ASSERT_TRUE(vbmp3_open(f.path, info));
            EXPECT_EQ(info.samplingRate, f.rate);
            EXPECT_EQ(info.channels, f.channels);
            startAt(from);
            auto* sink = audio.sink();
            ASSERT_NE(sink, nullptr);
            EXPECT_EQ(sink->format.sampleRate, f.rate);
            EXPECT_EQ(sink->format.channels, f.channels);
            EXPECT_EQ(vbmp3_getState(), 1);
            // Odd portions, so that takes cross the decoder's own steps.
            while (sink->Take(1001) == 1001)
                EXPECT_EQ(vbmp3_getState(), 1);
            const std::vector<std::int16_t> expected(f.samples.begin() + from * f.channels,
                                                     f.samples.end());
            EXPECT_TRUE(sink->received == expected)
                << sink->received.size() << " samples, expected " << expected.size();
            // The end of the data stops playback; the output goes when the player next looks, so
            // `sink` is not used after this.
            EXPECT_EQ(vbmp3_getState(), 0);
            EXPECT_EQ(vbmp3_getPlaySamples(), total);
            EXPECT_EQ(audio.sink(), nullptr); // and lets the output go
            vbmp3_close();
        }
    }
}

TEST_F(VBMP3Playback, PauseRestartAndStopGiveTheirStates) {
    const SoundFile f = wave(dir, 11025, 1, 16, 11025);
    InputInfo info;
    ASSERT_TRUE(vbmp3_open(f.path, info));
    EXPECT_EQ(info.trackName, QStringLiteral("WAVE_FORMAT_PCM"));
    EXPECT_EQ(info.artistName, QStringLiteral("WAVE_FORMAT_PCM"));
    EXPECT_EQ(info.bitRate, 16);
    EXPECT_EQ(info.totalSec, 1);
    EXPECT_EQ(vbmp3_getState(), 0);
    startAt(1000);
    ASSERT_EQ(audio.sink()->Take(500), 500);
    EXPECT_EQ(vbmp3_getPlaySamples(), 1500);

    vbmp3_pause();
    EXPECT_EQ(vbmp3_getState(), 2);
    EXPECT_EQ(audio.sink()->Take(500), 0);
    vbmp3_setPlaySamples(4000); // dragging while paused
    EXPECT_EQ(vbmp3_getPlaySamples(), 4000);
    vbmp3_restart();
    EXPECT_EQ(vbmp3_getState(), 1);
    ASSERT_EQ(audio.sink()->Take(10), 10);
    EXPECT_TRUE(std::equal(audio.sink()->received.end() - 10, audio.sink()->received.end(),
                           f.samples.begin() + 4000));

    vbmp3_stop();
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_EQ(vbmp3_getPlaySamples(), 4010); // stopping keeps the position
    EXPECT_EQ(audio.sink(), nullptr);        // and releases the output

    // A position past the end ends playback at once.
    startAt(20000);
    EXPECT_EQ(vbmp3_getPlaySamples(), 11025);
    EXPECT_EQ(audio.sink()->Take(10), 0);
    EXPECT_EQ(vbmp3_getState(), 0);
}

TEST_F(VBMP3Playback, SoftVolumeScalesEachChannel) {
    const SoundFile f = wave(dir, 8000, 2, 16, 400);
    InputInfo info;
    ASSERT_TRUE(vbmp3_open(f.path, info));
    ASSERT_TRUE(vbmp3_setSoftVolume(50, 100));
    startAt(0);
    ASSERT_EQ(audio.sink()->Take(400), 400);
    const auto& got = audio.sink()->received;
    for (size_t i = 0; i < got.size(); i += 2) {
        EXPECT_EQ(got[i], f.samples[i] / 2) << i; // halved, toward zero
        EXPECT_EQ(got[i + 1], f.samples[i + 1]) << i;
    }
    vbmp3_setSoftVolume(0, 0);
    vbmp3_setPlaySamples(0);
    audio.sink()->received.clear();
    ASSERT_EQ(audio.sink()->Take(400), 400);
    EXPECT_EQ(std::count(got.begin(), got.end(), 0), 800);
    vbmp3_setSoftVolume(100, 100);
}

TEST_F(VBMP3Playback, RefusesWhatItCannotPlay) {
    InputInfo info;
    EXPECT_FALSE(vbmp3_open(dir.file(QStringLiteral("missing.mp3")), info));
    const QString text = dir.file(QStringLiteral("text.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(text, "no sound in here"));
    EXPECT_FALSE(vbmp3_open(text, info));
    const QString adpcm = dir.file(QStringLiteral("adpcm.wav"));
    ASSERT_TRUE(fixtures::WriteFile(adpcm, fixtures::PcmWave(8000, 1, 16, 100, 2)));
    EXPECT_FALSE(vbmp3_open(adpcm, info));
    const QString wide = dir.file(QStringLiteral("24.wav"));
    ASSERT_TRUE(fixtures::WriteFile(wide, fixtures::PcmWave(8000, 1, 24, 100)));
    EXPECT_FALSE(vbmp3_open(wide, info));
    // Nothing open: the calls do nothing.
    EXPECT_FALSE(vbmp3_play());
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_EQ(vbmp3_getPlaySamples(), 0);
}

TEST_F(VBMP3Playback, AFileThatShrinksWhilePlayingEndsWhereItStops) {
    const SoundFile f = wave(dir, 8000, 1, 16, 8000);
    InputInfo info;
    ASSERT_TRUE(vbmp3_open(f.path, info));
    ASSERT_TRUE(QFile::resize(f.path, kWaveHeader + 2 * 3000 + 1)); // 3000 frames and half a one
    startAt(1000);
    EXPECT_EQ(audio.sink()->Take(8000), 2000);
    EXPECT_TRUE(std::equal(audio.sink()->received.begin(), audio.sink()->received.end(),
                           f.samples.begin() + 1000));
    EXPECT_EQ(vbmp3_getState(), 0);
}
