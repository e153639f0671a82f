/*
 * Lays out a static text line by line and writes it as a DefineText tag. LayoutText fills the line
 * extents and a glyph table with each glyph's position, advance, line and font index, using the
 * advances computeAdvances scales from the font size. runs splits each line into records short
 * enough for the glyph count field. recordSpace picks a power-of-two scale and an origin so that
 * record offsets fit 16 bits, and Save writes the bounds, a matrix of that scale and origin, the
 * bit widths and, through SetTextRecords, the records. SetTextRecords reads glyphs_, lines_ and
 * space_, so it depends on Save having set them first.
 */
#include "swf/clsSWFTagDefineText.h"

#include "swf/SWFCodePoints.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

#include <algorithm>

namespace {

constexpr char32_t kLF = U'\n';

// The range of a record's XOffset and YOffset, and of its TextHeight.
constexpr std::int64_t kSI16Min = -32768;
constexpr std::int64_t kSI16Max = 32767;
constexpr std::int64_t kUI16Max = 65535;

// v / scale, rounded to the nearest (halves up).
std::int64_t scaledDown(std::int64_t v, std::int64_t scale) {
    // Adds half a step, then floors: v = 5, scale = 2 gives 3, and v = -5 gives a = -4 and -2. A
    // negative a is floored by ceiling division of its magnitude, since / truncates toward zero.
    const std::int64_t a = v + scale / 2;
    return a >= 0 ? a / scale : -((-a + scale - 1) / scale);
}

} // namespace

void clsSWFTagDefineText::Text(const QString& value) {
    // chars_ is what layout and runs iterate, so text set here keeps both in step with Text_.
    Text_ = SWFLineBreaks(value);
    chars_ = SWFCodePoints(Text_);
}

void clsSWFTagDefineText::computeAdvances() {
    // Both are reset first, so a missing font leaves them at 0.
    minAdvance_ = 0;
    maxAdvance_ = 0;
    bool first = true;
    if (!FontObject_)
        return;
    for (const auto& glyph : *FontObject_) {
        // CellIncX is scaled by FontSize / 1024 and truncated, so size 240 with CellIncX 512 gives
        // 120; the 64-bit product keeps large sizes from overflowing.
        const auto advance = static_cast<std::int32_t>(static_cast<std::int64_t>(FontSize_) *
                                                       glyph->CellIncX() / 1024);
        // Stored on the glyph, where LayoutText and GetWidth4FitMode read it back through
        // FontData.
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
            // Each next line starts FontLeading below the previous bottom: size 200 and leading 40
            // put line two at 240..440.
            top = bottom + FontLeading_;
            bottom = top + FontSize_;
            // A top only falls below 0 when FontLeading is less than -FontSize.
            smallestTop = std::min(smallestTop, top);
            largestBottom = std::max(largestBottom, bottom);
            x = 0;
            continue;
        }
        // Glyph 0 of the font for a character it lacks: error 9.
        const std::int32_t index = FontObject_->GetFontIndex(c);
        const std::int32_t advance = FontObject_->FontData(index)->Advance();
        // The glyph table holds chars_ in order without the LFs, which runs relies on to step
        // through it.
        glyphs_.push_back({x, top, advance, static_cast<std::int32_t>(lines_.size()) - 1, index});
        Line& line = lines_.back();
        line.min = std::min(line.min, x);
        line.max = std::max(line.max, x + advance);
        // FontCharSpace can be negative and move x left, which is why the line keeps a minimum as
        // well as a maximum.
        x += advance + FontCharSpace_;
    }
    Width_ = 0;
    for (const Line& line : lines_)
        Width_ = std::max(Width_, line.max - line.min);
    // Shifts every line so that the highest top lands at 0 when runs places the records.
    topOffset_ = -smallestTop;
    bounds = RECT{0, 0, Width_, largestBottom - smallestTop};
}

std::int32_t clsSWFTagDefineText::lineOffset(const Line& line) const {
    // 1 right-aligns and 2 centres; any other value left-aligns. With Width 500 and a line
    // spanning 0..300, right gives 200 and centre 100.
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
    // Uses the glyph's layout top without topOffset_; n must index the table built by the last
    // LayoutText, or at throws.
    point.x = static_cast<float>(g.advance) / 2.0f +
              static_cast<float>(lineOffset(lines_.at(static_cast<size_t>(g.line))) + g.x);
    point.y = static_cast<float>(FontSize_) / 2.0f + static_cast<float>(g.top);
}

// Places glyph centres as if on one line, skipping LFs: each step is half of each advance plus
// FontCharSpace. With advances 100 and 60 and no char space, the centres lie at 0 and 80, giving
// 80 and a startOffset of 0.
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

std::vector<clsSWFTagDefineText::Run> clsSWFTagDefineText::runs() const {
    // The glyph count field holds 7 bits before SWF 7 and 8 bits from it: longer lines are split
    // into records of their own, each starting where the previous one ended.
    const std::int32_t maxRun = mdlSWFTag::CurrentSWFVersion >= 7 ? 255 : 127;
    std::vector<Run> out;
    std::int32_t y = topOffset_;
    std::int32_t line = 0;
    size_t glyph = 0; // index into the glyph table of the layout
    size_t i = 0;
    const size_t n = chars_.size();
    while (i < n) {
        // Consecutive LFs step down several lines; an empty line gives no record.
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
        for (size_t left = end - i; left > 0;) {
            const auto count = static_cast<std::int32_t>(std::min<size_t>(maxRun, left));
            // 300 glyphs at SWF 6 give runs of 127, 127 and 46, and glyph moves on by each count.
            out.push_back({offset + glyphs_.at(glyph).x, y, glyph, count});
            glyph += static_cast<size_t>(count);
            left -= static_cast<size_t>(count);
        }
        i = end;
    }
    return out;
}

clsSWFTagDefineText::RecordSpace
clsSWFTagDefineText::recordSpace(const std::vector<Run>& runs) const {
    RecordSpace space;
    if (runs.empty())
        return space;
    std::int64_t xMin = runs.front().x, xMax = xMin, yMin = runs.front().y, yMax = yMin;
    for (const Run& r : runs) {
        xMin = std::min<std::int64_t>(xMin, r.x);
        xMax = std::max<std::int64_t>(xMax, r.x);
        yMin = std::min<std::int64_t>(yMin, r.y);
        yMax = std::max<std::int64_t>(yMax, r.y);
    }
    // The smallest power of two that brings both spreads, and the height, within 16 bits.
    while (xMax - xMin > kUI16Max * space.scale || yMax - yMin > kUI16Max * space.scale ||
           FontSize_ > kUI16Max * space.scale)
        space.scale *= 2;
    // Origin 0 while the records fit around it; else the lowest start maps to the range's bottom.
    auto origin = [&](std::int64_t lo, std::int64_t hi) -> std::int64_t {
        if (scaledDown(lo, space.scale) >= kSI16Min && scaledDown(hi, space.scale) <= kSI16Max)
            return 0;
        // The origin maps lo to -32768 after scaling: lo = 40000 at scale 1 gives origin 72768.
        return lo - kSI16Min * space.scale;
    };
    space.originX = origin(xMin, xMax);
    space.originY = origin(yMin, yMax);
    return space;
}

std::int32_t clsSWFTagDefineText::toRecords(std::int64_t value, std::int64_t origin) const {
    // Record units come from layout units by subtracting the origin and dividing by the scale,
    // rounded.
    return static_cast<std::int32_t>(scaledDown(value - origin, space_.scale));
}

std::int32_t clsSWFTagDefineText::recordAdvance(std::int64_t x, const Glyph& glyph) const {
    const std::int64_t next = x + glyph.advance + FontCharSpace_;
    // Each advance is the difference of rounded positions, so rounding errors do not build up
    // along a run.
    return toRecords(next, space_.originX) - toRecords(x, space_.originX);
}

void clsSWFTagDefineText::Save() {
    using namespace mdlSWFTag;
    // An unplaced text writes nothing.
    if (PlaceCnt_ == 0)
        return;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    RECT bounds;
    LayoutText(true, bounds);
    SetRect(0, bounds.right, 0, bounds.bottom);
    const std::vector<Run> records = runs();
    space_ = recordSpace(records);
    // The scale in 16.16 fixed point: scale 2 gives 0x20000, drawing the scaled records back at
    // layout size, and the origin passed alongside undoes its subtraction in toRecords.
    const auto scale = static_cast<std::int32_t>(space_.scale * 0x10000); // 16.16
    SetMatrixRecord(SWFMatrix{scale, scale, 0, 0, static_cast<std::int32_t>(space_.originX),
                              static_cast<std::int32_t>(space_.originY)});
    // Indices are written one lower, so GlyphCount - 1 is the largest value the field must hold.
    const std::int32_t glyphBits = GetBitLength(FontObject_->GlyphCount() - 1, true);
    // Starts from the layout's advance range and is then widened by every advance actually
    // written, since scaling and rounding can change them.
    std::int32_t advanceBits = MaxValue(GetBitLength(maxAdvance_ + FontCharSpace_, false),
                                        GetBitLength(minAdvance_ + FontCharSpace_, false));
    for (const Run& r : records) {
        std::int64_t x = r.x;
        for (size_t g = r.first; g < r.first + static_cast<size_t>(r.count); ++g) {
            const Glyph& glyph = glyphs_[g];
            advanceBits = MaxValue(advanceBits, GetBitLength(recordAdvance(x, glyph), false));
            x += glyph.advance + FontCharSpace_;
        }
    }
    SetBytes(1, glyphBits);
    SetBytes(1, advanceBits);
    SetTextRecords(glyphBits, advanceBits);
    FinishLongTag(body);
}

void clsSWFTagDefineText::SetTextRecords(std::int32_t glyphBits, std::int32_t advanceBits) {
    using namespace mdlSWFTag;
    // Rebuilt here from the same layout, so the runs match those Save measured.
    for (const Run& r : runs()) {
        AlignByte(true);
        SetBits(1, 1);   // TextRecordType
        SetBits(3, 0);   // StyleFlagsReserved
        // Every record repeats font, colour and both offsets.
        SetBits(4, 0xF); // HasFont, HasColor, HasYOffset, HasXOffset
        SetBytes(2, FontID_);
        SetBytes(1, color_.red);
        SetBytes(1, color_.green);
        SetBytes(1, color_.blue);
        // Only version 2 writes an alpha byte.
        if (Ver_ == 2)
            SetBytes(1, 255);
        SetBytes(2, toRecords(r.x, space_.originX));
        SetBytes(2, toRecords(r.y, space_.originY));
        // The height is scaled like the offsets but without an origin.
        SetBytes(2, toRecords(FontSize_, 0));
        SetBytes(1, r.count);
        std::int64_t x = r.x;
        for (size_t g = r.first; g < r.first + static_cast<size_t>(r.count); ++g) {
            const Glyph& glyph = glyphs_[g];
            // Glyph index 1 is written as 0.
            SetBits(glyphBits, glyph.index - 1);
            SetBits(advanceBits, recordAdvance(x, glyph));
            x += glyph.advance + FontCharSpace_;
        }
    }
    // The records end with one zero byte on a byte boundary.
    AlignByte(true);
    SetBytes(1, 0);
}
