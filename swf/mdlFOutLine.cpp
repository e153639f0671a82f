/*
 * Font-cache helpers: a character's outline fetched by code point, a 16.16 fixed-point conversion
 * and a code page 932 lookup.
 */
#include "swf/mdlFOutLine.h"

#include "core/vb/cp932.h"

#include <QList>

namespace mdlFOutLine {

fonts::GlyphOutline GetCharOutline(const QString& character, const fonts::FontRequest& logFont) {
    if (logFont.height <= 1 || character.isEmpty()) {
        fonts::GlyphOutline empty;
        empty.request = logFont;
        return empty;
    }
    // left(2) keeps a surrogate pair whole, so a character outside the BMP yields one code point.
    const QList<uint> codes = character.left(2).toUcs4();
    const char32_t code = codes.isEmpty() ? 0 : codes.front();
    return fonts::GetGlyphOutline(logFont, code);
}

float FixedToSingle(std::int32_t fixed) {
    const auto bits = static_cast<std::uint32_t>(fixed);
    // The high half read as int16 carries the sign: 0xFFFF8000 gives -1 + 0.5 = -0.5.
    const auto whole = static_cast<std::int16_t>(bits >> 16);
    const auto fraction = static_cast<std::uint16_t>(bits & 0xFFFF);
    return static_cast<float>(whole) + static_cast<float>(fraction) / 65536.0f;
}

std::uint16_t AnsiCode(char32_t c) {
    if (c > 0xFFFF)
        return '?';
    const std::uint16_t code = vb::cp932::CharCode(static_cast<char16_t>(c));
    return code == vb::cp932::kNoCode ? std::uint16_t('?') : code;
}

} // namespace mdlFOutLine
