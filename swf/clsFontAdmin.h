#pragma once

#include "core/vb/KeyedCollection.h"
#include "swf/SWFFontCache.h"
#include "swf/clsFontObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsPropertyText;

// The project's font cache: one glyph cache per face and style, keyed by the font key. The
// 1-based position of a font is its character ID in every movie built with the cache; fonts are
// only ever appended.
class clsFontAdmin : public SWFFontCache {
public:
    std::int32_t FontCount() const override { return colFont_.Count(); }
    // The font key of the font at a 1-based position.
    QString FontName(std::int32_t index) const override;
    const std::shared_ptr<clsFontObject>& FontObject(std::int32_t index) const {
        return colFont_.Item(index);
    }
    // Sets the order of every font (code page 932 order when true), each re-sorting itself; fonts
    // added later take the same order.
    void blSJis(bool value);
    bool blSJis() const { return blSJis_; }

    // face & "_" & ("Bo" when bold) & ("It" when italic).
    static QString MkFontName(const QString& face, bool bold, bool italic);
    // The 1-based position of the font with exactly this key; FontCount() + 1 when there is none.
    std::int32_t GetIndex(const QString& key) const;
    // The font stored under the key (letter case ignored), appended when missing.
    std::shared_ptr<clsFontObject> CinFontObject(const QString& key);
    // Adds the glyphs of a text symbol: its initial text and, for a dynamic field, its characters
    // to embed (line breaks left out), each character fetched once. A device font (a face name
    // starting with "_") is registered without glyphs.
    void SetOutLine(const clsPropertyText& text);

    // SWFFontCache.
    std::int32_t AuthorFrame(std::int32_t k) const override;
    void AuthorFrame(std::int32_t k, std::int32_t frame) override;
    void InitAuthorFrame(std::int32_t k) override;
    std::shared_ptr<SWFTag> NewFontPlaceholder() override;
    std::shared_ptr<SWFTag> NewDefineFont2(std::int32_t k, const QString& fontName, bool italic,
                                           bool bold) override;

private:
    vb::KeyedCollection<std::shared_ptr<clsFontObject>> colFont_;
    bool blSJis_ = false;
};
