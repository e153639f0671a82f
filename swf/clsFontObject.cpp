/*
 * Maintains one font's glyph cache: platform outlines become SWF shape records, and characters and
 * glyphs are kept side by side in code order. AddGlyph inserts at the sorted place and blSJis
 * re-sorts both lists, so GetFontIndex positions are glyph positions.
 */
#include "swf/clsFontObject.h"

#include "swf/SWFCodePoints.h"
#include "swf/mdlFOutLine.h"

void clsFontObject::AuthorFrame(std::int32_t frame) {
    // 0 means unset, so the first frame given is always taken and later only a smaller one: 5,
    // then 3, then 7 leaves 3.
    if (AuthorFrame_ == 0 || frame < AuthorFrame_)
        AuthorFrame_ = frame;
}

char32_t clsFontObject::CharCode(const QString& text) {
    // Two UTF-16 units are enough to hold a surrogate pair, which gives one code point.
    const std::u32string codes = SWFCodePoints(text.left(2));
    return codes.empty() ? 0 : codes.front();
}

char32_t clsFontObject::code(char32_t c) const {
    return blSJis_ ? mdlFOutLine::AnsiCode(c) : c;
}

std::int32_t clsFontObject::GetFontIndex(char32_t character) const {
    const size_t at = FontMap_.find(character);
    return at == std::u32string::npos ? 0 : static_cast<std::int32_t>(at) + 1;
}

void clsFontObject::AddGlyph(char32_t character, const fonts::GlyphOutline& outline) {
    auto records = std::make_shared<clsSWFTShapeRecords>();
    records->SetFill0(1);
    for (const fonts::OutlinePolygon& polygon : outline.polygons) {
        records->MovePenTo(polygon.start.x, polygon.start.y);
        const fonts::OutlinePoint* last = nullptr;
        for (const fonts::OutlineCurve& curve : polygon.curves) {
            const auto& p = curve.points;
            // Type 1 is drawn as straight lines and type 2 as a quadratic spline; any other type
            // is skipped and leaves `last` unchanged.
            if (curve.type == 1) {
                for (const auto& point : p)
                    records->DrawLineTo(point.x, point.y);
            } else if (curve.type == 2 && p.size() >= 2) {
                // Off-curve points with implied on-curve midpoints between them.
                for (size_t k = 0; k + 2 < p.size(); ++k)
                    records->DrawCurveTo(p[k].x, p[k].y, (p[k].x + p[k + 1].x) / 2,
                                         (p[k].y + p[k + 1].y) / 2);
                // For points a, b, c: one curve with control a to the midpoint of a and b, then
                // this one with control b ending on c.
                records->DrawCurveTo(p[p.size() - 2].x, p[p.size() - 2].y, p.back().x, p.back().y);
            } else {
                continue;
            }
            if (!p.empty())
                last = &p.back();
        }
        // The outline is closed with a line when its last point does not return to the start.
        if (last && (last->x != polygon.start.x || last->y != polygon.start.y))
            records->DrawLineTo(polygon.start.x, polygon.start.y);
    }
    auto glyph = std::make_shared<clsFontData>();
    glyph->CellIncX(static_cast<std::int16_t>(outline.cellIncX));
    glyph->tagShapeRecords(std::move(records));

    const char32_t mine = code(character);
    std::int32_t p = 0;
    for (size_t i = 0; i < FontMap_.size(); ++i)
        if (code(FontMap_[i]) > mine) {
            p = static_cast<std::int32_t>(i) + 1;
            break;
        }
    if (p == 0) {
        glyphs_.Add(std::move(glyph));
        FontMap_.push_back(character);
    } else {
        glyphs_.AddBefore(std::move(glyph), p);
        FontMap_.insert(static_cast<size_t>(p - 1), 1, character);
    }
}

void clsFontObject::blSJis(bool value) {
    if (value == blSJis_)
        return;
    blSJis_ = value;
    if (FontMap_.empty())
        return;
    // Insertion sort of characters and glyphs together: a character that moves down lands after
    // the last character with a strictly lower code.
    char32_t previous = code(FontMap_[0]);
    for (size_t i = 1; i < FontMap_.size(); ++i) {
        const char32_t c = FontMap_[i];
        const char32_t mine = code(c);
        // After a move, the element now at i is the one formerly at i - 1, whose code is still
        // `previous`.
        if (mine >= previous) {
            previous = mine;
            continue;
        }
        size_t j = i;
        while (j > 0 && code(FontMap_[j - 1]) >= mine)
            --j;
        FontMap_.erase(i, 1);
        FontMap_.insert(j, 1, c);
        // The glyph follows its character, at the 1-based positions of the same indexes.
        auto glyph = glyphs_(static_cast<std::int32_t>(i) + 1);
        glyphs_.Remove(static_cast<std::int32_t>(i) + 1);
        glyphs_.AddBefore(std::move(glyph), static_cast<std::int32_t>(j) + 1);
    }
}
