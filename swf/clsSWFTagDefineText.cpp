#include "swf/clsSWFTagDefineText.h"

#include "swf/SWFCodePoints.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

#include <algorithm>

namespace {

constexpr char32_t kLF = U'\n';

} // namespace

void clsSWFTagDefineText::Text(const QString& value) {
    Text_ = SWFLineBreaks(value);
    chars_ = SWFCodePoints(Text_);
}

void clsSWFTagDefineText::computeAdvances() {
    minAdvance_ = 0;
    maxAdvance_ = 0;
    bool first = true;
    if (!FontObject_)
        return;
    for (const auto& glyph : *FontObject_) {
        const auto advance = static_cast<std::int32_t>(static_cast<std::int64_t>(FontSize_) *
                                                       glyph->CellIncX() / 1024);
        glyph->Advance(advance);
        minAdvance_ = first ? advance : std::min(minAdvance_, advance);
        maxAdvance_ = first ? advance : std::max(maxAdvance_, advance);
        first = false;
    }
}

void clsSWFTagDefineText::LayoutText(bool recompute, RECT& bounds) {
    lines_.assign(1, Line{});
    glyphs_.clear();
    if (recompute)
        computeAdvances();
    std::int32_t x = 0;
    std::int32_t top = 0;
    std::int32_t bottom = FontSize_;
    std::int32_t smallestTop = 0;
    std::int32_t largestBottom = FontSize_;
    for (const char32_t c : chars_) {
        if (c == kLF) {
            lines_.push_back(Line{});
            top = bottom + FontLeading_;
            bottom = top + FontSize_;
            smallestTop = std::min(smallestTop, top);
            largestBottom = std::max(largestBottom, bottom);
            x = 0;
            continue;
        }
        // Glyph 0 of the font for a character it lacks: error 9.
        const std::int32_t advance = FontObject_->FontData(FontObject_->GetFontIndex(c))->Advance();
        glyphs_.push_back({x, top, advance, static_cast<std::int32_t>(lines_.size()) - 1});
        Line& line = lines_.back();
        line.min = std::min(line.min, x);
        line.max = std::max(line.max, x + advance);
        x += advance + FontCharSpace_;
    }
    Width_ = 0;
    for (const Line& line : lines_)
        Width_ = std::max(Width_, line.max - line.min);
    topOffset_ = -smallestTop;
    bounds = RECT{0, 0, Width_, largestBottom - smallestTop};
}

std::int32_t clsSWFTagDefineText::lineOffset(const Line& line) const {
    switch (Alignment_) {
    case 1:
        return Width_ - line.max;
    case 2:
        return (Width_ - line.max - line.min) / 2;
    default:
        return -line.min;
    }
}

void clsSWFTagDefineText::GetCharCenter(std::int32_t n, PointF& point) const {
    const Glyph& g = glyphs_.at(static_cast<size_t>(n));
    point.x = static_cast<float>(g.advance) / 2.0f +
              static_cast<float>(lineOffset(lines_.at(static_cast<size_t>(g.line))) + g.x);
    point.y = static_cast<float>(FontSize_) / 2.0f + static_cast<float>(g.top);
}

std::int32_t clsSWFTagDefineText::GetWidth4FitMode(std::int32_t& startOffset) {
    computeAdvances();
    std::int32_t s = 0;
    std::int32_t smallest = 0;
    std::int32_t largest = 0;
    bool first = true;
    for (const char32_t c : chars_) {
        if (c == kLF)
            continue;
        const std::int32_t advance = FontObject_->FontData(FontObject_->GetFontIndex(c))->Advance();
        if (!first)
            s += advance / 2;
        first = false;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        s += advance / 2 + FontCharSpace_;
    }
    startOffset = -smallest;
    return largest - smallest;
}

void clsSWFTagDefineText::Save() {
    using namespace mdlSWFTag;
    if (PlaceCnt_ == 0)
        return;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    RECT bounds;
    LayoutText(true, bounds);
    SetRect(0, bounds.right, 0, bounds.bottom);
    SetMatrixRecord(SWFMatrix{0x10000, 0x10000, 0, 0, 0, 0});
    const std::int32_t glyphBits = GetBitLength(FontObject_->GlyphCount() - 1, true);
    const std::int32_t advanceBits = MaxValue(GetBitLength(maxAdvance_ + FontCharSpace_, false),
                                              GetBitLength(minAdvance_ + FontCharSpace_, false));
    SetBytes(1, glyphBits);
    SetBytes(1, advanceBits);
    SetTextRecords(glyphBits, advanceBits);
    FinishLongTag(body);
}

void clsSWFTagDefineText::SetTextRecords(std::int32_t glyphBits, std::int32_t advanceBits) {
    using namespace mdlSWFTag;
    // The glyph count field holds 7 bits before SWF 7 and 8 bits from it: longer runs are split
    // into records of their own, each starting where the previous one ended.
    const size_t maxRun = CurrentSWFVersion >= 7 ? 255 : 127;
    std::int32_t y = topOffset_;
    std::int32_t line = 0;
    size_t glyph = 0; // index into the glyph table of the layout
    size_t i = 0;
    const size_t n = chars_.size();
    while (i < n) {
        while (i < n && chars_[i] == kLF) {
            ++line;
            y += FontLeading_ + FontSize_;
            ++i;
        }
        if (i >= n)
            break;
        size_t end = i;
        while (end < n && chars_[end] != kLF)
            ++end;
        const std::int32_t offset = lineOffset(lines_.at(static_cast<size_t>(line)));
        for (size_t start = i; start < end; start += maxRun) {
            const size_t count = std::min(maxRun, end - start);
            AlignByte(true);
            SetBits(1, 1);   // TextRecordType
            SetBits(3, 0);   // StyleFlagsReserved
            SetBits(4, 0xF); // HasFont, HasColor, HasYOffset, HasXOffset
            SetBytes(2, FontID_);
            SetBytes(1, color_.red);
            SetBytes(1, color_.green);
            SetBytes(1, color_.blue);
            if (Ver_ == 2)
                SetBytes(1, 255);
            SetBytes(2, offset + glyphs_.at(glyph).x);
            SetBytes(2, y);
            SetBytes(2, FontSize_);
            SetBytes(1, static_cast<std::int32_t>(count));
            for (size_t k = start; k < start + count; ++k, ++glyph) {
                SetBits(glyphBits, FontObject_->GetFontIndex(chars_[k]) - 1);
                SetBits(advanceBits, glyphs_.at(glyph).advance + FontCharSpace_);
            }
        }
        i = end;
    }
    AlignByte(true);
    SetBytes(1, 0);
}
