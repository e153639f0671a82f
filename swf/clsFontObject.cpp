#include "swf/clsFontObject.h"

#include "swf/mdlFOutLine.h"

void clsFontObject::AuthorFrame(std::int32_t frame) {
    if (AuthorFrame_ == 0 || frame < AuthorFrame_)
        AuthorFrame_ = frame;
}

std::uint16_t clsFontObject::CharCode(const QString& text) {
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

std::uint16_t clsFontObject::code(QChar c) const {
    return blSJis_ ? mdlFOutLine::AnsiCode(c) : c.unicode();
}

std::int32_t clsFontObject::GetFontIndex(QChar character) const {
    return static_cast<std::int32_t>(FontMap_.indexOf(character)) + 1;
}

void clsFontObject::AddGlyph(QChar character, const fonts::GlyphOutline& outline) {
    auto records = std::make_shared<clsSWFTShapeRecords>();
    records->SetFill0(1);
    for (const fonts::OutlinePolygon& polygon : outline.polygons) {
        records->MovePenTo(polygon.start.x, polygon.start.y);
        const fonts::OutlinePoint* last = nullptr;
        for (const fonts::OutlineCurve& curve : polygon.curves) {
            const auto& p = curve.points;
            if (curve.type == 1) {
                for (const auto& point : p)
                    records->DrawLineTo(point.x, point.y);
            } else if (curve.type == 2 && p.size() >= 2) {
                // Off-curve points with implied on-curve midpoints between them.
                for (size_t k = 0; k + 2 < p.size(); ++k)
                    records->DrawCurveTo(p[k].x, p[k].y, (p[k].x + p[k + 1].x) / 2,
                                         (p[k].y + p[k + 1].y) / 2);
                records->DrawCurveTo(p[p.size() - 2].x, p[p.size() - 2].y, p.back().x, p.back().y);
            } else {
                continue;
            }
            if (!p.empty())
                last = &p.back();
        }
        if (last && (last->x != polygon.start.x || last->y != polygon.start.y))
            records->DrawLineTo(polygon.start.x, polygon.start.y);
    }
    auto glyph = std::make_shared<clsFontData>();
    glyph->CellIncX(static_cast<std::int16_t>(outline.cellIncX));
    glyph->tagShapeRecords(std::move(records));

    const std::uint16_t mine = code(character);
    std::int32_t p = 0;
    for (qsizetype i = 0; i < FontMap_.size(); ++i)
        if (code(FontMap_.at(i)) > mine) {
            p = static_cast<std::int32_t>(i) + 1;
            break;
        }
    if (p == 0) {
        glyphs_.Add(std::move(glyph));
        FontMap_.append(character);
    } else {
        glyphs_.AddBefore(std::move(glyph), p);
        FontMap_.insert(p - 1, character);
    }
}

void clsFontObject::blSJis(bool value) {
    if (value == blSJis_)
        return;
    blSJis_ = value;
    if (FontMap_.isEmpty())
        return;
    // Insertion sort of characters and glyphs together: a character that moves down lands after
    // the last character with a strictly lower code.
    std::uint16_t previous = code(FontMap_.at(0));
    for (qsizetype i = 1; i < FontMap_.size(); ++i) {
        const QChar c = FontMap_.at(i);
        const std::uint16_t mine = code(c);
        if (mine >= previous) {
            previous = mine;
            continue;
        }
        qsizetype j = i;
        while (j > 0 && code(FontMap_.at(j - 1)) >= mine)
            --j;
        FontMap_.remove(i, 1);
        FontMap_.insert(j, c);
        auto glyph = glyphs_(static_cast<std::int32_t>(i) + 1);
        glyphs_.Remove(static_cast<std::int32_t>(i) + 1);
        glyphs_.AddBefore(std::move(glyph), static_cast<std::int32_t>(j) + 1);
    }
}
