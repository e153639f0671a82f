#include "script/ColorizeScript.h"

#include <QHashFunctions>

#include <algorithm>
#include <iterator>

namespace {

// These characters separate words and are never coloured. "#", "_" and digits are not among them,
// so "#include" and "0x1F" each stay a single word.
bool isSeparator(char16_t c) {
    switch (c) {
    case u' ':
    case u'\x3000':
    case u'.':
    case u',':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'[':
    case u']':
    case u'=':
    case u';':
    case u'<':
    case u'>':
    case u'\t':
    case u'\r':
    case u'\n':
    case u'+':
    case u'-':
    case u'^':
    case u'%':
    case u'&':
    case u'|':
    case u':':
    case u'?':
    case u'!':
        return true;
    default:
        return false;
    }
}

bool isQuote(char16_t c) {
    return c == u'"' || c == u'\'';
}

bool endsWord(char16_t c) {
    return EndsScriptWord(c);
}

bool isHex(QStringView digits) {
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        // A non-ASCII character is tested as 'g', which is never a hexadecimal digit, so isxdigit
        // only ever sees ASCII values.
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'g'))
            return false;
    }
    return true;
}

bool isDigits(QStringView digits) {
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

// "#" and hexadecimal digits, "0x" and hexadecimal digits, or decimal digits with an optional
// exponent ("1e5"); signs and points are separators, so never part of the word.
bool isNumber(QStringView word) {
    if (word.startsWith(u'#'))
        return isHex(word.mid(1));
    if (word.size() >= 2 && word[0] == u'0' && (word[1] == u'x' || word[1] == u'X'))
        return isHex(word.mid(2));
    // Example: "1e5" splits at offset 1 into "1" and "5", both digits, so it is a number. "e5" and
    // "1e" are not, because one side is empty.
    const qsizetype e = word.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return isDigits(word);
    return isDigits(word.left(e)) && isDigits(word.mid(e + 1));
}

} // namespace

std::size_t KeywordTable::KeyHash::operator()(QStringView folded) const {
    return qHash(folded);
}

void KeywordTable::Load(const std::array<QStringList, 5>& groups) {
    byFolded_.clear();
    longest_ = 0;
    for (std::int32_t group = 0; group < 5; ++group) {
        for (const QString& keyword : groups[std::size_t(group)]) {
            QString folded = keyword.toCaseFolded();
            // Folding may change a word's length; such a keyword can never stand in for a word.
            if (keyword.isEmpty() || folded.size() != keyword.size())
                continue;
            const std::size_t hash = qHash(folded);
            // try_emplace keeps the first keyword of each folded text, so an earlier group, then
            // an earlier list entry, wins over later duplicates. longest_ grows only for keywords
            // that are kept.
            if (byFolded_.try_emplace(Key{std::move(folded), hash}, Hit{keyword, group}).second)
                longest_ = std::max(longest_, keyword.size());
        }
    }
}

const KeywordTable::Hit* KeywordTable::FindKeyword(QStringView word) const {
    // An empty table, or a word longer than every keyword, can match nothing.
    if (byFolded_.empty() || word.size() > longest_)
        return nullptr;
    // Most words are ASCII, whose folding is plain lower case: no string is made for them.
    char16_t ascii[256];
    if (word.size() <= qsizetype(std::size(ascii))) {
        bool plain = true;
        for (qsizetype i = 0; i < word.size() && plain; ++i) {
            const char16_t c = word[i].unicode();
            plain = c < 0x80;
            // Upper-case ASCII is lowered just as the key's folding would lower it. Any character
            // from 0x80 up ends this fast path, and the word then goes to full folding below.
            ascii[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
        if (plain) {
            const auto found = byFolded_.find(QStringView(ascii, word.size()));
            return found == byFolded_.end() ? nullptr : &found->second;
        }
    }
    const QString folded = word.toString().toCaseFolded();
    // A word whose folding changes its length can match no key, because every key kept its
    // keyword's length. This keeps the respelling in ColorizeScript the same length as the word.
    if (folded.size() != word.size())
        return nullptr;
    const auto found = byFolded_.find(QStringView(folded));
    return found == byFolded_.end() ? nullptr : &found->second;
}

ColorizedScript ColorizeScript(const QString& text, const KeywordTable& keywords) {
    ColorizedScript out;
    out.text = text;
    QString& s = out.text;
    const qsizetype n = s.size();
    auto add = [&out](qsizetype start, qsizetype end, std::int32_t slot) {
        out.runs.push_back(ColorRun{std::int32_t(start), std::int32_t(end - start), slot});
    };
    bool inComment = false;
    qsizetype commentStart = 0;
    std::int32_t words = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (isSeparator(c)) {
            ++i;
        } else if (isQuote(c)) {
            if (inComment) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && s[j].unicode() != c)
                j += s[j] == u'\\' ? 2 : 1;
            j = j < n ? j + 1 : n;
            add(i, j, kSlotString);
            i = j;
        } else if (c == u'/') {
            // Inside a block comment, or as the text's last character, "/" is only skipped. A lone
            // "/" elsewhere stays uncoloured.
            if (inComment || i + 1 >= n) {
                ++i;
            } else if (s[i + 1] == u'/') {
                qsizetype j = i + 2;
                while (j < n && s[j] != u'\r' && s[j] != u'\n')
                    ++j;
                add(i, j, kSlotComment);
                i = j;
            } else if (s[i + 1] == u'*') {
                inComment = true;
                commentStart = i;
                i += 2;
            } else {
                ++i;
            }
        } else if (c == u'*') {
            if (inComment && i + 1 < n && s[i + 1] == u'/') {
                add(commentStart, i + 2, kSlotComment);
                inComment = false;
                i += 2;
            } else {
                ++i;
            }
        } else if (inComment) {
            ++i;
        } else {
            qsizetype j = i + 1;
            while (j < n && !endsWord(s[j].unicode()))
                ++j;
            const QStringView word = QStringView(s).mid(i, j - i);
            // Only the first word can count as the directive. Strings and comments are not words,
            // so `#include "a.txt"` has one word and sets includeOnly.
            if (words == 0 && (word == u"#include" || word == u"#file")) {
                out.includeNote = std::int32_t(i);
                out.startsWithDirective = true;
            }
            if (const KeywordTable::Hit* hit = keywords.FindKeyword(word)) {
                // The spelling has the word's length (see FindKeyword), so replacing it in place
                // keeps the offsets of earlier runs, and of the rest of the text, valid.
                s.replace(i, j - i, hit->spelling);
                add(i, j, kSlotKeyword1 + hit->group);
            } else if (isNumber(word)) {
                add(i, j, kSlotNumber);
            }
            ++words;
            i = j;
        }
    }
    out.includeOnly = out.startsWithDirective && words == 1;
    return out;
}

bool EndsScriptWord(char16_t c) {
    return isSeparator(c) || isQuote(c) || c == u'/' || c == u'*';
}
