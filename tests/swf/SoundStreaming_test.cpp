/*
 * Exercises the movie builder's sound paths end to end: defining sounds from files, building
 * StartSound tags with their in, out and end points, and splitting streamed MP3, PCM and
 * loaded-movie audio into one head plus blocks per frame. Each check writes tags through the
 * shared mdlSWFTag buffer, so every read starts with InitSWFBuffer, then a Save, then tagsOf over
 * Written. Helpers in the anonymous namespace turn a frame's written tags into (frame, samples,
 * seek, bytes) rows and build MP3 input from fixed-size frames. FakeMovie supplies a loaded
 * movie's audio as blocks of 576 samples each.
 */
#include "SWFTestSupport.h"
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

// Clears the shared write buffer before saving, because Written returns everything written since
// the last InitSWFBuffer; without the reset, tags from earlier saves would be parsed as well.
std::vector<Tag> frameTags(clsSWFAdmin& swf, int frame) {
    mdlSWFTag::InitSWFBuffer();
    swf.Frame(frame)->Save();
    return tagsOf(mdlSWFTag::Written());
}

// The body of the frame's first tag of this code.
std::optional<QByteArray> tagBody(clsSWFAdmin& swf, int frame, int code) {
    for (const Tag& t : frameTags(swf, frame))
        if (t.code == code)
            return t.body;
    return std::nullopt;
}

// Reads a little-endian unsigned 16-bit value at byte `at`. The uint8_t casts stop a byte above
// 0x7F from sign-extending into the high bits.
int le16(const QByteArray& b, int at) {
    return std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8);
}

// (frame, samples, seek, data bytes) of every MP3 stream block of the movie.
using Row = std::tuple<int, int, int, int>;

// Walks frames 1 through FrameCount and keeps every tag with code 19 (SoundStreamBlock). Each body
// starts with the sample count and the seek as two little-endian 16-bit values, so the data length
// is the body size less 4.
std::vector<Row> mp3Blocks(clsSWFAdmin& swf) {
    std::vector<Row> rows;
    for (int f = 1; f <= swf.FrameCount(); ++f)
        for (const Tag& t : frameTags(swf, f))
            if (t.code == 19)
                rows.emplace_back(f, le16(t.body, 0), le16(t.body, 2), int(t.body.size()) - 4);
    return rows;
}

// An MP3 file of `count` MPEG-2 Layer III frames of 208 bytes (64 kbit/s, 22050 Hz, 576 samples).
QByteArray mp3Frames(int count, const char* header = "FFF38000", int size = 208) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        // Each frame is the 4-byte header padded to `size` bytes with the frame's own index, so
        // frames differ in content and a block put in the wrong place shows up in comparisons.
        QByteArray frame = QByteArray::fromHex(header);
        frame.resize(size, char(i));
        out += frame;
    }
    return out;
}

// Uses the format and sub-format codes that LoadSoundData reads as a plain MP3 file. bl16Bits is
// set so that heads report 16-bit samples.
SoundFormat mp3Format(int rate) {
    SoundFormat f;
    f.eFormat = 2;
    f.eSubFormat = 3;
    f.sampleRate = rate;
    f.bl16Bits = true;
    return f;
}

// A loaded movie's audio as the movie builder reads it: blocks of 576 samples, one every 52 ms.
struct FakeAudioBlock {
    std::int32_t SampleCount = 0;
    QByteArray Data;
};

struct FakeMovie {
    std::shared_ptr<clsPropertySound> sound = std::make_shared<clsPropertySound>();
    std::vector<FakeAudioBlock> blocks;

    // Block i holds 576 samples and 10 + i bytes of the letter 'a' + i: block 0 is ten 'a's, block
    // 1 is eleven 'b's, and so on. The lengths and contents tell the blocks apart in written tags.
    FakeMovie(int count, int format, int rate) {
        sound->eFormat(format);
        sound->sampleRate(rate);
        sound->bl16Bits(true);
        for (int i = 0; i < count; ++i)
            blocks.push_back({576, QByteArray(10 + i, char('a' + i))});
    }
    const std::shared_ptr<clsPropertySound>& inPropertySound() const { return sound; }
    std::int32_t AudioCount() const { return std::int32_t(blocks.size()); }
    // at() throws std::out_of_range for an index outside the blocks.
    FakeAudioBlock AudioBlock(std::int32_t i) const { return blocks.at(size_t(i)); }
    // Maps a time in milliseconds to a block at 52 ms per block, clamped to the last block. For
    // example, 110 ms gives 110 / 52 = 2, the third block. With no blocks the clamp gives -1.
    std::int32_t GetAudioIndex(std::int32_t t) const { return std::min(t / 52, AudioCount() - 1); }
};

} // namespace

// Two definitions from one file get consecutive IDs, and the builder keeps them for DefineObj. The
// file opens with a 10-byte ID3 header whose size field is 2, followed by the two bytes "ab". The
// loaded sound data must equal only the MP3 frames after them.
TEST(SoundStreaming, DefineSoundIsNumberedAndReadsItsFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(path, QByteArray("ID3\3\0\0\0\0\0\2ab", 12) + mp3Frames(2)));
    clsSWFAdmin swf;
    SoundFormat f = mp3Format(22050);
    f.SamplesCount = 1152;
    const auto first = swf.GetNewSound(f, path);
    const auto second = swf.GetNewSound(f, path);
    EXPECT_EQ(first->ID(), 1);
    EXPECT_EQ(second->ID(), 2);
    EXPECT_EQ(swf.DefineObj(2), second);
    EXPECT_EQ(first->SoundData(), mp3Frames(2));
    // 1152 samples at 22050 Hz is 2304 in 44.1 kHz units, which SamplesCount2 reports.
    EXPECT_EQ(first->SamplesCount2(), 2304);

    // A device sound keeps the defaults of its format whatever the properties say.
    SoundFormat midi = f;
    midi.eFormat = 15;
    const auto device = swf.GetNewSound(midi, path);
    // Format 15 puts the rate, sample size and count back to its defaults, even though f carries
    // 22050 Hz, 16-bit samples and 1152 samples.
    EXPECT_EQ(device->sampleRate(), 5512);
    EXPECT_EQ(device->SamplesCount(), 0);
    EXPECT_FALSE(device->Is16bits());

    // A file without sound data defines nothing and reports it.
    const QString riff = dir.file(QStringLiteral("b.wav"));
    ASSERT_TRUE(
        fixtures::WriteFile(riff, fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\1')}})));
    SoundFormat pcm = f;
    pcm.eFormat = 3;
    // The WAVE file has a fmt chunk but no data chunk.
    EXPECT_EQ(errorOf([&] { swf.GetNewSound(pcm, riff); }), vb::err::PathFileAccess);
    // IDs 1 to 3 went to the three sounds above. The failed definition takes no ID, so the counter
    // stays at 3.
    EXPECT_EQ(swf.DefineID(), 3);
}

TEST(SoundStreaming, StartSoundPointsAndLengths) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(path, mp3Frames(1)));
    clsSWFAdmin swf;
    SoundFormat f = mp3Format(22050);
    f.SamplesCount = 22050; // 44100 samples at 44.1 kHz
    const auto sound = swf.GetNewSound(f, path);

    // in and out are in 44.1 kHz samples. An out of -1 means none, and an outPoint of -1 means the
    // tag writes no out point. endPoint is where all loops end: (out, or the length, minus in) ×
    // loops, e.g. (1000 − 100) × 2 = 1800, and (100 − 100) × 1 = 0 when out falls below in. A loop
    // count of 0 counts as one. 44100 × 65535 = 2890093500 exceeds a signed 32-bit int, hence the
    // 64-bit fields.
    struct Case {
        std::int64_t in, out;
        std::int32_t loops;
        std::int64_t outPoint, endPoint;
    } cases[] = {
        {0, -1, 1, -1, 44100},               // whole sound
        {100, 50, 1, 100, 0},                // out below in: the in point
        {100, 1000, 2, 1000, 1800},          // looped between the points
        {0, 44100, 1, -1, 44100},            // out at the end: none
        {0, 99999, 1, -1, 44100},            // beyond the end: none
        {0, -1, 0, -1, 44100},               // no loop count: once
        {0, -1, 65535, -1, 44100ll * 65535}, // past 32 bits
    };
    for (const auto& c : cases) {
        const auto s =
            swf.GetNewStartSound(sound->ID(), true, c.loops, 32768, 32768, c.in, c.out, 0, 0);
        EXPECT_EQ(s->OutPoint(), c.outPoint) << c.in << " " << c.out;
        EXPECT_EQ(s->EndPoint(), c.endPoint) << c.in << " " << c.out;
    }
    // Fades on a long looped sound (two seconds at 44.1 kHz, 65535 times): the end of all loops
    // passes what the field holds.
    f.sampleRate = 11025;
    // The same 22050 samples at 11025 Hz are 88200 in 44.1 kHz units. 88200 × 65535 = 5780187000,
    // which exceeds the 4294967295 an unsigned 32-bit position holds.
    const auto longer = swf.GetNewSound(f, path);
    const auto faded =
        swf.GetNewStartSound(longer->ID(), true, 65535, 32768, 32768, 0, -1, 4410, 4410);
    EXPECT_EQ(faded->EndPoint(), 88200ll * 65535);
    mdlSWFTag::InitSWFBuffer();
    faded->Save();
    // The body is the sound ID (2 bytes), flags, the loop count (2 bytes) and the point count, so
    // the points start at byte 6 and take 8 bytes each. 6 + 3 × 8 is the position field of the
    // fourth point, the end of all loops.
    const QByteArray body = tagsOf(mdlSWFTag::Written()).front().body;
    EXPECT_EQ(body.mid(2, 4), QByteArray::fromHex("0C FFFF 04"));       // envelope, loops, 4 points
    EXPECT_EQ(body.mid(6 + 3 * 8, 4), QByteArray::fromHex("FFFFFFFF")); // the end, clamped
    // A sound without a definition of its length (an imported one) writes no envelope.
    const auto imported = swf.GetNewStartSound(99, true, 1, 32768, 32768, 0, -1, 0, 0);
    mdlSWFTag::InitSWFBuffer();
    imported->Save();
    EXPECT_EQ(tagsOf(mdlSWFTag::Written()).front().body, QByteArray::fromHex("6300 00"));
}

TEST(SoundStreaming, SamplesPerMovieFrame) {
    clsSWFAdmin swf;
    swf.FrameRate(12.0f);
    EXPECT_EQ(swf.GetNewSoundStreamHead(mp3Format(22050))->SamplesSize(), 1837);
    swf.FrameRate(29.97f);
    EXPECT_EQ(swf.GetNewSoundStreamHead(mp3Format(22050))->SamplesSize(), 735);
    swf.FrameRate(0.2f);
    EXPECT_EQ(swf.GetNewSoundStreamHead(mp3Format(22050))->SamplesSize(), 22050);
}

TEST(SoundStreaming, Mp3BlocksPerFrame) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(path, mp3Frames(19)));
    clsSWFAdmin swf;
    swf.FrameRate(12.0f);
    swf.FrameCount(10);
    // Streams from frame 2 with no stop frame: nineteen 576-sample MP3 frames against 1837 samples
    // per movie frame. Each block takes whole MP3 frames, and a row's seek is the shortfall
    // carried so far. After five blocks of 1728 samples against 5 × 1837 = 9185 wanted, 545 are
    // owed. Frame 7 then wants 2382 samples and takes the last four frames (2304 samples, 832
    // bytes).
    swf.AddTagStreaming(2, -1, 0, mp3Format(22050), path);
    const auto head = frameTags(swf, 2).front();
    EXPECT_EQ(head.code, 18);
    EXPECT_EQ(head.body, QByteArray::fromHex("0A 2A 2D07 0000")); // 22050 Hz 16-bit mono, 1837
    const std::vector<Row> expected = {{2, 1728, 0, 624},   {3, 1728, 109, 624},
                                       {4, 1728, 218, 624}, {5, 1728, 327, 624},
                                       {6, 1728, 436, 624}, {7, 2304, 545, 832}};
    EXPECT_EQ(mp3Blocks(swf), expected);

    // The stop frame ends the stream.
    clsSWFAdmin stopped;
    stopped.FrameCount(10);
    // Stop frame 3 keeps only the blocks of frames 2 and 3.
    stopped.AddTagStreaming(2, 3, 0, mp3Format(22050), path);
    EXPECT_EQ(mp3Blocks(stopped).size(), 2u);
}

TEST(SoundStreaming, OverlapsWarnOncePerMovie) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(path, mp3Frames(19)));
    ScriptedPrompt prompt;
    clsSWFAdmin swf;
    swf.FrameCount(10);
    swf.AddTagStreaming(1, -1, 0, mp3Format(22050), path);
    swf.AddTagStreaming(1, -1, 0, mp3Format(22050), path); // same play frame: nothing added
    // The duplicate raises one prompt with an exclamation icon. Its text is compared verbatim.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("サウンドのストリーミング定義が重複しています。\n"
                             "ストリーミング再生は重複させることができません。"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    swf.AddTagStreaming(1, -1, 0, mp3Format(22050), path);
    // A third duplicate adds nothing and prompts no more: the warning is shown once per builder.
    EXPECT_EQ(prompt.messages.size(), 1u);
    // Only one SoundStreamHead (code 18) lands on frame 1.
    int heads = 0;
    for (const Tag& t : frameTags(swf, 1))
        heads += t.code == 18;
    EXPECT_EQ(heads, 1);

    // A later frame taken: the new block replaces it and the stream ends there.
    clsSWFAdmin other;
    other.FrameCount(10);
    // A block already sits on frame 3 before the stream is added from frame 1.
    other.AddTagSoundBlock(3, other.GetNewSoundStreamBlock({}, 0, 0, 0, 0, 2));
    other.AddTagStreaming(1, -1, 0, mp3Format(22050), path);
    // The last streamed block is on frame 3, although the movie has 10 frames.
    EXPECT_EQ(std::get<0>(mp3Blocks(other).back()), 3);
}

TEST(SoundStreaming, PcmBlocksArePaddedWithSilence) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    // 8-bit mono at 5512 Hz and 12 frames per second: 459 samples (bytes) per frame.
    QByteArray fmt = fixtures::PcmWave(5512, 1, 8, 1).mid(20, 16);
    // The data chunk holds 459 × 2 + 10 = 928 bytes: two full blocks plus 10 bytes, which need a
    // third block.
    ASSERT_TRUE(fixtures::WriteFile(
        path, fixtures::Riff("WAVE", {{"fmt ", fmt}, {"data", QByteArray(459 * 2 + 10, 'x')}})));
    SoundFormat f;
    f.eFormat = 3;
    f.sampleRate = 5512;
    f.BitRate = 8 * 5512;
    f.bl16Bits = false;
    clsSWFAdmin swf;
    swf.FrameCount(10);
    swf.AddTagStreaming(1, -1, 0, f, path);
    std::vector<QByteArray> blocks;
    for (int frame = 1; frame <= 10; ++frame)
        for (const Tag& t : frameTags(swf, frame))
            if (t.code == 19)
                blocks.push_back(t.body);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], QByteArray(459, 'x'));
    // The last block is the 10 remaining bytes followed by 449 bytes of 0x80, the midpoint of
    // unsigned 8-bit samples, which fill it to 459.
    EXPECT_EQ(blocks[2], QByteArray(10, 'x') + QByteArray(449, char(0x80)));
    EXPECT_EQ(frameTags(swf, 1).front().body, QByteArray::fromHex("00 30 CB01"));
}

TEST(SoundStreaming, UnreadableStreamIsAnError) {
    TempDir dir;
    clsSWFAdmin swf;
    swf.FrameCount(3);
    // The path names a file that was never written.
    EXPECT_EQ(errorOf([&] {
                  swf.AddTagStreaming(1, -1, 0, mp3Format(22050), dir.file(QStringLiteral("x")));
              }),
              vb::err::FileNotFound);
    // Nothing is added to frame 1 when the read fails.
    EXPECT_FALSE(swf.Frame(1)->HasSoundBlock());
    // A block range outside the data.
    EXPECT_EQ(errorOf([&] { swf.GetNewSoundStreamBlock("abc", 2, 5, 1, 0, 2); }),
              vb::err::SubscriptOutOfRange);
}

TEST(SoundStreaming, SymbolStreamsItsFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(path, mp3Frames(19)));
    clsSymbolData symbol;
    symbol.eType(SymbolType::Sound);
    // Once the symbol's type is Sound, its property data is a clsPropertySound; a dynamic_cast to
    // a reference throws std::bad_cast otherwise.
    auto& sound = dynamic_cast<clsPropertySound&>(*symbol.PropertyData());
    sound.eFormat(2);
    sound.eSubFormat(3);
    sound.sampleRate(22050);
    symbol.FilePathName(StoredPath::FromNative(path));
    clsSWFAdmin swf;
    swf.FrameRate(12.0f);
    swf.FrameCount(10);
    // Same MP3 input and frame rate as Mp3BlocksPerFrame, stopping at frame 3, so the rows are the
    // first two of that test.
    swf.AddTagStreaming(2, 3, 0, symbol);
    const std::vector<Row> expected = {{2, 1728, 0, 624}, {3, 1728, 109, 624}};
    EXPECT_EQ(mp3Blocks(swf), expected);

    // A symbol that is not a sound streams nothing.
    clsSymbolData label;
    label.eType(SymbolType::FrameLabel);
    swf.AddTagStreaming(5, -1, 0, label);
    // No SoundStreamHead (code 18) is written on frame 5.
    EXPECT_EQ(tagBody(swf, 5, 18), std::nullopt);
}

TEST(SoundStreaming, MovieAudioBlocksPerFrame) {
    // 11025 Hz at 30 frames per second: 367 samples per frame, shorter than one block.
    const FakeMovie movie(4, 2, 11025);
    clsSWFAdmin swf;
    swf.FrameRate(30.0f);
    swf.FrameCount(10);
    // With 367 samples per frame and 576 per block, frames 1, 3 and 6 get empty blocks (0 samples,
    // 0 bytes). The other frames each carry one whole block of 10 to 13 bytes, with the seek
    // following the running lag.
    swf.AddTagStreaming2(1, -1, 0, movie);
    EXPECT_EQ(frameTags(swf, 1).front().body, QByteArray::fromHex("06 26 6F01 0000"));
    const std::vector<Row> expected = {{1, 0, 0, 0},      {2, 576, 367, 10}, {3, 0, 0, 0},
                                       {4, 576, 525, 11}, {5, 576, 316, 12}, {6, 0, 0, 0},
                                       {7, 576, 474, 13}};
    EXPECT_EQ(mp3Blocks(swf), expected);
    // The bytes after the 4-byte count and seek are the movie's block data as given: block 0 on
    // frame 2, block 3 on frame 7.
    EXPECT_EQ(tagBody(swf, 2, 19)->mid(4), movie.blocks[0].Data);
    EXPECT_EQ(tagBody(swf, 7, 19)->mid(4), movie.blocks[3].Data);

    // From a later time: the block playing then comes first; the stop frame ends the stream.
    clsSWFAdmin later;
    later.FrameRate(30.0f);
    later.FrameCount(10);
    // Start time 110 ms maps to block 110 / 52 = 2 through GetAudioIndex, so the first data, on
    // frame 4, is block 2's twelve 'c's. Stop frame 5 leaves three rows.
    later.AddTagStreaming2(3, 5, 110, movie);
    const std::vector<Row> fromTwo = {{3, 0, 0, 0}, {4, 576, 367, 12}, {5, 0, 0, 0}};
    EXPECT_EQ(mp3Blocks(later), fromTwo);
    EXPECT_EQ(tagBody(later, 4, 19)->mid(4), movie.blocks[2].Data);
}

TEST(SoundStreaming, MovieAudioOtherThanMp3GetsTheHeadOnly) {
    // Format 3 audio gets the head but no blocks.
    const FakeMovie pcm(5, 3, 11025);
    clsSWFAdmin swf;
    swf.FrameCount(4);
    swf.AddTagStreaming2(1, -1, 0, pcm);
    EXPECT_NE(tagBody(swf, 1, 18), std::nullopt);
    EXPECT_TRUE(mp3Blocks(swf).empty());
    // MP3 audio without blocks likewise.
    const FakeMovie empty(0, 2, 11025);
    swf.AddTagStreaming2(2, -1, 0, empty);
    EXPECT_NE(tagBody(swf, 2, 18), std::nullopt);
    EXPECT_TRUE(mp3Blocks(swf).empty());
}

TEST(SoundStreaming, MovieBlockJoinsAudioBlocks) {
    const StreamedAudio audio = StreamedAudio::Of(FakeMovie(3, 2, 22050), 0);
    clsSWFAdmin swf;
    // Joins blocks 1 and 2 of three: eleven 'b's and twelve 'c's make 23 bytes, and 2 × 576 = 1152
    // samples, with a seek of 7.
    const auto block = swf.GetNewSoundStreamBlock2(audio, 1, 2, 23, 1152, 7, 2);
    mdlSWFTag::InitSWFBuffer();
    block->Save();
    EXPECT_EQ(tagsOf(mdlSWFTag::Written()).front().body,
              QByteArray::fromHex("8004 0700") + QByteArray(11, 'b') + QByteArray(12, 'c'));
    // The byte count must be the blocks' length, and the blocks must exist.
    EXPECT_EQ(errorOf([&] { swf.GetNewSoundStreamBlock2(audio, 1, 2, 22, 1152, 0, 2); }),
              vb::err::SubscriptOutOfRange);
    // Block 3 is past the last index, 2.
    EXPECT_EQ(errorOf([&] { swf.GetNewSoundStreamBlock2(audio, 2, 3, 12, 576, 0, 2); }),
              vb::err::SubscriptOutOfRange);
    // With a byte count of 0, the range of blocks 5 to 9 gives an empty block of 0 samples rather
    // than an error.
    EXPECT_EQ(swf.GetNewSoundStreamBlock2(audio, 5, 9, 0, 0, 0, 2)->SampleCount(), 0);
}
