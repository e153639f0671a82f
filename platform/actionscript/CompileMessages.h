#pragma once

#include <QString>

#include <span>

// Every text the compiler writes into an error, in the one language the syntax check shows.
// Callers fill %1 and %2 (a token as written, a word of the script, a version number).
namespace aclib {

enum class Msg {
    // The error text's own words: the label of its first line and the note of its "Line" line.
    LabelSyntax,
    LabelError,
    LabelInternal,
    NoteNear,
    NoteAtEnd,
    NoteInStatement,
    NoteAt,
    // Reading the text.
    UnfinishedComment,
    UnknownDirective,
    EndOfLineExpected,
    MalformedNumber,
    UnfinishedString,
    UnexpectedCharacter,
    // The grammar. `Expected` takes a token in quotes or one of the Expected* things.
    Expected,
    ExpectedName,
    ExpectedExpression,
    ExpectedFunctionName,
    ExpectedPropertyName,
    ExpectedCatchOrFinally,
    ExpectedClipProperty,
    NestedTooDeeply,
    TooComplex,
    ClassInFrameScript,
    HandlerInFrameScript,
    DefaultTwice,
    NotAssignable,
    UnexpectedEnd,
    UnexpectedToken,
    // What a SWF version allows. `NeedsSwf5` takes a token in quotes or one of the constructs.
    NeedsVersion,
    NeedsSwf5,
    ConstructThisAsValue,
    ConstructBrackets,
    ConstructArray,
    ConstructObject,
    ConstructDotOnValue,
    ConstructCall,
    SlashSyntax,
    ForInOverExpression,
    SwitchSideEffects,
    SwitchNonConstant,
    ModuloSideEffects,
    EvalReadWrite,
    EvalAssignmentValue,
    TooComplexForSwf4,
    // Statements and built-in functions.
    OutsideLoop,
    IfFrameLoadedScene,
    IfFrameLoadedFunction,
    MethodGetOrPost,
    SceneString,
    ArgumentCount,
    // Limits of the action records.
    ActionTooLarge,
    JumpTooFar,
    BlockTooLong,
    BlockTooLarge,
    // The compiler itself.
    OutOfMemory,
    Internal,
    Count
};

struct MsgText {
    Msg id;
    const char16_t* text;
};

// The text of `id`, its placeholders unfilled.
QString TextOf(Msg id);

// The whole table, in the order of `Msg`.
std::span<const MsgText> Messages();

} // namespace aclib
