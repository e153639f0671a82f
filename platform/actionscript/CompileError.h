#pragma once

#include <QString>

#include <stdexcept>

namespace aclib {

// A fault in the script: where it is and what is wrong. `token` is the offending token as
// written, empty at the end of the text.
struct CompileError : std::runtime_error {
    CompileError(int line, QString message, QString token)
        : std::runtime_error(message.toStdString()), line(line), message(std::move(message)),
          token(std::move(token)) {}

    int line;        // 1-based line of the source
    QString message; // a text of the table in CompileMessages.h, filled
    QString token;
};

} // namespace aclib
