#include "platform/sound/MidiFile.h"
#include "tests/support/MidiFiles.h"

#include <gtest/gtest.h>

namespace {

using fixtures::MidiChunk;
using fixtures::MidiHeader;

// Track 1: name "Song", a note lasting 0x81 0x00 = 128 ticks with running status, end of track.
const QByteArray kTrack1 = QByteArray::fromHex("00FF0304536F6E67"
                                               "00903C40"
                                               "8100"
                                               "3C00"
                                               "00FF2F00");
// Track 2: 200 + 100 ticks with a system-exclusive message in between.
const QByteArray kTrack2 = QByteArray::fromHex("8148C07F"
                                               "64F0037E7FF7"
                                               "00FF2F00");

} // namespace

TEST(MidiFile, ReadsHeaderTitleAndLength) {
    const auto midi = sound::MidiFile::Parse(MidiHeader(1, 2, 480) + MidiChunk("MTrk", kTrack1) +
                                             MidiChunk("MTrk", kTrack2));
    ASSERT_TRUE(midi);
    EXPECT_EQ(midi->format, 1);
    EXPECT_EQ(midi->tracks, 2);
    EXPECT_EQ(midi->division, 480);
    EXPECT_EQ(midi->title, QByteArray("Song"));
    EXPECT_EQ(midi->lengthTicks, 300); // the longer track, tracks playing together
    const auto sequential = sound::MidiFile::Parse(
        MidiHeader(2, 2, 96) + MidiChunk("MTrk", kTrack1) + MidiChunk("MTrk", kTrack2));
    ASSERT_TRUE(sequential);
    EXPECT_EQ(sequential->lengthTicks, 428);
}

TEST(MidiFile, SkipsUnknownChunksAndHasNoTitleWithoutNameEvent) {
    const auto midi = sound::MidiFile::Parse(MidiHeader(0, 1, 96) + MidiChunk("XFIH", "abc") +
                                             MidiChunk("MTrk", kTrack2));
    ASSERT_TRUE(midi);
    EXPECT_TRUE(midi->title.isNull());
    EXPECT_EQ(midi->lengthTicks, 300);
}

TEST(MidiFile, MalformedInput) {
    EXPECT_FALSE(sound::MidiFile::Parse(QByteArray()));
    EXPECT_FALSE(sound::MidiFile::Parse(QByteArray("MThd\0\0\0\6\0\1", 10)));
    EXPECT_FALSE(sound::MidiFile::Parse(QByteArray("RIFF0000WAVEfmt ")));
    // A header size past the file.
    EXPECT_FALSE(sound::MidiFile::Parse(QByteArray::fromHex("4D546864FFFFFFFF000100010060")));
    const QByteArray whole =
        MidiHeader(1, 2, 480) + MidiChunk("MTrk", kTrack1) + MidiChunk("MTrk", kTrack2);
    // Every cut is read without passing the end; a track size past the end is cut to the file.
    for (qsizetype n = 14; n < whole.size(); ++n)
        EXPECT_TRUE(sound::MidiFile::Parse(whole.first(n))) << n;
    // A meta event whose length passes the track ends the track there.
    const auto broken = sound::MidiFile::Parse(
        MidiHeader(0, 1, 96) + MidiChunk("MTrk", QByteArray::fromHex("10FF037F41")));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->lengthTicks, 16);
    EXPECT_TRUE(broken->title.isNull());
    // Data bytes with no status before them.
    const auto noStatus = sound::MidiFile::Parse(MidiHeader(0, 1, 96) +
                                                 MidiChunk("MTrk", QByteArray::fromHex("05403C")));
    ASSERT_TRUE(noStatus);
    EXPECT_EQ(noStatus->lengthTicks, 5);
}

// What the synthesiser gets: whole events only, each track closed by its end-of-track event.
TEST(MidiFile, IntactCopyHoldsOnlyWholeEvents) {
    const QByteArray end = QByteArray::fromHex("00FF2F00");
    struct Case {
        const char* name;
        QByteArray file;
        QByteArray expected;
    };
    const Case cases[] = {
        {"an intact file comes back as it is",
         MidiHeader(1, 2, 480) + MidiChunk("MTrk", kTrack1) + MidiChunk("MTrk", kTrack2),
         MidiHeader(1, 2, 480) + MidiChunk("MTrk", kTrack1) + MidiChunk("MTrk", kTrack2)},
        {"other chunks are left out and the tracks counted",
         MidiHeader(0, 3, 96) + MidiChunk("XFIH", "abc") + MidiChunk("MTrk", kTrack2),
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", kTrack2)},
        {"a meta event past the track ends it there, after the event's delta time",
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", QByteArray::fromHex("00903C40"
                                                                      "10FF037F41")),
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", QByteArray::fromHex("00903C40"
                                                                      "10FF2F00"))},
        {"a track without its end gets one",
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", QByteArray::fromHex("00903C40")),
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", QByteArray::fromHex("00903C40") + end)},
        {"events after the end of track are left out",
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", end + QByteArray::fromHex("00903C40")),
         MidiHeader(0, 1, 96) + MidiChunk("MTrk", end)},
        // As a fuzzer found it: undefined status bytes, then a name event of 8 bytes with 5 left
        // in the file, in a track whose stated size ends long before.
        {"status bytes that do not occur in files end the track",
         MidiHeader(0, 1, 48) +
             MidiChunk("MTrk",
                       QByteArray::fromHex("F5F5F5F5F5F5F5F5F5F5F5F5F5F5F5DBDBDBDBDBDBDBDB")) +
             QByteArray::fromHex("DBDBF5F500FF030800"
                                 "00FF2F00"),
         MidiHeader(0, 1, 48) + MidiChunk("MTrk", end)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sound::MidiFile::Intact(c.file).toHex(), c.expected.toHex());
    }
    EXPECT_TRUE(sound::MidiFile::Intact(QByteArray("RIFF0000WAVEfmt ")).isEmpty());
    EXPECT_TRUE(sound::MidiFile::Intact(MidiHeader(0, 1, 96) + MidiChunk("XFIH", "abc")).isEmpty());
    // Every cut of a file gives whole events that the parse reads as far as the cut file.
    const QByteArray whole =
        MidiHeader(1, 2, 480) + MidiChunk("MTrk", kTrack1) + MidiChunk("MTrk", kTrack2);
    for (qsizetype n = 22; n < whole.size(); ++n) {
        const QByteArray copy = sound::MidiFile::Intact(whole.first(n));
        const auto cut = sound::MidiFile::Parse(whole.first(n));
        const auto read = sound::MidiFile::Parse(copy);
        ASSERT_TRUE(cut && read) << n;
        EXPECT_EQ(read->lengthTicks, cut->lengthTicks) << n;
        EXPECT_EQ(sound::MidiFile::Intact(copy), copy) << "a copy is intact itself: " << n;
    }
}
