/*
 * Keeps the project's glyph caches, one clsFontObject per face and style, and serves them to movie
 * builders through SWFFontCache. Text symbols feed glyphs in through SetOutLine, which fetches
 * only the outlines of characters not yet held. Builders read positions as font IDs, track each
 * font's first-use frame and ask for definition tags.
 */
#include "swf/clsFontAdmin.h"

#include "model/symbols/clsPropertyText.h"
#include "swf/SWFCodePoints.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/mdlFOutLine.h"

QString clsFontAdmin::FontName(std::int32_t index) const {
    return colFont_.Item(index)->FontName();
}

void clsFontAdmin::blSJis(bool value) {
    blSJis_ = value;
    // Each existing font re-sorts itself, and blSJis_ makes fonts added later start in the same
    // order.
    colFont_.ForEach([value](const std::shared_ptr<clsFontObject>& font) { font->blSJis(value); });
}

QString clsFontAdmin::MkFontName(const QString& face, bool bold, bool italic) {
    // E.g. face "Face", bold and italic gives "Face_BoIt"; neither style gives "Face_".
    return face + QLatin1Char('_') + (bold ? QStringLiteral("Bo") : QString()) +
           (italic ? QStringLiteral("It") : QString());
}

std::int32_t clsFontAdmin::GetIndex(const QString& key) const {
    for (std::int32_t i = 1; i <= colFont_.Count(); ++i)
        if (colFont_.Item(i)->FontName() == key)
            return i;
    // With three fonts, a missing key gives 4, the position it would take if appended.
    return colFont_.Count() + 1;
}

std::shared_ptr<clsFontObject> clsFontAdmin::CinFontObject(const QString& key) {
    if (colFont_.Exists(key))
        return colFont_.Item(key);
    auto font = std::make_shared<clsFontObject>();
    font->FontName(key);
    font->blSJis(blSJis_);
    colFont_.Add(font, key);
    return font;
}

void clsFontAdmin::SetOutLine(const clsPropertyText& text) {
    const QString face = text.FontName();
    const QString key = MkFontName(face, text.FontBold(), text.FontItalic());
    // A device font gets a cache entry under its key, but no outlines are fetched for it.
    if (face.startsWith(QLatin1Char('_'))) {
        CinFontObject(key);
        return;
    }
    // Outlines are requested at 1024 units, the cell height the glyphs are stored in.
    const fonts::FontRequest logFont{face, 1024, text.FontBold(), text.FontItalic()};
    const auto font = CinFontObject(key);
    auto collect = [&](const QString& text) {
        for (const char32_t c : SWFCodePoints(text))
            if (c != U'\r' && c != U'\n' && font->GetFontIndex(c) == 0)
                font->AddGlyph(c, mdlFOutLine::GetCharOutline(SWFCharText(c), logFont));
    };
    collect(text.InitialText());
    if (text.blDynamic())
        collect(text.DefineText());
    // A password field shows and is measured as "*".
    if (text.blDynamic() && text.blPassword())
        collect(QStringLiteral("*"));
}

std::int32_t clsFontAdmin::AuthorFrame(std::int32_t k) const {
    return colFont_.Item(k)->AuthorFrame();
}

void clsFontAdmin::AuthorFrame(std::int32_t k, std::int32_t frame) {
    colFont_.Item(k)->AuthorFrame(frame);
}

void clsFontAdmin::InitAuthorFrame(std::int32_t k) {
    colFont_.Item(k)->InitAuthorFrame();
}

std::shared_ptr<SWFTag> clsFontAdmin::NewFontPlaceholder() {
    return std::make_shared<clsSWFTagDefineFont>();
}

std::shared_ptr<SWFTag> clsFontAdmin::NewDefineFont2(std::int32_t k, const QString& fontName,
                                                     bool italic, bool bold) {
    auto tag = std::make_shared<clsSWFTagDefineFont>();
    tag->Ver(2);
    tag->ID(k);
    tag->FontName(fontName);
    tag->Italic(italic);
    tag->Bold(bold);
    tag->FontObject(colFont_.Item(k));
    tag->FontLeading(0);
    tag->FontCharSpace(16);
    return tag;
}
