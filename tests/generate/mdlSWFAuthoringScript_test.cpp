/*
 * Tests the script scanners behind event handlers, using 1-based positions throughout.
 * ParseEventBlock reads one `on`/`onClipEvent` handler per call into a ScriptEventBlock, leaves
 * the position on the closing brace, and sets it to 0 once no handler remains. On failure the
 * block's Text carries the error message and its Position the offending place. Some results depend
 * on the global mdlSWFTag::CurrentSWFVersion, which VersionScope sets per case.
 */
#include "generate/mdlSWFAuthoringScript.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace mdlSWFAuthoring;

// Sets the global SWF version for one scope and restores the saved value on destruction, so a
// case's version cannot leak into later tests.
struct VersionScope {
    explicit VersionScope(std::int32_t v) : saved(mdlSWFTag::CurrentSWFVersion) {
        mdlSWFTag::CurrentSWFVersion = v;
    }
    ~VersionScope() { mdlSWFTag::CurrentSWFVersion = saved; }
    std::int32_t saved;
};

TEST(ParseEventBlock, ReadsHandlersOneAfterAnother) {
    const QString script = QStringLiteral("// buttons\r\non (press, release) { a(); }\r\n/* next "
                                          "*/ on(keyPress \"<Left>\"){b();}\r\n");
    std::int32_t position = 0;
    ScriptEventBlock block;
    // The pre-increment turns the 0 start into position 1; later ones step past the '}' the
    // previous call stopped on.
    ASSERT_TRUE(ParseEventBlock(script, ++position, block, 1));
    EXPECT_EQ(block.Flags, 12);
    EXPECT_EQ(block.Text, QStringLiteral(" a(); "));
    // Position is where the body text starts, so mid(Position - 1) reads it back from the script.
    EXPECT_EQ(script.mid(block.Position - 1, 6), QStringLiteral(" a(); "));
    EXPECT_EQ(script[position - 1], u'}');
    ASSERT_TRUE(ParseEventBlock(script, ++position, block, 1));
    EXPECT_EQ(block.Flags, 512);
    EXPECT_EQ(block.KeyCode, 1);
    EXPECT_EQ(block.Text, QStringLiteral("b();"));
    ASSERT_TRUE(ParseEventBlock(script, ++position, block, 1));
    // Running out of handlers still returns true but resets the position to 0; the loop below
    // shows whitespace, a lone comment or an unterminated comment do the same.
    EXPECT_EQ(position, 0);

    for (const char* empty : {"", "  \r\n// only a comment\r\n", "/* open"}) {
        std::int32_t p = 1;
        EXPECT_TRUE(ParseEventBlock(QString::fromLatin1(empty), p, block, 1));
        EXPECT_EQ(p, 0) << empty;
    }
}

// One event name maps to different bits by mode: press gives 4 in mode 1 but 0x400 in mode 2.
// Names and key names match in any case. A quoted key gives its character code ('b' 98, escaped
// quote 34, backslash 92), and "<Left>" 1, "<PageDown>" 17.
TEST(ParseEventBlock, EventBitsByMode) {
    VersionScope version(6);
    struct {
        const char* script;
        std::int32_t mode;
        std::int32_t flags;
        std::uint8_t key;
    } const cases[] = {
        {"on (rollOver, rollOut, dragOut, dragOver, releaseOutside) {}", 1, 1 | 2 | 16 | 32 | 64,
         0},
        {"on (press) {}", 2, 0x400, 0},
        {"on (RELEASE, keyPress \"<LEFT>\") {}", 2, 0x800 | 0x20000, 1},
        {"on (keyPress \"b\") {}", 1, 512, 98},
        {"on (keyPress \"\\\"\") {}", 1, 512, 34},
        {"on (keyPress \"\\\\\") {}", 1, 512, 92},
        {"on (keyPress \"<PageDown>\") {}", 1, 512, 17},
        {"onClipEvent (load, enterFrame, unload, mouseMove) {}", 2, 15, 0},
        {"onClipEvent (data, initialize, construct) {}", 2, 256 | 512 | 0x40000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::int32_t position = 1;
        ScriptEventBlock block;
        ASSERT_TRUE(ParseEventBlock(QString::fromLatin1(c.script), position, block, c.mode))
            << block.Text.toStdString();
        EXPECT_EQ(block.Flags, c.flags);
        EXPECT_EQ(block.KeyCode, c.key);
    }
}

// Mode 1 accepts only `on`; mode 2 rejects `on` under SWF version 5. Errors inside the parentheses
// point at 5, just after "on (".
TEST(ParseEventBlock, ErrorsNameTheFaultAndItsPosition) {
    struct {
        const char* script;
        std::int32_t mode;
        std::int32_t version;
        QString error;
        std::int32_t position;
    } const cases[] = {
        {"x = 1;", 1, 6, QStringLiteral("onClipEvent または on が必要です。"), 1},
        {"onClipEvent (load) {}", 1, 6, QStringLiteral("( が必要です。"), 1},
        {"on (press) {}", 2, 5,
         QStringLiteral("SWF5では、クリップアクションにOnイベントは使用できません。"), 1},
        {"on (jump) {}", 1, 6, QStringLiteral("不明なイベント名です。\r\n\"jump\""), 5},
        {"on () {}", 1, 6, QStringLiteral("イベント名が必要です。"), 5},
        {"on (press {}", 1, 6, QStringLiteral(") が必要です。"), 5},
        {"on (press, ", 1, 6, QStringLiteral("イベント定義が正しくありません。"), 5},
        {"on (press release) {}", 1, 6, QStringLiteral("イベント定義が正しくありません。"), 5},
        {"on (keyPress \"<Nope>\") {}", 1, 6, QStringLiteral("キー定義が正しくありません。"), 5},
        {"on (press) x", 1, 6, QStringLiteral("{ が必要です。"), 10},
        {"on (press) { if (a) { b(); }", 1, 6, QStringLiteral("} が必要です。"), 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        VersionScope version(c.version);
        std::int32_t position = 1;
        ScriptEventBlock block;
        EXPECT_FALSE(ParseEventBlock(QString::fromLatin1(c.script), position, block, c.mode));
        EXPECT_EQ(block.Text, c.error);
        EXPECT_EQ(block.Position, c.position);
    }
}

TEST(ParseEventBlock, ABraceInAStringEndsTheBlockEarly) {
    const QString script = QStringLiteral("on (press) { s = \"}\"; }");
    std::int32_t position = 1;
    ScriptEventBlock block;
    ASSERT_TRUE(ParseEventBlock(script, position, block, 1));
    // Braces are counted without regard to quotes, so the body ends at the quoted brace.
    EXPECT_EQ(block.Text, QStringLiteral(" s = \""));
}

TEST(Scanners, StopWhereTheyShould) {
    const QString text = QStringLiteral("  /* c */ a.b(c) // x\r\nd");
    // Skips the two spaces and the comment, stopping on 'a' at 11.
    EXPECT_EQ(SkipSpaceComment(text, 1), 11);
    EXPECT_EQ(SkipSeparators(text, 12), 13);
    EXPECT_EQ(SkipSeparators(text, 13), 13);
    // A '.' (12) or '(' (14) is skipped by one; 'b' (13) stays put.
    EXPECT_EQ(SkipSeparators(text, 14), 15);
    EXPECT_EQ(FindTokenEnd(text, 11, QStringLiteral("("), QString()), 14);
    // With '.' as part of names, "a.b" ends at the '(' (14); without it, the name ends at 12.
    EXPECT_EQ(FindNameEnd(text, 11, u'.'), 14);
    EXPECT_EQ(FindNameEnd(text, 11, QChar()), 12);
    EXPECT_EQ(SkipSpaceComment(text, 17), 24);
    // An unterminated line comment runs past the end of the 9-character text.
    EXPECT_EQ(SkipSpaceComment(QStringLiteral("a // open"), 2), 11);
    EXPECT_EQ(FindBlockEnd(QStringLiteral("{ } /* } */ }"), 1), 13);
    EXPECT_EQ(FindBlockEnd(QStringLiteral("{ }"), 1), 0);
}

} // namespace
