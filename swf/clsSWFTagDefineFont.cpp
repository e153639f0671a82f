#include "swf/clsSWFTagDefineFont.h"

#include "core/vb/cp932.h"
#include "swf/mdlFOutLine.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace {

void patch(std::int32_t at, std::int32_t size, std::int32_t value) {
    for (std::int32_t i = 0; i < size; ++i)
        mdlSWFTag::SWFBuffer[at + i] =
            static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

} // namespace

void clsSWFTagDefineFont::SetGlyphShapes(std::int32_t tableStart, std::int32_t offsetSize) {
    const std::int32_t n = glyphCount();
    for (std::int32_t i = 0; i < n; ++i) {
        mdlSWFTag::AlignByte(true);
        patch(tableStart + offsetSize * i, offsetSize, mdlSWFTag::BytePos - tableStart);
        FontObject_->FontData(i + 1)->tagShapeRecords()->Save(1, 0, 3);
    }
    if (Ver_ == 2) {
        mdlSWFTag::AlignByte(true);
        patch(tableStart + offsetSize * n, offsetSize, mdlSWFTag::BytePos - tableStart);
    }
}

void clsSWFTagDefineFont::Save() {
    using namespace mdlSWFTag;
    const std::int32_t n = glyphCount();
    const bool device = isDeviceFont();
    const std::int32_t v = CurrentSWFVersion;
    // The cache's placeholders hold no font; a font without glyphs is still written, since a
    // text field may name it.
    if (!device && !FontObject_)
        return;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    if (Ver_ == 1) {
        const std::int32_t table = BytePos;
        for (std::int32_t i = 0; i < n; ++i)
            SetBytes(2, 0);
        SetGlyphShapes(table, 2);
        FinishLongTag(body);
        return;
    }
    // Device fonts of old players name their character set by the face name's second character.
    const bool japaneseName =
        FontName_.size() > 1 && mdlFOutLine::AnsiCode(FontName_.at(1).unicode()) > 128;
    const std::u32string map = FontObject_ ? FontObject_->CodePoints() : std::u32string();
    bool wideCodes = v >= 6;
    if (v < 6 && n > 0)
        wideCodes = std::any_of(map.begin(), map.end(),
                                [](char32_t c) { return mdlFOutLine::AnsiCode(c) > 0xFF; });
    SetBits(1, n > 0 ? 1 : 0);                            // HasLayout
    SetBits(1, device && v < 6 && japaneseName ? 1 : 0);  // ShiftJIS
    SetBits(1, 0);                                        // SmallText
    SetBits(1, device && v < 6 && !japaneseName ? 1 : 0); // ANSI
    SetBits(1, n > 0 ? 1 : 0);                            // WideOffsets
    SetBits(1, wideCodes ? 1 : 0);
    SetBits(1, Italic_ ? 1 : 0);
    SetBits(1, Bold_ ? 1 : 0);
    SetBytes(1, v < 6 ? 0 : device ? (japaneseName ? 2 : 1) : 2);
    // The length is one byte: a longer name is cut rather than corrupting the tag.
    QByteArray name = v >= 6 ? FontName_.toUtf8() : vb::cp932::Encode(FontName_);
    name.truncate(255);
    SetBytes(1, static_cast<std::int32_t>(name.size()));
    SetByteArray(name);
    SetBytes(2, n);
    if (n == 0) {
        SetBytes(2, 2); // CodeTableOffset, no code table
        FinishLongTag(body);
        return;
    }
    const std::int32_t table = BytePos;
    for (std::int32_t i = 0; i <= n; ++i)
        SetBytes(4, 0);
    SetGlyphShapes(table, 4);
    for (const char32_t c : map) {
        // The table holds 16-bit codes: a character beyond them keeps its glyph under U+FFFD,
        // which also keeps the table in ascending order.
        if (v >= 6)
            SetBytes(2, c <= 0xFFFF ? static_cast<std::int32_t>(c) : 0xFFFD);
        else if (wideCodes)
            SetBytes(2, mdlFOutLine::AnsiCode(c));
        else
            SetBytes(1, mdlFOutLine::AnsiCode(c));
    }
    SetBytes(2, 0);    // FontAscent: glyphs are placed by the top of their cell
    SetBytes(2, 1024); // FontDescent
    SetBytes(2, FontLeading_);
    for (const auto& glyph : *FontObject_)
        SetBytes(2, glyph->CellIncX() + FontCharSpace_);
    for (std::int32_t i = 0; i < n; ++i)
        SetRect(0, 0, 0, 0);
    SetBytes(2, 0); // KerningCount
    FinishLongTag(body);
}
