/*
 * Checks how compiler error texts are split into message, line, token and warnings, and how
 * scripts are handed to the aclib compiler: line-ending conversion, encoding by version, an empty
 * script, and repeated compiles. ParseCompileError is also fed real compiler output from
 * CompileActionScript. The last test installs ScriptCompiler in ActionScriptBridge so that
 * clsSWFAdmin's DoAction tags are compiled through it.
 */
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "platform/actionscript/aclib.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using mdlSWFAuthoring::CompileActionScript;
using mdlSWFAuthoring::ParseCompileError;

// The first line's text after its colon is the message, "Line N:" gives the line, and the quoted
// text after "near" is the token. The returned line is N plus the first line number minus 1: 3
// with 1, 7 with 5.
TEST(ParseCompileError, TakesTheThreeLineLayoutApart) {
    QString message, token, warnings;
    const QByteArray text = "Syntax error: ')' expected\nLine 3: near 'foo'\nWarning: unused x";
    EXPECT_EQ(ParseCompileError(text, 1, message, token, warnings), 3);
    EXPECT_EQ(message, QStringLiteral(" ')' expected"));
    EXPECT_EQ(token, QStringLiteral("foo"));
    EXPECT_EQ(warnings, QStringLiteral(" unused x"));
    // the first line number shifts the result
    EXPECT_EQ(ParseCompileError(text, 5, message, token, warnings), 7);
}

TEST(ParseCompileError, CollectsMessageLinesAndWarningLines) {
    QString message, token, warnings;
    // Lines before the Line line join with CR LF as the message, lines between it and Warning are
    // dropped, and '' gives an empty token.
    const QByteArray text = "E:first\nsecond\nthird\nLine 12: at ''\nignored\nWarning:\nw1\nw2\n";
    EXPECT_EQ(ParseCompileError(text, 1, message, token, warnings), 12);
    EXPECT_EQ(message, QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_EQ(token, QString());
    // an empty "Warning:" text adds no line of its own; only one trailing CR LF goes, so the
    // empty line after the final LF leaves one
    EXPECT_EQ(warnings, QStringLiteral("w1\r\nw2\r\n"));
}

TEST(ParseCompileError, DecodesCodePage932) {
    QString message, token, warnings;
    // The input is CP932 bytes, and every part comes back decoded.
    const QByteArray text = vb::cp932::Encode(u"エラー: 文字\nLine 2: near '日本'\nWarning:");
    EXPECT_EQ(ParseCompileError(text, 1, message, token, warnings), 2);
    EXPECT_EQ(message, QStringLiteral(" 文字"));
    EXPECT_EQ(token, QStringLiteral("日本"));
    EXPECT_EQ(warnings, QString());
}

TEST(ParseCompileError, RaisesOnAMalformedLineLine) {
    QString message, token, warnings;
    // A line number that is not a number raises TypeMismatch; a token without its closing quote
    // raises InvalidArgument.
    EXPECT_EQ(
        errorOf([&] { ParseCompileError("E: x\nLine x: near 'a'", 1, message, token, warnings); }),
        vb::err::TypeMismatch);
    EXPECT_EQ(
        errorOf([&] { ParseCompileError("E: x\nLine 2: near 'a", 1, message, token, warnings); }),
        vb::err::InvalidArgument);
}

TEST(ParseCompileError, WithoutALineLineTheWholeTextIsTheMessage) {
    QString message, token, warnings;
    // With no Line line the result is the first line number itself, here 4.
    EXPECT_EQ(ParseCompileError("Internal: broken\nmore", 4, message, token, warnings), 4);
    EXPECT_EQ(message, QStringLiteral(" broken\r\nmore"));
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
}

// Every error the compiler gives reads back with its line and token.
TEST(ParseCompileError, ReadsEveryCompilerError) {
    struct Case {
        const char16_t* source;
        int line;
        const char16_t* token;
    };
    const Case cases[] = {
        {u"a = 1;\r\nb = (2;", 2, u";"},
        {u"\r\n\r\nif (x) {", 3, u""},
        {u"x = 1;\r\r\rtrace(\"日本\" 'it''s');", 4, u"\"it\""},
        {u"x = 1\nclass A {}", 2, u"class"},
        {u"x = 1;\n\nbreak;", 3, u"break"},
    };
    for (const Case& c : cases) {
        QByteArray result;
        EXPECT_FALSE(CompileActionScript(result, QString::fromUtf16(c.source), 7, true));
        QString message, token, warnings;
        EXPECT_EQ(ParseCompileError(result, 1, message, token, warnings), c.line)
            << QString::fromUtf16(c.source).toStdString();
        EXPECT_EQ(token, QString::fromUtf16(c.token));
        EXPECT_FALSE(message.isEmpty());
    }
}

TEST(CompileActionScript, HandsOverLfTextWithANul) {
    // CR LF and a lone CR both reach the compiler as LF: the same actions come back
    QByteArray crlf, cr, lf;
    ASSERT_TRUE(CompileActionScript(crlf, QStringLiteral("a = 1;\r\nb = 2;"), 6, true));
    ASSERT_TRUE(CompileActionScript(cr, QStringLiteral("a = 1;\rb = 2;"), 6, true));
    ASSERT_TRUE(CompileActionScript(lf, QStringLiteral("a = 1;\nb = 2;"), 6, true));
    EXPECT_EQ(crlf, lf);
    EXPECT_EQ(cr, lf);
    // The converted text gives the same actions as calling aclib directly with LF text.
    EXPECT_EQ(lf, aclib::compileSWFActionCode("a = 1;\nb = 2;", 6).actions);
}

TEST(CompileActionScript, ChoosesTheEncodingByVersion) {
    QByteArray v5, v6, v6ansi;
    // Version 5 source goes to the compiler as CP932; version 6 goes as UTF-8 when the last
    // argument is true, and as ANSI bytes when it is false.
    ASSERT_TRUE(CompileActionScript(v5, QStringLiteral("trace(\"日本\");"), 5, true));
    ASSERT_TRUE(CompileActionScript(v6, QStringLiteral("trace(\"日本\");"), 6, true));
    ASSERT_TRUE(CompileActionScript(v6ansi, QStringLiteral("trace(\"日本\");"), 6, false));
    EXPECT_TRUE(v5.contains(vb::cp932::Encode(u"日本")));
    EXPECT_TRUE(v6.contains(QStringLiteral("日本").toUtf8()));
    // ANSI source bytes for SWF 6 are read as UTF-8 by the compiler: not what the script says
    EXPECT_FALSE(v6ansi.contains(QStringLiteral("日本").toUtf8()));
}

TEST(CompileActionScript, AnEmptyScriptEmptiesTheResult) {
    QByteArray result("stale");
    // An empty script succeeds and leaves the result empty rather than stale.
    EXPECT_TRUE(CompileActionScript(result, QString(), 8, true));
    EXPECT_TRUE(result.isEmpty());
    result = "stale";
    // On failure the result holds the compiler's CP932 error text in place of the stale bytes.
    EXPECT_FALSE(CompileActionScript(result, QStringLiteral("x = ;"), 8, true));
    EXPECT_TRUE(vb::cp932::Decode(result).startsWith(QStringLiteral("構文エラー:")));
}

// Scripts compiled again, at other versions in between, give what the compiler gives for
// each: actions, and error texts.
TEST(CompileActionScript, CompilingAgainGivesTheCompilersResultForEachVersion) {
    const char* sources[] = {"trace(\"日本\"); x = {a: 1};", "x = ;", "a = b instanceof C;"};
    // Three rounds over mixed versions show that nothing from one compile affects the next. Below
    // version 6 the direct call gets CP932, from 6 up UTF-8.
    for (int round = 0; round < 3; ++round)
        for (const char* source : sources)
            for (const int version : {4, 5, 6, 8}) {
                SCOPED_TRACE(testing::Message() << source << " at " << version);
                const QString text = QString::fromUtf8(source);
                const aclib::CompileResult fresh = aclib::compileSWFActionCode(
                    version >= 6 ? text.toUtf8() : vb::cp932::Encode(text), version);
                QByteArray result("stale");
                EXPECT_EQ(CompileActionScript(result, text, version, true), fresh.ok);
                EXPECT_EQ(result, fresh.ok ? fresh.actions : fresh.message);
            }
}

TEST(ScriptCompiler, CompilesTheMovieBuildersFrameScripts) {
    // Installed for this test and uninstalled at its end. A failing script gives no tag and sets
    // ok to false.
    ActionScriptBridge::Install(&mdlSWFAuthoring::ScriptCompiler());
    clsSWFAdmin swf;
    swf.Ver(6);
    bool ok = false;
    const auto tag = swf.GetNewDoAction(QStringLiteral("trace(1);"), ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->bufAction(), aclib::compileSWFActionCode("trace(1);", 6).actions);
    EXPECT_FALSE(swf.GetNewDoAction(QStringLiteral("trace(;"), ok));
    EXPECT_FALSE(ok);
    ActionScriptBridge::Install(nullptr);
}
