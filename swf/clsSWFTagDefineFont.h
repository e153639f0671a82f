#pragma once

#include "swf/SWFTag.h"
#include "swf/clsFontObject.h"

#include <QString>

#include <cstdint>
#include <memory>

// DefineFont (10: glyph shapes only) or DefineFont2 (48: shapes, code table and layout) of one
// font of the font cache. A face name starting with "_" is a device font, written without glyphs.
class clsSWFTagDefineFont : public SWFTag {
public:
    // 1 DefineFont, 2 DefineFont2.
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::int32_t TagNum() const override { return Ver_ == 1 ? 10 : Ver_ == 2 ? 48 : -1; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    bool Italic() const { return Italic_; }
    void Italic(bool value) { Italic_ = value; }
    bool Bold() const { return Bold_; }
    void Bold(bool value) { Bold_ = value; }
    QString FontName() const { return FontName_; }
    void FontName(const QString& value) { FontName_ = value; }
    std::int32_t FontLeading() const { return FontLeading_; }
    void FontLeading(std::int32_t value) { FontLeading_ = value; }
    // Font units added to every glyph advance.
    std::int32_t FontCharSpace() const { return FontCharSpace_; }
    void FontCharSpace(std::int32_t value) { FontCharSpace_ = value; }
    const std::shared_ptr<clsFontObject>& FontObject() const { return FontObject_; }
    void FontObject(std::shared_ptr<clsFontObject> value) { FontObject_ = std::move(value); }

    // Nothing for an embedded font without glyphs (nor for a blank placeholder).
    void Save() override;
    // Every glyph's shape after aligning, its offset from the table start written into entry i of
    // the table (entries of `offsetSize` bytes); for DefineFont2 also the code table's offset.
    void SetGlyphShapes(std::int32_t tableStart, std::int32_t offsetSize);

private:
    bool isDeviceFont() const { return FontName_.startsWith(QLatin1Char('_')); }
    std::int32_t glyphCount() const { return FontObject_ ? FontObject_->GlyphCount() : 0; }

    std::int32_t Ver_ = 2;
    std::int32_t ID_ = 0;
    bool Italic_ = false;
    bool Bold_ = false;
    QString FontName_;
    std::shared_ptr<clsFontObject> FontObject_;
    std::int32_t FontLeading_ = 0;
    std::int32_t FontCharSpace_ = 0;
};
