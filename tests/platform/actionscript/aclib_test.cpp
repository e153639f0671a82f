// The compiler's entry point: source bytes, versions, the error text and robustness.
#include "core/vb/cp932.h"
#include "platform/actionscript/ActionText.h"
#include "platform/actionscript/aclib.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

using aclib::compileSWFActionCode;

namespace {

// Compiles a script that must fail and returns its message as text: the source goes in as UTF-8
// and the message comes back as CP932 bytes, whatever the version. The failed check is reported
// but the message is still returned, so the caller's comparison also runs.
QString errorOf(const QString& source, int version) {
    const auto r = compileSWFActionCode(source.toUtf8(), version);
    EXPECT_FALSE(r.ok) << source.toStdString();
    return vb::cp932::Decode(r.message);
}

} // namespace

TEST(CompileSWFActionCode, EmptyScriptsGiveNoActions) {
    // Each source is passed as a C string, so the bytes end at the first nul. Blanks, comments,
    // bare semicolons and an initclip line must all produce no actions, with ok set and an empty
    // message.
    for (const char* s : {"", "\0", "  \n\t// nothing\n/* at all */\n", ";;", "#initclip 1\n"}) {
        const auto r = compileSWFActionCode(QByteArray(s), 6);
        EXPECT_TRUE(r.ok) << s;
        EXPECT_TRUE(r.actions.isEmpty()) << s;
        EXPECT_TRUE(r.message.isEmpty());
    }
}

TEST(CompileSWFActionCode, IgnoresTheTrailingNul) {
    const auto plain = compileSWFActionCode("trace(1);\nstop();", 6);
    // The explicit size 18 is the 17 characters of the script plus the trailing nul, so the nul
    // really reaches the compiler. Its output must be identical to the plain script's.
    const auto withNul = compileSWFActionCode(QByteArray("trace(1);\nstop();\0", 18), 6);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(withNul.actions, plain.actions);
    EXPECT_EQ(plain.actions.back(), char(0x07)); // Stop; no end-of-actions byte
}

TEST(CompileSWFActionCode, ReadsAndWritesTextInTheVersionsEncoding) {
    const QString source = QStringLiteral("trace(\"日本\");");
    const QByteArray sjis = vb::cp932::Encode(u"日本");
    const QByteArray utf8 = QStringLiteral("日本").toUtf8();
    // Version 5 takes its source as CP932 and version 6 takes UTF-8, so each run is given the
    // bytes its version expects.
    const auto v5 = compileSWFActionCode(vb::cp932::Encode(source), 5);
    ASSERT_TRUE(v5.ok);
    // The record length 6 counts one type byte, the 4 CP932 bytes of the two characters and the
    // closing nul. The UTF-8 form below needs 6 bytes for the same two characters, so its length
    // is 8. One single-byte action follows each record.
    EXPECT_EQ(v5.actions, QByteArray("\x96\x06\x00\x00", 4) + sjis + QByteArray("\0\x26", 2));
    const auto v6 = compileSWFActionCode(source.toUtf8(), 6);
    ASSERT_TRUE(v6.ok);
    EXPECT_EQ(v6.actions, QByteArray("\x96\x08\x00\x00", 4) + utf8 + QByteArray("\0\x26", 2));
}

TEST(CompileSWFActionCode, EndsAStringAtAnEscapedNul) {
    for (int v : {5, 6}) {
        // The escaped nul ends the pushed string: "ab\0cd" pushes only "ab", and "\0" pushes an
        // empty string. Both versions 5 and 6 behave this way.
        const auto r = compileSWFActionCode(R"(trace("ab\0cd"); trace("\0");)", v);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(aclib::actionText(r.actions, v),
                  QStringLiteral("Push \"ab\"\nTrace\nPush \"\"\nTrace"));
    }
}

TEST(CompileSWFActionCode, LaysOutTheErrorText) {
    EXPECT_EQ(errorOf(QStringLiteral("a = 1;\n\n// note\nb = (2;\n"), 6),
              QStringLiteral("構文エラー: ')' が必要です\nLine 4: 付近 ';'\nWarning:"));
    EXPECT_EQ(errorOf(QStringLiteral("if (a) {\n  b();\n"), 6),
              QStringLiteral("構文エラー: '}' が必要です\nLine 3: スクリプトの終わり ''\n"
                             "Warning:"));
    EXPECT_EQ(
        errorOf(QStringLiteral("x = 1;\ntry { } finally { }"), 6),
        QStringLiteral("エラー: 'try' には SWF 7 以降が必要です\nLine 2: 付近 'try'\nWarning:"));
    // a token holding single quotes keeps the layout readable
    EXPECT_EQ(errorOf(QStringLiteral("x = 'a' 'b';"), 6),
              QStringLiteral("構文エラー: ';' が必要です\nLine 1: 付近 '\"b\"'\nWarning:"));
}

TEST(CompileSWFActionCode, ReportsWhatAVersionLacks) {
    struct Case {
        const char* source;
        int version;
        int line;
        const char* token;
    };
    // Each case names the first version too old for the construct, the line and the token the
    // error must show. The last case expects an empty token.
    const Case cases[] = {
        {"x = a === b;", 5, 1, "==="},
        {"x = a !== b;", 5, 1, "!=="},
        {"\nx = a instanceof B;", 5, 2, "instanceof"},
        {"throw 1;", 6, 1, "throw"},
        {"try { } catch (e) { }", 6, 1, "try"},
        {"for (k in f()) ;", 5, 1, ""},
    };
    for (const Case& c : cases) {
        const QString text = errorOf(QString::fromUtf8(c.source), c.version);
        // Only the line number and the token quoted just before "Warning:" are checked, so the
        // wording of the message itself may vary.
        EXPECT_TRUE(text.contains(QStringLiteral("\nLine %1: ").arg(c.line))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("'%1'\nWarning:").arg(QString::fromUtf8(c.token))))
            << text.toStdString();
        // the next version accepts it
        EXPECT_TRUE(compileSWFActionCode(c.source, c.version + 1).ok) << c.source;
    }
}

TEST(CompileSWFActionCode, RefusesMisplacedStatementsAndBadArguments) {
    struct Case {
        const char* source;
        int line;
        const char* message;
    };
    // Leaving a loop is refused inside a switch, with and try when no enclosing loop exists. Each
    // of these is compiled at version 7 so that try is available.
    const Case cases[] = {
        {"break;", 1, "'break' がループの外にあります"},
        {"switch (a) { case 1: continue; }", 1, "'continue' がループの外にあります"},
        {"with (o) {\n break;\n}", 2, "'break' がループの外にあります"},
        {"try { continue; } finally { }", 1, "'continue' がループの外にあります"},
        {"trace();", 1, "'trace' の引数の数が正しくありません"},
        {"\ngotoAndPlay(1, 2, 3);", 2, "'gotoAndPlay' の引数の数が正しくありません"},
        {"startDrag(a, b, c);", 1, "'startDrag' の引数の数が正しくありません"},
        {"setProperty(mc, _bogus, 1);", 1, "ムービークリップのプロパティ が必要です"},
        {"getURL(u, w, \"PUT\");", 1, "メソッドは \"GET\" か \"POST\" にしてください"},
        {"ifFrameLoaded (2) { f = function () {}; }", 1,
         "ifFrameLoaded の中では関数を定義できません"},
        {"on (release) { play(); }", 1,
         "'on' "
         "ハンドラはフレームスクリプトには書けません（ボタンかムービークリップのスクリプトに書きま"
         "す）"},
        {"class A { }", 1,
         "'class' の宣言はフレームスクリプトには書けません（外部のクラスファイルに書きます）"},
    };
    for (const Case& c : cases) {
        const QString text = errorOf(QString::fromUtf8(c.source), 7);
        const QStringList lines = text.split(u'\n');
        // Every error is exactly three lines: the message after a ": " prefix, the location, and
        // "Warning:".
        ASSERT_EQ(lines.size(), 3) << text.toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": ") + QString::fromUtf8(c.message)))
            << text.toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Line %1: ").arg(c.line)))
            << text.toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("Warning:"));
    }
}

TEST(CompileSWFActionCode, RefusesCodeTooLargeForItsFields) {
    // a loop body beyond the reach of a 16-bit jump (strings differ: a pool would share them)
    QString body;
    // Each trace pushes a different string of 41 to 43 characters, so each statement takes roughly
    // 49 bytes and the loop body about 49 KB. Jumping back over that body is beyond what a 16-bit
    // offset reaches.
    for (int i = 0; i < 1000; ++i)
        body += QStringLiteral("trace(\"0123456789012345678901234567890123456789%1\");\n").arg(i);
    const QString loop = errorOf(QStringLiteral("while (a) {\n") + body + u'}', 6);
    EXPECT_TRUE(loop.startsWith(QStringLiteral("エラー: ジャンプが遠すぎます")))
        << loop.toStdString();
    // a function body beyond the 16-bit size field
    QString statements;
    // Seventy statements of more than 1000 characters each make a body over 70000 bytes, more than
    // a 16-bit size can hold.
    for (int i = 0; i < 70; ++i)
        statements += QStringLiteral("x = \"%1%2\";\n").arg(i).arg(QString(1000, u'x'));
    const QString fn = errorOf(QStringLiteral("function f() {\n") + statements + u'}', 6);
    EXPECT_TRUE(fn.startsWith(QStringLiteral("エラー: ブロックが大きすぎます")))
        << fn.toStdString();
    // a string that does not fit one record
    const QString str = errorOf(QStringLiteral("x = \"%1\";").arg(QString(70000, u'y')), 6);
    EXPECT_TRUE(str.startsWith(QStringLiteral("エラー: アクションが大きすぎます")))
        << str.toStdString();
}

// Every prefix of a script that uses most of the language: each one compiles or fails with a
// proper error; none crashes or trips an inner check of the generator.
TEST(CompileSWFActionCode, SurvivesEveryTruncation) {
    // This script uses for-in, try, with, switch, slash syntax and word operators. Its prefixes
    // cut tokens, strings and blocks at every possible point.
    const QString script = QStringLiteral(R"(var o = {a: 1, b: [1, 2, "x"]};
function f(a:Number, b):Void { var s = 0; for (var k in a) { if (k == b) break; s += a[k]; } return s; }
switch (o.a) { case 1: trace("one"); default: trace(typeof o); }
with (o) { a++; } tellTarget ("/mc") { gotoAndStop("end"); }
try { throw new Error("e"); } catch (e) { trace(e.message); } finally { trace('done'); }
do { o.a <<= 1; } while (o.a < 100 && !(o.a == 64) ? true : false);
for (;;) { with (o) { try { if (a) break; continue; } catch (e) { break; } finally { break; } } }
function g(o) { for (var k in o) { try { if (k) return 1; }
  finally { if (o) continue; return 2; } } }
/:n = /mc/clip:v <> ../:w and not o.a or x add y;
while (k) { with (o) { switch (k) { case 1: continue; case 2: break; if (n) continue; } } }
x = -o.b[2].length >>> 1; delete o.a; ifFrameLoaded (3) { play(); }
)");
    for (int v : {4, 5, 6, 7, 8}) {
        // The loop runs up to and including the full length, so the complete script is also
        // compiled at every version.
        for (qsizetype n = 0; n <= script.size(); ++n) {
            const auto r = compileSWFActionCode(script.left(n).toUtf8(), v);
            if (!r.ok) {
                const QString text = vb::cp932::Decode(r.message);
                // A failure may be any ordinary error, but it must not be an internal one, and it
                // must name a line.
                EXPECT_FALSE(text.startsWith(QStringLiteral("内部エラー")))
                    << n << ": " << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("\nLine "))) << text.toStdString();
            } else {
                // When a prefix compiles, its disassembly must contain no '<'.
                EXPECT_FALSE(aclib::actionText(r.actions, v).contains(u'<'));
            }
        }
    }
    // Only version 7 accepts the whole script. Earlier versions refuse try and throw, and version
    // 8 refuses the slash syntax on its tenth line.
    EXPECT_TRUE(compileSWFActionCode(script.toUtf8(), 7).ok);
}

// Code that no path reaches, after a return, break or continue inside for-in (where the
// enumeration's names lie on the stack) and inside the loops, switches, with and try blocks
// within it, compiles in every version that has the statements.
TEST(CompileSWFActionCode, CompilesCodeAfterLeavingAnEnumeration) {
    struct Case {
        const char* source;
        int from; // the first version that has every statement of the case
    };
    // Each case leaves an enumeration and then has further code, sometimes an endless loop, that
    // is never reached. This covers return, break, continue and throw from directly inside the
    // for-in and from the loops, switch, with and try nested in it.
    const Case cases[] = {
        {"function f(){for(v in o){for(;;){return 1;}}}", 5},
        {"function f(){for(v in o){return 1; if(m) trace(1);}}", 5},
        {"for(v in o)for(;;)return", 5},
        {"for(v in o){return; if(m) r;}", 5},
        {"function f(){for(v in o){while(a){return 1;}}}", 5},
        {"function f(){for(v in o){do{return 1;}while(a);}}", 5},
        {"function f(){for(v in o){for(w in o){return 1; if(m) trace(1);} if(m) trace(2);}}", 5},
        {"function f(){for(v in o){for(w in o)for(;;){return 1;}}}", 5},
        {"function f(){for(v in o){switch(v){case 1: return 1; if(m) trace(1);}}}", 5},
        {"function f(){for(v in o){with(o){return 1; if(m) trace(1);}}}", 5},
        {"function f(){for(v in o){if(a) return 1; else return 2; for(;;){}}}", 5},
        {"function f(){for(v in o){return 1; return 2; for(;;){}}}", 5},
        {"for(v in o){break; if(m) r;}", 5},
        {"for(v in o){continue; if(m) r;}", 5},
        {"for(v in o){for(;;){break; if(m) r;} while(a){continue; for(;;){}}}", 5},
        {"function f(){for(v in o){throw 1; for(;;){}}}", 7},
        {"function f(){for(v in o){try{return 1; if(m) trace(1);}finally{}}}", 7},
        {"function f(){for(v in o){try{}finally{return 1; if(m) trace(1);}}}", 7},
        {"for(v in o){try{break; if(m) r;}catch(e){continue; for(;;){}}}", 7},
    };
    for (const Case& c : cases) {
        // Every version from the case's first one up to 8 must compile it.
        for (int v = c.from; v <= 8; ++v) {
            const auto r = compileSWFActionCode(c.source, v);
            EXPECT_TRUE(r.ok) << c.source << " SWF " << v << ": "
                              << vb::cp932::Decode(r.message).toStdString();
            if (r.ok) {
                EXPECT_FALSE(aclib::actionText(r.actions, v).contains(u'<')) << c.source;
            }
        }
    }
}

TEST(CompileSWFActionCode, RefusesDeepNestingWithAnError) {
    for (const char* unit : {"(", "{", "[", "if (a) ", "f(", "-", "function () {", "a ? b : "}) {
        // blocks and if statements nest as statements, the rest inside an expression
        const QByteArray head = unit[0] == '{' || unit[0] == 'i' ? "" : "x = ";
        // 50000 repetitions of the unit must be refused with a nesting or complexity error rather
        // than exhausting the compiler.
        const QByteArray source = head + QByteArray(unit).repeated(50000);
        const auto r = compileSWFActionCode(source, 7);
        ASSERT_FALSE(r.ok) << unit;
        const QString text = vb::cp932::Decode(r.message);
        EXPECT_TRUE(text.contains(QStringLiteral("入れ子が深すぎます")) ||
                    text.contains(QStringLiteral("式が複雑すぎます")))
            << unit << ": " << text.toStdString();
    }
}

// The simple scripts of SWF 4 address a timeline with a slash; later versions read a division.
TEST(CompileSWFActionCode, ReadsTheSlashTargetOfSwf4) {
    // In version 4, "_root/" sets the target "/" around the call and then clears it. "_parent.mc/"
    // becomes "../mc", and gotoAndPlay(2) becomes GotoFrame 1 followed by Play.
    const auto v4 = compileSWFActionCode("_root/stop();\n_parent.mc/gotoAndPlay(2);", 4);
    ASSERT_TRUE(v4.ok);
    EXPECT_EQ(aclib::actionText(v4.actions, 4), QStringLiteral(R"(SetTarget "/"
Stop
SetTarget ""
SetTarget "../mc"
GotoFrame 1
Play
SetTarget "")"));
    // the own timeline needs no target
    const auto own = compileSWFActionCode("this/nextFrame();", 4);
    ASSERT_TRUE(own.ok);
    EXPECT_EQ(aclib::actionText(own.actions, 4), QStringLiteral("NextFrame"));
    // From version 6 the same text is read as a division.
    const auto v6 = compileSWFActionCode("_root/stop();", 6);
    ASSERT_TRUE(v6.ok);
    EXPECT_TRUE(aclib::actionText(v6.actions, 6).contains(QStringLiteral("Divide")));
}

TEST(CompileSWFActionCode, SharesRepeatedStringsInAConstantPoolFromSwf6) {
    // 300 names, each pushed twice: the most used first, 256 by one-byte index, the rest by two
    QString source = QStringLiteral("trace(\"once\");\n");
    // Each line pushes its name twice, once as the target and once as the value, so all 300 names
    // are used twice. "once" is used a single time and stays an inline string.
    for (int i = 0; i < 300; ++i)
        source += QStringLiteral("v%1 = v%1;\n").arg(i);
    const auto v6 = compileSWFActionCode(source.toUtf8(), 6);
    ASSERT_TRUE(v6.ok);
    const QString text = aclib::actionText(v6.actions, 6);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ConstantPool \"v0\", \"v1\", ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Push \"once\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Push c:\"v299\", c:\"v299\"\n")));
    // This record holds two entries of three bytes, each with the little-endian index 0x012B,
    // which is 299. Index 299 is beyond what one byte reaches, so these entries take two-byte
    // indexes.
    EXPECT_TRUE(v6.actions.contains(QByteArray("\x96\x06\x00\x09\x2b\x01\x09\x2b\x01", 9)));
    // Two one-byte index entries of 255, the highest index a single byte holds.
    EXPECT_TRUE(v6.actions.contains(QByteArray("\x96\x04\x00\x08\xff\x08\xff", 7)));
    const auto v5 = compileSWFActionCode(source.toUtf8(), 5);
    ASSERT_TRUE(v5.ok);
    EXPECT_FALSE(aclib::actionText(v5.actions, 5).contains(QStringLiteral("ConstantPool")));
    // Pooling must make the version 6 output smaller than version 5, which writes every string
    // inline.
    EXPECT_LT(v6.actions.size(), v5.actions.size());
}

// What SWF 4 cannot express is refused, naming the construct and the version that has it.
TEST(CompileSWFActionCode, RefusesWhatSwf4CannotExpress) {
    struct Case {
        const char* source;
        const char* message;
        const char* token;
    };
    const Case cases[] = {
        {"function f() { }", "'function' には SWF 5 以降が必要です", "function"},
        {"x = function () { };", "'function' には SWF 5 以降が必要です", "function"},
        {"f(1);", "関数の呼び出し には SWF 5 以降が必要です", "f"},
        {"o.m();", "関数の呼び出し には SWF 5 以降が必要です", "m"},
        {"o = new Object();", "'new' には SWF 5 以降が必要です", "new"},
        {"a = [1, 2];", "配列 には SWF 5 以降が必要です", "["},
        {"o = {a: 1};", "オブジェクト には SWF 5 以降が必要です", "{"},
        {"x = a[1];", "'[]'（オブジェクトと配列） には SWF 5 以降が必要です", "["},
        {"x = f().y;", "値に続く '.'（オブジェクト） には SWF 5 以降が必要です", "y"},
        {"switch (x) { case y: break; }", "定数でない case のある switch には SWF 5 以降が必要です",
         "case"},
        {"switch (x++) { case 1: }", "副作用のある値の switch には SWF 5 以降が必要です", "switch"},
        {"with (o) { }", "'with' には SWF 5 以降が必要です", "with"},
        {"for (k in o) { }", "'for-in' には SWF 5 以降が必要です", "for"},
        {"x = a & b;", "'&' には SWF 5 以降が必要です", "&"},
        {"x = typeof a;", "'typeof' には SWF 5 以降が必要です", "typeof"},
        {"x %= 2;", "'%=' には SWF 5 以降が必要です", "%="},
        {"x = f() % 2;", "副作用のある値の '%' には SWF 5 以降が必要です", "%"},
        {"x = null;", "'null' には SWF 5 以降が必要です", "null"},
        {"x = this;", "値としての 'this' には SWF 5 以降が必要です", "this"},
        {"x = String(1);", "'String' には SWF 5 以降が必要です", "String"},
        {"try { } finally { }", "'try' には SWF 7 以降が必要です", "try"},
    };
    for (const Case& c : cases) {
        const QString text = errorOf(QString::fromUtf8(c.source), 4);
        // Version 4 errors use the plain "エラー" prefix and the exact three-line layout.
        EXPECT_EQ(text, QStringLiteral("エラー: %1\nLine 1: 付近 '%2'\nWarning:")
                            .arg(QString::fromUtf8(c.message), QString::fromUtf8(c.token)))
            << c.source;
    }
}

// Every action of a SWF 4 script is one that SWF 4 has, and every pushed value a string or a
// float.
TEST(CompileSWFActionCode, WritesOnlySwf4ActionsForSwf4) {
    const char* script = R"(var t = 0; for (i = 1; i <= 10; i++) { t += i * 2 / 3 - 1; }
do { t--; } while (t > 0 || t == -1 && !done);
s = "a" + t add "b"; if (s eq "x" || s lt "y" || s ge "z") trace(length(s));
x = n == 0 ? substring(s, 1, 2) : chr(ord("A")); y = z = int(random(5)); w = y % 3;
switch (y) { case 1: trace("one"); break; default: trace(y); }
_root.mc.v = _parent.n + mc._x; setProperty("mc", _alpha, getProperty("/", _alpha));
tellTarget ("/mc") { gotoAndPlay("a"); } _root.mc/stop(); ifFrameLoaded (5) { play(); }
set("k" add 1, eval("k" add 2)); call(3); getURL("u", "_blank"); fscommand("a", s);
loadMovie("m.swf", "/mc"); loadVariablesNum("v.txt", 1, "POST"); startDrag("mc", true);
stopDrag(); duplicateMovieClip("mc", "c", 2); removeMovieClip("c"); trace(getTimer());
trace(mblength(s) add mbsubstring(s, 1, 1) add mbchr(mbord("a"))); trace(undefined + true);
)";
    const auto r = compileSWFActionCode(script, 4);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // This lists every action code this test accepts in a version 4 script.
    const QByteArray swf4Codes("\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13"
                               "\x14\x15\x17\x18\x1c\x1d\x20\x21\x22\x23\x24\x25\x26\x27\x28"
                               "\x29\x30\x31\x32\x33\x34\x35\x36\x37\x81\x83\x8a\x8b\x8c\x8d"
                               "\x96\x99\x9a\x9d\x9e\x9f");
    const QByteArray& a = r.actions;
    // The output is walked one action at a time. Codes below 0x80 are single bytes, and the rest
    // carry a two-byte length after the code.
    for (qsizetype pos = 0; pos < a.size();) {
        const auto code = std::uint8_t(a[pos]);
        EXPECT_TRUE(swf4Codes.contains(char(code))) << "action 0x" << std::hex << int(code);
        if (code < 0x80) {
            ++pos;
            continue;
        }
        // The length is little-endian and counts only the bytes after the three-byte header, so
        // the next action starts at pos + 3 + length.
        const int length = std::uint8_t(a[pos + 1]) | std::uint8_t(a[pos + 2]) << 8;
        if (code == 0x96) {
            // Push records are scanned entry by entry so that each entry's type byte can be
            // checked.
            for (qsizetype v = pos + 3; v < pos + 3 + length;) {
                const char type = a[v];
                ASSERT_TRUE(type == 0 || type == 1) << "push type " << int(type);
                // A string entry runs to its nul. A float entry is its type byte plus four data
                // bytes.
                v = type == 0 ? a.indexOf('\0', v + 1) + 1 : v + 5;
            }
        }
        pos += 3 + length;
    }
}

// "add", "eq" and the other word operators are names at the start of a line.
TEST(CompileSWFActionCode, ReadsWordOperatorsOnlyWithinALine) {
    const auto r = compileSWFActionCode("x = a\nadd = 1;\neq(2);", 6);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString text = aclib::actionText(r.actions, 6);
    EXPECT_FALSE(text.contains(QStringLiteral("StringAdd")));
    EXPECT_TRUE(text.contains(QStringLiteral("Push \"add\", 1\nSetVariable")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"eq\"\nCallFunction")));
}

// A flat chain costs no depth: twenty thousand operands compile for every version. Real
// nesting is still refused, at the line where it is reached.
TEST(CompileSWFActionCode, CompilesLongFlatChains) {
    // the jumps of && and || reach past the whole chain: 32 KB of code at the most
    const std::pair<const char*, int> chains[] = {
        {" + ", 20000}, {" * ", 20000}, {" == ", 20000}, {" && ", 2000}, {" || ", 2000}};
    for (const auto& [separator, count] : chains) {
        QStringList operands;
        for (int i = 0; i < count; ++i)
            operands << QStringLiteral("v%1").arg(i % 10);
        const QByteArray source =
            ("x = " + operands.join(QString::fromLatin1(separator)) + u';').toUtf8();
        // Versions 4, 5 and 7 all compile the chains.
        for (int v : {4, 5, 7}) {
            const auto r = compileSWFActionCode(source, v);
            EXPECT_TRUE(r.ok) << separator << " SWF " << v << ": " << r.message.toStdString();
        }
    }
    const QString deep =
        errorOf(QStringLiteral("x = 1;\ny = a") + QStringLiteral(".b").repeated(3000), 6);
    EXPECT_EQ(deep, QStringLiteral("構文エラー: 式が複雑すぎます\nLine 2: 付近 '.'\n"
                                   "Warning:"));
}

// SWF 4 evaluates the left operand of '%' twice: nesting that doubles the code without end is
// refused.
TEST(CompileSWFActionCode, BoundsTheCodeSwf4RepeatsForModulo) {
    // Four operands are still accepted by version 4.
    EXPECT_TRUE(compileSWFActionCode("x = a % b % c % d;", 4).ok);
    // With 40 operands, version 4 code would double at each level, so it is refused. Version 5
    // compiles the same line.
    const QString text = errorOf(
        QStringLiteral("x = a") + QStringLiteral(" % b").repeated(40) + QStringLiteral(";"), 4);
    EXPECT_TRUE(text.startsWith(QStringLiteral("エラー: SWF 4 には複雑すぎる式です")))
        << text.toStdString();
    EXPECT_TRUE(
        compileSWFActionCode(
            (QStringLiteral("x = a") + QStringLiteral(" % b").repeated(40) + u';').toUtf8(), 5)
            .ok);
}

// Slash syntax reaches players up to SWF 7; SWF 8 scripts write dot syntax.
TEST(CompileSWFActionCode, ReadsSlashSyntaxUpToSwf7) {
    const char* script = "/:n = /mc/clip:v;\n../:up = 1;\ndelete /:n;";
    for (int v : {4, 5, 6, 7})
        EXPECT_EQ(compileSWFActionCode(script, v).ok, v > 4) << v; // delete needs SWF 5
    // Without the delete, version 4 accepts the same slash reads and writes.
    EXPECT_TRUE(compileSWFActionCode("/:n = /mc/clip:v;\n../:up = 1;", 4).ok);
    // Version 8 reports the whole slash path as the token, on the line where it appears.
    EXPECT_EQ(
        errorOf(QStringLiteral("x = 1;\ny = /mc:v;"), 8),
        QStringLiteral(
            "エラー: スラッシュ記法は SWF 7 以前でしか使えません。ドット記法で書いてください\n"
            "Line 2: 付近 '/mc:v'\nWarning:"));
    // the word operators stay in every version
    for (int v : {4, 5, 6, 7, 8})
        EXPECT_TRUE(compileSWFActionCode("if (a <> b and not c or d) x = 1;", v).ok) << v;
}
