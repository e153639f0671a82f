/*
 * Checks the byte layout of the SWF sound tags one tag at a time: DefineSound, StartSound with and
 * without envelopes, SoundStreamHead and SoundStreamBlock. It also checks the rate-code and 44.1
 * kHz length conversions, and how LoadSoundData reads MP3, RIFF and device files. bytesOf resets
 * the shared mdlSWFTag buffer, saves one tag and returns what was written, so each expectation is
 * the whole tag including its record header. StartSound cases are built with starting, which fixes
 * sound 7 playing once, and compared against envelope, which lays out the expected envelope
 * points.
 */
#include "core/vb/VbError.h"
#include "swf/SoundFormat.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagSoundStreamBlock.h"
#include "swf/clsSWFTagSoundStreamHead.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Takes the tag by value, so Save runs on a copy.
template <class Tag>
QByteArray bytesOf(Tag tag) {
    mdlSWFTag::InitSWFBuffer();
    tag.Save();
    return mdlSWFTag::Written();
}

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// fadeOutTime is the position where fading out begins. Passing endPoint there means no fade-out,
// as in starting(44100, 0, 44100).
clsSWFTagStartSound starting(std::int64_t endPoint, std::int64_t fadeIn, std::int64_t fadeOutTime,
                             std::int32_t left = 32768, std::int32_t right = 32768) {
    clsSWFTagStartSound s;
    s.SoundID(7);
    s.blPlay(true);
    s.Loops(1);
    s.VolumeL(left);
    s.VolumeR(right);
    s.EndPoint(endPoint);
    s.FadeInTime(fadeIn);
    s.FadeOutTime(fadeOutTime);
    return s;
}

// The body of a starting StartSound for sound 7: flags, then the envelope points.
QByteArray envelope(std::initializer_list<std::tuple<std::uint32_t, int, int>> points) {
    // Sound ID 7 in little-endian order, then the flag byte expected with an envelope, then the
    // point count.
    QByteArray out = hex("0700 08");
    out.append(char(points.size()));
    // Each point is a little-endian 32-bit position followed by the left and right levels as
    // little-endian 16-bit values.
    for (const auto& [t, l, r] : points) {
        for (int i = 0; i < 4; ++i)
            out.append(char((t >> (8 * i)) & 0xFF));
        out.append(char(l & 0xFF)).append(char(l >> 8)).append(char(r & 0xFF)).append(char(r >> 8));
    }
    return out;
}

} // namespace

TEST(SoundTags, RateCodes) {
    const std::pair<int, int> cases[] = {{5512, 0},  {8000, 0},  {8001, 1},  {11025, 1},
                                         {16000, 1}, {22050, 2}, {32000, 2}, {32001, 3},
                                         {44100, 3}, {48000, 3}, {0, 0}};
    // In these cases the code steps up after 8000, somewhere between 16000 and 22050, and after
    // 32000. A rate of 0 falls to code 0.
    for (const auto& [rate, code] : cases)
        EXPECT_EQ(SoundRateCode(rate), code) << rate;
}

TEST(SoundTags, DefineSound) {
    clsSWFTagDefineSound mp3;
    mp3.ID(5);
    mp3.eFormat(2);
    mp3.sampleRate(22050);
    mp3.Is16bits(true);
    mp3.blStereo(true);
    mp3.SamplesCount(10000);
    mp3.SoundData(hex("AABBCC"));
    EXPECT_EQ(bytesOf(mp3), hex("BF030C000000 0500 2B 10270000 0000 AABBCC"));

    clsSWFTagDefineSound device;
    device.ID(3);
    device.sampleRate(44100);
    device.SamplesCount(99);
    device.eFormat(15); // resets rate, size, channels and length
    device.SoundData(hex("0102"));
    EXPECT_EQ(bytesOf(device), hex("BF0309000000 0300 F0 00000000 0102"));

    clsSWFTagDefineSound pcm;
    pcm.ID(1);
    pcm.eFormat(3);
    pcm.sampleRate(11025);
    pcm.Is16bits(false);
    pcm.SamplesCount(2);
    pcm.SoundData(hex("8081"));
    EXPECT_EQ(bytesOf(pcm), hex("BF0309000000 0100 34 02000000 8081"));
}

TEST(SoundTags, LengthIn44kHzSamples) {
    // Lengths are in 44.1 kHz samples: 11025 Hz multiplies by 4 (3 gives 12), 5512 by 8 (1 gives
    // 8), and a rate of 0 gives 0. The last case, 2000000000 × 4 = 8000000000, needs 64 bits.
    struct Case {
        std::int32_t rate, samples;
        std::int64_t length;
    } cases[] = {{22050, 22050, 44100},
                 {11025, 3, 12},
                 {44100, 7, 7},
                 {5512, 1, 8},
                 {0, 100, 0},
                 // An hour at 11025 Hz passes 32 bits once looped, but not here.
                 {11025, 2000000000, 8000000000}};
    for (const auto& c : cases) {
        clsSWFTagDefineSound d;
        d.sampleRate(c.rate);
        d.SamplesCount(c.samples);
        EXPECT_EQ(d.SamplesCount2(), c.length) << c.rate << " " << c.samples;
    }
}

TEST(SoundTags, StartSoundWithoutEnvelope) {
    clsSWFTagStartSound stop;
    stop.SoundID(7);
    // A tag with only a sound ID set writes just the ID and a flag byte, with no loops or
    // envelope.
    EXPECT_EQ(bytesOf(stop), hex("FF0303000000 0700 20"));
    // A whole sound played once at full level with no fades needs no envelope either.
    EXPECT_EQ(bytesOf(starting(44100, 0, 44100)), hex("FF0303000000 0700 00"));

    // Three loops at half level: the flag byte marks loops and an envelope, and a single point at
    // position 0 carries 16384 on both sides.
    clsSWFTagStartSound looped = starting(44100 * 3, 0, 44100 * 3, 16384, 16384);
    looped.Loops(3);
    EXPECT_EQ(bytesOf(looped).mid(6), hex("0700 0C 0300 01 00000000 0040 0040"));

    // The in and out points, 100 and 900, are written as 32-bit values with both flagged. No
    // envelope is written, since the levels are full and there are no fades.
    clsSWFTagStartSound points = starting(1000, 0, 1000);
    points.InPoint(100);
    points.OutPoint(900);
    EXPECT_EQ(bytesOf(points).mid(6), hex("0700 03 64000000 84030000"));
}

TEST(SoundTags, StartSoundEnvelopes) {
    // In the overlapping case, the fade-in over 0–800 and the fade-out over 200–1000 meet at 500,
    // where each is at 62.5 %. The expected level is 62 × 32768 / 100 = 20316, from the truncated
    // percentage. A channel volume below 32768 caps that side's level at every point after the
    // first, as with the left side in the last case.
    struct Case {
        const char* name;
        clsSWFTagStartSound tag;
        QByteArray body;
    } cases[] = {
        {"fade in and out of a second", starting(44100, 4410, 44100 - 4410),
         envelope({{0, 0, 0}, {4410, 32768, 32768}, {39690, 32768, 32768}, {44100, 0, 0}})},
        {"overlapping fades cross at 62 %", starting(1000, 800, 200),
         envelope({{0, 0, 0}, {500, 62 * 32768 / 100, 62 * 32768 / 100}, {1000, 0, 0}})},
        {"fade-out alone", starting(1000, 0, 600),
         envelope({{0, 32768, 32768}, {600, 32768, 32768}, {1000, 0, 0}})},
        {"fade-in alone", starting(1000, 300, 1000),
         envelope({{0, 0, 0}, {300, 32768, 32768}, {1000, 32768, 32768}})},
        {"half volume on the left", starting(1000, 300, 1000, 16384),
         envelope({{0, 0, 0}, {300, 16384, 32768}, {1000, 16384, 32768}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesOf(c.tag).mid(6), c.body) << c.name;
}

TEST(SoundTags, StartSoundPositionsBeyond32Bits) {
    // Positions past what the fields hold are clamped to 4294967295, not wrapped.
    clsSWFTagStartSound far = starting(6000000000, 0, 6000000000 - 441000);
    far.OutPoint(5000000000);
    EXPECT_EQ(bytesOf(far).mid(6),
              hex("0700 0A FFFFFFFF 03 00000000 00800080 FFFFFFFF 00800080 FFFFFFFF 00000000"));
    // Levels and loops are kept within 16 bits.
    clsSWFTagStartSound s;
    s.Loops(70000);
    s.VolumeL(-5);
    s.VolumeR(65536);
    // The setters clamp into 0..65535 rather than wrapping: 70000 becomes 65535, -5 becomes 0, and
    // 65536 becomes 65535.
    EXPECT_EQ(s.Loops(), 65535);
    EXPECT_EQ(s.VolumeL(), 0);
    EXPECT_EQ(s.VolumeR(), 65535);
}

TEST(SoundTags, SoundStreamHead) {
    clsSWFTagSoundStreamHead mp3;
    mp3.eFormat(2);
    mp3.sampleRate(22050);
    mp3.blStereo(true);
    mp3.Is16bits(true);
    mp3.SamplesSize(1837);
    EXPECT_EQ(mp3.TagNum(), 18);
    // The MP3 head is two bytes longer than the PCM head below: its body ends with an extra 16-bit
    // field.
    EXPECT_EQ(bytesOf(mp3), hex("8604 0B 2B 2D07 0000"));

    clsSWFTagSoundStreamHead pcm;
    pcm.eFormat(3);
    pcm.sampleRate(44100);
    pcm.Is16bits(false);
    pcm.SamplesSize(1837);
    EXPECT_EQ(bytesOf(pcm), hex("8404 0C 3C 2D07"));
    // Version 2 selects SoundStreamHead2, tag 45. Version 3 has no tag, and TagNum returns -1.
    pcm.Ver(2);
    EXPECT_EQ(pcm.TagNum(), 45);
    pcm.Ver(3);
    EXPECT_EQ(pcm.TagNum(), -1);
}

TEST(SoundTags, SoundStreamBlock) {
    clsSWFTagSoundStreamBlock block;
    const char data[] = "\x11\x22";
    block.CopyBufSound(data, 2);
    block.SampleCount(1152);
    block.OffsetNum(100);
    // An MP3 block writes its sample count and seek (1152 and 100) before the data. An empty
    // default block still writes those 4 bytes, as zeros.
    EXPECT_EQ(bytesOf(block), hex("FF0406000000 8004 6400 1122"));
    EXPECT_EQ(bytesOf(clsSWFTagSoundStreamBlock()), hex("FF0404000000 00000000"));
    clsSWFTagSoundStreamBlock pcm;
    pcm.eFormat(3);
    // A PCM block writes only its data, so with no data its body is empty.
    EXPECT_EQ(bytesOf(pcm), hex("FF0400000000"));
    pcm.bufSound(hex("0102"));
    pcm.SampleCount(1);
    EXPECT_EQ(bytesOf(pcm), hex("FF0402000000 0102"));
}

TEST(SoundTags, SoundDataOfFiles) {
    TempDir dir;
    const QString mp3 = dir.file(QStringLiteral("a.mp3"));
    QByteArray frame = hex("FFFB9000");
    frame.resize(417, '\0');
    // A 10-byte ID3 header sized 2, two bytes of tag data, then one 417-byte MP3 frame. Only the
    // frame is returned.
    ASSERT_TRUE(fixtures::WriteFile(mp3, hex("49443303000000000002") + "ab" + frame));
    SoundFormat f;
    f.eFormat = 2;
    f.eSubFormat = 3;
    EXPECT_EQ(LoadSoundData(f, mp3, QStringLiteral("GetNewSound")), frame);

    const QString wav = dir.file(QStringLiteral("a.wav"));
    // Sub-format 5 reads MP3 data from the data chunk of a RIFF file of form RMP3.
    ASSERT_TRUE(fixtures::WriteFile(wav, fixtures::Riff("RMP3", {{"data", frame}})));
    f.eSubFormat = 5;
    EXPECT_EQ(LoadSoundData(f, wav, QStringLiteral("GetNewSound")), frame);
    ASSERT_TRUE(fixtures::WriteFile(
        wav, fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\1')}, {"data", "pcm"}})));
    f.eFormat = 3;
    // PCM returns the content of the data chunk alone.
    EXPECT_EQ(LoadSoundData(f, wav, QStringLiteral("GetNewSound")), QByteArray("pcm"));
    f.eFormat = 15;
    // Format 15 returns the whole file, RIFF header included.
    EXPECT_EQ(LoadSoundData(f, wav, QStringLiteral("GetNewSound")).left(4), QByteArray("RIFF"));

    // Missing files and files without sound are errors, not silent sounds.
    EXPECT_EQ(errorOf([&] { LoadSoundData(f, dir.file(QStringLiteral("none")), {}); }),
              vb::err::FileNotFound);
    ASSERT_TRUE(fixtures::WriteFile(wav, fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\1')}})));
    f.eFormat = 3;
    // PCM from a file without a data chunk.
    EXPECT_EQ(errorOf([&] { LoadSoundData(f, wav, {}); }), vb::err::PathFileAccess);
    ASSERT_TRUE(fixtures::WriteFile(wav, {}));
    f.eFormat = 15;
    // An empty file read as a device sound.
    EXPECT_EQ(errorOf([&] { LoadSoundData(f, wav, {}); }), vb::err::PathFileAccess);
}
