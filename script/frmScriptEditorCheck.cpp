// The syntax check of the script editor: the script is taken apart as the movie builder takes
// it (includes, event blocks, the "#initclip" block) and every piece is compiled for the
// project's SWF version; the first problem is reported with its line.
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "generate/mdlSWFAuthoringInclude.h"
#include "generate/mdlSWFAuthoringScript.h"
#include "script/CompileErrorText.h"
#include "script/frmScriptEditor.h"
#include "swf/mdlSWFTag.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kErrorTitle = QStringLiteral("スクリプトエラー");

QString lineNote(std::int32_t line) {
    return QStringLiteral("（行番号：%1）").arg(line);
}

// The 1-based line of a 1-based position in a text whose lines end with CR LF; a position
// beyond the text counts on its last line.
std::int32_t lineOf(const QString& text, std::int32_t position) {
    const qsizetype end = std::clamp<qsizetype>(position - 1, 0, text.size());
    std::int32_t line = 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r')
            ++line;
    }
    return line;
}

// The 0-based column of a 1-based position on its line.
std::int32_t columnOf(const QString& text, std::int32_t position) {
    const qsizetype end = std::clamp<qsizetype>(position - 1, 0, text.size());
    const qsizetype lineStart = end < 2 ? -1 : text.lastIndexOf(kCrLf, end - 2);
    return std::int32_t(lineStart < 0 ? end : end - lineStart - 2);
}

QString shownPath(const QString& stored) {
    const QString native = StoredPath::ToNative(stored);
    return native.isEmpty() ? stored : native;
}

// The files of an include chain ("a,b,a"), one a line after an arrow.
QString shownChain(const QString& chain) {
    QStringList files = chain.split(u',');
    for (QString& file : files) {
        if (!file.isEmpty())
            file = shownPath(file);
    }
    return files.join(kCrLf + QStringLiteral(" →"));
}

} // namespace

void frmScriptEditor::reportCheckError(const QString& text) {
    prompt::MsgBox(text, prompt::Buttons::OKOnly, prompt::Icon::Critical, kErrorTitle);
}

void frmScriptEditor::afterCheckError() {
    // The box goes on where the user left it: the window in front, the button out of its hover
    // look, the caret shown in the box.
    if (!docked_)
        activateWindow();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picCmdCkScript_, &leave);
    picCmdCkScript_->setAttribute(Qt::WA_UnderMouse, false);
    rtxtScript_->setFocus(Qt::OtherFocusReason);
}

void frmScriptEditor::caretToLineColumn(std::int32_t line, std::int32_t column) {
    const QTextBlock block = rtxtScript_->document()->findBlockByNumber(line);
    QTextCursor cursor = rtxtScript_->textCursor();
    if (!block.isValid())
        cursor.setPosition(0);
    else
        cursor.setPosition(block.position() + std::clamp(column, 0, block.length() - 1));
    rtxtScript_->setTextCursor(cursor);
}

void frmScriptEditor::GoToLine(std::int32_t line) {
    // The first line, and a line beyond the text, put the caret at the very start.
    const QTextBlock block = rtxtScript_->document()->findBlockByNumber(line - 1);
    QTextCursor cursor = rtxtScript_->textCursor();
    cursor.setPosition(line > 1 && block.isValid() ? block.position() : 0);
    rtxtScript_->setTextCursor(cursor);
}

void frmScriptEditor::CheckScript() {
    // Respells the keywords and notes a leading include directive.
    ChangeColor();
    QString text = BoxText();
    const std::int32_t type = ScriptType_;
    // A button or clip script made of one include directive is the included text; elsewhere
    // each included file is compiled on its own.
    const bool insert = type != 0 && includeOnly_;
    QString chain;
    const std::int32_t included =
        mdlSWFAuthoring::ExpandIncludes(text, chain, !insert, mdlMain::ProjectFolder());
    if (included < 0) {
        reportCheckError(QStringLiteral("ファイルが見つかりません。") + kCrLf +
                         lineNote(-included) + kCrLf + kCrLf + u'[' + shownPath(chain) + u']');
        GoToLine(-included);
        afterCheckError();
        return;
    }
    if (included > 0) {
        if (!chain.isEmpty())
            reportCheckError(QStringLiteral("循環参照です。") + lineNote(included) + kCrLf + kCrLf +
                             shownChain(chain));
        else
            reportCheckError(QStringLiteral("文法に誤りがあります。") + lineNote(included));
        GoToLine(included);
        afterCheckError();
        return;
    }

    if (type == 0) {
        if (!CheckScriptBlock(text, 0)) {
            afterCheckError();
            return;
        }
    } else {
        std::vector<ScriptEventBlock> blocks;
        std::int32_t position = 0;
        for (;;) {
            ++position; // past the previous block's closing brace
            ScriptEventBlock block;
            if (!mdlSWFAuthoring::ParseEventBlock(text, position, block, type)) {
                const std::int32_t box = includeNote_ + 1;
                const QString& where = includeOnly_ ? BoxText() : text;
                const std::int32_t at = includeOnly_ ? box : block.Position;
                reportCheckError(block.Text + lineNote(lineOf(where, at)));
                caretToLineColumn(lineOf(where, at) - 1, columnOf(where, at));
                afterCheckError();
                return;
            }
            if (position <= 0)
                break;
            blocks.push_back(std::move(block));
        }
        for (ScriptEventBlock& block : blocks) {
            if (!CheckScriptBlock(block.Text, lineOf(text, block.Position) - 1)) {
                afterCheckError();
                return;
            }
        }
    }
    prompt::MsgBox(QStringLiteral("構文エラーはありません。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Information, QStringLiteral("スクリプトエディタ"));
}

bool frmScriptEditor::CheckScriptBlock(QString& text, std::int32_t baseLine) {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    const std::int32_t directiveLine = lineOf(BoxText(), includeNote_ + 1);
    // The compiler's line L of a failed compile as a line of the box.
    std::function<std::int32_t(std::int32_t)> boxLine;
    QByteArray result;
    bool compiled = true;

    if (ScriptType_ == 0 && version > 5) {
        const QString whole = text;
        mdlSWFAuthoring::InitClipBlock block;
        if (!mdlSWFAuthoring::ExtractInitClip(text, block)) {
            // The caret stays where it is.
            reportCheckError(block.Text + lineNote(includeOnly_ ? directiveLine
                                                                : lineOf(whole, block.StartPos)));
            return false;
        }
        const bool found = block.StartPos > 0;
        // The body starts on the line after the directive.
        const std::int32_t start = found ? lineOf(whole, block.StartPos) : 1;
        compiled = mdlSWFAuthoring::CompileActionScript(result, block.Text, version, true);
        if (!compiled) {
            boxLine = [start](std::int32_t l) { return l + start; };
        } else {
            // Lines after the removed block count its lines back in.
            const std::int32_t endLine = found ? lineOf(whole, block.EndPos) - 1 : 0;
            compiled = mdlSWFAuthoring::CompileActionScript(result, text, version, true);
            boxLine = [start, endLine, found](std::int32_t l) {
                return !found || l < start ? l : l + 1 - start + endLine;
            };
        }
    } else {
        if (text.isEmpty())
            return true;
        compiled = mdlSWFAuthoring::CompileActionScript(result, text, version, true);
        const std::int32_t base = ScriptType_ == 0 ? 0 : baseLine;
        boxLine = [base](std::int32_t l) { return l + base; };
    }
    if (compiled)
        return true;

    const CompileErrorText error = CompileErrorText::Read(result);
    const std::int32_t line = includeOnly_ ? directiveLine : boxLine(error.line);
    reportCheckError(error.Shown(line));
    GoToLine(line);
    return false;
}
