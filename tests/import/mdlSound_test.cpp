/*
 * Exercises mdlSound's RIFF chunk walk (FindRiffChunk, FindWaveDataChunk, ReadWaveFormat), its
 * file readers ReadWaveData and GetWaveFormatTag, and its MLD and SMAF header parsers with their
 * file wrappers. The helpers below build big-endian MLD and SMAF images, while RIFF images come
 * from the shared fixtures. Several tests feed every truncated prefix of a good file, or patch a
 * size field in place, to check that each walk reads only inside the bytes it is given.
 */
#include "core/vb/VbError.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/Riff.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// High byte first: be16(0x0102) gives the bytes 01 02.
QByteArray be16(int n) {
    return QByteArray(1, char(n >> 8)) + char(n & 0xFF);
}
// Two be16 halves, so be32(0x00010203) gives 00 01 02 03.
QByteArray be32(std::uint32_t n) {
    return be16(int(n >> 16)) + be16(int(n & 0xFFFF));
}

// An MLD file: "melo", file length, header length, 3 header bytes, then the tags.
QByteArray mld(const QList<QPair<QByteArray, QByteArray>>& tags) {
    QByteArray body;
    for (const auto& [name, data] : tags)
        body += name + be16(int(data.size())) + data;
    // The header length counts these 3 bytes plus the tags. In the built file the header length
    // therefore sits at offset 8, the first tag's name at 13 and its be16 length at 17, and the
    // tests below patch those offsets.
    QByteArray header = QByteArray(3, '\x01') + body;
    // The file-length field is left 0 and the tags are still read, so ParseMldHeader does not
    // depend on it.
    return "melo" + be32(0) + be16(int(header.size())) + header;
}

QByteArray chunk(const QByteArray& name, const QByteArray& body) {
    return name + be32(std::uint32_t(body.size())) + body;
}

QByteArray contentTag(const char* id, const QByteArray& text) {
    return QByteArray(id) + be16(int(text.size())) + text;
}

// A SMAF file whose OPDA chunk holds the given sub-chunks.
QByteArray smaf(const QByteArray& opda, const QByteArray& before = {}) {
    // Chunks passed in before go between the file header and OPDA, which is how the tests place
    // CNTI or an unknown chunk ahead of it.
    return "MMMD" + be32(0) + before + chunk("OPDA", opda);
}

} // namespace

// "odd " holds 3 bytes, so the walk must step over its pad byte to find "fmt " and "data" at their
// true offsets.
TEST(mdlSound, RiffWalkSkipsThePadByteOfOddChunks) {
    const QByteArray riff =
        fixtures::Riff("WAVE", {{"odd ", "abc"}, {"fmt ", QByteArray(16, '\x01')}, {"data", "xy"}});
    const auto data = sound::FindRiffChunk(riff, "data", false);
    ASSERT_TRUE(data);
    EXPECT_EQ(riff.mid(data->offset, data->size), QByteArray("xy"));
    std::int32_t length = -1;
    EXPECT_EQ(mdlSound::FindWaveDataChunk(riff, length), std::int32_t(data->offset));
    EXPECT_EQ(length, 2);
    ASSERT_TRUE(mdlSound::ReadWaveFormat(riff));
    // The fmt body is sixteen 0x01 bytes, so the tag (its first two bytes read little-endian) is
    // 0x0101.
    EXPECT_EQ(mdlSound::ReadWaveFormat(riff)->formatTag, 0x0101);
}

TEST(mdlSound, RiffWalkStopsAtTheEndOfTheData) {
    const QByteArray good =
        fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\0')}, {"data", "12345"}});
    // Every cut file: the walk never passes the end; the data chunk is cut to what is there.
    for (qsizetype n = 0; n <= good.size(); ++n) {
        // An offset of 0 means no data chunk and leaves length at -1. A found chunk must end at or
        // before the cut n.
        const QByteArray cut = good.first(n);
        std::int32_t length = -1;
        const std::int32_t at = mdlSound::FindWaveDataChunk(cut, length);
        if (at != 0)
            EXPECT_LE(at + length, n);
        else
            EXPECT_EQ(length, -1);
    }
    // A chunk size far past the end ends the walk.
    QByteArray huge = fixtures::Riff("WAVE", {{"junk", "ab"}, {"data", "xy"}});
    // After the 12-byte RIFF header, bytes 16 to 19 are the first chunk's little-endian size.
    // 0x7FFFFFFF there makes the walk stop with no result.
    huge.replace(16, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    std::int32_t length = -1;
    EXPECT_EQ(mdlSound::FindWaveDataChunk(huge, length), 0);
    // A data chunk that claims more than the file holds is cut to the file.
    QByteArray claims = fixtures::Riff("WAVE", {{"data", "xyz"}});
    // The data chunk's size becomes 0x1000 (4096). Its data still starts at 20, and the length
    // shrinks to the bytes that follow.
    claims.replace(16, 4, QByteArray("\x00\x10\x00\x00", 4));
    EXPECT_EQ(mdlSound::FindWaveDataChunk(claims, length), 20);
    EXPECT_EQ(length, claims.size() - 20);
    // Not RIFF WAVE.
    length = -1;
    // Only the WAVE form is walked here, although ReadWaveData reads the data of this same RMP3
    // form further down.
    EXPECT_EQ(mdlSound::FindWaveDataChunk(fixtures::Riff("RMP3", {{"data", "x"}}), length), 0);
    EXPECT_EQ(mdlSound::FindWaveDataChunk(QByteArray("RIFF"), length), 0);
    EXPECT_EQ(length, -1);
}

TEST(mdlSound, ReadWaveDataOpensReadOnlyFiles) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    const QByteArray riff =
        fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\0')}, {"data", "pcm!"}});
    ASSERT_TRUE(fixtures::WriteFile(path, riff));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // Root writes to any file whatever its permissions; an immutable file it cannot open for
    // writing either.
    struct Immutable {
        QString path;
        bool set = false;
        ~Immutable() {
            if (set)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        }
    } immutable{path};
    if (geteuid() == 0) {
        immutable.set =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        if (!immutable.set)
            GTEST_SKIP() << "cannot make a file read-only for root here";
    }
    QFile probe(path);
    // If the file could still be opened read-write, the read-only path would go untested.
    ASSERT_FALSE(probe.open(QIODevice::ReadWrite));
    QByteArray data = "old";
    EXPECT_TRUE(mdlSound::ReadWaveData(path, data));
    EXPECT_EQ(data, QByteArray("pcm!"));
}

// Each case must return false and leave the caller's buffer holding "old", including a WAVE whose
// data chunk is empty.
TEST(mdlSound, ReadWaveDataFailures) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a riff file at all"),
        fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\0')}}),               // no data chunk
        fixtures::Riff("WAVE", {{"fmt ", QByteArray(16, '\0')}, {"data", ""}}), // empty data
        fixtures::Riff("AVI ", {{"data", "x"}}),
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fixtures::WriteFile(path, c));
        QByteArray data = "old";
        EXPECT_FALSE(mdlSound::ReadWaveData(path, data)) << c.size();
        EXPECT_EQ(data, QByteArray("old"));
    }
    QByteArray data;
    EXPECT_FALSE(mdlSound::ReadWaveData(dir.file(QStringLiteral("missing.wav")), data));
}

// -1 for an RMP3 form, for a WAVE without fmt, and for a fmt too short to hold the 2-byte tag.
TEST(mdlSound, FormatTagOfWaveFilesOnly) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    struct Case {
        QByteArray file;
        std::int16_t tag;
    } cases[] = {
        {fixtures::PcmWave(22050, 1, 16, 10), 1},
        {fixtures::PcmWave(22050, 1, 16, 10, 2), 2},
        {fixtures::Riff("RMP3", {{"fmt ", "\x55\x00"}, {"data", "x"}}), -1},
        {fixtures::Riff("WAVE", {{"data", "x"}}), -1},
        {fixtures::Riff("WAVE", {{"fmt ", "\x01"}}), -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fixtures::WriteFile(path, c.file));
        EXPECT_EQ(mdlSound::GetWaveFormatTag(path), c.tag);
    }
    // "RMP3" is accepted for its data.
    QByteArray data;
    // cases[2] is the RMP3 file: it has no format tag, yet its data is read.
    ASSERT_TRUE(fixtures::WriteFile(path, cases[2].file));
    EXPECT_TRUE(mdlSound::ReadWaveData(path, data));
    EXPECT_EQ(data, QByteArray("x"));
    EXPECT_EQ(mdlSound::GetWaveFormatTag(dir.file(QStringLiteral("missing.wav"))), -1);
}

TEST(mdlSound, MldHeader) {
    // The unknown "xxxx" tag is skipped, and the note data after the header is never taken for
    // tags.
    const QByteArray file = mld({{"titl", "\x83\x65\x83\x58\x83\x67"}, // テスト in code page 932
                                 {"sorc", "\x02"},
                                 {"vers", "0300"},
                                 {"date", "20240102"},
                                 {"copy", "(c) Q"},
                                 {"prot", "no"},
                                 {"xxxx", "skipped"}}) +
                            "trailing note data";
    const mdlSound::MldHeader h = mdlSound::ParseMldHeader(file);
    EXPECT_EQ(h.Title, QStringLiteral("テスト"));
    EXPECT_EQ(h.Source, 2);
    EXPECT_EQ(h.Version, QStringLiteral("3.0"));
    EXPECT_EQ(h.Date, QStringLiteral("20240102"));
    EXPECT_EQ(h.Copyright, QStringLiteral("(c) Q"));
    EXPECT_EQ(h.Protection, QStringLiteral("no"));

    // Tags of length 0, and tags past the header's end, are read without passing it.
    const mdlSound::MldHeader empty = mdlSound::ParseMldHeader(mld({{"sorc", ""}, {"titl", ""}}));
    EXPECT_EQ(empty.Source, 0);
    EXPECT_TRUE(empty.Title.isEmpty());
    // There is no expectation here: the loop only checks that parsing each prefix stays within it.
    for (qsizetype n = 0; n < file.size(); ++n)
        mdlSound::ParseMldHeader(file.first(n));
    QByteArray lying = file;
    // 0xFFFF at offset 8 claims a header past the file's end. The title is still read, so the
    // header is bounded by the file.
    lying.replace(8, 2, QByteArray("\xFF\xFF", 2)); // header length past the file
    EXPECT_EQ(mdlSound::ParseMldHeader(lying).Title, QStringLiteral("テスト"));
    QByteArray longTag = mld({{"titl", "abc"}});
    // Byte 17 is the high byte of the title's length, now 0x7F03 (32515), which runs beyond the
    // header, so the tag is dropped.
    longTag[17] = char(0x7F); // the tag's length passes the header
    EXPECT_TRUE(mdlSound::ParseMldHeader(longTag).Title.isEmpty());
    EXPECT_TRUE(mdlSound::ParseMldHeader(QByteArray("MThd....")).Title.isEmpty());
}

TEST(mdlSound, MldAndSmafFilesMissingOrEmpty) {
    TempDir dir;
    EXPECT_EQ(errorOf([&] { mdlSound::ReadMldHeader(dir.file(QStringLiteral("no.mld"))); }),
              vb::err::FileNotFound);
    EXPECT_EQ(errorOf([&] { mdlSound::ReadMmfHeader(dir.file(QStringLiteral("no.mmf"))); }),
              vb::err::FileNotFound);
    const QString empty = dir.file(QStringLiteral("e.mld"));
    ASSERT_TRUE(fixtures::WriteFile(empty, {}));
    // Created before the call so that it records the one message shown for an empty MLD file.
    ScriptedPrompt prompt;
    EXPECT_TRUE(mdlSound::ReadMldHeader(empty).Title.isEmpty());
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST(mdlSound, SmafContentTags) {
    const QByteArray tags = contentTag("ST", "Title") + contentTag("AN", "Artist") +
                            contentTag("CR", "") + contentTag("XX", "other") +
                            contentTag("CR", "(c)") + contentTag("WW", "w") +
                            contentTag("SW", "s") + contentTag("AW", "a") + contentTag("VN", "v");
    // Title stays "Title" although "Mxx\0" also holds an ST. The CNTI chunk before OPDA is stepped
    // over, unlike the unknown chunk in the case below.
    const QByteArray file = smaf(chunk(QByteArray("Dch\0", 4), tags) +
                                     chunk(QByteArray("Mxx\0", 4), contentTag("ST", "after")),
                                 chunk("CNTI", "\x00\x01\x02\x03\x04"));
    const mdlSound::MmfHeader h = mdlSound::ParseMmfHeader(file);
    EXPECT_EQ(h.Title, QStringLiteral("Title"));
    EXPECT_EQ(h.Artist, QStringLiteral("Artist"));
    EXPECT_EQ(h.Copyright, QStringLiteral("(c)"));
    EXPECT_EQ(h.Lyricist, QStringLiteral("w"));
    EXPECT_EQ(h.Composer, QStringLiteral("s"));
    EXPECT_EQ(h.Arranger, QStringLiteral("a"));
    EXPECT_EQ(h.Vendor, QStringLiteral("v"));

    // A "Dch" sub-chunk whose fourth byte is not 0 is ignored.
    const mdlSound::MmfHeader other =
        mdlSound::ParseMmfHeader(smaf(chunk(QByteArray("Dch\x01", 4), tags)));
    EXPECT_TRUE(other.Title.isEmpty());
    EXPECT_TRUE(other.Artist.isEmpty());
    // Another chunk before OPDA ends the walk.
    EXPECT_TRUE(
        mdlSound::ParseMmfHeader(smaf(chunk(QByteArray("Dch\0", 4), tags), chunk("ABCD", "")))
            .Title.isEmpty());
    // Cut anywhere, the walk stays inside the data.
    for (qsizetype n = 0; n < file.size(); ++n)
        mdlSound::ParseMmfHeader(file.first(n));
}
