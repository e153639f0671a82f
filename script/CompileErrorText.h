#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A failed compile's error text as the syntax check shows it.
struct CompileErrorText {
    // The compiler's line (1 for the block's first line when the text names none).
    std::int32_t line = 1;
    QString message;
    QString token;
    QString warnings;

    // Takes the compiler's text (code page 932) apart; a text without a "Line " line, or one
    // whose "Line " line cannot be read, is all message, on line 1.
    static CompileErrorText Read(const QByteArray& errorBytes);
    // The message box text for the error on line `boxLine` of the box.
    QString Shown(std::int32_t boxLine) const;
};
