#pragma once

#include "platform/actionscript/Token.h"

#include <QString>

#include <vector>

namespace aclib {

// Cuts a script into tokens, one at a time as the parser asks. Line breaks are LF, CR LF or a
// lone CR; comments and blanks (the ideographic space included) are skipped. A line holding only
// "#initclip" (with an optional order number) or "#endinitclip" is skipped too: the preprocessor
// has cut those blocks out where they count. Throws CompileError on a malformed token. Tokens
// refer to the source, which must outlive them.
class Lexer {
public:
    explicit Lexer(QStringView source) : src_(source) {}

    // The next token; End at the end of the text, and again after it.
    Token next();
    // Every token of the script, ended by one End token.
    std::vector<Token> tokenize();

    // Reads a slash-syntax variable ("/:x", "/mc/clip:v", "../:x") that starts where `at` does,
    // and goes on after it; false (and nothing read) when the text there is none.
    bool slashPath(const Token& at, Token& path);
    bool isSlashPath(const Token& at) const { return slashPathEnd(at.offset) >= 0; }

private:
    void skipBlanksAndComments();
    bool atLineStart() const;
    void skipDirectiveLine();
    void lexNumber(Token& t);
    void lexString(Token& t, QChar quote);
    void lexName(Token& t);
    void lexPunct(Token& t);
    void newline(qsizetype& i) const;
    qsizetype slashPathEnd(qsizetype at) const;
    [[noreturn]] void fail(const QString& message, QStringView token) const;

    QStringView src_;
    qsizetype pos_ = 0;
    int line_ = 1;
    bool sawNewline_ = false;
};

// True for a character that may start a name; `rest` also admits digits.
bool isNameChar(QChar c, bool rest);

} // namespace aclib
