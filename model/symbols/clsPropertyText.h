#pragma once

#include "model/symbols/FontColorProperties.h"
#include "model/symbols/PropertyObject.h"
#include "platform/fonts/GlyphOutline.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsPropertySprite;
class clsSymbolData;

// The property object of a text symbol (symbol type 4): the text, its font, style, colour,
// alignment and box size, the kind of text field the movie gets (static, dynamic, or static
// letters laid along a vector shape), the advanced anti-aliasing settings and the settings of the
// fit to a shape. Generation keeps two caches here (FontMap, inSprite) that are never saved or
// copied.
class clsPropertyText : public PropertyObject, public FontColorProperties {
public:
    clsPropertyText();

    std::int32_t eType() const { return 4; }
    QString TypeText() const override;

    // Generation's cache: the distinct characters of the text in order of first appearance.
    QString FontMap() const { return FontMap_; }
    void FontMap(const QString& value) { FontMap_ = value; }
    // The text; for a dynamic field its initial content.
    QString InitialText() const override { return InitialText_; }
    void InitialText(const QString& value) { InitialText_ = value; }
    // Characters embedded in addition for a dynamic field.
    QString DefineText() const { return DefineText_; }
    void DefineText(const QString& value) { DefineText_ = value; }
    QString FontName() const { return FontName_; }
    void FontName(const QString& value) { FontName_ = value; }
    // Pixels (the movie uses FontSize * 20 twips).
    std::int32_t FontSize() const { return FontSize_; }
    void FontSize(std::int32_t value) { FontSize_ = value; }
    float FontLeading() const { return FontLeading_; }
    void FontLeading(float value) { FontLeading_ = value; }
    float FontCharSpace() const { return FontCharSpace_; }
    // Keeps the nearest tenth.
    void FontCharSpace(float value);
    bool FontBold() const { return FontBold_; }
    void FontBold(bool value) { FontBold_ = value; }
    bool FontItalic() const { return FontItalic_; }
    void FontItalic(bool value) { FontItalic_ = value; }
    // 0 left, 1 right, 2 centre.
    std::int32_t Alignment() const { return Alignment_; }
    void Alignment(std::int32_t value) { Alignment_ = value; }

    // The outline number of each character of the text (CR LF counted as one CR, which gets -1),
    // and the outlines, one per distinct character; filled by MakeOutlines only.
    std::vector<std::int32_t> TextIndexes() const { return TextIndexes_; }
    void TextIndexes(std::vector<std::int32_t> value) { TextIndexes_ = std::move(value); }
    std::vector<fonts::GlyphOutline> GlyphOutlines() const { return GlyphOutlines_; }
    void GlyphOutlines(std::vector<fonts::GlyphOutline> value) {
        GlyphOutlines_ = std::move(value);
    }
    // Fetches the outline of each distinct character of the text in the text's font and style at
    // a cell height of FontSize * 20.
    void MakeOutlines();

    // Size of the text box in pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }
    bool blWordWrap() const { return blWordWrap_; }
    void blWordWrap(bool value) { blWordWrap_ = value; }
    bool blAutoSize() const { return blAutoSize_; }
    void blAutoSize(bool value) { blAutoSize_ = value; }
    bool blDynamic() const override { return blDynamic_; }
    void blDynamic(bool value) { blDynamic_ = value; }
    QString VariableName() const override { return VariableName_; }
    void VariableName(const QString& value) { VariableName_ = value; }
    bool blInput() const { return blInput_; }
    void blInput(bool value) { blInput_ = value; }
    bool blSelect() const { return blSelect_; }
    void blSelect(bool value) { blSelect_ = value; }
    bool blMultiLine() const { return blMultiLine_; }
    void blMultiLine(bool value) { blMultiLine_ = value; }
    bool blBorder() const { return blBorder_; }
    void blBorder(bool value) { blBorder_ = value; }
    bool blPassword() const { return blPassword_; }
    void blPassword(bool value) { blPassword_ = value; }
    bool blHtml() const { return blHtml_; }
    void blHtml(bool value) { blHtml_ = value; }
    // Advanced anti-aliasing (SWF 8) with its thickness and sharpness (-100 to 100 in the dialog).
    bool blFlashType() const override { return blFlashType_; }
    void blFlashType(bool value) { blFlashType_ = value; }
    std::int32_t Thickness() const { return Thickness_; }
    void Thickness(std::int32_t value) { Thickness_ = value; }
    std::int32_t Sharpness() const { return Sharpness_; }
    void Sharpness(std::int32_t value) { Sharpness_ = value; }

    // The vector symbol whose outline the text follows (not owned); none = not fitted. Linked by
    // the project reader after every symbol row is read.
    std::shared_ptr<clsSymbolData> FitShapeSymbol() const override { return FitShapeSymbol_; }
    void FitShapeSymbol(std::shared_ptr<clsSymbolData> value) {
        FitShapeSymbol_ = std::move(value);
    }
    // Index and ID of the shape symbol; 0 without one.
    std::int32_t FitShapeIndex() const;
    std::int32_t FitShapeID() const;
    float FitShapeScaleX() const { return FitShapeScaleX_; }
    void FitShapeScaleX(float value) { FitShapeScaleX_ = value; }
    float FitShapeScaleY() const { return FitShapeScaleY_; }
    void FitShapeScaleY(float value) { FitShapeScaleY_ = value; }
    // Letters turn with the shape.
    bool blFitAngle() const { return blFitAngle_; }
    void blFitAngle(bool value) { blFitAngle_ = value; }
    bool blFitEven() const { return blFitEven_; }
    void blFitEven(bool value) { blFitEven_ = value; }
    bool blFitOpposite() const { return blFitOpposite_; }
    void blFitOpposite(bool value) { blFitOpposite_ = value; }
    // 0 top, 1 middle, 2 bottom.
    std::int32_t eBasePos() const { return eBasePos_; }
    void eBasePos(std::int32_t value) { eBasePos_ = value; }
    // Generation's cache: the sprite built for a fitted text in the current movie.
    std::shared_ptr<clsPropertySprite> inSprite() const { return inSprite_; }
    void inSprite(std::shared_ptr<clsPropertySprite> value) { inSprite_ = std::move(value); }

    // Copies every saved value, the shape symbol (the same symbol) and the box size; the caches
    // stay. FontCharSpace goes through its setter.
    void CopyTo(PropertyObject& target) const override;
    // The copy generation makes its one-letter texts from: the text, font, layout and fit
    // settings, without DefineText, VariableName and the anti-aliasing group, which keep the
    // target's values.
    void CopyLetterSettingsTo(clsPropertyText& target) const;

    // 16 cells, the dynamic group of 8 when blDynamic, the anti-aliasing group of 3 (read when
    // its first cell is not empty) and the fit group of 6 (read from files of version 0.6.3 on).
    // The cursor is left on the last cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    QString InitialText_;
    QString DefineText_;
    QString FontName_;
    std::int32_t FontSize_ = 0;
    float FontLeading_ = 0;
    float FontCharSpace_ = 0;
    bool FontBold_ = false;
    bool FontItalic_ = false;
    std::int32_t Alignment_ = 0;
    bool blWordWrap_ = false;
    bool blAutoSize_ = true;
    bool blDynamic_ = false;
    QString VariableName_;
    bool blInput_ = false;
    bool blSelect_ = false;
    bool blMultiLine_ = false;
    bool blBorder_ = false;
    bool blPassword_ = false;
    bool blHtml_ = false;
    std::shared_ptr<clsSymbolData> FitShapeSymbol_;
    float FitShapeScaleX_ = 1.0F;
    float FitShapeScaleY_ = 1.0F;
    bool blFitAngle_ = true;
    bool blFitEven_ = false;
    bool blFitOpposite_ = false;
    std::int32_t eBasePos_ = 1;
    std::shared_ptr<clsPropertySprite> inSprite_;
    bool blFlashType_ = false;
    std::int32_t Thickness_ = 0;
    std::int32_t Sharpness_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    QString FontMap_;
    std::vector<std::int32_t> TextIndexes_;
    std::vector<fonts::GlyphOutline> GlyphOutlines_;
};
