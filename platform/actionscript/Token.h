#pragma once

#include <QString>

namespace aclib {

enum class TokenKind { End, Name, Keyword, Number, String, Punct };

// One token of the script. `text` is the token as written (for messages); `value` the name,
// keyword, punctuator or the string's value after escapes.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    QString value;
    double number = 0;
    int line = 1;
    bool newlineBefore = false; // a line break lies between this token and the one before

    bool is(TokenKind k, QStringView v) const { return kind == k && value == v; }
    bool isPunct(QStringView v) const { return is(TokenKind::Punct, v); }
    bool isKeyword(QStringView v) const { return is(TokenKind::Keyword, v); }
};

} // namespace aclib
