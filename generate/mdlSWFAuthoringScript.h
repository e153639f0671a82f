#pragma once

#include "swf/ScriptEventBlock.h"

#include <QString>

#include <cstdint>

// The character scanners of the script preprocessor and the parser of button and clip-action
// scripts. Positions are 1-based; a scanner that runs off the end gives a position beyond the
// length. Blanks are space, U+3000, tab, CR and LF; comments are "//" to the next CR LF and
// "/*" to "*/".
namespace mdlSWFAuthoring {

// The first position at or after `start` that is neither a blank nor in a comment (an
// unclosed line comment gives length + 2, an unclosed block comment length + 1).
std::int32_t SkipSpaceComment(const QString& text, std::int32_t start);
// The same, passing over the separators . , ( ) { } [ ] = ; < > + - * / ^ % & | : ? ! too.
std::int32_t SkipSeparators(const QString& text, std::int32_t start);
// The first blank, comment start or character equal to a delimiter (an empty delimiter
// matches nothing) at or after `start`; length + 1 when there is none.
std::int32_t FindTokenEnd(const QString& text, std::int32_t start, const QString& delimiter1,
                          const QString& delimiter2);
// The first separator other than `allowed` at or after `start`; length + 1 when there is none.
std::int32_t FindNameEnd(const QString& text, std::int32_t start, QChar allowed);
// The "}" that closes the block whose "{" stands just before `start`; 0 when the text ends
// first. Comments are passed over; braces in string literals count.
std::int32_t FindBlockEnd(const QString& text, std::int32_t start);

// The key of a quoted key string at or after `position`: one character, an escaped quote or
// backslash, or a key name in angle brackets ("<Left>"). 0 when there is none or it is not a key;
// otherwise `position` moves past the closing quote.
std::int32_t ParseKeyCode(const QString& text, std::int32_t& position);
// The event bit of a handler name (any case): button conditions in mode 1, clip events of the
// on(...) names in mode 2; 0 for an unknown name.
std::int32_t GetButtonEventFlag(const QString& name, std::int32_t mode);
// The clip event bit of an onClipEvent(...) name (any case); 0 for an unknown name.
std::int32_t GetClipEventFlag(const QString& name);
// Reads the names of an event list from `position` (after "(") up to ")": the OR of their bits,
// with `position` after the ")". 0 with `error` and `position` at the faulty name otherwise.
std::int32_t ParseEventList(const QString& text, std::int32_t& position, bool clipNames,
                            std::int32_t mode, QString& error, std::uint8_t& keyCode);
// Reads the next on(...) or onClipEvent(...) handler at or after `position`: true with the block
// and `position` on its closing "}"; true with `position` 0 when only blanks and comments are
// left; false with the error text and its position in the block. `mode` 1 reads a button
// script, 2 a clip-action script (on(...) handlers there need SWF 6).
bool ParseEventBlock(const QString& text, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode);

} // namespace mdlSWFAuthoring
