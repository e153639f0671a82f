#pragma once

#include <QString>

#include <cstdint>

// Text helpers of the script scanners. Positions are 1-based, as the scanners count them.
namespace mdlSWFAuthoring::scripttext {

inline std::int32_t length(const QString& text) {
    return static_cast<std::int32_t>(text.size());
}

// The character at a 1-based position; 0 outside the text.
inline QChar at(const QString& text, std::int32_t pos) {
    return pos >= 1 && pos <= length(text) ? text[pos - 1] : QChar(0);
}

// `count` characters from the 1-based position `start`.
inline QString mid(const QString& text, std::int32_t start, std::int32_t count) {
    return text.mid(start - 1, count);
}

// 1-based position of `what` at or after `from`; 0 when absent.
inline std::int32_t find(const QString& text, const QString& what, std::int32_t from) {
    const qsizetype i = text.indexOf(what, from - 1);
    return i < 0 ? 0 : static_cast<std::int32_t>(i + 1);
}

// Space, the ideographic space, tab, CR and LF.
inline bool isBlank(QChar c) {
    return c == u' ' || c == QChar(0x3000) || c == u'\t' || c == u'\r' || c == u'\n';
}

// Removes spaces (only U+0020) at both ends.
inline QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace mdlSWFAuthoring::scripttext
