/*
 * Reads a compiler's error text into its line, message, token and warnings, or keeps the whole
 * text as the message, and lays these parts out as the syntax check's message box.
 */
#include "script/CompileErrorText.h"

#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringCompile.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

CompileErrorText CompileErrorText::Read(const QByteArray& errorBytes) {
    CompileErrorText error;
    QString whole = vb::cp932::Decode(errorBytes);
    whole.replace(kCrLf, QStringLiteral("\n"));
    // Only a text with a line starting "Line " goes to the compiler's parser, which reads the
    // original bytes.
    if (whole.startsWith(QStringLiteral("Line ")) || whole.contains(QStringLiteral("\nLine "))) {
        try {
            error.line = mdlSWFAuthoring::ParseCompileError(errorBytes, 1, error.message,
                                                            error.token, error.warnings);
            return error;
        } catch (const vb::VbError&) {
            // Not of the compiler's form after all: shown whole below.
        }
    }
    // The fields are cleared again, because a failed parse may have filled some of them before
    // throwing.
    error = CompileErrorText{};
    while (whole.endsWith(u'\n'))
        whole.chop(1);
    error.message = whole.replace(u'\n', kCrLf);
    return error;
}

QString CompileErrorText::Shown(std::int32_t boxLine) const {
    const QString rule(37, u'-');
    return QStringLiteral("文法に誤りがあります。（行番号：%1）").arg(boxLine) + kCrLf + kCrLf +
           u'[' + token + u']' + kCrLf + kCrLf + rule + kCrLf + message + kCrLf + rule + kCrLf +
           warnings;
}
