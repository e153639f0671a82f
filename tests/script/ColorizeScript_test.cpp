/*
 * Checks the script colorizer and its RTF form through table-driven cases, each row named in a
 * SCOPED_TRACE. ColorizeScript takes a text and a KeywordTable and returns runs of colour slots,
 * the text with keywords respelled, and notes on a leading include directive.
 * KeywordTable::FindKeyword is also checked on its own for letter case and word length. ScriptRtf
 * builds a header from a template and colour entries, and Document writes a colorized script under
 * that header. Read must then give back the same text, runs, colours and font.
 */
#include "script/ColorizeScript.h"
#include "script/ScriptRtf.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a ColorRun as start, length and slot when two run vectors differ, instead of
// dumping its bytes.
void PrintTo(const ColorRun& run, std::ostream* os) {
    *os << "{" << run.start << ", " << run.length << ", slot " << run.slot << "}";
}

namespace {

// The groups load in order, and a hit in the n-th group is coloured kSlotKeyword1 + n - 1. The
// third group holds only an empty string, which matches no word. "play" is in the first group and
// "Play" in the second, so the cases show which group decides the spelling.
KeywordTable Keywords() {
    KeywordTable table;
    table.Load({QStringList{"stop", "play"}, QStringList{"Play", "gotoAndPlay"},
                QStringList{QString()}, QStringList{"trace"}, QStringList{"_root"}});
    return table;
}

struct RunCase {
    const char* name;
    QString text;
    std::vector<ColorRun> runs;
    QString respelled = {}; // empty: unchanged
};

// In the first case the string run starts at the quote at offset 4 and takes 6 characters, through
// the closing quote at 9; the escaped quote at 7 does not end it. The line comment runs from 12
// over "// c" for 4 characters and stops before CR LF, so the "z" after it gets no run. An
// unclosed block comment yields no runs at all, not even for the 12 after it. An unclosed string,
// by contrast, is still coloured to the end of the text.
TEST(ColorizeScript, CutsTheTextIntoColouredRuns) {
    const RunCase cases[] = {
        {"escaped quote, then a line comment",
         R"(a = "x\"y"; // c)"
         "\r\nz",
         {{4, 6, kSlotString}, {12, 4, kSlotComment}}},
        {"escaped backslash ends the string",
         R"("a\\" 12)",
         {{0, 5, kSlotString}, {6, 2, kSlotNumber}}},
        {"keyword in comment and string",
         "/* stop */ 'stop'",
         {{0, 10, kSlotComment}, {11, 6, kSlotString}}},
        {"respelled, lower group wins",
         "STOP(); PLAY();",
         {{0, 4, kSlotKeyword1}, {8, 4, kSlotKeyword1}},
         "stop(); play();"},
        {"groups 2, 4, 5",
         "gotoandplay trace _ROOT",
         {{0, 11, kSlotKeyword1 + 1}, {12, 5, kSlotKeyword1 + 3}, {18, 5, kSlotKeyword1 + 4}},
         "gotoAndPlay trace _root"},
        {"numbers",
         "12 1e5 #FF00FF 0x1f 1E5",
         {{0, 2, 2}, {3, 3, 2}, {7, 7, 2}, {15, 4, 2}, {20, 3, 2}}},
        {"decimal point", "1.5", {{0, 1, 2}, {2, 1, 2}}},
        {"no numbers", "#GG 0x inf nan 1e e5 x1", {}},
        {"unclosed block comment", "a /* stop\r\n 12", {}},
        {"unclosed string", "x 'ab", {{2, 3, kSlotString}}},
        {"block comment over lines", "/*a\r\n*/12", {{0, 7, kSlotComment}, {7, 2, kSlotNumber}}},
        {"star and slash alone", "a*b/c */", {}},
        {"line comment at the end", "//", {{0, 2, kSlotComment}}},
        {"lone slash at the end", "a /", {}},
        {"leading space and digit", " 1", {{1, 1, kSlotNumber}}},
        {"ideographic space separates", QString::fromUtf8("stop　12"), {{0, 4, 4}, {5, 2, 2}}},
    };
    // The table is built once and is const, so every case shares the same keywords.
    const KeywordTable keywords = Keywords();
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorizedScript out = ColorizeScript(c.text, keywords);
        EXPECT_EQ(out.runs, c.runs);
        // Keywords come back in the table's spelling, so "STOP" becomes "stop"; all other text is
        // expected unchanged.
        EXPECT_EQ(out.text, c.respelled.isEmpty() ? c.text : c.respelled);
    }
}

// starts, note and only are the expected startsWithDirective, includeNote and includeOnly of the
// result.
struct IncludeCase {
    const char* name;
    QString text;
    bool starts;
    std::int32_t note;
    bool only;
};

TEST(ColorizeScript, NotesALeadingIncludeDirective) {
    const IncludeCase cases[] = {
        {"alone with its path", "#include \"a.as\"", true, 0, true},
        {"after comments", "// x\r\n/* y */ #file 'a'", true, 14, true},
        {"with more words", "#include \"a.as\"\r\nstop();", true, 0, false},
        {"after another word", "stop(); #include \"a.as\"", false, 0, false},
        {"upper case", "#INCLUDE \"a.as\"", false, 0, false},
        {"longer word", "#includes", false, 0, false},
    };
    for (const IncludeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorizedScript out = ColorizeScript(c.text, Keywords());
        EXPECT_EQ(out.startsWithDirective, c.starts);
        EXPECT_EQ(out.includeNote, c.note);
        EXPECT_EQ(out.includeOnly, c.only);
    }
}

// Every group holds only an empty string, so no word is a keyword and "stop" gets no run.
TEST(KeywordTable, FindsNothingWhenEmpty) {
    KeywordTable table;
    table.Load({QStringList{QString()}, {QString()}, {QString()}, {QString()}, {QString()}});
    EXPECT_EQ(table.FindKeyword(u"stop"), nullptr);
    EXPECT_EQ(ColorizeScript("stop", table).runs.size(), 0u);
}

// Words are matched without regard to case, ASCII or not, however long the keyword; a word
// longer than every keyword is none.
TEST(KeywordTable, FindsKeywordsOfAnyLengthAndCase) {
    // 400 characters long. A 399-character prefix and a 401-character extension must both miss, so
    // the match is on the whole word only.
    const QString longKeyword = QStringLiteral("Long").repeated(100);
    KeywordTable table;
    // "stop" is in the first and third groups, and the expected hit is group 0, the lower one.
    table.Load({QStringList{"stop", QString::fromUtf8("Äpfel")},
                {longKeyword},
                {"stop", "x"},
                {QString()},
                {QString::fromUtf8("ſet")}});
    struct Case {
        QString word;
        QString spelling; // empty: no keyword
        std::int32_t group = 0;
    };
    const Case cases[] = {
        {"STOP", "stop", 0},
        {"sToP", "stop", 0},
        {QString::fromUtf8("äPFEL"), QString::fromUtf8("Äpfel"), 0},
        {longKeyword.toUpper(), longKeyword, 1},
        {longKeyword.left(399), QString()},
        {longKeyword + u'g', QString()},
        {"SET", QString::fromUtf8("ſet"), 4}, // the long s folds to s
        {"X", "x", 2},
        {"stops", QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.left(20).toStdString());
        const KeywordTable::Hit* hit = table.FindKeyword(c.word);
        ASSERT_EQ(hit != nullptr, !c.spelling.isEmpty());
        if (hit) {
            EXPECT_EQ(hit->spelling, c.spelling);
            EXPECT_EQ(hit->group, c.group);
        }
    }
}

struct DocumentCase {
    const char* name;
    QString text;
    QString body; // the document between the header and CR LF "\par }"
};

// The "trail byte 0x5C" case covers characters whose code page bytes include 0x5C, the backslash.
// These are written byte by byte as \' hex escapes, while 字 stays as it is. Each CR LF becomes CR
// LF plus "\par ". A coloured run opens with a \cf code and closes with \cf9.
TEST(ScriptRtf, EscapesTheTextAndReadsItBack) {
    const DocumentCase cases[] = {
        {"braces and backslash", R"(a{b}\c)", R"(a\{b\}\\c)"},
        {"trail byte 0x5C", QString::fromUtf8("表ソ字"),
         QString::fromUtf8(R"(\'95\'5C\'83\'5C字)")},
        {"line breaks", "a\r\n\r\nb", "a\r\n\\par \r\n\\par b"},
        {"coloured keyword and string", "stop 'x'", "\\cf4 stop\\cf9  \\cf3 'x'\\cf9 "},
        {"empty", "", ""},
    };
    // Only one colour is given; Read reports it after a leading 0, which is the empty first entry
    // of the colour table.
    const QString header = ScriptRtf::Header(ScriptRtf::Template(QStringLiteral("Sans"), 10),
                                             ScriptRtf::ColorEntries({0x010203}));
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorizedScript script = ColorizeScript(c.text, Keywords());
        const QString doc = ScriptRtf::Document(header, script);
        EXPECT_EQ(doc, header + c.body + QStringLiteral("\r\n\\par }"));
        const ScriptRtf::Content read = ScriptRtf::Read(doc);
        EXPECT_EQ(read.text, script.text);
        EXPECT_EQ(read.runs, script.runs);
        EXPECT_EQ(read.colors, (std::vector<std::int32_t>{0, 0x010203}));
        EXPECT_EQ(read.fontName, "Sans");
        EXPECT_EQ(read.fontSize, 10.0f);
    }
}

TEST(ScriptRtf, PutsTheColourTableIntoEitherKindOfTemplate) {
    const QString entries = ScriptRtf::ColorEntries({0xFF0000, 0x00FF00});
    // Each colour is 0xRRGGBB, written as decimal \red, \green and \blue values. The entries end
    // with the brace that closes the table.
    EXPECT_EQ(entries, R"(\red255\green0\blue0;\red0\green255\blue0;})");
    // A template without a colour table gets one inserted before \viewkind4, opened with an empty
    // entry. A template that has a table gets its entries replaced by black plus the given ones.
    // Both headers end with \cf9.
    EXPECT_EQ(ScriptRtf::Header(QStringLiteral(R"({\rtf1 x\viewkind4 y)"), entries),
              QStringLiteral("{\\rtf1 x{\\colortbl ;") + entries +
                  QStringLiteral("\r\n\\viewkind4 y\\cf9 "));
    EXPECT_EQ(
        ScriptRtf::Header(QStringLiteral(R"({\rtf1{\colortbl\red1\green1\blue1;} y)"), entries),
        QStringLiteral(R"({\rtf1{\colortbl\red0\green0\blue0;)") + entries +
            QStringLiteral(R"( y\cf9 )"));
    // A Japanese font name travels as code page 932 bytes.
    const QString font = QString::fromUtf8("ＭＳ ゴシック");
    // The comparison ignores case because the hex digits may be written in either case.
    EXPECT_TRUE(
        ScriptRtf::Template(font, 10).contains(R"(\'82\'6c\'82\'72 )", Qt::CaseInsensitive));
    // Read turns those bytes back into the same font name; a fractional size is accepted too.
    EXPECT_EQ(ScriptRtf::Read(ScriptRtf::Template(font, 10.5f) + "\r\n\\par }").fontName, font);
}

} // namespace
