#pragma once

#include "platform/fonts/GlyphOutline.h"

#include <QString>

#include <cstdint>

// The outline of one character for the font cache: contours of polylines and quadratic
// B-splines in a face asked for at a cell height (normally 1024 units), y downwards from the
// ascent line, with the advance (cell increment) and the ascent.
namespace mdlFOutLine {

// The outline of the first character of `character` (a surrogate pair counts as one), fetched by
// its Unicode code point. A request height of 1 or less, or an empty string, gives an empty
// record.
fonts::GlyphOutline GetCharOutline(const QString& character, const fonts::FontRequest& logFont);

// A 16.16 fixed-point value: the signed integer part plus the unsigned fraction / 65536.
float FixedToSingle(std::int32_t fixed);

// The code of a character (a code point) in code page 932 as an unsigned 16-bit value (lead * 256
// + trail for a two-byte character); a character the code page lacks has the code of its
// substitute, "?".
std::uint16_t AnsiCode(char32_t c);

} // namespace mdlFOutLine
