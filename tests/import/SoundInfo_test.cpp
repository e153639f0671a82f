/*
 * Tests the sound readers in mdlMain. ReadWaveInfo fills a property object from MP3, RIFF-wrapped
 * MP3 and PCM WAVE files, and ReadMidiInfo does the same from MIDI, MLD and SMAF files.
 * MakeWaveDisplayData writes a file of 8-bit values for the waveform display. SoundProperty starts
 * from sentinel values, so fields a reader never touches stay visible. ScriptedPrompt captures
 * message boxes and RecordingProgress the progress window, so warnings, refusals and progress can
 * be checked. The display tests share the global WavFileCounter and the folder from
 * SetWaveFileFolder, and set that folder back to empty when they end.
 */
#include "core/progress.h"
#include "import/sound/SoundInfo.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The sound properties the readers fill, under their property names.
struct SoundProperty {
    // The numbers start at -1 so a test can tell a field the reader never set. wavFile starts at 0
    // and wavRead at true, so display data is made unless a test turns it off.
    std::int32_t format = -1, subFormat = -1, rate = -1, bitRate = -1, samples = -1, frames = -1,
                 seconds = -1, wavFile = 0;
    bool is16 = false, stereo = false, wavRead = true;
    QString title = QStringLiteral("unset"), info;

    // Overloaded pairs: the readers set through these, and the getters also let them read back
    // format, sample size, channels and whether display data is wanted.
    void eFormat(std::int32_t v) { format = v; }
    std::int32_t eFormat() const { return format; }
    void eSubFormat(std::int32_t v) { subFormat = v; }
    void sampleRate(std::int32_t v) { rate = v; }
    void BitRate(std::int32_t v) { bitRate = v; }
    void SamplesCount(std::int32_t v) { samples = v; }
    void Frames(std::int32_t v) { frames = v; }
    void TotalSec(std::int32_t v) { seconds = v; }
    void bl16Bits(bool v) { is16 = v; }
    bool bl16Bits() const { return is16; }
    void blStereo(bool v) { stereo = v; }
    bool blStereo() const { return stereo; }
    void strTitle(const QString& v) { title = v; }
    void strInfo(const QString& v) { info = v; }
    bool blWavRead() const { return wavRead; }
    void WavFileNum(std::int32_t v) { wavFile = v; }
};

// The tail of the warning shown for a 48000 Hz file; tests put 「 and the file path before it. It
// names the four supported rates.
const QString kRateWarning48000 = QStringLiteral(
    "」\nサンプリングレート:48000Hz\n\n非対応のサンプリングレートです。\n5512Hz, 11025Hz, 22050Hz, "
    "44100Hzのいずれかに変換することをお勧めします。");

// Takes the place of the progress window while it exists, keeping only the last status text, the
// number of shows and hides, and the last value and maximum given to Disp.
class RecordingProgress : public progress::Progress {
public:
    // Installing here and removing in the destructor keeps one test's window from reaching the
    // next.
    RecordingProgress() { progress::Install(this); }
    ~RecordingProgress() override { progress::Install(nullptr); }
    void StatusText(const QString& t) override { text = t; }
    void ShowEx() override { ++shown; }
    void HideEx() override { ++hidden; }
    void Disp(std::int64_t v, std::int64_t m) override {
        last = v;
        max = m;
    }
    QString text;
    int shown = 0, hidden = 0;
    std::int64_t last = 0, max = 0;
};

} // namespace

TEST(ReadWaveInfo, PlainMp3) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("tone.mp3"));
    ASSERT_EQ(
        fixtures::MakeMp3(path, 22050, 2, 64, 1.0,
                          {QStringLiteral("--tt"), QStringLiteral("Tone"), QStringLiteral("--ta"),
                           QStringLiteral("Me"), QStringLiteral("--id3v1-only")}),
        QString());
    ScriptedPrompt prompt;
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
    // A rate of 22050 Hz is supported, so no box appears.
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(p.format, 2);
    EXPECT_EQ(p.subFormat, 3);
    EXPECT_EQ(p.rate, 22050);
    EXPECT_EQ(p.bitRate, 64);
    EXPECT_TRUE(p.stereo);
    EXPECT_TRUE(p.is16);
    // Samples are counted in whole frames. At the lower MPEG rates a frame holds 576 samples, so
    // one second of tone gives at least 22050 samples, rounded up to whole frames.
    EXPECT_EQ(p.samples, p.frames * 576);
    EXPECT_GE(p.samples, 22050);
    EXPECT_EQ(p.seconds, 1);
    EXPECT_EQ(p.title, QStringLiteral("Tone"));
    // The artist comes from the ID3v1 tag. Labels without a value still appear, each line is
    // joined by CR LF, and the last line has no line break.
    EXPECT_EQ(p.info, QStringLiteral("アーティスト：Me\r\nアルバム名  ：\r\nリリース年号：\r\n"
                                     "コメント    ：\r\nジャンル    ："));
}

TEST(ReadWaveInfo, Id3Version2Texts) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("v2.mp3"));
    ASSERT_EQ(fixtures::MakeMp3(path, 44100, 1, 64, 0.2,
                                {QStringLiteral("--id3v2-only"), QStringLiteral("--tt"),
                                 QStringLiteral("Second"), QStringLiteral("--tl"),
                                 QStringLiteral("Album"), QStringLiteral("--ty"),
                                 QStringLiteral("2024")}),
              QString());
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
    // ID3v2 frames fill the same labelled lines as ID3v1; the artist is empty because the file has
    // none.
    EXPECT_EQ(p.title, QStringLiteral("Second"));
    EXPECT_EQ(p.info,
              QStringLiteral("アーティスト：\r\nアルバム名  ：Album\r\nリリース年号：2024\r\n"
                             "コメント    ：\r\nジャンル    ："));
}

TEST(ReadWaveInfo, Mp3At48000HzWarnsAndIsAccepted) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("t48.mp3"));
    ASSERT_EQ(fixtures::MakeMp3(path, 48000, 1, 128, 0.3), QString());
    ScriptedPrompt prompt;
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
    EXPECT_EQ(p.rate, 48000);
    // At 48000 Hz each frame holds 1152 samples, twice the lower rates' 576.
    EXPECT_EQ(p.samples, p.frames * 1152);
    // The rate is warned about but still accepted: exactly one exclamation box, and the reader
    // returns true.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("「") + path + kRateWarning48000);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
}

TEST(ReadWaveInfo, Mp3InsideRiff) {
    TempDir dir;
    const QString mp3 = dir.file(QStringLiteral("t.mp3"));
    ASSERT_EQ(fixtures::MakeMp3(mp3, 11025, 1, 32, 0.5), QString());
    const QByteArray stream = ReadFileBytes(mp3);
    // A format chunk for the embedded stream; the rate and channels checked below are those of the
    // MP3 made above.
    QByteArray fmt = QByteArray::fromHex("5500"
                                         "0100"
                                         "112B0000"
                                         "E8030000"
                                         "0100"
                                         "0000");
    struct Case {
        QByteArray file;
        std::int32_t subFormat;
    } cases[] = {{fixtures::Riff("WAVE", {{"fmt ", fmt}, {"fact", "abc"}, {"data", stream}}), 4},
                 {fixtures::Riff("RMP3", {{"data", stream}}), 5}};
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("t.wav"));
        ASSERT_TRUE(fixtures::WriteFile(path, c.file));
        SoundProperty p;
        ScriptedPrompt prompt;
        ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path)) << c.subFormat;
        EXPECT_EQ(p.format, 2);
        EXPECT_EQ(p.subFormat, c.subFormat);
        EXPECT_EQ(p.rate, 11025);
        EXPECT_FALSE(p.stereo);
        EXPECT_EQ(p.samples, p.frames * 576);
        // The title becomes empty rather than keeping its "unset" start, so the reader clears it
        // for RIFF-wrapped streams.
        EXPECT_EQ(p.title, QString());
    }
}

TEST(ReadWaveInfo, PcmWave) {
    TempDir dir;
    struct Case {
        std::int32_t rate, channels, bits, frames;
    } cases[] = {{44100, 2, 16, 44100 * 2 + 5}, {22050, 1, 8, 1000}, {5512, 1, 16, 5512}};
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("a.wav"));
        ASSERT_TRUE(
            fixtures::WriteFile(path, fixtures::PcmWave(c.rate, c.channels, c.bits, c.frames)));
        ScriptedPrompt prompt;
        SoundProperty p;
        ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(p.format, 3);
        EXPECT_EQ(p.subFormat, 6);
        EXPECT_EQ(p.rate, c.rate);
        // The bit rate is bits times rate without the channel count: 16 × 44100 gives 705600 even
        // for stereo.
        EXPECT_EQ(p.bitRate, c.bits * c.rate);
        EXPECT_EQ(p.samples, c.frames);
        // PCM has no frames in the MPEG sense, so frames is set to 0 and samples holds the sample
        // frames.
        EXPECT_EQ(p.frames, 0);
        EXPECT_EQ(p.seconds, c.frames / c.rate);
        EXPECT_EQ(p.stereo, c.channels == 2);
        EXPECT_EQ(p.is16, c.bits == 16);
    }
}

TEST(ReadWaveInfo, RefusesWaveFilesAMovieCannotCarry) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    const QString refusal =
        path + QStringLiteral("は、\n対応していないフォーマットのWaveファイルです。");
    // ADPCM, 24-bit, 32-bit, three channels and a WAVE with no fmt chunk all get the same refusal
    // text.
    const QByteArray files[] = {
        fixtures::PcmWave(22050, 1, 16, 100, 2), // ADPCM
        fixtures::PcmWave(22050, 1, 24, 100),
        fixtures::PcmWave(22050, 2, 32, 100),
        fixtures::PcmWave(22050, 3, 16, 100),
        fixtures::Riff("WAVE", {{"data", "abcd"}}), // no format
    };
    for (const auto& file : files) {
        ASSERT_TRUE(fixtures::WriteFile(path, file));
        ScriptedPrompt prompt;
        SoundProperty p;
        EXPECT_FALSE(mdlMain::ReadWaveInfo(p, path));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, refusal);
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        // A refused file leaves every property untouched.
        EXPECT_EQ(p.format, -1);
    }
}

TEST(ReadWaveInfo, PcmRateTheMovieCannotHoldWarns) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::PcmWave(48000, 1, 16, 4800)));
    ScriptedPrompt prompt;
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
    EXPECT_EQ(p.rate, 48000);
    ASSERT_EQ(prompt.messages.size(), 1u);
    // PCM at 48000 Hz gets the same warning as MP3 and is still accepted.
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("「") + path + kRateWarning48000);
}

TEST(ReadWaveInfo, FilesWithoutSoundGiveFalseSilently) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    const QByteArray files[] = {
        QByteArray(), QByteArray("just some text"),
        fixtures::Riff("WAVE", {{"fmt ", fixtures::PcmWave(8000, 1, 8, 0).mid(20, 16)}})};
    for (const auto& file : files) {
        ASSERT_TRUE(fixtures::WriteFile(path, file));
        ScriptedPrompt prompt;
        SoundProperty p;
        EXPECT_FALSE(mdlMain::ReadWaveInfo(p, path));
        // Files without sound give false with no box, unlike the refused formats above.
        EXPECT_TRUE(prompt.messages.empty());
    }
    SoundProperty p;
    EXPECT_FALSE(mdlMain::ReadWaveInfo(p, dir.file(QStringLiteral("missing.mp3"))));
}

TEST(ReadMidiInfo, StandardMidiFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mid"));
    const QByteArray track = QByteArray::fromHex("00FF03082083658358836720"
                                                 "60903C40"
                                                 "00FF2F00");
    ASSERT_TRUE(fixtures::WriteFile(path, QByteArray::fromHex("4D546864000000060001000101E0") +
                                              "MTrk" + QByteArray(3, '\0') + char(track.size()) +
                                              track));
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadMidiInfo(p, path, QStringLiteral("mid")));
    EXPECT_EQ(p.format, 15);
    EXPECT_EQ(p.subFormat, 0);
    // For MIDI the sample count is filled from the file.
    EXPECT_EQ(p.samples, 0x60);
    EXPECT_EQ(p.title, QStringLiteral("テスト"));
    // Format, track count and resolution come from the header, one line each, joined by CR LF.
    EXPECT_EQ(p.info, QStringLiteral("フォーマット：1\r\nトラック数  ：1\r\n分解能      ：480"));
    EXPECT_EQ(p.rate, -1); // rate, channels and sample size are left alone

    // A file without length, and a file that is not MIDI, are not read.
    ASSERT_TRUE(fixtures::WriteFile(path, QByteArray::fromHex("4D546864000000060000000101E0")));
    // The rewritten file has a header but no track chunk, and is refused.
    EXPECT_FALSE(mdlMain::ReadMidiInfo(p, path, QStringLiteral("mid")));
    EXPECT_FALSE(
        mdlMain::ReadMidiInfo(p, dir.file(QStringLiteral("none.mid")), QStringLiteral("mid")));
}

TEST(ReadMidiInfo, MldAndSmaf) {
    TempDir dir;
    const QString mld = dir.file(QStringLiteral("a.mld"));
    // Each tag is a four-letter name, two length bytes and then the text.
    const QByteArray tags = QByteArray("titl\0\2Hi", 8) +
                            QByteArray("vers\0\4"
                                       "0300",
                                       10) +
                            QByteArray("date\0\x08"
                                       "20240102",
                                       14) +
                            QByteArray("copy\0\1C", 7);
    // The length byte counts the three bytes that come before the tags, plus the tags themselves.
    ASSERT_TRUE(fixtures::WriteFile(mld, QByteArray("melo\0\0\0\0", 8) + char(0) +
                                             char(3 + tags.size()) + QByteArray(3, '\1') + tags));
    SoundProperty p;
    ASSERT_TRUE(mdlMain::ReadMidiInfo(p, mld, QStringLiteral("mld")));
    EXPECT_EQ(p.format, 15);
    EXPECT_EQ(p.subFormat, 1);
    EXPECT_EQ(p.title, QStringLiteral("Hi"));
    EXPECT_EQ(p.info,
              QStringLiteral("バージョン  ：3.0\r\n著作権      ：C\r\n作成日      ：20240102"));

    const QString mmf = dir.file(QStringLiteral("a.mmf"));
    const QByteArray content = QByteArray("ST\0\2Hi", 6) + QByteArray("AN\0\2Me", 6);
    // A Dch chunk of two-letter tags, each with two length bytes, which the OPDA chunk wraps.
    const QByteArray dch =
        QByteArray("Dch\0", 4) + QByteArray(3, '\0') + char(content.size()) + content;
    ASSERT_TRUE(fixtures::WriteFile(mmf, QByteArray("MMMD\0\0\0\0", 8) + "OPDA" +
                                             QByteArray(3, '\0') + char(dch.size()) + dch));
    SoundProperty q;
    ASSERT_TRUE(mdlMain::ReadMidiInfo(q, mmf, QStringLiteral("mmf")));
    EXPECT_EQ(q.subFormat, 2);
    EXPECT_EQ(q.title, QStringLiteral("Hi"));
    // SMAF gives five labelled lines; the lines whose tags are missing stay empty.
    EXPECT_EQ(q.info, QStringLiteral("アーティスト：Me\r\n作詞        ：\r\n作曲        ：\r\n"
                                     "編曲        ：\r\n著作権      ："));
    // Files that are not recognised still give true, with empty texts.
    ASSERT_TRUE(fixtures::WriteFile(mmf, "not smaf"));
    EXPECT_TRUE(mdlMain::ReadMidiInfo(q, mmf, QStringLiteral("mmf")));
    EXPECT_EQ(q.title, QString());
}

TEST(WaveDisplay, ValuesOf16BitSamples) {
    const std::int16_t samples[] = {0, -1, -256, 255, 256, 32767, -32768, -257};
    const QByteArray values = mdlMain::WaveBytesFrom16(
        QByteArrayView(reinterpret_cast<const char*>(samples), sizeof samples));
    // Each sample is divided by 256, rounding toward zero, and 128 is added. So -1 gives 0x80,
    // while -256 and -257 both give 0x7F.
    EXPECT_EQ(values, QByteArray::fromHex("80 80 7F 80 81 FF 00 7F"));
    // Each pair becomes its larger byte: 64,C8 gives C8 and 00,80 gives 80. The odd byte FF at the
    // end is dropped.
    EXPECT_EQ(mdlMain::LargerOfPairs(QByteArray::fromHex("64C8 0080 FF")),
              QByteArray::fromHex("C880"));
}

TEST(WaveDisplay, PcmFilesNumberedOneAfterAnother) {
    TempDir dir, out;
    mdlMain::SetWaveFileFolder(out.path());
    // Output files are named from this counter, which each successful call advances.
    mdlMain::WavFileCounter = 7;
    // 8-bit stereo: pairs become their larger value.
    const QString stereo8 = dir.file(QStringLiteral("a.wav"));
    QByteArray fmt8 = fixtures::PcmWave(11025, 2, 8, 1).mid(20, 16);
    ASSERT_TRUE(fixtures::WriteFile(
        stereo8, fixtures::Riff("WAVE", {{"fmt ", fmt8}, {"data", "\x64\xC8\x10\x20"}})));
    SoundProperty p;
    p.format = 3;
    p.stereo = true;
    RecordingProgress window;
    ASSERT_TRUE(mdlMain::MakeWaveDisplayData(p, stereo8));
    EXPECT_EQ(p.wavFile, 7);
    EXPECT_EQ(ReadFileBytes(out.file(QStringLiteral("_wav7.tmp"))), QByteArray::fromHex("C820"));
    // The status text names the file, and the window is shown once and hidden once for each
    // conversion.
    EXPECT_EQ(window.text, QStringLiteral("サウンドファイル処理中...[a.wav]"));
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.hidden, 1);

    // 16-bit stereo: -32768 and 0 become 0 and 128, then 128.
    const QString stereo16 = dir.file(QStringLiteral("b.wav"));
    QByteArray fmt16 = fixtures::PcmWave(11025, 2, 16, 1).mid(20, 16);
    ASSERT_TRUE(fixtures::WriteFile(
        stereo16,
        fixtures::Riff("WAVE", {{"fmt ", fmt16}, {"data", QByteArray::fromHex("00800000")}})));
    SoundProperty q;
    q.format = 3;
    q.stereo = true;
    q.is16 = true;
    ASSERT_TRUE(mdlMain::MakeWaveDisplayData(q, stereo16));
    EXPECT_EQ(q.wavFile, 8);
    EXPECT_EQ(mdlMain::WavFileCounter, 9);
    // WaveFilePath gives the same _wav<N>.tmp name in the folder set above.
    EXPECT_EQ(ReadFileBytes(mdlMain::WaveFilePath(8)), QByteArray::fromHex("80"));

    // Not wanted, or not readable: no file, the counter stays.
    SoundProperty off = q;
    off.wavRead = false;
    off.wavFile = 0;
    // With wavRead off the call gives false and writes nothing.
    EXPECT_FALSE(mdlMain::MakeWaveDisplayData(off, stereo16));
    ASSERT_TRUE(fixtures::WriteFile(stereo16, fixtures::Riff("WAVE", {{"fmt ", fmt16}})));
    // A WAVE with fmt but no data chunk fails, and so does a missing file.
    EXPECT_FALSE(mdlMain::MakeWaveDisplayData(q, stereo16));
    EXPECT_FALSE(mdlMain::MakeWaveDisplayData(q, dir.file(QStringLiteral("missing.wav"))));
    // Failures leave the counter at 9, the value after the two files written above.
    EXPECT_EQ(mdlMain::WavFileCounter, 9);
    // Any window that was shown has been hidden again, failures included.
    EXPECT_EQ(window.shown, window.hidden);
    // Puts the folder back so later tests use the default location.
    mdlMain::SetWaveFileFolder(QString());
}

TEST(WaveDisplay, Mp3DecodedMonoAtAQuarterOfTheRate) {
    TempDir dir, out;
    mdlMain::SetWaveFileFolder(out.path());
    mdlMain::WavFileCounter = 1;
    const QString path = dir.file(QStringLiteral("t.mp3"));
    ASSERT_EQ(fixtures::MakeMp3(path, 44100, 2, 128, 1.0), QString());
    SoundProperty p;
    ScriptedPrompt prompt;
    ASSERT_TRUE(mdlMain::ReadWaveInfo(p, path));
    RecordingProgress window;
    ASSERT_TRUE(mdlMain::MakeWaveDisplayData(p, path));
    EXPECT_EQ(p.wavFile, 1);
    const QByteArray values = ReadFileBytes(mdlMain::WaveFilePath(1));
    // The decoded MP3 becomes one value for every four samples.
    EXPECT_EQ(values.size(), p.samples / 4);
    // At the end the progress stands at its maximum, and both equal the sample count the reader
    // found.
    EXPECT_EQ(window.last, p.samples);
    EXPECT_EQ(window.max, p.samples);
    // The tone swings around 128.
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end(), [](char a, char b) {
        return std::uint8_t(a) < std::uint8_t(b);
    });
    // A swing well beyond the mid value of 128 shows that the tone's amplitude survives the
    // conversion.
    EXPECT_GT(std::uint8_t(*hi), 160);
    EXPECT_LT(std::uint8_t(*lo), 96);
    mdlMain::SetWaveFileFolder(QString());
}
