/*
 * Exercises how mdlMain reads and writes the keyword lists and the colour list. A keyword list is
 * looked for first in the user's keyword folder and then in the program's keyword/default folder,
 * and the colour list is looked for in the same two places. Each test builds fresh folders through
 * KeywordFolders, writes raw bytes, calls the reader or writer, and checks both the result and any
 * messages the ScriptedPrompt caught. Keyword lists hold a group name on the first line and
 * keywords on the lines after it, and are checked against a size bound and a length bound. Colour
 * lists fill eight slots from '#' hex lines, with a default for any line that is not a colour.
 */
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "script/KeywordFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Makes the user's keyword folder and the program's keyword/default folder up front, so writes
// through User and Shipped land without making folders.
struct KeywordFolders : OwnFolders {
    KeywordFolders() {
        QDir(user.path()).mkpath(QStringLiteral("keyword"));
        QDir(program.path()).mkpath(QStringLiteral("keyword/default"));
    }
    // A failed write is recorded as a fatal failure, but ASSERT_TRUE returns only from this void
    // helper, so the calling test runs on.
    void User(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(WriteFileBytes(user.file(QStringLiteral("keyword/") + name), bytes));
    }
    void Shipped(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(WriteFileBytes(program.file(QStringLiteral("keyword/default/") + name), bytes));
    }
    // Reads back what the writers under test put in the user's copy.
    QByteArray UserBytes(const QString& name) const {
        return ReadFileBytes(user.file(QStringLiteral("keyword/") + name));
    }
};

// One row of the load table: the raw bytes, the group expected from the first line and the
// keywords expected from the rest.
struct KeywordCase {
    const char* name;
    QByteArray bytes;
    QString group;
    QStringList keywords;
    bool unreadable = false; // the unreadable list's message shows once
};

// The line rules, and the bounds: a list beyond the size bound is not read, a keyword beyond the
// length bound is dropped and the rest of its list stands.
TEST(LoadKeywordFile, ReadsNameAndKeywordsByTheLineRules) {
    // A keyword outside ASCII, used by the code page 932 row.
    const QString hyou = QString::fromUtf8("表示");
    // A keyword exactly at the length bound; appending one more 'k' puts it over the bound.
    const QByteArray longest(mdlMain::kMaxKeywordLength, 'k');
    // A name and a first keyword ahead of the bound rows, so a dropped keyword can be told apart
    // from the ones that stand.
    const QByteArray words = "Name\r\nstop\r\n";
    // A list of the largest size read: a long name and many short keywords.
    constexpr qsizetype many = 1 << 16;
    // 65536 repeats of CR LF plus "ab" make 262144 bytes, each repeat giving the keyword "ab".
    const QByteArray lines = QByteArray("\r\nab").repeated(many);
    // Padding with 'N' in front brings the total to exactly kMaxKeywordFileBytes; the padding, up
    // to the first CR, becomes the group name.
    const QByteArray full = QByteArray(mdlMain::kMaxKeywordFileBytes - lines.size(), 'N') + lines;
    // A list with no keywords comes back as one empty string, as in "name only" and "zero length".
    // Lines split only at CR LF, so LF alone stays inside the name. "one byte larger" puts one
    // more 'N' ahead of a list already at the bound, so nothing is read and the message shows
    // once.
    const KeywordCase cases[] = {
        {"name only", "Group", "Group", {QString()}},
        {"empty lines skipped", "Name\r\n\r\nabc\r\n\r\ndef", "Name", {"abc", "def"}},
        {"LF only is one line", "Name\nabc\ndef", "Name\nabc\ndef", {QString()}},
        {"spaces kept, doubles held", "N\r\n abc \r\nx\r\nx", "N", {" abc ", "x", "x"}},
        {"line of spaces is a keyword", "N\r\n  ", "N", {"  "}},
        {"trailing CR LF", "N\r\na\r\n", "N", {"a"}},
        {"empty name", "\r\na\r\nb", QString(), {"a", "b"}},
        {"name, no keywords", "N\r\n", "N", {QString()}},
        {"code page 932",
         vb::cp932::Encode(QString::fromUtf8("グループ\r\n") + hyou),
         QString::fromUtf8("グループ"),
         {hyou}},
        {"zero length", "", QString(), {QString()}},
        {"longest keyword", words + longest, "Name", {"stop", QString::fromLatin1(longest)}},
        {"keyword one longer", words + longest + "k\r\nplay", "Name", {"stop", "play"}, true},
        {"only overlong keywords", "N\r\n" + longest + "k\r\n" + longest + "kk", "N",
         {QString()}, true},
        {"largest file", full, QString(full.indexOf('\r'), u'N'), QStringList(many, "ab")},
        {"one byte larger", 'N' + full, QString(), {QString()}, true},
    };
    // Each case gets fresh folders and a fresh prompt, so files and message counts from one row
    // never reach the next.
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeywordFolders folders;
        ScriptedPrompt prompt;
        folders.User(QStringLiteral("keyword1.txt"), c.bytes);
        // Starting from a stale entry shows the list is replaced, not appended to.
        QStringList keywords{QStringLiteral("stale")};
        EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword1.txt"), keywords), c.group);
        EXPECT_EQ(keywords, c.keywords);
        // Unreadable rows show exactly one box, the standard text of SubscriptOutOfRange; every
        // other row shows none.
        EXPECT_EQ(prompt.Texts(),
                  c.unreadable
                      ? QStringList{vb::standardDescription(vb::err::SubscriptOutOfRange)}
                      : QStringList{});
    }
}

// A user's copy hides the shipped one even when it has no keywords or no bytes at all, and only a
// name missing from the user's folder falls back to the shipped copy.
TEST(LoadKeywordFile, TheUsersCopyWinsOverTheShippedOneWhateverItHolds) {
    KeywordFolders folders;
    ScriptedPrompt prompt;
    folders.Shipped(QStringLiteral("keyword3.txt"), "Shipped\r\nstop");
    folders.Shipped(QStringLiteral("keyword4.txt"), "Shipped\r\nplay");
    folders.User(QStringLiteral("keyword3.txt"), "Mine");
    // The zero-length user copy is written before any shipped keyword2.txt exists; the shipped one
    // only appears later.
    folders.User(QStringLiteral("keyword2.txt"), "");
    QStringList keywords;
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword3.txt"), keywords), "Mine");
    EXPECT_EQ(keywords, QStringList{QString()});
    // keyword4.txt has no user copy, so the shipped list is read.
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword4.txt"), keywords), "Shipped");
    EXPECT_EQ(keywords, QStringList{"play"});
    // A zero-length copy of the user's is an empty list, not the shipped one, and no error.
    folders.Shipped(QStringLiteral("keyword2.txt"), "Shipped\r\nx");
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword2.txt"), keywords), QString());
    EXPECT_EQ(keywords, QStringList{QString()});
    // Neither copy.
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword5.txt"), keywords), QString());
    EXPECT_EQ(keywords, QStringList{QString()});
    // No load in this test shows a message, not even for a missing file.
    EXPECT_TRUE(prompt.messages.empty());
}

// The colour list shares the size bound.
TEST(ReadColorFile, ReadsNoColourFromAListBeyondTheSizeBound) {
    KeywordFolders folders;
    ScriptedPrompt prompt;
    // A valid first line followed by kMaxKeywordFileBytes spaces puts the file past the bound, so
    // even that first colour is not used.
    folders.User(QStringLiteral("color.txt"),
                 "#000001\r\n" + QByteArray(mdlMain::kMaxKeywordFileBytes, ' '));
    // Each of the eight slots takes the default passed in, 7.
    EXPECT_EQ(mdlMain::ReadColorFile(7), (std::array<std::int32_t, 8>{7, 7, 7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(prompt.Texts(), QStringList{vb::standardDescription(vb::err::SubscriptOutOfRange)});
}

struct ColorCase {
    const char* name;
    QByteArray bytes;
    std::array<std::int32_t, 8> colors;
};

TEST(ReadColorFile, ReadsEightLinesWithTheDefaultForWhatIsNoColour) {
    // A default unlike any colour in the table, so a defaulted slot can be seen.
    constexpr std::int32_t d = 0x123456;
    // In the mixed row, the empty line, "red" and the nine-digit value each give d, "#FFFFFFFF"
    // gives 0xFFFFFF, and "#12#34" gives d. A ninth line is ignored, lower-case digits are read,
    // and "#80" reads as 0x80.
    const ColorCase cases[] = {
        {"eight lines",
         "#000001\r\n#000002\r\n#000003\r\n#000004\r\n#000005\r\n#000006\r\n#000007\r\n#000008",
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"nine lines",
         "#1\r\n#2\r\n#3\r\n#4\r\n#5\r\n#6\r\n#7\r\n#8\r\n#9",
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"eight and a CR LF",
         "#1\r\n#2\r\n#3\r\n#4\r\n#5\r\n#6\r\n#7\r\n#8\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"lower case", "#ff8000", {0xFF8000, d, d, d, d, d, d, d}},
        {"fewer digits", "#80\r\n", {0x80, d, d, d, d, d, d, d}},
        {"empty, words, overflow, eight bytes",
         "\r\nred\r\n#123456789\r\n#FFFFFFFF\r\n#12#34",
         {d, d, d, 0xFFFFFF, d, d, d, d}},
        {"zero length", "", {d, d, d, d, d, d, d, d}},
    };
    // Fresh folders per case, and no case may show a message.
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeywordFolders folders;
        ScriptedPrompt prompt;
        folders.User(QStringLiteral("color.txt"), c.bytes);
        EXPECT_EQ(mdlMain::ReadColorFile(d), c.colors);
        EXPECT_TRUE(prompt.messages.empty());
    }
    // With no user colour list every slot is the default, until a shipped list appears and slot 0
    // takes its colour.
    KeywordFolders none;
    EXPECT_EQ(mdlMain::ReadColorFile(d), (std::array<std::int32_t, 8>{d, d, d, d, d, d, d, d}));
    none.Shipped(QStringLiteral("color.txt"), "#00FF00");
    EXPECT_EQ(mdlMain::ReadColorFile(d)[0], 0x00FF00);
}

TEST(WriteKeywordFile, WritesCodePage932WithCrLfAndReadsBack) {
    KeywordFolders folders;
    ScriptedPrompt prompt;
    const QString path = folders.user.file(QStringLiteral("keyword/keyword1.txt"));
    const QString hyou = QString::fromUtf8("表");
    // The group line comes first, then each keyword after CR LF with none after the last; an empty
    // group makes the file start with CR LF.
    ASSERT_TRUE(mdlMain::WriteKeywordFile({"a", hyou}, QString(), path));
    // The first keyword is written as "a", and the second keyword is written in code page 932.
    EXPECT_EQ(folders.UserBytes(QStringLiteral("keyword1.txt")), QByteArray("\r\na\r\n\x95\x5C"));
    QStringList keywords;
    // Reading the written file back gives the empty name and both keywords unchanged.
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword1.txt"), keywords), QString());
    EXPECT_EQ(keywords, (QStringList{"a", hyou}));

    // An empty group is the name and CR LF; an existing file is replaced.
    ASSERT_TRUE(mdlMain::WriteKeywordFile({QString()}, QStringLiteral("Group"), path));
    EXPECT_EQ(folders.UserBytes(QStringLiteral("keyword1.txt")), QByteArray("Group\r\n"));
    EXPECT_EQ(mdlMain::LoadKeywordFile(QStringLiteral("keyword1.txt"), keywords), "Group");
    EXPECT_EQ(keywords, QStringList{QString()});

    // A missing folder is made; one that cannot be made fails with the file and the reason,
    // and nothing is reported here.
    EXPECT_TRUE(mdlMain::WriteKeywordFile({"a"}, QStringLiteral("N"),
                                          folders.user.file(QStringLiteral("none/k.txt"))));
    EXPECT_EQ(ReadFileBytes(folders.user.file(QStringLiteral("none/k.txt"))), "N\r\na");
    // A plain file named "plain" keeps a folder of that name from being made.
    ASSERT_TRUE(WriteFileBytes(folders.user.file(QStringLiteral("plain")), "x"));
    const QString blocked = folders.user.file(QStringLiteral("plain/k.txt"));
    QString failure;
    EXPECT_FALSE(mdlMain::WriteKeywordFile({"a"}, QStringLiteral("N"), blocked, &failure));
    // The failure text is the path, a newline, then a non-empty reason.
    EXPECT_TRUE(failure.startsWith(blocked + u'\n')) << failure.toStdString();
    EXPECT_GT(failure.size(), blocked.size() + 1);
    // The writer shows no box itself; reporting is left to its caller.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(WriteColorFile, WritesHtmlColoursAndReadsBackSwapped) {
    KeywordFolders folders;
    // Red in the low byte, as the list editor keeps them.
    const std::array<std::int32_t, 8> colors{0x0080FF, 1, 2, 3, 4, 5, 6, 0xFFFFFF};
    // Each colour is written as # then the low byte, middle byte and high byte, so 0x0080FF
    // becomes #FF8000 and 1 becomes #010000.
    ASSERT_TRUE(mdlMain::WriteColorFile(colors));
    EXPECT_EQ(folders.UserBytes(QStringLiteral("color.txt")),
              QByteArray("#FF8000\r\n#010000\r\n#020000\r\n#030000\r\n#040000\r\n#050000\r\n"
                         "#060000\r\n#FFFFFF"));
    // Reading back does not swap the bytes again, so 0x0080FF returns as 0xFF8000.
    const auto read = mdlMain::ReadColorFile(0);
    EXPECT_EQ(read[0], 0xFF8000);
    EXPECT_EQ(read[1], 0x010000);
    EXPECT_EQ(read[7], 0xFFFFFF);
}

} // namespace
