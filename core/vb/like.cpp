#include "core/vb/like.h"

namespace vb {
namespace {

// Matches one character against the pattern element at `p` and sets `next` to the element that
// follows. For "[...]" an unterminated list never matches.
bool matchOne(QChar c, QStringView pattern, qsizetype p, qsizetype& next) {
    const QChar head = pattern[p];
    if (head == u'?') {
        next = p + 1;
        return true;
    }
    if (head == u'#') {
        next = p + 1;
        return c >= u'0' && c <= u'9';
    }
    if (head != u'[') {
        next = p + 1;
        return c == head;
    }
    qsizetype i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == u'!') {
        negate = true;
        ++i;
    }
    bool found = false;
    bool closed = false;
    for (; i < pattern.size(); ++i) {
        const QChar lo = pattern[i];
        if (lo == u']') {
            closed = true;
            break;
        }
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            const QChar hi = pattern[i + 2];
            if (lo <= c && c <= hi)
                found = true;
            i += 2;
        } else if (lo == c) {
            found = true;
        }
    }
    if (!closed) {
        next = pattern.size();
        return false;
    }
    next = i + 1;
    return found != negate;
}

} // namespace

bool Like(QStringView text, QStringView pattern) {
    // Greedy matching with one back-tracking point at the last "*": every other element matches
    // exactly one character, so this is complete and linear in the common cases.
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starT = t;
            continue;
        }
        qsizetype next = 0;
        if (p < pattern.size() && matchOne(text[t], pattern, p, next)) {
            p = next;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace vb
