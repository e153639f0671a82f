// A movie with event sounds (MP3 with fades and loops, PCM started and stopped) and a streamed
// MP3 sound: it parses whole, its sound data decodes to the lengths its tags declare, and the
// player plays it to its last frame without an error.
#include "E2E.h"
#include "platform/sound/Mp3Decoder.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One top-level tag as movieTags reads it: its code and its body, without the tag header.
struct Tag {
    int code;
    QByteArray body;
};

// The top-level tags of an uncompressed movie.
std::vector<Tag> movieTags(const QByteArray& movie) {
    std::vector<Tag> tags;
    // Byte 8 starts the stage rectangle, whose first 5 bits give the bit width of each of its four
    // fields. For example, a width of 15 makes 5 + 60 = 65 bits, which round up to 9 bytes.
    const int rectBits = 5 + 4 * (std::uint8_t(movie[8]) >> 3);
    // Tags start after the 8-byte file header, the rectangle rounded up to whole bytes, and the
    // 2-byte frame rate and 2-byte frame count: 8 + 9 + 4 = 21 in the example above.
    qsizetype pos = 8 + (rectBits + 7) / 8 + 4;
    // Stops when fewer than the two bytes of a tag header remain, so the closing End tag, code 0
    // with length 0, is listed too.
    while (movie.size() - pos >= 2) {
        // The little-endian header holds the code in its upper 10 bits and the length in its lower
        // 6 bits.
        const int header = std::uint8_t(movie[pos]) | (std::uint8_t(movie[pos + 1]) << 8);
        pos += 2;
        qsizetype length = header & 63;
        // A length field of 63 means the real length follows as a 4-byte little-endian value.
        if (length == 63) {
            length = qsizetype(std::uint8_t(movie[pos])) | (std::uint8_t(movie[pos + 1]) << 8) |
                     (std::uint8_t(movie[pos + 2]) << 16) |
                     (qsizetype(std::uint8_t(movie[pos + 3])) << 24);
            pos += 4;
        }
        tags.push_back({header >> 6, movie.mid(pos, length)});
        pos += length;
    }
    return tags;
}

// Reads `n` bytes at `at` as a little-endian unsigned number; for example, bytes 34 12 with n = 2
// give 0x1234.
std::uint32_t le(const QByteArray& b, int at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// Rate, channels, sample count and bit rate come from probing the file's bytes with the MP3
// decoder, and the test fails when the file cannot be probed.
SoundFormat mp3Format(const QString& path) {
    const auto info = sound::Mp3Decoder::Probe(ReadFileBytes(path));
    EXPECT_TRUE(info);
    SoundFormat f;
    f.eFormat = 2;
    f.eSubFormat = 3;
    f.sampleRate = info->sampleRate;
    f.blStereo = info->channels > 1;
    f.SamplesCount = std::int32_t(info->totalSamples);
    f.BitRate = info->bitRate;
    return f;
}

} // namespace

TEST(SoundMovies, EventAndStreamedSoundsParseAndPlay) {
    E2E_REQUIRE_TOOLS();
    TempDir dir;
    const QString eventMp3 = dir.file(QStringLiteral("event.mp3"));
    const QString streamMp3 = dir.file(QStringLiteral("stream.mp3"));
    const QString pcmWav = dir.file(QStringLiteral("click.wav"));
    // An empty QString from MakeMp3 means success. The PCM click matches the format declared
    // below: 11025 Hz, 16 bits and 2205 samples, which is 0.2 s.
    ASSERT_EQ(fixtures::MakeMp3(eventMp3, 44100, 1, 64, 0.5), QString());
    ASSERT_EQ(fixtures::MakeMp3(streamMp3, 22050, 2, 64, 2.0), QString());
    ASSERT_TRUE(fixtures::WriteFile(pcmWav, fixtures::PcmWave(11025, 1, 16, 2205)));

    // The global SWF version is set to the movie's version 8 while the movie is built and saved,
    // then restored right after so later tests see the earlier value.
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;
    clsSWFAdmin swf;
    swf.SetDimension(0, 4000, 0, 3000, 0);
    swf.FrameRate(12.0f);
    swf.Ver(8);
    swf.InitSWF();
    swf.FrameCount(30);
    swf.BackGroundColor(0xFFFFFF);

    const SoundFormat event = mp3Format(eventMp3);
    const auto eventSound = swf.GetNewSound(event, eventMp3);
    swf.AddTag(1, eventSound, true);
    // Twice, fading in and out, the right channel at half level.
    swf.AddTag(1, swf.GetNewStartSound(eventSound->ID(), true, 2, 32768, 16384, 0, -1, 4410, 4410),
               false);

    SoundFormat pcm;
    pcm.eFormat = 3;
    pcm.eSubFormat = 6;
    pcm.sampleRate = 11025;
    pcm.BitRate = 16 * 11025;
    pcm.SamplesCount = 2205;
    const auto click = swf.GetNewSound(pcm, pcmWav);
    swf.AddTag(6, click, true);
    // These two StartSound tags and the event sound's one make the three StartSound tags counted
    // below.
    swf.AddTag(6, swf.GetNewStartSound(click->ID(), true, 1, 32768, 32768, 0, -1, 0, 0), false);
    swf.AddTag(9, swf.GetNewStartSound(click->ID(), false, 1, 32768, 32768, 0, -1, 0, 0), false);

    const SoundFormat stream = mp3Format(streamMp3);
    swf.AddTagStreaming(1, -1, 0, stream, streamMp3);

    auto action = std::make_shared<clsSWFTagDoAction>();
    // The last frame traces "end" and then runs 0x07, ActionStop; playback below waits for that
    // trace.
    action->bufAction(e2e::PushTrace(QStringLiteral("end")) + QByteArray(1, '\x07'));
    swf.AddTag(30, action, false);
    const QString path = e2e::Save(swf, QStringLiteral("sounds.swf"));
    mdlSWFTag::CurrentSWFVersion = saved;

    const e2e::Parsed parsed = e2e::Parse(path);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    EXPECT_EQ(parsed.frames, 30);
    // Two DefineSound tags (MP3 and PCM) and three StartSound tags, as added above. At 12 frames
    // per second, 24 blocks cover two seconds of stream.
    EXPECT_EQ(parsed.tags.count(QStringLiteral("DefineSound")), 2);
    EXPECT_EQ(parsed.tags.count(QStringLiteral("StartSound")), 3);
    EXPECT_EQ(parsed.tags.count(QStringLiteral("SoundStreamHead")), 1);
    EXPECT_GE(parsed.tags.count(QStringLiteral("SoundStreamBlock")), 24);

    // The sound data decodes, with libmpg123, to the samples the tags declare.
    QByteArray streamed;
    std::int64_t declared = 0;
    int blocks = 0;
    // Walks the saved file's own bytes, rather than the parser's names, to reach the sound data.
    for (const Tag& t : movieTags(ReadFileBytes(path))) {
        // Tag 14 is DefineSound. The top 4 bits of its flags byte at offset 2, after the 2-byte
        // id, give the format; 2 is MP3, so the PCM click is skipped.
        if (t.code == 14 && (std::uint8_t(t.body[2]) >> 4) == 2) {
            sound::Pcm16 pcm16;
            // The MP3 data starts at offset 9, after the id (2 bytes), flags (1), sample count (4)
            // and the 2-byte seek samples. The sample count at offset 3 must equal the decoded
            // count.
            ASSERT_TRUE(sound::Mp3Decoder::Decode(t.body.mid(9), {}, pcm16));
            EXPECT_EQ(std::int64_t(pcm16.samples.size()), std::int64_t(le(t.body, 3, 4)));
        }
        // Tag 19 is SoundStreamBlock: a 2-byte sample count and 2-byte seek samples, then MP3
        // frames, which are joined here into one stream to decode.
        if (t.code == 19) {
            ++blocks;
            declared += le(t.body, 0, 2);
            streamed += t.body.mid(4);
        }
    }
    EXPECT_EQ(blocks, parsed.tags.count(QStringLiteral("SoundStreamBlock")));
    sound::Pcm16 pcm16;
    ASSERT_TRUE(sound::Mp3Decoder::Decode(streamed, {1, true}, pcm16));
    EXPECT_EQ(std::int64_t(pcm16.samples.size()), declared);
    // The blocks' counts together must also equal the sample total the decoder probed in the
    // source file.
    EXPECT_EQ(declared, stream.SamplesCount);

    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    options.timeoutMs = 30000;
    // Plays until "end" is traced, with 30 s allowed. Exactly one trace and no player errors are
    // expected.
    const e2e::Played played = e2e::Play(path, options);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_EQ(played.traces, QStringList{QStringLiteral("end")});
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join(QLatin1Char('\n')).toStdString();
}
