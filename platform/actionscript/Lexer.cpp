/*
 * Turns script source into tokens, one per call to `next`, which `tokenize` repeats up to and
 * including the End token. `next` first skips blanks, line breaks, comments and
 * `#initclip`/`#endinitclip` lines, counting lines in `line_` and noting any break in
 * `sawNewline_`. It then picks `lexNumber`, `lexString`, `lexName` or `lexPunct` by the first
 * character; each advances `pos_` and either fills the token or throws `CompileError` at the
 * current line. `slashPath` lets a caller re-read the source from a token as one slash-syntax path
 * and continue lexing after it.
 */
#include "platform/actionscript/Lexer.h"

#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"

#include <cmath>

namespace aclib {
namespace {

// `lexName` relies on every entry starting with a letter from 'b' to 'w' and having at most 10
// characters ("instanceof"). The entries are matched case-sensitively.
constexpr QStringView kKeywords[] = {
    u"break",    u"case",   u"catch",  u"class",      u"continue",  u"default",
    u"delete",   u"do",     u"else",   u"false",      u"finally",   u"for",
    u"function", u"if",     u"in",     u"instanceof", u"interface", u"new",
    u"null",     u"return", u"switch", u"this",       u"throw",     u"true",
    u"try",      u"typeof", u"var",    u"void",       u"while",     u"with"};

// The length of the punctuator at the start of `s`, the longest that matches; 0 for none.
qsizetype punctLength(QStringView s) {
    // Returns 0 past the end, so lookahead never reads outside `s`, and 0 matches no punctuator
    // character. `s` must not be empty.
    auto at = [&](qsizetype i) { return i < s.size() ? s[i].unicode() : char16_t(0); };
    const char16_t c = s[0].unicode();
    const char16_t c1 = at(1);
    switch (c) {
    case '{':
    case '}':
    case '(':
    case ')':
    case '[':
    case ']':
    case ';':
    case ',':
    case '?':
    case '~':
    case ':':
    case '.':
        return 1;
    case '=':
    case '!':
        // This gives "=", "==" and "===", and likewise "!", "!=" and "!==".
        return c1 == '=' ? (at(2) == '=' ? 3 : 2) : 1;
    case '<':
        // This is "<<" or "<<=".
        if (c1 == '<')
            return at(2) == '=' ? 3 : 2;
        return c1 == '=' || c1 == '>' ? 2 : 1; // "<>" is the inequality of SWF 4 scripts
    case '>':
        // ">>", ">>=", ">>>" and ">>>=" are taken longest first; for example, ">>>=x" gives 4.
        if (c1 == '>') {
            if (at(2) == '>')
                return at(3) == '=' ? 4 : 3;
            return at(2) == '=' ? 3 : 2;
        }
        return c1 == '=' ? 2 : 1;
    case '&':
    case '|':
    case '+':
    case '-':
        // A doubled character or a compound assignment, such as "&&", "|=", "++" or "-=", takes
        // two characters.
        return c1 == c || c1 == '=' ? 2 : 1;
    case '*':
    case '/':
    case '%':
    case '^':
        return c1 == '=' ? 2 : 1;
    default:
        return 0;
    }
}

// Line breaks are left out because the caller counts them. The three non-ASCII blanks are also
// excluded from `isNameChar`, so they never join a name.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == 0x3000 || u == 0xFEFF ||
           u == 0xA0;
}

// Returns -1 for a non-hex character, so one call serves both as the test and as the value.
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

// `rest` admits digits, for every character after the first. Above ASCII, any letter, number, mark
// or surrogate half counts, so a character outside the BMP passes as its two halves.
bool isNameChar(QChar c, bool rest) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$')
        return true;
    if (rest && u >= '0' && u <= '9')
        return true;
    return u >= 0x80 && u != 0x3000 && u != 0xFEFF && u != 0xA0 &&
           (c.isLetterOrNumber() || c.isMark() || c.isSurrogate());
}

// The End token is kept, so the result always ends with it and is never empty.
std::vector<Token> Lexer::tokenize() {
    std::vector<Token> tokens;
    for (;;) {
        tokens.push_back(next());
        if (tokens.back().kind == TokenKind::End)
            return tokens;
    }
}

// Throws at the current `line_`. The block comment, which can span lines, throws by itself with
// its starting line instead.
void Lexer::fail(const QString& message, QStringView token) const {
    throw CompileError(line_, message, token.toString());
}

// Steps over one line break; a CR LF pair is skipped as a single break.
void Lexer::newline(qsizetype& i) const {
    // CR LF counts once; the caller adds the line.
    if (src_[i] == u'\r' && i + 1 < src_.size() && src_[i + 1] == u'\n')
        ++i;
    ++i;
}

// Looks backwards across blanks only, and the start of the text counts as a line start. For
// example, "  #initclip" is at a line start, but "x #initclip" is not.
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
        } else if (c == u' ' || isBlank(c)) {
            ++pos_;
        } else if (c == u'/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'/') {
            // Stops at the break without consuming it, so the next turn counts the line.
            while (pos_ < src_.size() && src_[pos_] != u'\n' && src_[pos_] != u'\r')
                ++pos_;
        } else if (c == u'/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'*') {
            const int startLine = line_;
            pos_ += 2;
            for (;;) {
                if (pos_ >= src_.size())
                    throw CompileError(startLine, TextOf(Msg::UnfinishedComment),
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
    // The word includes the '#'. Any other directive is rejected before the rest of the line is
    // looked at.
    qsizetype i = pos_ + 1;
    while (i < src_.size() && isNameChar(src_[i], true))
        ++i;
    const QStringView word = src_.mid(pos_, i - pos_);
    const bool init = word.compare(u"#initclip", Qt::CaseInsensitive) == 0;
    if (!init && word.compare(u"#endinitclip", Qt::CaseInsensitive) != 0)
        fail(TextOf(Msg::UnknownDirective), word);
    while (i < src_.size() && isBlank(src_[i]))
        ++i;
    // Only `#initclip` may take a number after it.
    if (init)
        while (i < src_.size() && isDigit(src_[i]))
            ++i;
    while (i < src_.size() && isBlank(src_[i]))
        ++i;
    // Anything else left on the line is reported with its first run of non-blanks as the token;
    // for example, "#endinitclip x" reports "x".
    if (i < src_.size() && src_[i] != u'\n' && src_[i] != u'\r') {
        qsizetype end = i;
        while (end < src_.size() && !isBlank(src_[end]) && src_[end] != u'\n' && src_[end] != u'\r')
            ++end;
        fail(TextOf(Msg::EndOfLineExpected).arg(word), src_.mid(i, end - i));
    }
    // Stops before the line break, so `skipBlanksAndComments` counts it on its next turn.
    pos_ = i;
}

Token Lexer::next() {
    // Reset here so that `newlineBefore` reflects only the breaks skipped before this token.
    sawNewline_ = false;
    skipBlanksAndComments();
    Token t;
    t.line = line_;
    t.offset = pos_;
    t.newlineBefore = sawNewline_;
    if (pos_ >= src_.size()) {
        t.kind = TokenKind::End;
        // The end of the text always counts as following a line break.
        t.newlineBefore = true;
        return t;
    }
    const QChar c = src_[pos_];
    // ".5" reads as a number, while a '.' not followed by a digit is punctuation.
    if (isDigit(c) || (c == u'.' && pos_ + 1 < src_.size() && isDigit(src_[pos_ + 1])))
        lexNumber(t);
    else if (c == u'"' || c == u'\'')
        lexString(t, c);
    else if (isNameChar(c, false))
        lexName(t);
    else
        lexPunct(t);
    // The text covers the whole source span, quotes and escapes included.
    t.text = src_.mid(t.offset, pos_ - t.offset);
    return t;
}

void Lexer::lexNumber(Token& t) {
    t.kind = TokenKind::Number;
    const qsizetype start = pos_;
    if (src_[pos_] == u'0' && pos_ + 1 < src_.size() &&
        (src_[pos_ + 1] == u'x' || src_[pos_ + 1] == u'X')) {
        pos_ += 2;
        // Accumulates in a double, so a long hex literal does not overflow. A hex literal takes no
        // fraction or exponent, and "0x" with no digits is malformed.
        double v = 0;
        const qsizetype digits = pos_;
        while (pos_ < src_.size() && hexValue(src_[pos_]) >= 0)
            v = v * 16 + hexValue(src_[pos_++]);
        if (pos_ == digits)
            fail(TextOf(Msg::MalformedNumber), src_.mid(start, pos_ - start));
        t.number = v;
    } else {
        double whole = 0;
        while (pos_ < src_.size() && isDigit(src_[pos_]))
            whole = whole * 10 + (src_[pos_++].unicode() - '0');
        bool exact = pos_ - start <= 15; // whole numbers of up to 15 digits add up exactly
        if (pos_ < src_.size() && src_[pos_] == u'.') {
            exact = false;
            ++pos_;
            while (pos_ < src_.size() && isDigit(src_[pos_]))
                ++pos_;
        }
        // The exponent needs a digit after its optional sign. "1e" and "1e+" are reported with the
        // text up to the sign.
        if (pos_ < src_.size() && (src_[pos_] == u'e' || src_[pos_] == u'E')) {
            exact = false;
            qsizetype e = pos_ + 1;
            if (e < src_.size() && (src_[e] == u'+' || src_[e] == u'-'))
                ++e;
            if (e < src_.size() && isDigit(src_[e])) {
                pos_ = e;
                while (pos_ < src_.size() && isDigit(src_[pos_]))
                    ++pos_;
            } else {
                pos_ = e;
                fail(TextOf(Msg::MalformedNumber), src_.mid(start, pos_ - start));
            }
        }
        t.number = exact ? whole : src_.mid(start, pos_ - start).toDouble();
    }
    // A name character straight after the number, as in "12abc" or "0x1g", makes the whole run
    // malformed.
    if (pos_ < src_.size() && isNameChar(src_[pos_], true)) {
        while (pos_ < src_.size() && isNameChar(src_[pos_], true))
            ++pos_;
        fail(TextOf(Msg::MalformedNumber), src_.mid(start, pos_ - start));
    }
}

void Lexer::lexString(Token& t, QChar quote) {
    t.kind = TokenKind::String;
    // `start` is the opening quote, so error tokens show it.
    const qsizetype start = pos_++;
    // Most strings have no escapes: their value is the text between the quotes.
    qsizetype i = pos_;
    while (i < src_.size() && src_[i] != quote && src_[i] != u'\\' && src_[i] != u'\n' &&
           src_[i] != u'\r')
        ++i;
    // With no escapes, `escaped` stays empty and `hasEscapes` false. The value is then the token
    // text without its quotes.
    if (i < src_.size() && src_[i] == quote) {
        pos_ = i + 1;
        return;
    }
    // The text scanned so far has no escapes and seeds the value.
    QString value = src_.mid(pos_, i - pos_).toString();
    pos_ = i;
    for (;;) {
        if (pos_ >= src_.size() || src_[pos_] == u'\n' || src_[pos_] == u'\r')
            fail(TextOf(Msg::UnfinishedString), src_.mid(start, pos_ - start));
        const QChar c = src_[pos_++];
        if (c == quote)
            break;
        if (c != u'\\') {
            value += c;
            continue;
        }
        // A backslash at the very end of the source is reported as an unfinished string on the
        // next turn.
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
        // Before a digit, the '0' is kept as itself, so "\01" gives "01"; otherwise the escape
        // gives a NUL.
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
            int k = 0;
            for (; k < n && pos_ + k < src_.size() && hexValue(src_[pos_ + k]) >= 0; ++k)
                v = v * 16 + hexValue(src_[pos_ + k]);
            if (k < n) {
                value += e; // not an escape after all: the letter stands for itself
            } else {
                value += QChar(char16_t(v));
                pos_ += n;
            }
            break;
        }
        // A backslash before a line break does not continue the string. The error text runs up to
        // and including the backslash.
        case '\n':
        case '\r':
            fail(TextOf(Msg::UnfinishedString), src_.mid(start, pos_ - 1 - start));
        // Any other character stands for itself, which covers a quote or a backslash.
        default:
            value += e;
            break;
        }
    }
    t.escaped = std::move(value);
    t.hasEscapes = true;
}

void Lexer::lexName(Token& t) {
    const qsizetype start = pos_;
    while (pos_ < src_.size() && isNameChar(src_[pos_], true))
        ++pos_;
    const QStringView text = src_.mid(start, pos_ - start);
    t.kind = TokenKind::Name;
    const char16_t first = text.front().unicode();
    // A cheap filter ahead of the comparisons: names outside the keywords' first letters or length
    // are never keywords.
    if (first >= 'b' && first <= 'w' && text.size() <= 10)
        for (QStringView k : kKeywords)
            if (k.front() == first && text == k) {
                t.kind = TokenKind::Keyword;
                break;
            }
}

void Lexer::lexPunct(Token& t) {
    t.kind = TokenKind::Punct;
    const qsizetype n = punctLength(src_.mid(pos_));
    if (n > 0) {
        pos_ += n;
        return;
    }
    // A surrogate pair is reported whole rather than as half a character.
    const qsizetype size = src_[pos_].isHighSurrogate() && pos_ + 1 < src_.size() ? 2 : 1;
    fail(TextOf(Msg::UnexpectedCharacter), src_.mid(pos_, size));
}

// Returns the offset just past the path, or -1 if the text at `at` is not one. For example,
// "/a/b:c" is traced as '/', then "a/", then "b" followed by ':', then the name "c". A path must
// begin with '/' or "..", so "x:y" is not one.
qsizetype Lexer::slashPathEnd(qsizetype at) const {
    // ('/' | '..') ((name | '..') '/')* (name | '..')? ':' name, with nothing between
    qsizetype i = at;
    auto is = [&](qsizetype k, char16_t c) { return k < src_.size() && src_[k] == c; };
    auto segment = [&]() {
        if (is(i, '.') && is(i + 1, '.')) {
            i += 2;
            return true;
        }
        if (i >= src_.size() || !isNameChar(src_[i], false))
            return false;
        while (i < src_.size() && isNameChar(src_[i], true))
            ++i;
        return true;
    };
    if (is(i, '/'))
        ++i;
    else if (!is(i, '.') || !segment())
        return -1;
    else if (is(i, '/'))
        ++i;
    // Every segment must be followed by '/' or ':'; any other character ends the match with -1.
    while (!is(i, ':')) {
        if (!segment())
            return -1;
        if (is(i, '/'))
            ++i;
        else if (!is(i, ':'))
            return -1;
    }
    ++i;
    // The ':' must be followed by a name, which ends the path.
    if (i >= src_.size() || !isNameChar(src_[i], false))
        return -1;
    while (i < src_.size() && isNameChar(src_[i], true))
        ++i;
    return i;
}

// On success, `path` becomes a single Name token spanning the whole path. `pos_` is moved past the
// path so the next call to `next` continues after it. `line_` is reset to the token's line, which
// is correct because a path holds no line break.
bool Lexer::slashPath(const Token& at, Token& path) {
    const qsizetype end = slashPathEnd(at.offset);
    if (end < 0)
        return false;
    path = Token();
    path.kind = TokenKind::Name;
    path.line = at.line;
    path.offset = at.offset;
    path.newlineBefore = at.newlineBefore;
    path.text = src_.mid(at.offset, end - at.offset);
    pos_ = end;
    line_ = at.line;
    return true;
}

} // namespace aclib
