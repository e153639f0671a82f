/*
 * Checks two helpers used when building effect scripts. ParseEffectParams reads `__` variable
 * declarations, and the comments after them, into the effect's parameter collection.
 * ReplaceEffectMacros swaps `__` names for the counts and sizes passed in and for parameter
 * values. Each check walks a table of scripts and traces the script text, so a failing row shows
 * which input broke.
 */
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectParam.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected parameter, in the order the assertions read it: name without its two underscores,
// default text (also expected as the current value), second name, gathered comment, type code and
// element text.
struct Declared {
    const char* name;
    const char* defValue;
    const char* name2;
    const char* comment;
    std::int32_t type;
    const char* element;
};

// Comments after a declaration belong to it until the next one. Each line comment appends its text
// to Comment with no separator, and a block comment inside it stays text. A block comment sets the
// second name from its first colon-separated part, kept untrimmed. A second part NUM or cbo gives
// type 1 or 2, any other word 0, and a third part becomes the element. A later block comment
// without parts replaces only the second name. An unclosed block comment is ignored.
TEST(ParseEffectParams, ReadsDeclarationsWithTheirComments) {
    struct Case {
        const char* script;
        std::vector<Declared> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"// only a comment\r\n/* and a block */", {}},
        {"var __a = 1;", {{"a", "1", "a", "", 0, ""}}},
        {"__b = 'x';", {{"b", "'x'", "b", "", 0, ""}}},
        // The word var is exact; "Var" is taken as the name.
        {"Var __c = 1;", {}},
        // Two underscores alone, no underscores, a dotted name: dropped, reading goes on.
        {"var __ = 1; var name = 2; var a.__b = 3; var __x = 4;", {{"x", "4", "x", "", 0, ""}}},
        // The first ";" ends the default, also in a string; an "=" stays in it.
        {"var __s = \"a;b\"; var __t = 9;", {{"s", "\"a", "s", "", 0, ""}}},
        {"var __e = a == b;", {{"e", "a == b", "e", "", 0, ""}}},
        // Without ";", or with "=" after the ";", reading ends.
        {"var __i = 1", {}},
        {"var __g ; __h = 1;", {}},
        {"var __n = 5; // first\r\n// second /* in the line */\r\n/* 名前:NUM:10,1 */ /* 別名 */",
         {{"n", "5", "別名", "firstsecond /* in the line */", 1, "10,1"}}},
        {"var __k = a; /* 表示 : cbo :x, y,z */", {{"k", "a", "表示 ", "", 2, "x, y,z"}}},
        {"var __m = 0; /*label:number*/", {{"m", "0", "label", "", 0, ""}}},
        {"var __a = 1; // A\r\nvar __b = 2; // B",
         {{"a", "1", "a", "A", 0, ""}, {"b", "2", "b", "B", 0, ""}}},
        {"var __u = 1; /* open", {{"u", "1", "u", "", 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        clsEffectData effect;
        mdlSWFAuthoring::ParseEffectParams(QString::fromUtf8(c.script), effect);
        // The collection is 1-based, so the loop runs i from 1 to Count and reads expected entry i
        // - 1.
        const auto& got = *effect.colPrm();
        // ASSERT rather than EXPECT, so a count mismatch ends the row before the loop could index
        // past the expected list.
        ASSERT_EQ(got.Count(), static_cast<std::int32_t>(c.expected.size()));
        for (std::int32_t i = 1; i <= got.Count(); ++i) {
            const Declared& d = c.expected[static_cast<std::size_t>(i - 1)];
            const clsEffectParam& p = *got.Item(i);
            EXPECT_EQ(p.Name(), QString::fromUtf8(d.name));
            EXPECT_EQ(p.DefValue(), QString::fromUtf8(d.defValue));
            // A freshly parsed parameter is expected to hold its default as its current value too.
            EXPECT_EQ(p.Value(), QString::fromUtf8(d.defValue));
            EXPECT_EQ(p.Name2(), QString::fromUtf8(d.name2));
            EXPECT_EQ(p.Comment(), QString::fromUtf8(d.comment));
            EXPECT_EQ(p.ParamType(), d.type);
            EXPECT_EQ(p.ParamElement(), QString::fromUtf8(d.element));
        }
    }
}

// After the script, ReplaceEffectMacros takes the letter count, letter total, frame total, width
// and height, then the parameters. Passing 2, 5, 12, 40 and -3 makes each output number show which
// argument it came from.
TEST(ReplaceEffectMacros, ReplacesNumbersAndParameterValues) {
    EffectParamCollection parameters;
    // The two names differ in letter case from the lookups below. Matching is case-sensitive, so
    // __speed and __Fade are replaced while __Speed and __fade stay.
    for (const auto& [name, value] : {std::pair{"speed", "4"}, std::pair{"Fade", "true"}}) {
        auto p = std::make_shared<clsEffectParam>();
        p->Name(QString::fromUtf8(name));
        p->Value(QString::fromUtf8(value));
        parameters.Add(p);
    }
    struct Case {
        const char* script;
        const char* expected;
    };
    // A `_root.` or `_parent.` prefix is replaced along with the name, but `this.` is not. Names
    // inside a line comment, or alone in quotes, stay as they are, while a name in parentheses
    // inside a string is replaced.
    for (const Case& c : {
             Case{"x = __lettercount;", "x = 2;"},
             Case{"_root.__lettertotal + _parent.__frametotal", "5 + 12"},
             Case{"w = __mcwidth; h = __mcheight;", "w = 40; h = -3;"},
             Case{"this.__lettertotal; __LetterCount; // __mcwidth\r\n",
                  "this.__lettertotal; __LetterCount; // __mcwidth\r\n"},
             Case{"s = __speed * _root.__speed; __Speed; __fade; f = __Fade;",
                  "s = 4 * 4; __Speed; __fade; f = true;"},
             Case{"t = \"(__lettercount)\"; u = \"__lettercount\";",
                  "t = \"(2)\"; u = \"__lettercount\";"},
             Case{"plain();", "plain();"},
         }) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(mdlSWFAuthoring::ReplaceEffectMacros(QString::fromUtf8(c.script), 2, 5, 12, 40,
                                                       -3, &parameters),
                  QString::fromUtf8(c.expected));
    }
    // Without parameters only the numbers are replaced.
    EXPECT_EQ(mdlSWFAuthoring::ReplaceEffectMacros(QStringLiteral("__speed + __lettertotal"), 0, 5,
                                                   1, 1, 1, nullptr),
              QStringLiteral("__speed + 5"));
}

} // namespace
