/*
 * Runs the lexer over short sources and checks what it yields: how operators split, number and
 * string values, line numbers, keywords against names, skipped #initclip lines, and the line and
 * token named by each error. Tokens view the source text, so lex keeps every source alive, and
 * joined flattens tokens into a '|'-separated string for comparison.
 */
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/Lexer.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

using aclib::CompileError;
using aclib::Lexer;
using aclib::Token;
using aclib::TokenKind;

namespace {

// The source stays alive as long as the tokens that view it.
std::vector<Token> lex(const QString& s) {
    // A deque never moves its elements on push_back, so views into earlier sources stay valid as
    // later calls add more.
    static std::deque<QString> sources;
    sources.push_back(s);
    return Lexer(sources.back()).tokenize();
}

// Leaves out the End token so only source tokens appear in the joined text.
QString joined(const std::vector<Token>& tokens) {
    QStringList parts;
    for (const Token& t : tokens)
        if (t.kind != TokenKind::End)
            parts << t.text.toString();
    return parts.join(u'|');
}

} // namespace

TEST(Lexer, SplitsOperatorsLongestFirst) {
    EXPECT_EQ(joined(lex(QStringLiteral("a>>>=b!==c>>>d<=e&&f"))),
              QStringLiteral("a|>>>=|b|!==|c|>>>|d|<=|e|&&|f"));
    // Longest match wins from the left: '+++' becomes '++' then '+'.
    EXPECT_EQ(joined(lex(QStringLiteral("x+++y"))), QStringLiteral("x|++|+|y"));
    EXPECT_EQ(joined(lex(QStringLiteral("a<>b<<=c"))), QStringLiteral("a|<>|b|<<=|c"));
}

TEST(Lexer, ReadsNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    // The token keeps its source spelling as text while number holds the value, so '0XfF' reads
    // 255, and a trailing '.' or an exponent sign belongs to the number.
    const Case cases[] = {{"0", 0},      {"42", 42},        {"3.25", 3.25}, {".5", 0.5},
                          {"1e3", 1000}, {"2.5E-2", 0.025}, {"0x1F", 31},   {"0XfF", 255},
                          {"1.", 1},     {"1e+2", 100}};
    for (const Case& c : cases) {
        const auto t = lex(QString::fromLatin1(c.text));
        ASSERT_EQ(t[0].kind, TokenKind::Number) << c.text;
        EXPECT_DOUBLE_EQ(t[0].number, c.value) << c.text;
        EXPECT_EQ(t[0].text.toString(), QString::fromLatin1(c.text));
    }
}

TEST(Lexer, ReadsStringEscapes) {
    // value() is the decoded string and text the quoted source; an unknown escape such as \q
    // yields the bare letter.
    const auto t = lex(QStringLiteral(R"('it\'s' "a\"b\\c\n\t\x41\u3042\q")"));
    EXPECT_EQ(t[0].value().toString(), QStringLiteral("it's"));
    EXPECT_EQ(t[0].text.toString(), QStringLiteral(R"('it\'s')"));
    EXPECT_EQ(t[1].value().toString(), QStringLiteral("a\"b\\c\n\tA\u3042q"));
}

TEST(Lexer, CountsLinesAcrossCommentsAndLineEnds) {
    const auto t = lex(QStringLiteral("a\n/* x\ny */ b // c\r\nc\rd"));
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].line, 1);
    EXPECT_EQ(t[1].line, 3);
    EXPECT_TRUE(t[1].newlineBefore);
    EXPECT_EQ(t[2].line, 4);
    EXPECT_EQ(t[3].line, 5);
    EXPECT_EQ(t[4].kind, TokenKind::End);
}

TEST(Lexer, KeywordsAndNames) {
    const auto t = lex(QStringLiteral("var varx _x $a 日本 instanceof"));
    EXPECT_EQ(t[0].kind, TokenKind::Keyword);
    EXPECT_EQ(t[1].kind, TokenKind::Name);
    EXPECT_EQ(t[2].kind, TokenKind::Name);
    EXPECT_EQ(t[3].kind, TokenKind::Name);
    EXPECT_EQ(t[4].kind, TokenKind::Name);
    EXPECT_EQ(t[4].text.toString(), QStringLiteral("日本"));
    EXPECT_EQ(t[5].kind, TokenKind::Keyword);
}

TEST(Lexer, SkipsInitClipLines) {
    const auto t = lex(QStringLiteral("#initclip 3\na\n  #EndInitClip\nb\n#initclip"));
    EXPECT_EQ(joined(t), QStringLiteral("a|b"));
    EXPECT_EQ(t[1].line, 4);
}

TEST(Lexer, RejectsMalformedTokens) {
    struct Case {
        const char16_t* text;
        int line;
        const char16_t* token;
    };
    // An unclosed string or comment is reported where it opens; #initclip is refused after other
    // tokens or before a non-number.
    const Case cases[] = {
        {u"a = 'abc", 1, u"'abc"},
        {u"a\nb = \"x\ny\"", 2, u"\"x"},
        {u"/* never ends\n\n", 1, u"/*"},
        {u"x = 12ab", 1, u"12ab"},
        {u"x = 0x", 1, u"0x"},
        {u"x = 1e+", 1, u"1e+"},
        {u"x = @", 1, u"@"},
        {u"\n#include \"a.as\"", 2, u"#include"},
        {u"#initclip x", 1, u"x"},
        {u"a = #initclip", 1, u"#"},
    };
    for (const Case& c : cases) {
        try {
            lex(QString::fromUtf16(c.text));
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.text).toStdString();
        } catch (const CompileError& e) {
            EXPECT_EQ(e.line, c.line) << QString::fromUtf16(c.text).toStdString();
            EXPECT_EQ(e.token, QString::fromUtf16(c.token));
        }
    }
}
