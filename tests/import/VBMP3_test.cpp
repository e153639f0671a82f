#include "core/vb/VbError.h"
#include "import/sound/VBMP3.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A frame header followed by zero bytes up to `size`.
QByteArray frame(const char* headerHex, qsizetype size = 2000) {
    QByteArray d = QByteArray::fromHex(headerHex);
    d.resize(size, '\0');
    return d;
}

} // namespace

TEST(VBMP3, FrameLengthsOfEveryVersionAndLayer) {
    struct Case {
        const char* header;
        std::int32_t length, samples;
    } cases[] = {
        {"FFFB9000", 417, 1152}, // MPEG-1 Layer III 128 kbit/s 44100 Hz
        {"FFFB9200", 418, 1152}, // the same with padding
        {"FFFBA400", 480, 1152}, // MPEG-1 Layer III 160 kbit/s 48000 Hz
        {"FFFD8000", 417, 1152}, // MPEG-1 Layer II 128 kbit/s 44100 Hz
        {"FFFFC400", 384, 384},  // MPEG-1 Layer I 384 kbit/s 48000 Hz
        {"FFFF1200", 36, 384},   // MPEG-1 Layer I 32 kbit/s 44100 Hz, padding: (8 + 1) * 4
        {"FFF38000", 208, 576},  // MPEG-2 Layer III 64 kbit/s 22050 Hz
        {"FFF7B000", 380, 384},  // MPEG-2 Layer I 176 kbit/s 22050 Hz
        {"FFF58000", 417, 1152}, // MPEG-2 Layer II 64 kbit/s 22050 Hz: 1152 samples
        {"FFE38000", 417, 576},  // MPEG-2.5 Layer III 64 kbit/s 11025 Hz
        {"FFE38400", 384, 576},  // MPEG-2.5 12000 Hz
        {"FFE38800", 576, 576},  // MPEG-2.5 8000 Hz
        {"FFE58000", 835, 1152}, // MPEG-2.5 Layer II 64 kbit/s 11025 Hz
        {"FFE7E000", 696, 384},  // MPEG-2.5 Layer I 160 kbit/s 11025 Hz: 174 * 4
    };
    for (const auto& c : cases) {
        std::int32_t samples = -1;
        EXPECT_EQ(VBMP3::GetMP3FrameInfo(frame(c.header), 0, samples), c.length) << c.header;
        EXPECT_EQ(samples, c.samples) << c.header;
    }
}

TEST(VBMP3, FrameLengthIsCutToTheDataLeft) {
    QByteArray d(500, '\0');
    d.replace(400, 4, QByteArray::fromHex("FFFB9000"));
    std::int32_t samples = 0;
    EXPECT_EQ(VBMP3::GetMP3FrameInfo(d, 400, samples), 100);
    EXPECT_EQ(samples, 1152);
}

TEST(VBMP3, InvalidFramesHaveLengthZero) {
    const char* headers[] = {
        "FFFB9C00", // sampling-rate index 3
        "FFFB0000", // free format
        "FFFBF000", // bit-rate index 15
        "FFF99000", // reserved layer
        "00FB9000", // no sync
        "FF1B9000", // no sync in the second byte
    };
    for (const char* h : headers) {
        std::int32_t samples = -1;
        EXPECT_EQ(VBMP3::GetMP3FrameInfo(frame(h), 0, samples), 0) << h;
        EXPECT_EQ(samples, 0) << h;
    }
    std::int32_t samples = 0;
    const QByteArray valid = frame("FFFB9000", 4);
    EXPECT_EQ(VBMP3::GetMP3FrameInfo(valid.first(2), 0, samples), 0);
    EXPECT_EQ(VBMP3::GetMP3FrameInfo(valid, 2, samples), 0);
    EXPECT_EQ(VBMP3::GetMP3FrameInfo(valid, -1, samples), 0);
    EXPECT_EQ(VBMP3::GetMP3FrameInfo(QByteArray(), 0, samples), 0);
}

TEST(VBMP3, LoadMP3DataStripsTagsAndLeadingJunk) {
    TempDir dir;
    const QByteArray frames = frame("FFFB9000", 417) + frame("FFFB9000", 417);
    QByteArray id3v1 = "TAG";
    id3v1.resize(128, 'x');
    // An appended tag with footer: header 10 + body 2 + footer 10, found from the end.
    const QByteArray appended = QByteArray::fromHex("49443304001000000002") + "yy" +
                                QByteArray::fromHex("33444904001000000002");
    struct Case {
        const char* name;
        QByteArray file, expected;
    } cases[] = {
        {"plain", frames, frames},
        {"junk before the sync", QByteArray("abc\xFF\x10", 5) + frames, frames},
        {"leading ID3v2",
         QByteArray::fromHex("49443303000000000201") + QByteArray(257, 'z') + frames, frames},
        {"leading ID3v2 with footer flag",
         QByteArray::fromHex("49443304001000000201") + QByteArray(267, 'z') + frames, frames},
        {"ID3v1", frames + id3v1, frames},
        {"appended ID3v2 and ID3v1", frames + appended + id3v1, frames},
        {"no sync: the last byte", QByteArray("abcdef"), QByteArray("f")},
        {"appended tag longer than the data",
         QByteArray("\xFF\xFB", 2) + QByteArray::fromHex("334449040000FF000000"), QByteArray()},
        {"leading tag longer than the data", QByteArray::fromHex("494433030000000F0000") + frames,
         QByteArray()},
        {"only tags", QByteArray::fromHex("49443303000000000002") + "ab", QByteArray()},
        {"short", QByteArray("ID3"), QByteArray("3")},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("a.mp3"));
        ASSERT_TRUE(fixtures::WriteFile(path, c.file));
        QByteArray result("old");
        VBMP3::LoadMP3Data(result, path, 3);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(VBMP3, LoadMP3DataFromRiffAndFailures) {
    TempDir dir;
    const QByteArray frames = frame("FFFB9000", 417);
    const QString wav = dir.file(QStringLiteral("a.wav"));
    ASSERT_TRUE(fixtures::WriteFile(
        wav, fixtures::Riff("RMP3", {{"junk", "abc"}, {"data", QByteArray("ID") + frames}})));
    QByteArray result;
    VBMP3::LoadMP3Data(result, wav, 5);
    EXPECT_EQ(result, frames);

    // A RIFF file without data, and an empty file, give an empty stream.
    ASSERT_TRUE(fixtures::WriteFile(wav, fixtures::Riff("WAVE", {{"fmt ", "0123456789abcdef"}})));
    VBMP3::LoadMP3Data(result, wav, 4);
    EXPECT_TRUE(result.isEmpty());
    const QString empty = dir.file(QStringLiteral("e.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(empty, {}));
    ScriptedPrompt prompt;
    result = "old";
    VBMP3::LoadMP3Data(result, empty, 3);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A missing plain MP3 file raises the file-not-found error.
    EXPECT_EQ(errorOf([&] { VBMP3::LoadMP3Data(result, dir.file(QStringLiteral("no.mp3")), 3); }),
              vb::err::FileNotFound);
}

TEST(VBMP3, FormatTimeText) {
    struct Case {
        std::int32_t n, u;
        const char* text;
    } cases[] = {{6512, 100, "1:5.12"}, {512, 100, "5.12"}, {5, 100, "0.05"},
                 {1234, 1000, "1.234"}, {65, 10, "6.5"},    {59, 1, "59"},
                 {61, 1, "1:1"},        {0, 100, "0.00"},   {360000, 100, "60:0.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(VBMP3::FormatTimeText(c.n, c.u), QString::fromUtf8(c.text)) << c.n << "/" << c.u;
    EXPECT_EQ(errorOf([] { VBMP3::FormatTimeText(5, 0); }), vb::err::DivisionByZero);
}

TEST(VBMP3, CeilDiv) {
    struct Case {
        std::int32_t a, b, c, result;
    } cases[] = {{44100, 44100, 100, 100},
                 {1, 3, 100, 34},
                 {300, 3, 1, 100},
                 {0, 7, 100, 0},
                 // The product passes 32 bits: an hour and more of 44.1 kHz samples.
                 {200000000, 44100, 100, 453515},
                 {INT32_MAX, 1, 100, INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(VBMP3::CeilDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(errorOf([] { VBMP3::CeilDiv(1, 0, 100); }), vb::err::DivisionByZero);
}

TEST(VBMP3, TrimNull) {
    EXPECT_EQ(VBMP3::TrimNull(QString::fromUtf16(u"abc\0xyz", 7)), QStringLiteral("abc"));
    EXPECT_EQ(VBMP3::TrimNull(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(VBMP3::TrimNull(QString(1, QChar(0))), QString());
}
