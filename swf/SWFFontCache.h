#pragma once

#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>
#include <memory>

// What the movie builder needs of the font cache. Fonts are numbered from 1 in the cache's
// order; font k owns character ID k in every movie built with the cache.
class SWFFontCache {
public:
    virtual ~SWFFontCache() = default;
    virtual std::int32_t FontCount() const = 0;
    // The font key of font k: the face name, "_" and "Bo" when bold, "It" when italic.
    virtual QString FontName(std::int32_t k) const = 0;
    // The first frame that uses font k, 0 when none does.
    virtual std::int32_t AuthorFrame(std::int32_t k) const = 0;
    // Keeps the smallest non-zero frame it is given.
    virtual void AuthorFrame(std::int32_t k, std::int32_t frame) = 0;
    virtual void InitAuthorFrame(std::int32_t k) = 0;
    // A blank font definition that only holds the place of its ID; never written.
    virtual std::shared_ptr<SWFTag> NewFontPlaceholder() = 0;
    // The DefineFont2 of font k with ID k, the given name and style, leading 0 and character
    // spacing 16, its glyphs taken from the font.
    virtual std::shared_ptr<SWFTag> NewDefineFont2(std::int32_t k, const QString& fontName,
                                                   bool italic, bool bold) = 0;
};
