#pragma once

#include <QList>
#include <QString>

#include <string>

// The characters of a text as Unicode code points: a surrogate pair is one character (one glyph
// of a font), a lone surrogate becomes U+FFFD.
inline std::u32string SWFCodePoints(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    return std::u32string(codes.cbegin(), codes.cend());
}

// One character as text.
inline QString SWFCharText(char32_t c) {
    return QString::fromUcs4(&c, 1);
}
