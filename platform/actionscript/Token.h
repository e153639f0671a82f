#pragma once

#include <QString>
#include <QStringView>

namespace aclib {

enum class TokenKind : unsigned char { End, Name, Keyword, Number, String, Punct };

// One token of the script. `text` is the token as written, a view into the source (for
// messages); `value()` the name, keyword or punctuator, or a string's value after escapes.
struct Token {
    TokenKind kind = TokenKind::End;
    bool newlineBefore = false; // a line break lies between this token and the one before
    bool hasEscapes = false;    // a string whose value is `escaped`
    int line = 1;
    qsizetype offset = 0; // of the first character in the source
    QStringView text;
    double number = 0;
    QString escaped;

    QStringView value() const {
        if (kind != TokenKind::String)
            return text;
        if (hasEscapes)
            return escaped;
        return text.mid(1, text.size() - 2);
    }
    bool is(TokenKind k, QStringView v) const {
        // most punctuators and keywords differ in their first character
        return kind == k && text.size() == v.size() && text.front() == v.front() && text == v;
    }
    bool isPunct(QStringView v) const { return is(TokenKind::Punct, v); }
    bool isKeyword(QStringView v) const { return is(TokenKind::Keyword, v); }
};

} // namespace aclib
