#pragma once

#include "core/vb/List.h"
#include "platform/fonts/GlyphOutline.h"
#include "swf/clsFontData.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// The glyph cache of one font and style: one glyph per character held, in the order of the
// characters' codes (Unicode code point, or code page 932 code when blSJis), which is the glyph
// order of the font's definition and of every text record that uses it. A character is a code
// point: one outside the Basic Multilingual Plane is one glyph, not two surrogate halves.
//
// Invariant: FontMap holds each character once, in ascending code order, one character per glyph
// (the i-th character is glyph i - 1).
class clsFontObject {
public:
    // The glyph at a 1-based position; error 9 outside 1..GlyphCount.
    const std::shared_ptr<clsFontData>& FontData(std::int32_t index) const {
        return glyphs_(index);
    }
    auto begin() const { return glyphs_.begin(); }
    auto end() const { return glyphs_.end(); }

    // The font key: face name, "_" and the style ("Bo", "It", "BoIt" or nothing).
    QString FontName() const { return FontName_; }
    void FontName(const QString& value) { FontName_ = value; }
    QString FontMap() const {
        return QString::fromUcs4(FontMap_.data(), static_cast<qsizetype>(FontMap_.size()));
    }
    // The characters of FontMap, one code point per glyph.
    const std::u32string& CodePoints() const { return FontMap_; }
    std::int32_t GlyphCount() const { return static_cast<std::int32_t>(FontMap_.size()); }

    // The first frame of the movie being built that uses the font; 0 = unused. Setting keeps the
    // smaller non-zero frame.
    std::int32_t AuthorFrame() const { return AuthorFrame_; }
    void AuthorFrame(std::int32_t frame);
    void InitAuthorFrame() { AuthorFrame_ = 0; }

    // Code page 932 order when true, code point order when false; changing it re-sorts the
    // glyphs.
    bool blSJis() const { return blSJis_; }
    void blSJis(bool value);

    // 1-based position of the character in FontMap, 0 when the font lacks it.
    std::int32_t GetFontIndex(char32_t character) const;

    // Adds the glyph of `character` from its outline, in code order: after every character with an
    // equal or lower code.
    void AddGlyph(char32_t character, const fonts::GlyphOutline& outline);

    // The code point of the first character, 0 for an empty text.
    static char32_t CharCode(const QString& text);

private:
    char32_t code(char32_t c) const;

    QString FontName_;
    std::u32string FontMap_;
    vb::List<std::shared_ptr<clsFontData>> glyphs_;
    bool blSJis_ = false;
    std::int32_t AuthorFrame_ = 0;
};
