#pragma once

#include "swf/ActionScriptBridge.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The compiler bridge of the SWF authoring module: every script of a movie is compiled here.
namespace mdlSWFAuthoring {

// Compiles `source` for SWF `nVersion`. Line ends become LF and one NUL is appended; the text
// goes to the compiler as UTF-8 when blUTF8 is true and the version is 6 or more, otherwise in
// code page 932. `result` receives the action records on success, the compiler's error text
// (code page 932) on failure. True when the compiler reports success.
bool CompileActionScript(QByteArray& result, const QString& source, std::int32_t nVersion,
                         bool blUTF8);

// Takes a failed compile's error text apart: the message (lines after the first ":" of the first
// line up to the "Line " line), the offending token, and the warnings (the "Warning:" line and
// all after it), each with CR LF between lines. Returns the line number of the "Line " line plus
// nFirstLine - 1. A "Line " line whose number is not a number raises 13, one without a quoted
// token raises 5. Without a "Line " line the whole text is the message and the line is nFirstLine.
std::int32_t ParseCompileError(const QByteArray& errorBytes, std::int32_t nFirstLine,
                               QString& message, QString& token, QString& warnings);

// CompileActionScript as the compiler the movie builder calls through ActionScriptBridge; the
// application installs it at start-up: ActionScriptBridge::Install(&ScriptCompiler()).
ActionScriptCompiler& ScriptCompiler();

} // namespace mdlSWFAuthoring
