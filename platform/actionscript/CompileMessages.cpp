/*
 * Holds every compiler error text in a compile-time table indexed by `Msg`, so a lookup is a
 * direct array access. A static check at build time proves that each row sits at the index of its
 * own id and has a text. `TextOf` turns one row into a `QString` with its %1 and %2 placeholders
 * left for the caller to fill with `arg`. `Messages` hands out the whole table in `Msg` order.
 */
#include "platform/actionscript/CompileMessages.h"

#include <array>
#include <cstddef>

namespace aclib {
namespace {

using enum Msg;

// The label and the "Line" note stay free of ":" and "'": the error text is read at the first
// ":" of its lines and between the single quotes of its "Line" line.
constexpr std::array<MsgText, std::size_t(Count)> kMessages{{
    {LabelSyntax, u"構文エラー"},
    {LabelError, u"エラー"},
    {LabelInternal, u"内部エラー"},
    {NoteNear, u"付近"},
    {NoteAtEnd, u"スクリプトの終わり"},
    {NoteInStatement, u"文の中"},
    {NoteAt, u"位置"},

    {UnfinishedComment, u"コメントが閉じていません"},
    {UnknownDirective, u"知らないディレクティブです"},
    {EndOfLineExpected, u"'%1' の後は改行してください"},
    {MalformedNumber, u"数値の書き方が正しくありません"},
    {UnfinishedString, u"文字列が閉じていません"},
    {UnexpectedCharacter, u"使えない文字です"},

    {Expected, u"%1 が必要です"},
    {ExpectedName, u"名前"},
    {ExpectedExpression, u"式"},
    {ExpectedFunctionName, u"関数名"},
    {ExpectedPropertyName, u"プロパティ名"},
    {ExpectedCatchOrFinally, u"'catch' か 'finally'"},
    {ExpectedClipProperty, u"ムービークリップのプロパティ"},
    {NestedTooDeeply, u"入れ子が深すぎます"},
    {TooComplex, u"式が複雑すぎます"},
    {ClassInFrameScript,
     u"'%1' の宣言はフレームスクリプトには書けません（外部のクラスファイルに書きます）"},
    {HandlerInFrameScript,
     u"'%1' ハンドラはフレームスクリプトには書けません（ボタンかムービークリップのスクリプトに"
     u"書きます）"},
    {DefaultTwice, u"switch に 'default' が二つ以上あります"},
    {NotAssignable, u"この式には代入できません"},
    {UnexpectedEnd, u"スクリプトが途中で終わっています"},
    {UnexpectedToken, u"ここに '%1' は書けません"},

    {NeedsVersion, u"'%1' には SWF %2 以降が必要です"},
    {NeedsSwf5, u"%1 には SWF 5 以降が必要です"},
    {ConstructThisAsValue, u"値としての 'this'"},
    {ConstructBrackets, u"'[]'（オブジェクトと配列）"},
    {ConstructArray, u"配列"},
    {ConstructObject, u"オブジェクト"},
    {ConstructDotOnValue, u"値に続く '.'（オブジェクト）"},
    {ConstructCall, u"関数の呼び出し"},
    {SlashSyntax, u"スラッシュ記法は SWF 7 以前でしか使えません。ドット記法で書いてください"},
    {ForInOverExpression, u"この式に対する for-in には SWF 6 以降が必要です"},
    {SwitchSideEffects, u"副作用のある値の switch には SWF 5 以降が必要です"},
    {SwitchNonConstant, u"定数でない case のある switch には SWF 5 以降が必要です"},
    {ModuloSideEffects, u"副作用のある値の '%' には SWF 5 以降が必要です"},
    {EvalReadWrite, u"副作用のある名前の eval を読んで書くには SWF 5 以降が必要です"},
    {EvalAssignmentValue, u"副作用のある名前の eval に代入した値を使うには SWF 5 以降が必要です"},
    {TooComplexForSwf4, u"SWF 4 には複雑すぎる式です"},

    {OutsideLoop, u"'%1' がループの外にあります"},
    {IfFrameLoadedScene, u"ifFrameLoaded のシーンは文字列で書いてください"},
    {IfFrameLoadedFunction, u"ifFrameLoaded の中では関数を定義できません"},
    {MethodGetOrPost, u"メソッドは \"GET\" か \"POST\" にしてください"},
    {SceneString, u"シーンは文字列で書いてください"},
    {ArgumentCount, u"'%1' の引数の数が正しくありません"},

    {ActionTooLarge, u"アクションが大きすぎます（64 KB を超える文字列はありませんか）"},
    {JumpTooFar, u"ジャンプが遠すぎます（コードのブロックが 32 KB を超えています）"},
    {BlockTooLong, u"ブロックが長すぎます（アクションが 255 個を超えています）"},
    {BlockTooLarge, u"ブロックが大きすぎます（64 KB を超えています）"},

    {OutOfMemory, u"メモリが足りません"},
    {Internal, u"コンパイラの内部エラーです（%1）"},
}};

// Compares each row's id with its position and rejects any null text, which is what lets `TextOf`
// index the array instead of searching it. For example, if two rows were swapped, the row at index
// 1 would carry `LabelInternal` (2) and the check fails. The array is sized by `Count`, so a row
// left out leaves a value-initialized entry at the end with id 0 and a null text, which this also
// rejects.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < kMessages.size(); ++i)
        if (std::size_t(kMessages[i].id) != i || !kMessages[i].text)
            return false;
    return true;
}
// A misordered or incomplete table stops the build rather than showing the wrong text at run time.
static_assert(inOrder(), "one text per message, in the order of Msg");

} // namespace

// There is no range check: `id` must be a real message and not `Count`. The text is read up to its
// terminating zero.
QString TextOf(Msg id) {
    return QString::fromUtf16(kMessages[std::size_t(id)].text);
}

// The span views the static table, so it stays valid for the whole run.
std::span<const MsgText> Messages() {
    return kMessages;
}

} // namespace aclib
