#pragma once

#include "platform/actionscript/Token.h"

#include <QString>

#include <vector>

namespace aclib {

// Cuts a script into tokens. Line breaks are LF, CR LF or a lone CR; comments and blanks (the
// ideographic space included) are skipped. A line holding only "#initclip" (with an optional
// order number) or "#endinitclip" is skipped too: the preprocessor has cut those blocks out where
// they count. Throws CompileError on a malformed token.
class Lexer {
public:
    explicit Lexer(QStringView source) : src_(source) {}

    // Every token of the script, ended by one End token.
    std::vector<Token> tokenize();

private:
    Token next();
    void skipBlanksAndComments();
    bool atLineStart() const;
    void skipDirectiveLine();
    Token lexNumber();
    Token lexString(QChar quote);
    Token lexName();
    Token lexPunct();
    void newline(qsizetype& i) const;
    [[noreturn]] void fail(const QString& message, const QString& token) const;

    QStringView src_;
    qsizetype pos_ = 0;
    int line_ = 1;
    bool sawNewline_ = false;
};

// True for a character that may start a name; `rest` also admits digits.
bool isNameChar(QChar c, bool rest);

} // namespace aclib
