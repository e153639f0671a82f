#pragma once

#include <QByteArray>

// The ActionScript compiler: frame, button and clip scripts to SWF action records.
namespace aclib {

struct CompileResult {
    bool ok = false;
    QByteArray actions;
    QByteArray message;
};

// source: UTF-8 for swfVersion >= 6, else code page 932; LF line ends; an optional trailing NUL
// is ignored. On success: the action records, without the final end-of-actions byte (empty for
// an empty script). On failure: ok is false and message is the error text in code page 932:
//   "<label>: <message>" LF "Line <n>: <reason> '<token>'" LF "Warning:" [LF warnings...]
// n is the 1-based line of the source, the token is as written ('' at the end of the text).
CompileResult compileSWFActionCode(const QByteArray& source, int swfVersion);

} // namespace aclib
