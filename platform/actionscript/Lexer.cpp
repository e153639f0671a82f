#include "platform/actionscript/Lexer.h"

#include "platform/actionscript/CompileError.h"

#include <cmath>

namespace aclib {
namespace {

constexpr QStringView kKeywords[] = {
    u"break",    u"case",   u"catch",  u"class",      u"continue",  u"default",
    u"delete",   u"do",     u"else",   u"false",      u"finally",   u"for",
    u"function", u"if",     u"in",     u"instanceof", u"interface", u"new",
    u"null",     u"return", u"switch", u"this",       u"throw",     u"true",
    u"try",      u"typeof", u"var",    u"void",       u"while",     u"with"};

// Longest first within each leading character, so the first match is the longest.
constexpr QStringView kPuncts[] = {
    u">>>=", u"===", u"!==", u"<<=", u">>=", u">>>", u"==", u"!=", u"<=", u">=", u"&&", u"||",
    u"++",   u"--",  u"+=",  u"-=",  u"*=",  u"/=",  u"%=", u"&=", u"|=", u"^=", u"<<", u">>",
    u"{",    u"}",   u"(",   u")",   u"[",   u"]",   u";",  u",",  u"<",  u">",  u"+",  u"-",
    u"*",    u"/",   u"%",   u"&",   u"|",   u"^",   u"!",  u"~",  u"?",  u":",  u"=",  u"."};

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == 0x3000 || u == 0xFEFF ||
           u == 0xA0;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

bool isNameChar(QChar c, bool rest) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$')
        return true;
    if (rest && u >= '0' && u <= '9')
        return true;
    return u >= 0x80 && u != 0x3000 && u != 0xFEFF && u != 0xA0 &&
           (c.isLetterOrNumber() || c.isMark() || c.isSurrogate());
}

std::vector<Token> Lexer::tokenize() {
    std::vector<Token> tokens;
    tokens.reserve(std::size_t(src_.size() / 4) + 1);
    for (;;) {
        tokens.push_back(next());
        if (tokens.back().kind == TokenKind::End)
            return tokens;
    }
}

void Lexer::fail(const QString& message, const QString& token) const {
    throw CompileError(line_, message, token);
}

void Lexer::newline(qsizetype& i) const {
    // CR LF counts once; the caller adds the line.
    if (src_[i] == u'\r' && i + 1 < src_.size() && src_[i + 1] == u'\n')
        ++i;
    ++i;
}

bool Lexer::atLineStart() const {
    for (qsizetype i = pos_ - 1; i >= 0; --i) {
        if (src_[i] == u'\n' || src_[i] == u'\r')
            return true;
        if (!isBlank(src_[i]))
            return false;
    }
    return true;
}

void Lexer::skipBlanksAndComments() {
    while (pos_ < src_.size()) {
        const QChar c = src_[pos_];
        if (c == u'\n' || c == u'\r') {
            newline(pos_);
            ++line_;
            sawNewline_ = true;
        } else if (isBlank(c)) {
            ++pos_;
        } else if (c == u'/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'/') {
            while (pos_ < src_.size() && src_[pos_] != u'\n' && src_[pos_] != u'\r')
                ++pos_;
        } else if (c == u'/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'*') {
            const int startLine = line_;
            pos_ += 2;
            for (;;) {
                if (pos_ >= src_.size())
                    throw CompileError(startLine, QStringLiteral("unfinished comment"),
                                       QStringLiteral("/*"));
                if (src_[pos_] == u'*' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'/') {
                    pos_ += 2;
                    break;
                }
                if (src_[pos_] == u'\n' || src_[pos_] == u'\r') {
                    newline(pos_);
                    ++line_;
                    sawNewline_ = true;
                } else {
                    ++pos_;
                }
            }
        } else if (c == u'#' && atLineStart()) {
            skipDirectiveLine();
        } else {
            return;
        }
    }
}

// "#initclip [n]" and "#endinitclip" alone on a line; any other directive is an error.
void Lexer::skipDirectiveLine() {
    qsizetype i = pos_ + 1;
    while (i < src_.size() && isNameChar(src_[i], true))
        ++i;
    const QString word = src_.mid(pos_, i - pos_).toString();
    const QString lower = word.toLower();
    if (lower != u"#initclip" && lower != u"#endinitclip")
        fail(QStringLiteral("unknown directive"), word);
    while (i < src_.size() && isBlank(src_[i]))
        ++i;
    if (lower == u"#initclip")
        while (i < src_.size() && isDigit(src_[i]))
            ++i;
    while (i < src_.size() && isBlank(src_[i]))
        ++i;
    if (i < src_.size() && src_[i] != u'\n' && src_[i] != u'\r') {
        qsizetype end = i;
        while (end < src_.size() && !isBlank(src_[end]) && src_[end] != u'\n' && src_[end] != u'\r')
            ++end;
        fail(QStringLiteral("end of line expected after '%1'").arg(word),
             src_.mid(i, end - i).toString());
    }
    pos_ = i;
}

Token Lexer::next() {
    sawNewline_ = false;
    skipBlanksAndComments();
    Token t;
    if (pos_ >= src_.size()) {
        t.kind = TokenKind::End;
        t.line = line_;
        t.newlineBefore = true;
        return t;
    }
    const QChar c = src_[pos_];
    if (isDigit(c) || (c == u'.' && pos_ + 1 < src_.size() && isDigit(src_[pos_ + 1])))
        t = lexNumber();
    else if (c == u'"' || c == u'\'')
        t = lexString(c);
    else if (isNameChar(c, false))
        t = lexName();
    else
        t = lexPunct();
    t.newlineBefore = sawNewline_;
    return t;
}

Token Lexer::lexNumber() {
    Token t;
    t.kind = TokenKind::Number;
    t.line = line_;
    const qsizetype start = pos_;
    if (src_[pos_] == u'0' && pos_ + 1 < src_.size() &&
        (src_[pos_ + 1] == u'x' || src_[pos_ + 1] == u'X')) {
        pos_ += 2;
        double v = 0;
        const qsizetype digits = pos_;
        while (pos_ < src_.size() && hexValue(src_[pos_]) >= 0)
            v = v * 16 + hexValue(src_[pos_++]);
        if (pos_ == digits)
            fail(QStringLiteral("malformed number"), src_.mid(start, pos_ - start).toString());
        t.number = v;
    } else {
        while (pos_ < src_.size() && isDigit(src_[pos_]))
            ++pos_;
        if (pos_ < src_.size() && src_[pos_] == u'.') {
            ++pos_;
            while (pos_ < src_.size() && isDigit(src_[pos_]))
                ++pos_;
        }
        if (pos_ < src_.size() && (src_[pos_] == u'e' || src_[pos_] == u'E')) {
            qsizetype e = pos_ + 1;
            if (e < src_.size() && (src_[e] == u'+' || src_[e] == u'-'))
                ++e;
            if (e < src_.size() && isDigit(src_[e])) {
                pos_ = e;
                while (pos_ < src_.size() && isDigit(src_[pos_]))
                    ++pos_;
            } else {
                pos_ = e;
                fail(QStringLiteral("malformed number"), src_.mid(start, pos_ - start).toString());
            }
        }
        t.number = src_.mid(start, pos_ - start).toString().toDouble();
    }
    if (pos_ < src_.size() && isNameChar(src_[pos_], true)) {
        while (pos_ < src_.size() && isNameChar(src_[pos_], true))
            ++pos_;
        fail(QStringLiteral("malformed number"), src_.mid(start, pos_ - start).toString());
    }
    t.text = src_.mid(start, pos_ - start).toString();
    return t;
}

Token Lexer::lexString(QChar quote) {
    Token t;
    t.kind = TokenKind::String;
    t.line = line_;
    const qsizetype start = pos_++;
    QString value;
    for (;;) {
        if (pos_ >= src_.size() || src_[pos_] == u'\n' || src_[pos_] == u'\r')
            fail(QStringLiteral("unfinished string"), src_.mid(start, pos_ - start).toString());
        const QChar c = src_[pos_++];
        if (c == quote)
            break;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (pos_ >= src_.size())
            continue; // reported as unfinished on the next turn
        const QChar e = src_[pos_++];
        switch (e.unicode()) {
        case 'n':
            value += u'\n';
            break;
        case 'r':
            value += u'\r';
            break;
        case 't':
            value += u'\t';
            break;
        case 'b':
            value += u'\b';
            break;
        case 'f':
            value += u'\f';
            break;
        case 'v':
            value += u'\v';
            break;
        case '0':
            if (pos_ < src_.size() && isDigit(src_[pos_]))
                value += e;
            else
                value += QChar(0);
            break;
        case 'x':
        case 'u': {
            const int n = e == u'x' ? 2 : 4;
            int v = 0;
            int i = 0;
            for (; i < n && pos_ + i < src_.size() && hexValue(src_[pos_ + i]) >= 0; ++i)
                v = v * 16 + hexValue(src_[pos_ + i]);
            if (i < n) {
                value += e; // not an escape after all: the letter stands for itself
            } else {
                value += QChar(char16_t(v));
                pos_ += n;
            }
            break;
        }
        case '\n':
        case '\r':
            fail(QStringLiteral("unfinished string"), src_.mid(start, pos_ - 1 - start).toString());
        default:
            value += e;
            break;
        }
    }
    t.text = src_.mid(start, pos_ - start).toString();
    t.value = value;
    return t;
}

Token Lexer::lexName() {
    Token t;
    t.line = line_;
    const qsizetype start = pos_;
    while (pos_ < src_.size() && isNameChar(src_[pos_], true))
        ++pos_;
    t.text = src_.mid(start, pos_ - start).toString();
    t.value = t.text;
    t.kind = TokenKind::Name;
    const char16_t first = t.text.front().unicode();
    if (first >= 'b' && first <= 'w')
        for (QStringView k : kKeywords)
            if (k.front() == first && t.text == k) {
                t.kind = TokenKind::Keyword;
                break;
            }
    return t;
}

Token Lexer::lexPunct() {
    Token t;
    t.kind = TokenKind::Punct;
    t.line = line_;
    const QStringView rest = src_.mid(pos_);
    for (QStringView v : kPuncts) {
        if (v.front() == rest.front() && rest.startsWith(v)) {
            t.text = v.toString();
            t.value = t.text;
            pos_ += v.size();
            return t;
        }
    }
    const qsizetype n = src_[pos_].isHighSurrogate() && pos_ + 1 < src_.size() ? 2 : 1;
    fail(QStringLiteral("unexpected character"), src_.mid(pos_, n).toString());
}

} // namespace aclib
