/*
 * Tests of the ini functions: FindValue and SetValue work on text in memory, GetPrivateProfileInt,
 * GetPrivateProfileString and WritePrivateProfileString on files, and RemoveSection on text. Each
 * parameterised suite runs a table of cases; the lambda after each table names every test after
 * its case's name, and the PrintTo overloads print only that name. File tests write their input
 * with WriteFileBytes into a fresh TempDir and compare the result with ReadFileBytes. The code
 * page 932 constants check that bytes inside double-byte characters are never taken for brackets
 * or letters.
 */
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Turns the UTF-8 literals into QString; the files hold code page 932 bytes, so the Japanese cases
// pass only if names and values are converted between the two.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Names whose code page 932 bytes hold "[" (81 5B, ー), "]" (83 5D, ゾ) and upper-case letters
// (83 41, ア) as trail bytes; ヂ (83 61) differs from ア only by the letter case of its trail byte.
const char* const kZoon = "\x83\x5D\x81\x5B\x83\x93"; // ゾーン
// Its trail byte is the letter A, so it serves both as a value and as the case that a letter-case
// fold must not touch.
const char* const kA = "\x83\x41";                    // ア
const char* const kSetteiName = "\x90\xDD\x92\xE8";   // 設定

// An absent value means the key must not be found; an empty QByteArray means it is found with an
// empty value, as in the emptyValue case.
struct FindCase {
    const char* name;
    QByteArray text;
    const char* section;
    const char* key;
    std::optional<QByteArray> value;
};

// Without this, gtest would dump the fields' bytes; with it, a failure names just the case.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, ValueOfKey) {
    const FindCase& c = GetParam();
    EXPECT_EQ(ini::FindValue(c.text, S(c.section), S(c.key)), c.value);
}

// Shared by the first four cases: two sections, separated by a blank line.
const QByteArray kTwoSections("[Setting]\r\nGridWidth=10\r\n\r\n[HTML]\r\nalign=left\r\n");

// Section and key names match whatever their letter case, and both the first matching key and the
// first matching section win; a later section of the same name is never searched. Blanks around
// names and value are trimmed, while inner blanks and '=' stay. ";" starts a skipped line, and
// "[T" without "]" is no header, so the former section goes on. With no line end, "[S] k=1" is one
// header line and k is never found. A ']' or letter that is only a trail byte counts as neither,
// whereas full-width letters do match across letter case.
INSTANTIATE_TEST_SUITE_P(
    PrivateProfile, Find,
    ::testing::Values(
        FindCase{"plain", kTwoSections, "HTML", "align", QByteArray("left")},
        FindCase{"keyOfOtherSection", kTwoSections, "HTML", "GridWidth", std::nullopt},
        FindCase{"missingSection", kTwoSections, "Window", "left", std::nullopt},
        FindCase{"letterCaseOfNames", kTwoSections, "setting", "GRIDWIDTH", QByteArray("10")},
        FindCase{"firstKeyWins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", QByteArray("1")},
        FindCase{"firstSectionWins", "[S]\r\na=1\r\n[s]\r\na=2\r\nb=3\r\n", "S", "a",
                 QByteArray("1")},
        FindCase{"keyOnlyInLaterDuplicateSection", "[S]\r\na=1\r\n[s]\r\nb=3\r\n", "S", "b",
                 std::nullopt},
        FindCase{"blanksAroundNamesAndValue", " \t[ S ] \r\n  k \t=  a  b \t\r\n", "S", "k",
                 QByteArray("a  b")},
        FindCase{"equalsInValue", "[S]\r\nk= a=b =c\r\n", "S", "k", QByteArray("a=b =c")},
        FindCase{"emptyValue", "[S]\r\nk=\r\n", "S", "k", QByteArray("")},
        FindCase{"commentLine", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k", QByteArray("2")},
        FindCase{"commentedSection", ";[S]\r\nk=1\r\n", "S", "k", std::nullopt},
        FindCase{"lineWithoutEquals", "[S]\r\nk\r\nk=2\r\n", "S", "k", QByteArray("2")},
        FindCase{"keyBeforeAnySection", "k=1\r\n[S]\r\n", "S", "k", std::nullopt},
        FindCase{"textAfterSectionName", "[S] ; mine\r\nk=1\r\n", "S", "k", QByteArray("1")},
        FindCase{"missingBracketIsNoSection", "[S]\r\nk=1\r\n[T\r\nk=2\r\n", "S", "k",
                 QByteArray("1")},
        FindCase{"missingBracketKeepsFormerSection", "[S]\r\n[T\r\nk=2\r\n", "S", "k",
                 QByteArray("2")},
        FindCase{"lineFeedsOnly", "[S]\nk=1\nm=2", "S", "m", QByteArray("2")},
        FindCase{"noLineEndAtAll", "[S] k=1", "S", "k", std::nullopt},
        FindCase{"japaneseSectionAndKey",
                 QByteArray("[") + kSetteiName + "]\r\n" + kZoon + "=" + kA + "\r\n", "設定",
                 "ゾーン", QByteArray(kA)},
        FindCase{"closingBracketAsTrailByte", QByteArray("[") + kZoon + "]\r\nk=1\r\n", "ゾーン",
                 "k", QByteArray("1")},
        FindCase{"trailBracketIsNoClosingBracket",
                 QByteArray("[S]\r\n[") + kA + kZoon + "\r\nk=1\r\n", "S", "k", QByteArray("1")},
        FindCase{"trailLettersAreNoLetters", QByteArray("[") + kA + "]\r\nk=1\r\n", "ヂ", "k",
                 std::nullopt},
        FindCase{"fullWidthLetterCase", "[S]\r\n\x82\x60=1\r\n", "S", "ａ", QByteArray("1")}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected value is what GetPrivateProfileInt returns with a default of 77.
struct IntCase {
    const char* name;
    QByteArray text;
    std::int32_t expected;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class IntRead : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRead, NumberAtStartOfValue) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.ini"));
    ASSERT_TRUE(WriteFileBytes(path, GetParam().text));
    EXPECT_EQ(ini::GetPrivateProfileInt(u"S", u"k", 77, path), GetParam().expected);
}

// 77 comes back only when the key is missing or its value is empty or blank; any other value is
// read from its leading sign and digits, giving 0 when none follow ("True", "-"). Reading stops at
// the first non-digit, so "12px" gives 12 and "2.9" gives 2. Overflow wraps to 32 bits: 4294967306
// is 2^32 + 10, so 10.
INSTANTIATE_TEST_SUITE_P(PrivateProfile, IntRead,
                         ::testing::Values(IntCase{"decimal", "[S]\r\nk=320\r\n", 320},
                                           IntCase{"negative", "[S]\r\nk=-1200\r\n", -1200},
                                           IntCase{"plusSign", "[S]\r\nk=+7\r\n", 7},
                                           IntCase{"blanksAround", "[S]\r\nk=   12   \r\n", 12},
                                           IntCase{"digitsThenText", "[S]\r\nk=12px\r\n", 12},
                                           IntCase{"flagWrittenAsWord", "[S]\r\nk=True\r\n", 0},
                                           IntCase{"signAlone", "[S]\r\nk=-\r\n", 0},
                                           IntCase{"fraction", "[S]\r\nk=2.9\r\n", 2},
                                           IntCase{"wrapsTo32Bits", "[S]\r\nk=4294967306\r\n", 10},
                                           IntCase{"emptyValue", "[S]\r\nk=\r\n", 77},
                                           IntCase{"blankValue", "[S]\r\nk=  \t\r\n", 77},
                                           IntCase{"missingKey", "[S]\r\nj=1\r\n", 77},
                                           IntCase{"emptyFile", "", 77}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file gives both readers' defaults, and reading it does not create it.
TEST(PrivateProfile, MissingFileGivesDefaults) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("none.ini"));
    EXPECT_EQ(ini::GetPrivateProfileInt(u"S", u"k", -3, path), -3);
    EXPECT_EQ(ini::GetPrivateProfileString(u"S", u"k", S("ＭＳ ゴシック"), 260, path),
              S("ＭＳ ゴシック"));
    EXPECT_FALSE(QFile::exists(path));
}

// size is the buffer's size in bytes, terminating nul included.
struct TextCase {
    const char* name;
    QByteArray stored; // the value's bytes; empty for a missing key
    std::int32_t size;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextRead : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRead, CutToBuffer) {
    const TextCase& c = GetParam();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.ini"));
    QByteArray text("[S]\r\n");
    // An empty stored value writes no k line at all, so that case reads the default.
    if (!c.stored.isEmpty())
        text += "k=" + c.stored + "\r\n";
    ASSERT_TRUE(WriteFileBytes(path, text));
    EXPECT_EQ(ini::GetPrivateProfileString(u"S", u"k", S("デフォルト"), c.size, path),
              S(c.expected));
}

// Size 16 leaves room for 15 bytes, and size 9 for 8, so "&H00FFFFFF" becomes "&H00FFFF". A
// double-byte character is never split: size 3 on "a" plus a lead byte leaves "a", while
// half-width kana count as one byte each. A nul in the stored value ends it, sizes 1 and 0 give
// nothing, and the default is cut by the same rule.
INSTANTIATE_TEST_SUITE_P(
    PrivateProfile, TextRead,
    ::testing::Values(
        TextCase{"fits", "left", 16, "left"},
        TextCase{"twentyLettersInSixteen", "abcdefghijklmnopqrst", 16, "abcdefghijklmno"},
        TextCase{"exactlyFull", "abcdefghijklmno", 16, "abcdefghijklmno"},
        TextCase{"tenCharactersInNine", "&H00FFFFFF", 9, "&H00FFFF"},
        // あいう is 82 A0 82 A2 82 A4: five bytes of room hold two characters, not two and a half.
        TextCase{"doubleByteNotSplit", "\x82\xA0\x82\xA2\x82\xA4", 6, "あい"},
        TextCase{"doubleByteFitsExactly", "\x82\xA0\x82\xA2\x82\xA4", 7, "あいう"},
        TextCase{"afterSingleByte", "a\x82\xA0", 3, "a"},
        TextCase{"halfWidthKanaAreSingle", "\xB1\xB2\xB3", 3, "ｱｲ"},
        TextCase{"cutAtNul", QByteArray("ab\0cd", 5), 16, "ab"}, TextCase{"sizeOne", "abc", 1, ""},
        TextCase{"sizeZero", "abc", 0, ""}, TextCase{"missingGivesDefault", "", 260, "デフォルト"},
        // デフォルト is five two-byte characters.
        TextCase{"defaultCutToo", "", 6, "デフ"}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent value asks for the key to be removed.
struct WriteCase {
    const char* name;
    QByteArray before; // empty: no file
    const char* section;
    const char* key;
    std::optional<const char*> value;
    QByteArray after; // empty: no file
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class Write : public ::testing::TestWithParam<WriteCase> {};

// Each case checks the file's exact bytes and then reads the key back through
// GetPrivateProfileString.
TEST_P(Write, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("app.ini"));
    if (!c.before.isEmpty()) {
        ASSERT_TRUE(WriteFileBytes(path, c.before));
    }
    const std::optional<QString> value =
        c.value ? std::optional<QString>(S(*c.value)) : std::nullopt;
    EXPECT_TRUE(ini::WritePrivateProfileString(S(c.section), S(c.key), value, path));
    EXPECT_EQ(QFile::exists(path), !c.after.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), c.after);
    // The value is read back trimmed because reading trims blanks; a removed key must give the "-"
    // default.
    if (c.value)
        EXPECT_EQ(ini::GetPrivateProfileString(S(c.section), S(c.key), u"-", 1024, path),
                  S(*c.value).trimmed());
    else
        EXPECT_EQ(ini::GetPrivateProfileString(S(c.section), S(c.key), u"-", 1024, path), u"-");
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.after.isEmpty() ? 0 : 1);
}

// What the plug-in host and a hand editor leave in the same file: sections of their own,
// comments, blank lines, line feeds without carriage returns, odd spacing.
const QByteArray kShared = QByteArray("; edited by hand\r\n"
                                      "[SPI_DATETIME]\r\n"
                                      "ifjpeg.spi=2004/01/02\n"
                                      "[Setting]\r\n"
                                      "  gridwidth =  10 \r\n"
                                      "; note\r\n"
                                      "flgLoadMovie=1\r\n"
                                      "\r\n"
                                      "[SPI_ERRORLOG_") +
                           kZoon + ".spi]\r\nTotal=3";

// A replaced key keeps its spelling as written ("gridwidth") but loses its spacing. A new key goes
// after its section's last key line, before the blank line, and the section is found whatever its
// letter case. kShared ends without a line end, so "\r\n" is added before any new line appended at
// its end. Lines that end with only a line feed stay as they are. Removing a key that is missing
// leaves the file byte for byte, and removing from no file creates none. Even when b exists in the
// second [S], the first [S] receives b=3.
INSTANTIATE_TEST_SUITE_P(
    PrivateProfile, Write,
    ::testing::Values(
        WriteCase{"createsFileAndSection", "", "Setting", "GridWidth", "16",
                  "[Setting]\r\nGridWidth=16\r\n"},
        WriteCase{"replacesInPlaceKeepingSpelling", kShared, "Setting", "GridWidth", "16",
                  QByteArray(kShared).replace("  gridwidth =  10 \r\n", "gridwidth=16\r\n")},
        WriteCase{"addsAfterSectionsLastLine", kShared, "SETTING", "MemoriScale", "5",
                  QByteArray(kShared).replace("flgLoadMovie=1\r\n",
                                              "flgLoadMovie=1\r\nMemoriScale=5\r\n")},
        WriteCase{"addsSectionAtEnd", kShared, "HTML", "align", "left",
                  kShared + "\r\n[HTML]\r\nalign=left\r\n"},
        WriteCase{"addsToLastSectionWithoutLineEnd", kShared, "spi_errorlog_ゾーン.spi", "Load",
                  "1", kShared + "\r\nLoad=1\r\n"},
        WriteCase{"removesKey", kShared, "Setting", "flgLoadMovie", std::nullopt,
                  QByteArray(kShared).replace("flgLoadMovie=1\r\n", "")},
        WriteCase{"removingMissingKeyChangesNothing", kShared, "Setting", "Splitter", std::nullopt,
                  kShared},
        WriteCase{"removingFromNoFileMakesNone", "", "ScriptEditor", "Splitter", std::nullopt, ""},
        WriteCase{"writesIntoFirstDuplicate", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "b", "3",
                  "[S]\r\na=1\r\nb=3\r\n[S]\r\nb=2\r\n"},
        WriteCase{"valueWithBlanksAndEquals", "[S]\r\n", "S", "k", "a = b", "[S]\r\nk=a = b\r\n"},
        WriteCase{"japaneseNamesAndValue", "", "設定", "ゾーン", "ア",
                  QByteArray("[") + kSetteiName + "]\r\n" + kZoon + "=" + kA + "\r\n"},
        WriteCase{"emptyValueIsKept", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The write returns false, and the file keeps its bytes.
TEST(PrivateProfile, LineBreakInValueIsRefused) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("app.ini"));
    ASSERT_TRUE(WriteFileBytes(path, "[RecentFile]\r\n0=/a.jxv\r\n"));
    // A file name may hold a line feed; written, it would read as further keys.
    EXPECT_FALSE(ini::WritePrivateProfileString(u"RecentFile", u"0",
                                                S("/x\n[Setting]\nflgLoadSusie=1.jxv"), path));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[RecentFile]\r\n0=/a.jxv\r\n"));
}

// The write is run under a 4096-byte file size limit with a value of 8000 letters, so it cannot
// complete; it must then report false, keep the old bytes and leave no other file in the folder.
TEST(PrivateProfile, FailedWriteLeavesOldFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("app.ini"));
    const QByteArray old = "[Setting]\r\nGridWidth=10\r\n";
    ASSERT_TRUE(WriteFileBytes(path, old));

    // Less than Qt's write buffer holds: the short write shows only when the buffer is flushed.
    const bool written = WithFileSizeLimit(4096, [&] {
        return ini::WritePrivateProfileString(u"Setting", u"SusiePath", QString(8000, u'a'), path);
    });

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("app.ini")});
}

// The writer does not create the missing folder, so the write fails.
TEST(PrivateProfile, WriteIntoMissingFolderFails) {
    TempDir dir;
    EXPECT_FALSE(ini::WritePrivateProfileString(u"S", u"k", QStringLiteral("1"),
                                                dir.file(QStringLiteral("no/app.ini"))));
}

// A folder at the path reads as a missing file, giving the default, and cannot be written.
TEST(PrivateProfile, FolderInPlaceOfFileReadsDefaultsAndIsNotWritten) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("app.ini")));
    const QString path = dir.file(QStringLiteral("app.ini"));
    EXPECT_EQ(ini::GetPrivateProfileInt(u"S", u"k", 5, path), 5);
    EXPECT_FALSE(ini::WritePrivateProfileString(u"S", u"k", QStringLiteral("1"), path));
}

struct MalformedCase {
    const char* name;
    QByteArray text;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixed byte pattern, the same on every run, so a failure repeats.
QByteArray binaryBytes() {
    QByteArray b;
    for (int i = 0; i < 4096; ++i)
        b.append(char((i * 7919 + i / 13) & 0xFF));
    return b;
}

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

// Read, then written and read again, without a fault (bench_ini times them).
TEST_P(Malformed, ReadsAndWritesWithoutFault) {
    // Whatever bytes surround it, a key set with SetValue must then be found, and once removed
    // must no longer be found.
    const QByteArray& text = GetParam().text;
    (void)ini::FindValue(text, u"Setting", u"GridWidth");
    (void)ini::FindValue(text, u"ゾーン", u"ア");
    const QByteArray written = ini::SetValue(text, u"Setting", u"GridWidth", QStringLiteral("16"));
    EXPECT_EQ(ini::FindValue(written, u"Setting", u"GridWidth"), QByteArray("16"));
    const QByteArray removed = ini::SetValue(written, u"Setting", u"GridWidth", std::nullopt);
    EXPECT_EQ(ini::FindValue(removed, u"Setting", u"GridWidth"), std::nullopt);
}

// The megabyte cases exercise long lines, long names and long runs of lead bytes or brackets. A
// lead byte as the very last byte has no trail byte after it, and a text with only carriage
// returns has no line feed at all.
INSTANTIATE_TEST_SUITE_P(
    PrivateProfile, Malformed,
    ::testing::Values(MalformedCase{"binary", binaryBytes()},
                      MalformedCase{"megabyteLine", QByteArray(1 << 20, 'x')},
                      MalformedCase{"megabyteKeyName",
                                    "[Setting]\r\n" + QByteArray(1 << 20, 'k') + "=1"},
                      MalformedCase{"megabyteOfLeadBytes", QByteArray(1 << 20, '\x83')},
                      MalformedCase{"megabyteOfBrackets", "[" + QByteArray(1 << 20, ']')},
                      MalformedCase{"noLineEnds", "[Setting] GridWidth=10 [HTML] align=left"},
                      MalformedCase{"missingBracket", "[Setting\r\nGridWidth=10\r\n"},
                      MalformedCase{"onlyCarriageReturns", "[Setting]\rGridWidth=10\r"},
                      MalformedCase{"nulBytes", QByteArray("[Setting]\0\r\nGridWidth\0=1\r\n", 26)},
                      MalformedCase{"loneLeadByteAtEnd", "[Setting]\r\nGridWidth=\x83"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The section's name matches whatever its letter case, and the header goes together with its lines
// up to the next header. A name that is missing leaves the text unchanged. Of two sections called
// [A], only the first, empty one is taken, while the second one with z=3 stays.
TEST(RemoveSection, TakesTheFirstSectionOfTheNameWithItsLines) {
    struct Case {
        const char* text;
        const char* section;
        const char* expected;
    };
    const Case cases[] = {
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "a", "[B]\r\ny=2\r\n"},
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "[A]\r\nx=1\r\n"},
        {"[A]\r\nx=1\r\n", "C", "[A]\r\nx=1\r\n"},
        {"; note\r\n[A]\r\n[A]\r\nz=3\r\n", "A", "; note\r\n[A]\r\nz=3\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini::RemoveSection(c.text, QString::fromLatin1(c.section)), QByteArray(c.expected))
            << c.text << " / " << c.section;
}
