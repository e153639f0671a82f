/*
 * Exercises clsMovie's FLV reader end to end: each test builds FLV bytes with FlvWriter, writes
 * them to a temporary file, loads them through LoadFromFile and checks what the movie reports.
 * Areas covered are header and tag-walk failures (LastError codes and the prompt texts caught by
 * ScriptedPrompt), frame timing and placeholders, audio description, picture sizes and metadata,
 * size limits, key-frame and time look-ups, progress calls, and streaming the loaded audio into a
 * clsSWFAdmin. Two pieces of process-wide state are touched, mdlSWFTag::SWFBuffer and the
 * installed progress sink, so each test that uses one resets it before leaving.
 */
#include "core/StoredPath.h"
#include "core/progress.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <vector>

namespace {

// An open failure is only recorded as a test failure; the path is still returned, so the following
// load runs and fails on its own.
QString writeFile(const TempDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Loads bytes written as "movie.flv"; the prompt records any failure box.
struct Loaded {
    // Held by shared_ptr because MovieSymbolsShareTheLoadedMovie hands this same pointer to a
    // clsPropertyMovie and compares identities through clsMovie::Of.
    std::shared_ptr<clsMovie> movie = std::make_shared<clsMovie>();
    bool ok = false;
    QStringList boxes;
};

// The TempDir and the prompt live only for this call, so the file is gone afterwards and boxes
// holds only texts raised during LoadFromFile; checks must rely on the movie's own state.
Loaded load(const QByteArray& bytes, const QString& name = QStringLiteral("movie.flv")) {
    TempDir dir;
    ScriptedPrompt prompt;
    Loaded l;
    l.ok = l.movie->LoadFromFile(StoredPath::FromNative(writeFile(dir, name, bytes)));
    l.boxes = prompt.Texts();
    return l;
}

// Codec 2 is H.263 and header code 5 gives 320x240 (see PictureSizes); frame type 1 marks a key
// frame and 2 a non-key frame, as frames() uses them. VideoFrameRec returns the header plus "pic"
// as its data.
QByteArray h263Frame(std::uint8_t frameType) {
    return FlvWriter::videoData(frameType, 2, FlvWriter::h263Header(5) + "pic");
}

// A movie of `count` H.263 frames 40 ms apart, key frames every `keyEvery` from entry 0.
FlvWriter frames(int count, int keyEvery, std::uint32_t firstTime = 0) {
    // Example: frames(5, 100, 40) writes entries at 40, 80, 120, 160 and 200 ms, and only entry 0
    // is a key frame.
    FlvWriter w;
    for (int i = 0; i < count; ++i)
        w.video(h263Frame(i % keyEvery == 0 ? 1 : 2), firstTime + 40 * i);
    return w;
}

} // namespace

TEST(clsMovie, HeaderAndFileFailures) {
    // Two key frames. The patched bytes follow the FLV header layout: offset 0 is the signature, 3
    // the version, 8 the low byte of the header size and 12 the low byte of the first previous-tag
    // size; left(12) ends one byte short of the 13-byte start.
    QByteArray good = frames(2, 1).bytes;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::int32_t lastError;
    };
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    // Version errors give LastError 3 and every other header error 2; MovieType is 1 for each
    // because the extension is ".flv", and no box is shown.
    const Case cases[] = {
        {"shorter than the header", good.left(12), 2},
        {"signature", patched(0, 'G'), 2},
        {"version", patched(3, 2), 3},
        {"header size", patched(8, 10), 2},
        {"first previous-tag size", patched(12, 1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.movie->LastError(), c.lastError);
        EXPECT_EQ(l.movie->MovieType(), 1);
        EXPECT_TRUE(l.boxes.isEmpty());
    }

    // An unopenable path and an empty file both give LastError 1.
    clsMovie missing;
    EXPECT_FALSE(missing.LoadFromFile(QStringLiteral("/nonexistent/folder/a.flv")));
    EXPECT_EQ(missing.LastError(), 1);
    const Loaded empty = load(QByteArray());
    EXPECT_EQ(empty.movie->LastError(), 1);

    // Another extension is a failure with its own error, not a silent False.
    const Loaded swf = load(good, QStringLiteral("movie.swf"));
    EXPECT_FALSE(swf.ok);
    EXPECT_EQ(swf.movie->MovieType(), 0);
    EXPECT_NE(swf.movie->LastError(), 0);
    const Loaded capitals = load(good, QStringLiteral("MOVIE.FLV"));
    EXPECT_TRUE(capitals.ok);
    EXPECT_EQ(capitals.movie->MovieType(), 1);
}

// With write permission removed, the load succeeds only if the file is opened read-only.
// Initialising SWFBuffer first and finding it empty afterwards shows the load leaves nothing in
// that shared buffer.
TEST(clsMovie, ReadOnlyFileLoadsAndTheSharedBufferIsLeftEmpty) {
    TempDir dir;
    const QString path = writeFile(dir, QStringLiteral("ro.flv"), frames(3, 1).bytes);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    mdlSWFTag::InitSWFBuffer();
    clsMovie movie;
    EXPECT_TRUE(movie.LoadFromFile(StoredPath::FromNative(path)));
    EXPECT_EQ(movie.LastError(), 0);
    EXPECT_EQ(movie.FrameCount(), 3);
    EXPECT_TRUE(mdlSWFTag::SWFBuffer.isEmpty());
}

TEST(clsMovie, PlaceholderWhenTheFirstFrameIsLate) {
    // Entries at 40, 80 and 120 ms with key frames at written entries 0 and 2. Because the first
    // frame is later than 0, a placeholder at time 0 is inserted, giving 4 entries with the
    // written frames at indexes 1 to 3. Index 4 and -1 both raise error 9.
    const Loaded l = load(frames(3, 2, 40).bytes);
    ASSERT_TRUE(l.ok);
    const clsMovie& m = *l.movie;
    ASSERT_EQ(m.FrameCount(), 4);
    const MovieFrame placeholder = m.VideoFrameRec(0);
    EXPECT_FALSE(placeholder.blKeyFrame);
    EXPECT_EQ(placeholder.Time, 0);
    EXPECT_EQ(placeholder.FrameNum, 0);
    EXPECT_TRUE(placeholder.VideoData.isEmpty());
    const MovieFrame first = m.VideoFrameRec(1);
    EXPECT_TRUE(first.blKeyFrame);
    EXPECT_EQ(first.Time, 40);
    EXPECT_EQ(first.FrameNum, 1);
    EXPECT_EQ(first.VideoData, FlvWriter::h263Header(5) + "pic");
    EXPECT_EQ(m.VideoFrameRec(3).FrameNum, 3);
    EXPECT_EQ(errorOf([&] { m.VideoFrameRec(4); }), 9);
    EXPECT_EQ(errorOf([&] { m.VideoFrameRec(-1); }), 9);

    // The tag of an entry for a stream: its frame number and its payload.
    const auto tag = m.VideoFrameTag(1, 7);
    EXPECT_EQ(tag->VideoID(), 7);
    EXPECT_EQ(tag->FrameNum(), 1);
    EXPECT_FALSE(tag->blOwnData());
    mdlSWFTag::InitSWFBuffer();
    tag->Save();
    // The expected bytes are a two-byte record header, stream ID 7 and frame 1 as little-endian
    // 16-bit values, and then the frame's payload.
    EXPECT_EQ(mdlSWFTag::Written(), QByteArray::fromHex("4D0F 0700 0100") + first.VideoData);
    // Cleared so that later tests do not see this test's bytes in the shared buffer.
    mdlSWFTag::SWFBuffer = QByteArray();
    EXPECT_EQ(errorOf([&] { m.VideoFrameTag(4, 1); }), 9);
}

TEST(clsMovie, FrameRateAndEndTimes) {
    // Every frame at 0: the rate is 1 and the end -1.
    const Loaded still = load(FlvWriter().video(h263Frame(1), 0).video(h263Frame(2), 0).bytes);
    // The rate works out as frame count times 1000 over the last frame's time. That is 2 * 1000 /
    // 0 here, which gives the fallback of 1; MetadataLines checks 2 * 1000 / 500 = 4.
    ASSERT_TRUE(still.ok);
    EXPECT_EQ(still.movie->FrameRate(), 1.0F);
    EXPECT_EQ(still.movie->EndTime(), -1);

    // 250 frames ending at 9960 with MP3 audio whose last block starts at 9900.
    FlvWriter w = frames(250, 30);
    // 100 blocks at 0, 100, ..., 9900 ms. Format 2 with rate code 3, 16-bit and stereo gives the
    // eFormat 2, 44100 Hz, 16-bit stereo description checked below, and 100 * 1152 samples.
    for (std::uint32_t t = 0; t <= 9900; t += 100)
        w.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), t);
    const Loaded l = load(w.bytes);
    ASSERT_TRUE(l.ok);
    const clsMovie& m = *l.movie;
    EXPECT_EQ(m.FrameRate(), static_cast<float>(250000.0 / 9960));
    EXPECT_EQ(m.lngFrameRate(), 25);
    EXPECT_EQ(m.EndTime(), 9998);
    EXPECT_TRUE(m.HasAudio());
    EXPECT_EQ(m.AudioCount(), 100);
    const MovieAudioBlock block = m.AudioBlock(99);
    EXPECT_EQ(block.Time, 9900);
    EXPECT_EQ(block.SampleCount, 1152);
    EXPECT_EQ(block.Data, FlvWriter::mp3Frame());
    EXPECT_EQ(errorOf([&] { m.AudioBlock(100); }), 9);
    const clsPropertySound& sound = *m.inPropertySound();
    EXPECT_EQ(sound.eFormat(), 2);
    EXPECT_EQ(sound.sampleRate(), 44100);
    EXPECT_TRUE(sound.bl16Bits());
    EXPECT_TRUE(sound.blStereo());
    EXPECT_EQ(sound.SamplesCount(), 100 * 1152);

    // Audio that outlasts the video decides the end: 1152 * 1000 \ 11025 + 9900 - 1.
    FlvWriter longer = frames(2, 1);
    // Rate code 1, mono, 8-bit: 11025 Hz. The end is 9900 + 104 - 1 = 10003, which is past the
    // second video frame at 40 ms.
    longer.audio(FlvWriter::audioData(2, 1, false, false, FlvWriter::mp3Frame()), 9900);
    const Loaded a = load(longer.bytes);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.movie->EndTime(), 104 + 9900 - 1);
}

// Only MP3 blocks are stored. Other known FLV formats still set the description: FLV format 0 maps
// to eFormat 3, 1 to 1, and both 5 and 6 to 6. HasAudio, AudioCount and SamplesCount stay empty
// for all of them.
TEST(clsMovie, AudioOtherThanMp3IsDescribedButNotKept) {
    struct Case {
        std::uint8_t flvFormat;
        std::int32_t eFormat;
        std::int32_t rate;
        bool bits16, stereo;
    };
    const Case cases[] = {
        {0, 3, 5512, false, true},
        {1, 1, 22050, true, false},
        {5, 6, 11025, false, false},
        {6, 6, 44100, true, true},
        // Formats the reader does not know leave the description at its defaults.
        {3, 0, 0, true, false},
        {4, 0, 0, true, false},
        {10, 0, 0, true, false},
    };
    // FLV rate codes 0 to 3, picked below by matching 5512, 11025, 22050 and 44100 Hz in that
    // order.
    static constexpr std::uint8_t kRateCode[] = {0, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flvFormat));
        const std::uint8_t rate = c.rate == 5512    ? kRateCode[0]
                                  : c.rate == 11025 ? kRateCode[1]
                                  : c.rate == 22050 ? kRateCode[2]
                                                    : kRateCode[3];
        FlvWriter w = frames(2, 1);
        // The ternary simply passes c.bits16 through.
        w.audio(FlvWriter::audioData(c.flvFormat, rate, !c.bits16 ? false : true, c.stereo, "xyz"),
                0);
        // For unknown formats the tag is rebuilt with rate code 3, 8-bit and stereo. The expected
        // defaults (rate 0, 16-bit, mono) therefore each differ from what those bits would give,
        // which shows the bits were not read.
        if (c.eFormat == 0) // unknown formats: the bits say 16-bit stereo, which must not be read
            w = frames(2, 1).audio(FlvWriter::audioData(c.flvFormat, 3, false, true, "xyz"), 0);
        const Loaded l = load(w.bytes);
        ASSERT_TRUE(l.ok);
        const clsPropertySound& s = *l.movie->inPropertySound();
        EXPECT_FALSE(l.movie->HasAudio());
        EXPECT_EQ(l.movie->AudioCount(), 0);
        EXPECT_EQ(s.SamplesCount(), 0);
        EXPECT_EQ(s.eFormat(), c.eFormat);
        EXPECT_EQ(s.sampleRate(), c.rate);
        EXPECT_EQ(s.bl16Bits(), c.bits16);
        EXPECT_EQ(s.blStereo(), c.stereo);
    }
}

// H.263 header codes 0 and 1 carry an explicit 8- or 16-bit size, codes 2 to 6 stand for fixed
// sizes, and 7 leaves 0x0. Screen Video sizes come from their own header, and VP6 frames give no
// size. The codec name is compared only where a row supplies one.
TEST(clsMovie, PictureSizes) {
    struct Case {
        const char* name;
        QByteArray data;
        std::int32_t width, height, codec;
        QString codecName;
    };
    const Case cases[] = {
        {"H.263 8-bit size", FlvWriter::videoData(1, 2, FlvWriter::h263Header(0, 200, 100)), 200,
         100, 2, QStringLiteral("Sorenson H.263")},
        {"H.263 16-bit size", FlvWriter::videoData(1, 2, FlvWriter::h263Header(1, 1000, 700)), 1000,
         700, 2, QStringLiteral("Sorenson H.263")},
        {"H.263 CIF", FlvWriter::videoData(1, 2, FlvWriter::h263Header(2)), 352, 288, 2, {}},
        {"H.263 QCIF", FlvWriter::videoData(1, 2, FlvWriter::h263Header(3)), 176, 144, 2, {}},
        {"H.263 SQCIF", FlvWriter::videoData(1, 2, FlvWriter::h263Header(4)), 128, 96, 2, {}},
        {"H.263 320x240", FlvWriter::videoData(1, 2, FlvWriter::h263Header(5)), 320, 240, 2, {}},
        {"H.263 160x120", FlvWriter::videoData(1, 2, FlvWriter::h263Header(6)), 160, 120, 2, {}},
        {"H.263 unchanged", FlvWriter::videoData(1, 2, FlvWriter::h263Header(7)), 0, 0, 2, {}},
        {"Screen Video", FlvWriter::videoData(1, 3, FlvWriter::screenHeader(640, 480)), 640, 480, 3,
         QStringLiteral("Screen Video")},
        {"Screen Video V2", FlvWriter::videoData(1, 6, FlvWriter::screenHeader(4095, 1)), 4095, 1,
         6, QStringLiteral("Screen Video V2")},
        {"VP6", FlvWriter::videoData(1, 4, QByteArray("\x00pic", 4)), 0, 0, 4,
         QStringLiteral("On2 VP6")},
        {"VP6 alpha", FlvWriter::videoData(1, 5, QByteArray("\x00pic", 4)), 0, 0, 5,
         QStringLiteral("On2 VP6 (Alpha)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(FlvWriter().video(c.data, 0).bytes);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.movie->Width(), c.width);
        EXPECT_EQ(l.movie->height(), c.height);
        EXPECT_EQ(l.movie->CodecID(), c.codec);
        if (!c.codecName.isEmpty()) {
            EXPECT_EQ(l.movie->CodecName(), c.codecName);
        }
    }
    // VP6 frames lose their adjustment byte as well.
    const Loaded vp6 = load(FlvWriter().video(FlvWriter::videoData(1, 4, "Apic"), 0).bytes);
    EXPECT_EQ(vp6.movie->VideoFrameRec(0).VideoData, QByteArray("pic"));
}

TEST(clsMovie, MetadataLines) {
    const QByteArray meta = FlvWriter::metaData({
        {"duration", FlvWriter::amfNumber(10)},
        {"width", FlvWriter::amfNumber(320)},
        {"height", FlvWriter::amfNumber(240)},
        {"framerate", FlvWriter::amfNumber(29.97)},
        {"stereo", FlvWriter::amfBool(true)},
        {"encoder", FlvWriter::amfString("tool")},
    });
    // VP6 keeps the metadata size; the rate is always the derived one.
    FlvWriter vp6;
    vp6.script(meta)
        .video(FlvWriter::videoData(1, 4, QByteArray("\x00pic", 4)), 0)
        .video(FlvWriter::videoData(2, 4, QByteArray("\x00pic", 4)), 500);
    const Loaded l = load(vp6.bytes);
    ASSERT_TRUE(l.ok);
    // Each metadata entry becomes "name： value" followed by CRLF, joined after an "onMetaData"
    // line. Whole numbers print without decimals and true prints as 1. The metadata framerate of
    // 29.97 is ignored, as the derived 4.0 below shows.
    EXPECT_EQ(l.movie->strScriptData(),
              QString::fromUtf8("onMetaData\r\nduration： 10\r\nwidth： 320\r\nheight： 240\r\n"
                                "framerate： 29.97\r\nstereo： 1\r\nencoder： tool\r\n"));
    EXPECT_EQ(l.movie->Width(), 320);
    EXPECT_EQ(l.movie->height(), 240);
    EXPECT_EQ(l.movie->FrameRate(), 4.0F);

    // An H.263 picture header after the metadata replaces its size.
    FlvWriter h263;
    // The H.263 header code 6 (160x120) is read after the metadata and overrides its 320x240.
    h263.script(meta).video(FlvWriter::videoData(1, 2, FlvWriter::h263Header(6)), 0);
    const Loaded h = load(h263.bytes);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.movie->Width(), 160);
    EXPECT_EQ(h.movie->height(), 120);

    // A metadata size that is not a number is a read failure with the failure box.
    FlvWriter badSize;
    // A string where a numeric width is expected fails the whole load with LastError 2 and exactly
    // one box. That box's text opens with the reader's error heading, Number 13 and Stage 3.
    badSize.script(FlvWriter::metaData({{"width", FlvWriter::amfString("wide")}}))
        .video(h263Frame(1), 0);
    const Loaded bad = load(badSize.bytes);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.movie->LastError(), 2);
    ASSERT_EQ(bad.boxes.size(), 1);
    EXPECT_TRUE(bad.boxes[0].startsWith(
        QString::fromUtf8("FLV読み込み中にエラーが発生しました。\nNumber：13\nDescription：")));
    EXPECT_TRUE(bad.boxes[0].contains(QString::fromUtf8("\n\nStage：3\nParameters：13/")));
}

TEST(clsMovie, MetadataReadingStaysInItsTag) {
    // A text whose length reaches past the tag ends that tag's metadata, not the load; so does
    // nesting deeper than any real file.
    QByteArray longText = FlvWriter::amfString("onMetaData");
    // A string marker whose 0x7FFF length runs far past the tag's few remaining bytes.
    longText.append(char(2));
    longText.append("\x7F\xFFshort", 7);
    QByteArray deep = FlvWriter::amfString("onMetaData");
    // Type byte 10 followed by a name, repeated 10000 times in a row. Both scripts still load with
    // no box, so metadata trouble stays inside its tag.
    for (int i = 0; i < 10000; ++i)
        deep.append(char(10)).append(FlvWriter::amfName("a"));
    for (const QByteArray& script : {longText, deep}) {
        FlvWriter w;
        w.script(script).video(h263Frame(1), 0);
        const Loaded l = load(w.bytes);
        EXPECT_TRUE(l.ok);
        EXPECT_TRUE(l.boxes.isEmpty());
    }
}

TEST(clsMovie, WalkEndsAtBadTags) {
    struct Case {
        const char* name;
        FlvWriter file;
        bool ok;
    };
    auto base = [] { return frames(2, 1); };
    // Tag types 8, 9 and 18 are audio, video and script data. A wrong previous-tag size (the
    // trailing 3) after a script tag still loads, whereas the same after a video tag fails. Every
    // failure here gives LastError 2 with no box.
    const Case cases[] = {
        {"script tag with a wrong previous size", base().tag(18, FlvWriter::amfString("x"), 0, 3),
         true},
        {"video tag with a wrong previous size", base().tag(9, h263Frame(2), 80, 3), false},
        {"tag of type 15", base().tag(15, "abc", 80).video(h263Frame(2), 120), false},
        {"empty video tag", base().tag(9, QByteArray(), 80), false},
        {"VP6 tag without its adjustment byte",
         FlvWriter()
             .video(FlvWriter::videoData(1, 4, QByteArray("\x00pic", 4)), 0)
             .tag(9, "\x24", 40),
         false},
        {"first H.263 tag shorter than its picture header",
         FlvWriter().video(FlvWriter::videoData(1, 2, FlvWriter::h263Header(5).left(3)), 0), false},
        {"empty audio tag", base().tag(8, QByteArray(), 0), false},
        {"MP3 tag without a frame header",
         base().audio(FlvWriter::audioData(2, 3, true, true, "\xFF\xFB"), 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.file.bytes);
        EXPECT_EQ(l.ok, c.ok);
        EXPECT_EQ(l.movie->LastError(), c.ok ? 0 : 2);
        EXPECT_TRUE(l.boxes.isEmpty());
    }

    // A tag whose size runs past the end of the file.
    QByteArray past = base().bytes;
    // A video tag declaring 4096 data bytes when only 3 follow its 11-byte header.
    past.append(char(9)).append("\x00\x10\x00", 3).append(QByteArray(8, 0)).append("\x12\x34");
    const Loaded p = load(past);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.movie->LastError(), 2);
}

// With no video frames at all the load fails with Number 9 and Stage 4, and the box is shown. The
// 35 in its parameters is the file size.
TEST(clsMovie, WalkWithoutVideoShowsTheFailureBox) {
    FlvWriter w;
    w.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), 0);
    const Loaded l = load(w.bytes);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.movie->LastError(), 2);
    ASSERT_EQ(l.boxes.size(), 1);
    EXPECT_TRUE(l.boxes[0].contains(QString::fromUtf8("Number：9\n")));
    // 35 bytes: the header, one tag of 11 + 7 bytes and its previous-tag size.
    EXPECT_TRUE(l.boxes[0].endsWith(
        QString::fromUtf8("\n\nStage：4\nParameters：35/34：（8, 8, 18）：（0, 0, 0）")))
        << l.boxes[0].toStdString();
    EXPECT_EQ(l.movie->FrameCount(), 0);
}

// The peak memory of the process so far, in KiB.
long peakKiB() {
    // ru_maxrss is a high-water mark, so a difference between two readings shows only how far a
    // load pushed the peak above any earlier one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A movie's first frame, then `count` copies of one tag, written piece by piece.
FlvWriter firstFrame() {
    // One H.263 key frame at 0 ms.
    FlvWriter head;
    head.video(h263Frame(1), 0);
    return head;
}
QString writeLong(const TempDir& dir, std::uint8_t type, const QByteArray& data, int count) {
    const QString path = dir.file(QStringLiteral("long.flv"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(firstFrame().bytes);
    FlvWriter one;
    one.tag(type, data, 40);
    // Skips the 13 bytes of FLV header and first previous-tag size, keeping one tag together with
    // its own previous-tag size; every copy has the time stamp 40.
    const QByteArray tag = one.bytes.mid(13);
    // Copies are written 4096 at a time so the test itself never holds the whole file in memory.
    const QByteArray piece = tag.repeated(4096);
    for (int left = count; left > 0; left -= 4096)
        f.write(left >= 4096 ? piece : tag.repeated(left));
    return path;
}

// Three million frames of one byte each: more than any player plays. The file is refused with
// the reader's box as soon as it passes 16,000 frames, keeping nothing of the rest.
TEST(clsMovie, RefusesMoreFramesThanAPlayerPlays) {
    TempDir dir;
    // Each copy is 17 bytes: an 11-byte tag header, two data bytes and a 4-byte previous-tag size.
    const QByteArray frame = FlvWriter::videoData(2, 2, "x");
    const QString path = writeLong(dir, 9, frame, 3000000);

    ScriptedPrompt prompt;
    clsMovie movie;
    const long before = peakKiB();
    EXPECT_FALSE(movie.LoadFromFile(StoredPath::FromNative(path)));
    // Under 32 MiB of peak growth for 3,000,000 tags shows the reader stops at the limit instead
    // of keeping every entry.
    EXPECT_LT(peakKiB() - before, 32 * 1024);
    EXPECT_EQ(movie.LastError(), 2);
    EXPECT_EQ(movie.FrameCount(), 0);
    ASSERT_EQ(prompt.Texts().size(), 1);
    const QString box = prompt.Texts()[0];
    EXPECT_TRUE(
        box.startsWith(QString::fromUtf8("FLV読み込み中にエラーが発生しました。\nNumber：6\n")))
        << box.toStdString();
    // Stopped at the 16,001st frame: after the first frame and 15,999 of 17 bytes.
    const qsizetype at = firstFrame().bytes.size() + 15999 * 17;
    EXPECT_TRUE(box.contains(QString::fromUtf8("\n\nStage：3\nParameters：%1/").arg(at)))
        << box.toStdString();

    // 16,000 frames are kept.
    EXPECT_TRUE(movie.LoadFromFile(StoredPath::FromNative(writeLong(dir, 9, frame, 15999))));
    EXPECT_EQ(movie.FrameCount(), 16000);
}

// MP3 audio keeps no more blocks than 24-bit millisecond time stamps can tell apart.
TEST(clsMovie, RefusesMoreAudioBlocksThanTimeStampsTellApart) {
    TempDir dir;
    // 700,000 blocks of 1152 samples at 44.1 kHz last about 18,285,714 ms. That is more than the
    // 16,777,215 ms a 24-bit time stamp holds, so the load fails with Number 6 and keeps no
    // blocks.
    const QString path =
        writeLong(dir, 8, FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), 700000);
    ScriptedPrompt prompt;
    clsMovie movie;
    EXPECT_FALSE(movie.LoadFromFile(StoredPath::FromNative(path)));
    EXPECT_EQ(movie.LastError(), 2);
    EXPECT_EQ(movie.AudioCount(), 0);
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains(QString::fromUtf8("Number：6\n")));
}

TEST(clsMovie, KeyFrameLookUps) {
    // 90 frames with key frames at 0, 30 and 60.
    const Loaded l = load(frames(90, 30).bytes);
    ASSERT_TRUE(l.ok);
    const clsMovie& m = *l.movie;
    std::vector<std::int32_t> table;
    m.GetKeyFrameTbl(table);
    EXPECT_EQ(table, (std::vector<std::int32_t>{0, 30, 60}));

    struct Case {
        std::int32_t n, next, previous, ck;
    };
    // Next returns the first key frame after n, or n + 1 once past the last one (89 gives 90, 150
    // gives 151). Previous returns the key frame strictly before n, or -1 if there is none.
    // CkKeyFrame returns the key frame at or before n, and 89 for n beyond the end.
    const Case cases[] = {
        {0, 30, -1, 0},  {1, 30, -1, 0},   {29, 30, -1, 0},  {30, 60, 0, 30},  {45, 60, 0, 30},
        {59, 60, 0, 30}, {60, 90, 30, 60}, {61, 90, 30, 60}, {89, 90, 30, 60}, {150, 151, 30, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(m.GetNextKeyFrame(c.n), c.next);
        EXPECT_EQ(m.GetPreviousKeyFrame(c.n), c.previous);
        EXPECT_EQ(m.CkKeyFrame(c.n), c.ck);
    }
    // A negative index comes back unchanged.
    EXPECT_EQ(m.CkKeyFrame(-3), -3);

    // Only entry 1 is a key frame, after a placeholder.
    const Loaded one = load(frames(5, 100, 40).bytes);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.movie->GetPreviousKeyFrame(0), -2);
    for (std::int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(one.movie->GetPreviousKeyFrame(n), -1) << n;
    std::vector<std::int32_t> oneTable;
    one.movie->GetKeyFrameTbl(oneTable);
    EXPECT_EQ(oneTable, (std::vector<std::int32_t>{0, 1}));
}

// Whatever the first guess, a time finds the last entry that is not after it.
TEST(clsMovie, TimeLookUpsReturnTheLastEntryNotAfterTheTime) {
    FlvWriter w;
    const std::uint32_t videoTimes[] = {0, 10, 20, 300, 310, 320, 1000};
    for (std::uint32_t t : videoTimes)
        w.video(h263Frame(1), t);
    const std::uint32_t audioTimes[] = {50, 60, 70, 800, 900};
    for (std::uint32_t t : audioTimes)
        w.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), t);
    const Loaded l = load(w.bytes);
    ASSERT_TRUE(l.ok);
    const clsMovie& m = *l.movie;
    // Times before the first entry clamp to index 0 and times past the last return the last index.
    // Audio starting at 50 ms also gives index 0 for 0 and 49.
    const std::pair<std::int32_t, std::int32_t> frameCases[] = {
        {0, 0},   {5, 0},   {10, 1},  {19, 1},  {20, 2},   {299, 2},
        {300, 3}, {310, 4}, {320, 5}, {999, 5}, {1000, 6}, {5000, 6}};
    for (const auto& [t, index] : frameCases)
        EXPECT_EQ(m.GetFrameNum(t), index) << t;
    const std::pair<std::int32_t, std::int32_t> audioCases[] = {
        {0, 0}, {49, 0}, {50, 0}, {60, 1}, {70, 2}, {799, 2}, {800, 3}, {900, 4}, {2000, 4}};
    for (const auto& [t, index] : audioCases)
        EXPECT_EQ(m.GetAudioIndex(t), index) << t;
}

TEST(clsMovie, ProgressWindow) {
    // Records every progress call in order as text, so the sequence of status, show, progress
    // values and hide can be compared.
    struct Recorder : progress::Progress {
        QStringList calls;
        void StatusText(const QString& text) override { calls << text; }
        void ShowEx() override { calls << QStringLiteral("show"); }
        void HideEx() override { calls << QStringLiteral("hide"); }
        void Disp(std::int64_t value, std::int64_t maximum) override {
            calls << QStringLiteral("%1/%2").arg(value).arg(maximum);
        }
    } recorder;
    // The sink is uninstalled before any ASSERT, so a failing check cannot leave a pointer to this
    // local recorder installed.
    progress::Install(&recorder);
    const Loaded l = load(frames(4, 1).bytes, QStringLiteral("clip.flv"));
    // A version-2 header makes this load fail, and it still ends with a hide: two loads produce
    // two hides.
    const Loaded bad = load(QByteArray("FLV\x02", 4) + QByteArray(20, 0));
    progress::Install(nullptr);
    ASSERT_TRUE(l.ok);
    ASSERT_GE(recorder.calls.size(), 4);
    EXPECT_EQ(recorder.calls[0], QString::fromUtf8("動画ファイル読込中...[clip.flv]"));
    EXPECT_EQ(recorder.calls[1], QStringLiteral("show"));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("100/100")));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("hide")), 2);
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("hide"));
}

// Cut short anywhere or with any byte changed, the reader stays inside the file; a failure
// always sets LastError.
TEST(clsMovie, TruncatedAndCorruptedFiles) {
    // One metadata tag, three video tags and two MP3 tags interleaved. Every truncation length and
    // four replacement values at every byte position are tried.
    FlvWriter w;
    w.script(FlvWriter::metaData({{"width", FlvWriter::amfNumber(320)}}));
    w.video(h263Frame(1), 0)
        .audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), 0)
        .video(h263Frame(2), 40)
        .audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), 26)
        .video(FlvWriter::videoData(1, 2, "xy"), 80);
    const QByteArray whole = w.bytes;
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const Loaded l = load(whole.left(n));
        if (!l.ok) {
            EXPECT_NE(l.movie->LastError(), 0) << n;
        } else {
            // A load that succeeds on a cut file never reports more than the three video tags
            // written.
            EXPECT_LE(l.movie->FrameCount(), 3) << n;
        }
    }
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (char value : {char(0), char(0x7F), char(0xFF), char(whole[at] ^ 0x10)}) {
            QByteArray corrupt = whole;
            corrupt[at] = value;
            const Loaded l = load(corrupt);
            if (!l.ok) {
                EXPECT_NE(l.movie->LastError(), 0) << at;
            }
        }
    }
}

TEST(clsMovie, MovieSymbolsShareTheLoadedMovie) {
    const Loaded l = load(frames(3, 1).bytes);
    ASSERT_TRUE(l.ok);
    clsPropertyMovie property;
    // A property with no movie gives nullptr. Once inMovie is called, Of returns the same pointer
    // and the property reports the movie's frame count, width and codec.
    EXPECT_EQ(clsMovie::Of(property), nullptr);
    property.inMovie(l.movie);
    EXPECT_EQ(clsMovie::Of(property), l.movie);
    EXPECT_EQ(property.FrameCount(), 3);
    EXPECT_EQ(property.Width(), 320);
    EXPECT_EQ(property.CodecID(), 2);
}

TEST(clsMovie, AudioStreamsIntoTheMovie) {
    // Ten MP3 blocks of 1152 samples at 44.1 kHz, 26 ms apart.
    FlvWriter w = frames(2, 1);
    // Blocks at 0, 26, ..., 234 ms.
    for (std::uint32_t t = 0; t < 260; t += 26)
        w.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), t);
    const Loaded l = load(w.bytes);
    ASSERT_TRUE(l.ok);
    const StreamedAudio audio = StreamedAudio::Of(*l.movie, 60);
    EXPECT_EQ(audio.first, 2);
    ASSERT_EQ(audio.blocks.size(), 10u);
    EXPECT_EQ(audio.blocks[9].offset, 54);
    EXPECT_EQ(audio.blocks[9].samples, 1152);
    // The stream data is the ten MP3 payloads concatenated in order.
    EXPECT_EQ(audio.data, FlvWriter::mp3Frame().repeated(10));

    // 12 frames per second: 3675 samples a frame, so three blocks a frame and the tenth alone.
    clsSWFAdmin swf;
    swf.FrameRate(12.0f);
    swf.FrameCount(6);
    swf.AddTagStreaming2(1, -1, 0, *l.movie);
    for (int frame = 1; frame <= 6; ++frame)
        EXPECT_EQ(swf.Frame(frame)->HasSoundBlock(), frame <= 4) << frame;
    mdlSWFTag::InitSWFBuffer();
    swf.Frame(2)->Save();
    // Frame 2's saved output contains a four-byte prefix followed by exactly three MP3 blocks.
    EXPECT_TRUE(mdlSWFTag::Written().contains(QByteArray::fromHex("800D DB00") +
                                              FlvWriter::mp3Frame().repeated(3)));
}

// An FLV audio tag may carry several MP3 frames: its block lasts all of them, so the stream cut
// from it keeps pace with the movie's time.
TEST(clsMovie, AudioTagsOfSeveralMp3FramesCountEveryFrame) {
    // A whole MPEG-1 Layer III frame at 128 kbit/s and 44.1 kHz: 417 bytes, 1152 samples.
    const QByteArray frame = FlvWriter::mp3Frame() + QByteArray(417 - 6, '\0');
    struct Case {
        int framesPerTag;
        int lastStreamFrame; // at 12 frames per second: 3675 samples a movie frame
    };
    // Six tags of 1152 * k samples each span 6912, 13824 or 27648 samples. Divided by 3675 per
    // movie frame that gives 1.88, 3.76 and 7.52, so sound reaches frames 2, 4 and 8.
    const Case cases[] = {{1, 2}, {2, 4}, {4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerTag);
        const int samples = 1152 * c.framesPerTag;
        FlvWriter w = frames(2, 1);
        for (int i = 0; i < 6; ++i)
            w.audio(FlvWriter::audioData(2, 3, true, true, frame.repeated(c.framesPerTag)),
                    std::uint32_t(i * samples * 1000 / 44100));
        const Loaded l = load(w.bytes);
        ASSERT_TRUE(l.ok);
        const clsMovie& m = *l.movie;
        ASSERT_EQ(m.AudioCount(), 6);
        EXPECT_EQ(m.AudioBlock(5).SampleCount, samples);
        EXPECT_EQ(m.inPropertySound()->SamplesCount(), 6 * samples);
        // The end is the last block's start plus its duration in whole milliseconds, minus 1.
        EXPECT_EQ(m.EndTime(), m.AudioBlock(5).Time + samples * 1000 / 44100 - 1);

        clsSWFAdmin swf;
        swf.FrameRate(12.0f);
        swf.FrameCount(10);
        swf.AddTagStreaming2(1, -1, 0, m);
        for (int f = 1; f <= 10; ++f)
            EXPECT_EQ(swf.Frame(f)->HasSoundBlock(), f <= c.lastStreamFrame) << "frame " << f;
    }
}
