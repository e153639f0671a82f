/*
 * Builds real MP3 files with a fixture encoder in a temporary directory and checks the decoder
 * against them. Probe must report the stream's rate, channels, bit rate and untrimmed length.
 * Decode must return interleaved 16-bit PCM, reduce it on request, report progress and stop when
 * progress returns false. Both calls must refuse input that is not MPEG audio, and must get
 * through cut or corrupted streams without crashing.
 */
#include "platform/sound/Mp3Decoder.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Encodes `seconds` of audio to s.mp3 inside `dir` and returns the file's bytes. A non-empty
// string from MakeMp3 is the failure, printed with the expectation. EXPECT rather than ASSERT lets
// the helper still return, so a failed encode shows up as empty bytes that the callers' Probe
// assertions then reject.
QByteArray mp3(const TempDir& dir, std::int32_t rate, std::int32_t channels, std::int32_t kbps,
               double seconds) {
    const QString path = dir.file(QStringLiteral("s.mp3"));
    const QString failure = fixtures::MakeMp3(path, rate, channels, kbps, seconds);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(Mp3Decoder, ProbeReportsFormatAndWholeFrameLength) {
    struct Case {
        std::int32_t rate, channels, kbps, samplesPerFrame;
    } cases[] = {{44100, 2, 128, 1152}, {22050, 1, 64, 576}, {11025, 1, 32, 576}};
    for (const auto& c : cases) {
        TempDir dir;
        const QByteArray data = mp3(dir, c.rate, c.channels, c.kbps, 1.0);
        const auto info = sound::Mp3Decoder::Probe(data);
        ASSERT_TRUE(info) << c.rate;
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->bitRate, c.kbps);
        EXPECT_GT(info->frames, 0);
        // No gapless trimming: the length is every frame's samples.
        EXPECT_EQ(info->totalSamples, info->frames * c.samplesPerFrame);
        // One second was encoded, so whole frames can only pad the length up to at least `rate`
        // samples.
        EXPECT_GE(info->totalSamples, c.rate);
    }
}

TEST(Mp3Decoder, DecodesMonoAtAQuarterOfTheRate) {
    TempDir dir;
    const QByteArray data = mp3(dir, 44100, 2, 128, 0.5);
    const auto info = sound::Mp3Decoder::Probe(data);
    ASSERT_TRUE(info);
    sound::Pcm16 full, quarter;
    // Empty options decode at the source's rate and channels, so the sample vector holds
    // totalSamples frames times 2 interleaved channels.
    ASSERT_TRUE(sound::Mp3Decoder::Decode(data, {}, full));
    EXPECT_EQ(full.channels, 2);
    EXPECT_EQ(full.sampleRate, 44100);
    EXPECT_EQ(std::int64_t(full.samples.size()), info->totalSamples * 2);
    std::int64_t calls = 0, last = 0;
    // The options {4, true} must give one channel at 44100 / 4 = 11025 Hz. The callback sees the
    // same total that Probe reported, is called more than once, and must end with done equal to
    // that total; returning true lets decoding go on.
    ASSERT_TRUE(sound::Mp3Decoder::Decode(data, {4, true}, quarter,
                                          [&](std::int64_t done, std::int64_t total) {
                                              ++calls;
                                              last = done;
                                              EXPECT_EQ(total, info->totalSamples);
                                              return true;
                                          }));
    EXPECT_EQ(quarter.channels, 1);
    EXPECT_EQ(quarter.sampleRate, 11025);
    // One channel at a quarter of the frames gives totalSamples / 4 values, with integer division.
    EXPECT_EQ(std::int64_t(quarter.samples.size()), info->totalSamples / 4);
    EXPECT_EQ(last, info->totalSamples);
    EXPECT_GT(calls, 1);
    // The tone is there: half of full scale, give or take the encoder.
    const auto [lo, hi] = std::minmax_element(quarter.samples.begin(), quarter.samples.end());
    // Half of full scale is about 16384; the 12000 bounds leave room for encoder loss in both
    // directions.
    EXPECT_GT(*hi, 12000);
    EXPECT_LT(*lo, -12000);
}

// A progress callback that returns false at its first call must make Decode fail rather than
// return partial PCM.
TEST(Mp3Decoder, ProgressCanStopDecoding) {
    TempDir dir;
    const QByteArray data = mp3(dir, 22050, 1, 64, 0.5);
    sound::Pcm16 pcm;
    EXPECT_FALSE(sound::Mp3Decoder::Decode(data, {}, pcm, [](auto, auto) { return false; }));
}

TEST(Mp3Decoder, RefusesWhatIsNotMpegAudio) {
    // The inputs are empty data, the bare start of a tag, zero bytes, all-0xFF bytes and a PCM
    // WAVE file. The input's size is printed to tell the cases apart.
    const QByteArray inputs[] = {QByteArray(), QByteArray("ID3"), QByteArray(4000, '\0'),
                                 QByteArray(4000, char(0xFF)),
                                 fixtures::PcmWave(22050, 1, 16, 2000)};
    for (const auto& input : inputs) {
        EXPECT_FALSE(sound::Mp3Decoder::Probe(input)) << input.size();
        sound::Pcm16 pcm;
        EXPECT_FALSE(sound::Mp3Decoder::Decode(input, {}, pcm)) << input.size();
    }
}

TEST(Mp3Decoder, SurvivesTruncatedAndDamagedStreams) {
    TempDir dir;
    const QByteArray data = mp3(dir, 22050, 1, 64, 0.5);
    // Nothing is checked here: the test passes as long as Probe and Decode return for cuts of 3
    // and 100 bytes, half the file and all but its last byte.
    for (qsizetype cut : {qsizetype(3), qsizetype(100), data.size() / 2, data.size() - 1}) {
        sound::Pcm16 pcm;
        sound::Mp3Decoder::Probe(data.first(cut));
        sound::Mp3Decoder::Decode(data.first(cut), {}, pcm);
    }
    QByteArray damaged = data;
    // Flips bits in every 97th byte from offset 50, so that most frames carry some damage.
    for (qsizetype i = 50; i < damaged.size(); i += 97)
        damaged[i] = char(damaged[i] ^ 0x5A);
    sound::Pcm16 pcm;
    sound::Mp3Decoder::Probe(damaged);
    // Decodes the damaged stream with reduction options, so that path also meets bad frames.
    sound::Mp3Decoder::Decode(damaged, {2, true}, pcm);
}
