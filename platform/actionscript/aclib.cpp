#include "platform/actionscript/aclib.h"

#include "core/vb/cp932.h"
#include "platform/actionscript/CodeGenerator.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"
#include "platform/actionscript/Lexer.h"
#include "platform/actionscript/Parser.h"

#include <new>
#include <stdexcept>

namespace aclib {
namespace {

// The token goes between single quotes on the "Line" line, which is read up to the next single
// quote: quotes inside it become double quotes, and a long token is cut.
QString tokenForMessage(QString token) {
    token.replace(u'\'', u'"');
    for (QChar& c : token)
        if (c.unicode() < 0x20)
            c = u' ';
    if (token.size() > 60)
        token = token.left(57) + QStringLiteral("...");
    return token;
}

QByteArray errorText(const QString& label, const QString& message, int line, const QString& reason,
                     const QString& token) {
    QString text = label + QStringLiteral(": ") + message + u'\n';
    text += QStringLiteral("Line %1: %2 '%3'\n").arg(line).arg(reason, tokenForMessage(token));
    text += QStringLiteral("Warning:");
    return vb::cp932::Encode(text);
}

} // namespace

CompileResult compileSWFActionCode(const QByteArray& source, int swfVersion) {
    QByteArrayView bytes(source);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    QString text = swfVersion >= 6 ? QString::fromUtf8(bytes) : vb::cp932::Decode(bytes);

    CompileResult result;
    // Each statement of the script is compiled as soon as it is read, and its tree freed:
    // memory follows the largest statement, not the script.
    Parser parser(text);
    CodeGenerator generator(swfVersion);
    bool syntax = true; // a fault in the text itself, else in what it asks for
    try {
        for (;;) {
            syntax = true;
            const Node* statement = parser.nextStatement();
            if (!statement)
                break;
            syntax = false;
            generator.topLevel(*statement);
            parser.clear();
        }
        syntax = false;
        text = QString(); // nothing views the source any more
        result.actions = generator.finish();
        result.ok = true;
    } catch (const CompileError& e) {
        const Msg note = !e.token.isEmpty() ? Msg::NoteNear
                         : syntax           ? Msg::NoteAtEnd
                                            : Msg::NoteInStatement;
        result.message = errorText(TextOf(syntax ? Msg::LabelSyntax : Msg::LabelError), e.message,
                                   e.line, TextOf(note), e.token);
    } catch (const std::bad_alloc&) {
        result.message = errorText(TextOf(Msg::LabelError), TextOf(Msg::OutOfMemory), 1,
                                   TextOf(Msg::NoteAt), QString());
    } catch (const std::logic_error& e) {
        result.message = errorText(TextOf(Msg::LabelInternal),
                                   TextOf(Msg::Internal).arg(QString::fromUtf8(e.what())), 1,
                                   TextOf(Msg::NoteAt), QString());
    }
    return result;
}

} // namespace aclib
