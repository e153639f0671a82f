// Golden texts of compiled scripts; where the encoding matters the bytes are compared too.
#include "platform/actionscript/ActionText.h"
#include "platform/actionscript/aclib.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One golden case: a script, the SWF version it is compiled for, the listing actionText must print
// for the compiled actions and, for some cases, their exact bytes.
struct Golden {
    // Used as the generated test's name, so each must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Passed to both the compiler and the printer. In these goldens version 4 pushes numbers as f:
    // floats and uses no ConstantPool or registers, and only versions 6 and 7 pool strings.
    int version;
    // Source compiled as given; several SWF 4 cases join statements with newlines.
    const char* source;
    // One action per line, with c:"…" for pooled strings and r:n for registers. Function and with
    // bodies are indented two spaces. Labels L1, L2 and so on are numbered by where they stand in
    // the code, not by first reference.
    const char* text;
    // Bytes as QByteArray::toHex(' ') prints them: two lowercase digits per byte, one space
    // between.
    const char* hex; // empty: the text is enough
};

// Some worked results in the listings: gotoAndPlay(5) becomes GotoFrame 4 and ifFrameLoaded(10)
// WaitForFrame 9, one less than the script's number. In version 4, 7 % 2 is built as 7 - int(7 /
// 2) * 2, where Divide gives 3.5, ToInteger 3, Multiply 6 and Subtract 1. In versions 6 and 7 a
// string pushed more than once is pooled. duplicateMovieClip adds 16384 to the depth with Add2.
const Golden kGolden[] = {
    {"PushTypes", 6,
     "trace(1); trace(2.5); trace(\"a\"); trace(true); trace(null); trace(undefined); trace(-0); "
     "trace(-7); trace(4294967296);",
     R"(Push 1
Trace
Push 2.5
Trace
Push "a"
Trace
Push true
Trace
Push null
Trace
Push undefined
Trace
Push -0.0
Trace
Push -7
Trace
Push 4294967296.0
Trace)",
     "96 05 00 07 01 00 00 00 26 96 09 00 06 00 00 04 40 00 00 00 00 26 96 03 00 00 61 00 26 96 02 "
     "00 05 01 26 96 01 00 02 26 96 01 00 03 26 96 09 00 06 00 00 00 80 00 00 00 00 26 96 05 00 07 "
     "f9 ff ff ff 26 96 09 00 06 00 00 f0 41 00 00 00 00 26"},
    {"WhileLoop", 6, "while (x) { x--; }",
     R"(ConstantPool "x"
L1:
Push c:"x"
GetVariable
Not
If L2
Push c:"x", c:"x"
GetVariable
Decrement
SetVariable
Jump L1
L2:)",
     "88 04 00 01 00 78 00 96 02 00 08 00 1c 12 9d 02 00 0f 00 96 04 00 08 00 08 00 1c 51 1d 99 02 "
     "00 e5 ff"},
    {"DefineFunction", 6, "function add(a, b) { return a + b; }",
     R"(DefineFunction "add" (a, b) {
  Push "a"
  GetVariable
  Push "b"
  GetVariable
  Add2
  Return
})",
     "9b 0c 00 61 64 64 00 02 00 61 00 62 00 10 00 96 03 00 00 61 00 1c 96 03 00 00 62 00 1c 47 "
     "3e"},
    {"DefineFunction2Registers", 7, "function add(a, b) { var s = a + b; return s; }",
     R"(DefineFunction2 "add" (r:2=a, r:3=b) registers 5 flags 0x0000 {
  Push r:2, r:3
  Add2
  StoreRegister 4
  Pop
  Push r:4
  Return
})",
     "8e 11 00 61 64 64 00 02 00 05 00 00 02 61 00 03 62 00 13 00 96 04 00 04 02 04 03 47 87 01 00 "
     "04 17 96 02 00 04 04 3e"},
    {"TryCatchFinally", 7,
     "try { throw \"e\"; } catch (err) { trace(err); } finally { trace(\"f\"); }",
     R"(Try catch "err" (try 7, catch 10, finally 7)
Push "e"
Throw
Push "err"
GetVariable
Trace
Push "f"
Trace)",
     "8f 0b 00 03 07 00 0a 00 07 00 65 72 72 00 96 03 00 00 65 00 2a 96 05 00 00 65 72 72 00 1c 26 "
     "96 03 00 00 66 00 26"},
    // break and continue leave a with or try block at its end, with the exit's number on the
    // stack; after the block, the number picks the exit (0: go on).
    {"BreakLeavesWith", 6, "while (a) { with (o) { if (b) break; trace(1); } }",
     R"(L1:
Push "a"
GetVariable
Not
If L5
Push "o"
GetVariable
With {
  Push "b"
  GetVariable
  Not
  If L2
  Push 1
  Jump L3
L2:
  Push 1
  Trace
  Push 0
}
L3:
Not
If L4
Jump L5
L4:
Jump L1
L5:)",
     ""},
    // a finally part with a way out of its own is entered with a value and the number on the
    // stack whichever way the block was left: a throw through the catch part of the block's
    // own (the value thrown, number 3 throws it again); its break replaces both
    {"ExitsLeaveTryThroughFinally", 7,
     "for (;;) { try { if (a) continue; break; } finally { if (b) break; } }",
     R"(L1:
Try catch r:0 (try 41, catch 10, finally 29)
Push "a"
GetVariable
Not
If L2
Push undefined, 1
Jump L3
L2:
Push undefined, 2
Jump L3
L3:
Push r:0, 3
Push "b"
GetVariable
Not
If L4
Pop
Pop
Push undefined, 2
Jump L4
L4:
PushDuplicate
Push 1
Equals2
Not
If L5
Pop
Pop
Jump L8
L5:
PushDuplicate
Push 2
Equals2
Not
If L6
Pop
Pop
Jump L9
L6:
Not
If L7
Throw
L7:
Pop
L8:
Jump L1
L9:)",
     ""},
    // a return waits for such a finally part with its value below the number; the finally
    // part's own return replaces both
    {"ReturnWaitsForFinally", 7, "function f() { try { return 1; } finally { if (a) return 2; } }",
     R"(DefineFunction2 "f" () registers 2 flags 0x0000 {
  Try catch r:1 (try 18, catch 10, finally 43)
  Push 1, 1
  Jump L1
L1:
  Push r:1, 2
  Push "a"
  GetVariable
  Not
  If L2
  Push 2
  StoreRegister 1
  Pop
  Pop
  Pop
  Push r:1, 1
  Jump L2
L2:
  PushDuplicate
  Push 1
  Equals2
  Not
  If L3
  Pop
  Return
L3:
  Not
  If L4
  Throw
L4:
  Pop
})",
     ""},
    {"GreaterInSwf5", 5, "if (a > b) trace(1); else trace(2);",
     R"(Push "a"
GetVariable
Push "b"
GetVariable
StackSwap
Less2
Not
If L1
Push 1
Trace
Jump L2
L1:
Push 2
Trace
L2:)",
     ""},
    {"LogicalShortCircuit", 6, "x = a >= b && c <= d || !e;",
     R"(Push "x", "a"
GetVariable
Push "b"
GetVariable
Less2
Not
PushDuplicate
Not
If L1
Pop
Push "c"
GetVariable
Push "d"
GetVariable
Greater
Not
L1:
PushDuplicate
If L2
Pop
Push "e"
GetVariable
Not
L2:
SetVariable)",
     ""},
    {"StrictEqualityAndInstanceOf", 6, "trace(a === b); trace(a !== b); trace(a instanceof B);",
     R"(ConstantPool "a", "b"
Push c:"a"
GetVariable
Push c:"b"
GetVariable
StrictEquals
Trace
Push c:"a"
GetVariable
Push c:"b"
GetVariable
StrictEquals
Not
Trace
Push c:"a"
GetVariable
Push "B"
GetVariable
InstanceOf
Trace)",
     ""},
    {"NewAndCalls", 6, "var o = new Object(); var d = new mx.Date(1, 2); o.m(1, 2); f(3); g()(4);",
     R"(ConstantPool "o"
Push c:"o", 0, "Object"
NewObject
DefineLocal
Push "d", 2, 1, 2, "mx"
GetVariable
Push "Date"
NewMethod
DefineLocal
Push 2, 1, 2, c:"o"
GetVariable
Push "m"
CallMethod
Pop
Push 3, 1, "f"
CallFunction
Pop
Push 4, 1, 0, "g"
CallFunction
Push undefined
CallMethod
Pop)",
     ""},
    {"DeleteTypeofVoid", 6, "delete o.p; delete x; trace(typeof x); void 0;",
     R"(ConstantPool "x"
Push "o"
GetVariable
Push "p"
Delete
Pop
Push c:"x"
Delete2
Pop
Push c:"x"
GetVariable
TypeOf
Trace
Push 0
Pop
Push undefined
Pop)",
     ""},
    {"ChainedAssignment", 6, "x = y = 3;",
     R"(Push "x", "y", 3
StoreRegister 0
SetVariable
Push r:0
SetVariable)",
     ""},
    {"CompoundAndIncrement", 6, "a.b.c += 2; arr[i++] *= 3; trace(n--); trace(++n);",
     R"(ConstantPool "n", "c", "i"
Push "a"
GetVariable
Push "b"
GetMember
PushDuplicate
Push c:"c"
StackSwap
Push c:"c"
GetMember
Push 2
Add2
SetMember
Push "arr"
GetVariable
PushDuplicate
Push c:"i", c:"i"
GetVariable
ToNumber
StoreRegister 0
Increment
SetVariable
Push r:0
StoreRegister 0
StackSwap
Push r:0
GetMember
Push 3
Multiply
SetMember
Push c:"n", c:"n"
GetVariable
ToNumber
StoreRegister 0
Decrement
SetVariable
Push r:0
Trace
Push c:"n", c:"n"
GetVariable
Increment
StoreRegister 0
SetVariable
Push r:0
Trace)",
     ""},
    {"GotoForms", 6,
     "gotoAndPlay(5); gotoAndStop(\"end\"); gotoAndPlay(f); gotoAndStop(\"Scene 2\", 1);",
     R"(GotoFrame 4
Play
GoToLabel "end"
Push "f"
GetVariable
GotoFrame2 0x01
GotoFrame 0)",
     "81 02 00 04 00 06 8c 04 00 65 6e 64 00 96 03 00 00 66 00 1c 9f 01 00 01 81 02 00 00 00"},
    {"GetUrlAndFscommand", 6,
     "getURL(\"http://x/\"); getURL(\"http://x/\", \"_blank\"); getURL(u, \"_self\", \"POST\"); "
     "fscommand(\"quit\"); fscommand(c, a);",
     R"(GetURL "http://x/", ""
GetURL "http://x/", "_blank"
Push "u"
GetVariable
Push "_self"
GetURL2 0x02
GetURL "FSCommand:quit", ""
Push "FSCommand:", "c"
GetVariable
Add2
Push "a"
GetVariable
GetURL2 0x00)",
     ""},
    {"LoadAndUnload", 6,
     "loadMovie(\"a.swf\", \"_root.mc\"); loadMovieNum(\"a.swf\", 2); unloadMovie(mc); "
     "unloadMovieNum(n); loadVariables(\"v.txt\", this, \"GET\"); loadVariablesNum(\"v.txt\", 0);",
     R"(ConstantPool "a.swf", "", "v.txt"
Push c:"a.swf", "_root.mc"
GetURL2 0x40
Push c:"a.swf", "_level2"
GetURL2 0x00
Push c:"", "mc"
GetVariable
GetURL2 0x40
Push c:"", "_level", "n"
GetVariable
Add2
GetURL2 0x00
Push c:"v.txt", "this"
GetVariable
GetURL2 0xc1
Push c:"v.txt", "_level0"
GetURL2 0x80)",
     ""},
    {"DragAndClips", 6,
     "startDrag(\"mc\"); startDrag(mc, true); startDrag(\"mc\", false, 0, 0, 100, 200); "
     "stopDrag(); duplicateMovieClip(mc, \"copy\", 5); removeMovieClip(\"copy\");",
     R"(ConstantPool "mc", "copy"
Push false, false, c:"mc"
StartDrag
Push false, true, c:"mc"
GetVariable
StartDrag
Push 0, 0, 100, 200, true, false, c:"mc"
StartDrag
EndDrag
Push c:"mc"
GetVariable
Push c:"copy", 16384, 5
Add2
CloneSprite
Push c:"copy"
RemoveSprite)",
     ""},
    {"Properties", 6,
     "setProperty(\"mc\", _alpha, 50); trace(getProperty(mc, _x)); _rotation = 90; "
     "trace(_currentframe); _xscale += 10;",
     R"(ConstantPool "", "mc"
Push c:"mc", 6, 50
SetProperty
Push c:"mc"
GetVariable
Push 0
GetProperty
Trace
Push c:"", 10, 90
SetProperty
Push c:"", 4
GetProperty
Trace
Push c:"", 2, c:"", 2
GetProperty
Push 10
Add2
SetProperty)",
     ""},
    {"ValueFunctions", 6,
     "trace(getTimer()); trace(random(10)); trace(int(3.7)); trace(Number(\"5\")); "
     "trace(String(5)); trace(eval(\"x\")); set(\"y\", 1); trace(targetPath(this));",
     R"(GetTime
Trace
Push 10
RandomNumber
Trace
Push 3.7
ToInteger
Trace
Push "5"
ToNumber
Trace
Push 5
ToString
Trace
Push "x"
GetVariable
Trace
Push "y", 1
SetVariable
Push "this"
GetVariable
TargetPath
Trace)",
     ""},
    {"StringAndFrameFunctions", 5,
     "trace(chr(65)); trace(ord(\"A\")); trace(length(\"abc\")); trace(mbchr(65)); "
     "trace(mbord(\"A\")); trace(mblength(\"abc\")); trace(substring(\"abc\", 2, 1)); "
     "trace(mbsubstring(\"abc\", 1, 2)); toggleHighQuality(); stopAllSounds(); call(3); play(); "
     "stop(); nextFrame(); prevFrame();",
     R"(Push 65
AsciiToChar
Trace
Push "A"
CharToAscii
Trace
Push "abc"
StringLength
Trace
Push 65
MBAsciiToChar
Trace
Push "A"
MBCharToAscii
Trace
Push "abc"
MBStringLength
Trace
Push "abc", 2, 1
StringExtract
Trace
Push "abc", 1, 2
MBStringExtract
Trace
ToggleQuality
StopSounds
Push 3
Call
Play
Stop
NextFrame
PreviousFrame)",
     ""},
    {"TellTarget", 6, "tellTarget(\"/mc\") { stop(); } tellTarget(mc) { play(); }",
     R"(SetTarget "/mc"
Stop
SetTarget ""
Push "mc"
GetVariable
SetTarget2
Play
SetTarget "")",
     ""},
    {"IfFrameLoaded", 6, "ifFrameLoaded(10) { play(); stop(); } ifFrameLoaded(f) trace(1);",
     R"(WaitForFrame 9 skip 2
Play
Stop
Push "f"
GetVariable
WaitForFrame2 skip 2
Push 1
Trace)",
     "8a 03 00 09 00 02 06 07 96 03 00 00 66 00 1c 8d 01 00 02 96 05 00 07 01 00 00 00 26"},
    {"SwitchFallThrough", 6,
     "switch (x) { case 1: trace(\"one\"); case 2: trace(\"two\"); break; default: trace(\"d\"); }",
     R"(Push "x"
GetVariable
PushDuplicate
Push 1
StrictEquals
Not
If L1
Pop
Jump L3
L1:
PushDuplicate
Push 2
StrictEquals
Not
If L2
Pop
Jump L4
L2:
Pop
Jump L5
L3:
Push "one"
Trace
L4:
Push "two"
Trace
Jump L6
L5:
Push "d"
Trace
L6:)",
     ""},
    {"ForInBreakDrains", 6, "for (var k in o) { if (k == \"a\") break; trace(k); }",
     R"(ConstantPool "k"
Push "o"
GetVariable
Enumerate2
L1:
PushDuplicate
Push null
Equals2
If L4
Push c:"k"
StackSwap
DefineLocal
Push c:"k"
GetVariable
Push "a"
Equals2
Not
If L2
Jump L3
L2:
Push c:"k"
GetVariable
Trace
Jump L1
L3:
Push null
Equals2
Not
If L3
Jump L5
L4:
Pop
L5:)",
     ""},
    {"ReturnInsideForInDrains", 6,
     "function f(o) { for (var k in o) { for (var j in o) { return j; } } }",
     R"(ConstantPool "o", "j"
DefineFunction "f" (o) {
  Push c:"o"
  GetVariable
  Enumerate2
L1:
  PushDuplicate
  Push null
  Equals2
  If L5
  Push "k"
  StackSwap
  DefineLocal
  Push c:"o"
  GetVariable
  Enumerate2
  PushDuplicate
  Push null
  Equals2
  If L4
  Push c:"j"
  StackSwap
  DefineLocal
  Push c:"j"
  GetVariable
  StoreRegister 0
  Pop
L2:
  Push null
  Equals2
  Not
  If L2
L3:
  Push null
  Equals2
  Not
  If L3
  Push r:0
  Return
L4:
  Pop
  Jump L1
L5:
  Pop
})",
     ""},
    {"With", 6, "with (mc) { _x = 5; play(); }",
     R"(Push "mc"
GetVariable
With {
  Push "", 0, 5
  SetProperty
  Play
})",
     ""},
    {"Literals", 6, "x = c ? 1 : 2; a = [1, [2], {}]; b = {x: 1, y: \"s\"};",
     R"(ConstantPool "x"
Push c:"x", "c"
GetVariable
Not
If L1
Push 1
Jump L2
L1:
Push 2
L2:
SetVariable
Push "a", 0
InitObject
Push 2, 1
InitArray
Push 1, 3
InitArray
SetVariable
Push "b", "y", "s", c:"x", 1, 2
InitObject
SetVariable)",
     ""},
    {"DoWhile", 6, "do { i++; } while (i < 5);",
     R"(ConstantPool "i"
L1:
Push c:"i", c:"i"
GetVariable
Increment
SetVariable
Push c:"i"
GetVariable
Push 5
Less2
If L1)",
     ""},
    {"ForContinue", 6, "for (i = 0; i < 3; i++) { continue; }",
     R"(ConstantPool "i"
Push c:"i", 0
SetVariable
L1:
Push c:"i"
GetVariable
Push 3
Less2
Not
If L3
Jump L2
L2:
Push c:"i", c:"i"
GetVariable
Increment
SetVariable
Jump L1
L3:)",
     ""},
    {"BitOperators", 6, "x = ~a ^ b | c & d << 1 >> 2 >>> 3 % 4;",
     R"(Push "x", "a"
GetVariable
Push -1
BitXor
Push "b"
GetVariable
BitXor
Push "c"
GetVariable
Push "d"
GetVariable
Push 1
BitLShift
Push 2
BitRShift
Push 3, 4
Modulo
BitURShift
BitAnd
BitOr
SetVariable)",
     ""},
    {"UnaryMinusPlus", 6, "x = -a + +b;",
     R"(Push "x", 0, "a"
GetVariable
Subtract
Push "b"
GetVariable
ToNumber
Add2
SetVariable)",
     ""},
    {"ForInSwf5ByPath", 5, "for (k in a.b) trace(k);",
     R"(Push "a.b"
Enumerate
L1:
PushDuplicate
Push null
Equals2
If L2
Push "k"
StackSwap
SetVariable
Push "k"
GetVariable
Trace
Jump L1
L2:
Pop)",
     ""},
    // SWF 4: numbers as floats or, where a float would round them, as text; "+" joins strings
    // only where an operand is known to be a string.
    {"Swf4ArithmeticAndStrings", 4,
     "x = 1 + 2.5 * y - 0.1;\ntrace(\"x\" + 1 + 2);\ns += \"!\";\nt = a add b;",
     R"(Push "x", f:1, f:2.5, "y"
GetVariable
Multiply
Add
Push "0.1"
Subtract
SetVariable
Push "x", f:1
StringAdd
Push f:2
StringAdd
Trace
Push "s", "s"
GetVariable
Push "!"
StringAdd
SetVariable
Push "t", "a"
GetVariable
Push "b"
GetVariable
StringAdd
SetVariable)",
     "96 10 00 00 78 00 01 00 00 80 3f 01 00 00 20 40 00 79 00 1c 0c 0a 96 05 00 00 30 2e 31 00 0b "
     "1d 96 08 00 00 78 00 01 00 00 80 3f 21 96 05 00 01 00 00 00 40 21 26 96 06 00 00 73 00 00 73 "
     "00 1c 96 03 00 00 21 00 21 1d 96 06 00 00 74 00 00 61 00 1c 96 03 00 00 62 00 1c 21 1d"},
    {"Swf4PathsAndProperties", 4,
     "_root.mc.v = _parent.n + mc._x;\n_root._alpha = 50;\ntellTarget (_root.mc) { stop(); }",
     R"(Push "/mc:v", "..:n"
GetVariable
Push "mc", f:0
GetProperty
Add
SetVariable
Push "/", f:6, f:50
SetProperty
SetTarget "/mc"
Stop
SetTarget "")",
     ""},
    // no registers: the value of a postfix step is read back; a > b evaluates b first
    {"Swf4UpdateAndLogic", 4, "k = j++;\nif (a > b && s eq \"t\") trace(!c);",
     R"(Push "k", "j", "j"
GetVariable
Push f:1
Add
SetVariable
Push "j"
GetVariable
Push f:1
Subtract
SetVariable
Push "b"
GetVariable
Push "a"
GetVariable
Less
Not
If L1
Push "s"
GetVariable
Push "t"
StringEquals
Not
Not
Jump L2
L1:
Push f:0
L2:
Not
If L3
Push "c"
GetVariable
Not
Trace
L3:)",
     ""},
    {"Swf4SwitchAndModulo", 4,
     "switch (j) { case 1: trace(\"one\"); break; case \"a\": trace(\"a\"); default: trace(7 % 2); "
     "}",
     R"(Push "j"
GetVariable
Push f:1
Equals
If L1
Push "j"
GetVariable
Push "a"
StringEquals
If L2
Jump L3
L1:
Push "one"
Trace
Jump L4
L2:
Push "a"
Trace
L3:
Push f:7, f:2, f:7, f:2
Divide
ToInteger
Multiply
Subtract
Trace
L4:)",
     ""},
    // variables in slash syntax and the word forms of the logical operators
    {"Swf4SlashVariablesAndWordLogic", 4, "/:x = /mc:v + 1;\nif (a <> b and not c) trace(../:y);",
     R"(Push "/:x", "/mc:v"
GetVariable
Push f:1
Add
SetVariable
Push "a"
GetVariable
Push "b"
GetVariable
Equals
Not
Not
If L1
Push "c"
GetVariable
Not
Not
Not
Jump L2
L1:
Push f:0
L2:
Not
If L3
Push "../:y"
GetVariable
Trace
L3:)",
     ""},
    // the string operators of SWF 4 scripts in later versions
    {"WordOperatorsSwf6", 6, "x = a add b eq c; y = a gt b;",
     R"(ConstantPool "a", "b"
Push "x", c:"a"
GetVariable
Push c:"b"
GetVariable
StringAdd
Push "c"
GetVariable
StringEquals
SetVariable
Push "y", c:"a"
GetVariable
Push c:"b"
GetVariable
StackSwap
StringLess
SetVariable)",
     ""},
    // A switch that no code reaches, after a break: its tests count the stack as a reached one
    // would.
    {"SwitchAfterBreak", 6, "switch (x) { case 2: break; switch (y) { case 1: } }",
     R"(Push "x"
GetVariable
PushDuplicate
Push 2
StrictEquals
Not
If L1
Pop
Jump L2
L1:
Pop
Jump L4
L2:
Jump L4
Push "y"
GetVariable
PushDuplicate
Push 1
StrictEquals
Not
If L3
Pop
Jump L4
L3:
Pop
Jump L4
L4:)",
     ""},
};

// Parameterised fixture with no state of its own; each test reads its case through GetParam.
class CodeGeneratorGolden : public testing::TestWithParam<Golden> {};

} // namespace

TEST_P(CodeGeneratorGolden, CompilesTo) {
    const Golden& g = GetParam();
    // The result carries the action bytes along with ok and a message; the same version then goes
    // to actionText so the bytes are read as that version's actions.
    const aclib::CompileResult r = aclib::compileSWFActionCode(g.source, g.version);
    // A failed compile stops this case with the compiler's message, as there is nothing to compare
    // after it.
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The listing is compared first, since it shows where a difference lies.
    EXPECT_EQ(aclib::actionText(r.actions, g.version), QString::fromUtf8(g.text));
    // Only the first character is tested, so an empty hex string skips the byte comparison.
    if (*g.hex) {
        // toHex(' ') gives the same spacing and lowercase digits as the golden strings, so the two
        // compare byte for byte.
        EXPECT_EQ(r.actions.toHex(' '), QByteArray(g.hex));
    }
}

// Generates one test per kGolden entry, named like
// Scripts/CodeGeneratorGolden.CompilesTo/WhileLoop.
INSTANTIATE_TEST_SUITE_P(Scripts, CodeGeneratorGolden, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<Golden>& info) {
                             // The case's own name replaces gtest's index suffix, so a failure
                             // names the script it came from.
                             return std::string(info.param.name);
                         });
