#pragma once

#include <QStringView>

#include <cstdint>

// Character tests of the SVG reader on 1-based positions.
namespace svgtext {

// Space, the full-width space, tab, carriage return and line feed.
inline bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\u3000' || c == u'\t' || c == u'\r' || c == u'\n';
}

inline std::int32_t Len(QStringView text) {
    return static_cast<std::int32_t>(text.size());
}

// The character at a 1-based position; 0 outside the text.
inline char16_t At(QStringView text, std::int32_t pos) {
    return pos >= 1 && pos <= Len(text) ? text[pos - 1].unicode() : u'\0';
}

// 1-based position of the first `what` at or after `from` (1-based); 0 when there is none.
inline std::int32_t InStr(std::int32_t from, QStringView text, QStringView what) {
    if (from < 1)
        from = 1;
    if (from > Len(text))
        return 0;
    const qsizetype at = text.indexOf(what, from - 1);
    return at < 0 ? 0 : static_cast<std::int32_t>(at + 1);
}

// The text from 1-based `start`, `count` characters (clipped to the text).
inline QStringView Mid(QStringView text, std::int32_t start, std::int32_t count) {
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (start > Len(text) || count <= 0)
        return {};
    if (count > Len(text) - start + 1)
        count = Len(text) - start + 1;
    return text.mid(start - 1, count);
}

} // namespace svgtext
