/*
 * Implements the text property object: its default font, the rounding of character spacing,
 * lookups of the shape symbol, two copy paths, the glyph outline cache and a row of variable
 * length. CopyTo reuses CopyLetterSettingsTo and adds the remaining saved values. MakeOutlines
 * turns InitialText into one outline per distinct character plus an index per character. Load
 * reads optional groups depending on blDynamic, on whether the anti-aliasing cell is empty and on
 * ProjectFileVersion, while Save always writes the anti-aliasing and fit groups.
 */
#include "model/symbols/clsPropertyText.h"

#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/vb/convert.h"
#include "core/vb/text.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"

namespace {

// Files from version 0.6.3 on carry the fit-to-shape group.
constexpr std::int32_t kFitShapeVersion = 0x60300;

} // namespace

// A new text starts in the font mdlMain::GetDefaultFont returns; every other field keeps its
// declared default.
clsPropertyText::clsPropertyText() : FontName_(mdlMain::GetDefaultFont()) {}

QString clsPropertyText::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Text);
}

void clsPropertyText::FontCharSpace(float value) {
    // Formats to one decimal place and parses back, so for example 2.46 is stored as 2.5.
    FontCharSpace_ = vb::CSng(vb::FormatFixed(value, 1));
}

std::int32_t clsPropertyText::FitShapeIndex() const {
    // Reads the shape symbol's Index at each call, so the value follows the symbol; 0 without a
    // shape.
    return FitShapeSymbol_ ? FitShapeSymbol_->Index() : 0;
}

std::int32_t clsPropertyText::FitShapeID() const {
    return FitShapeSymbol_ ? FitShapeSymbol_->ID() : 0;
}

void clsPropertyText::CopyLetterSettingsTo(clsPropertyText& t) const {
    t.InitialText_ = InitialText_;
    t.FontName_ = FontName_;
    t.Width_ = Width_;
    t.height_ = height_;
    t.FontSize_ = FontSize_;
    t.FontLeading_ = FontLeading_;
    // Goes through the setter so the target's value is rounded to a tenth as well.
    t.FontCharSpace(FontCharSpace_);
    t.FontBold_ = FontBold_;
    t.FontItalic_ = FontItalic_;
    t.color_ = color_;
    t.Alignment_ = Alignment_;
    t.blAutoSize_ = blAutoSize_;
    t.blDynamic_ = blDynamic_;
    t.blWordWrap_ = blWordWrap_;
    t.blInput_ = blInput_;
    t.blSelect_ = blSelect_;
    t.blMultiLine_ = blMultiLine_;
    t.blBorder_ = blBorder_;
    t.blPassword_ = blPassword_;
    t.blHtml_ = blHtml_;
    // The pointer is shared: both texts follow the same shape symbol.
    t.FitShapeSymbol_ = FitShapeSymbol_;
    t.FitShapeScaleX_ = FitShapeScaleX_;
    t.FitShapeScaleY_ = FitShapeScaleY_;
    t.blFitAngle_ = blFitAngle_;
    t.blFitEven_ = blFitEven_;
    t.blFitOpposite_ = blFitOpposite_;
    t.eBasePos_ = eBasePos_;
}

void clsPropertyText::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertyText&>(target);
    // The letter settings come first; the remaining saved values follow, while FontMap, inSprite
    // and the outline caches keep the target's values.
    CopyLetterSettingsTo(t);
    t.DefineText_ = DefineText_;
    t.VariableName_ = VariableName_;
    t.blFlashType_ = blFlashType_;
    t.Thickness_ = Thickness_;
    t.Sharpness_ = Sharpness_;
}

void clsPropertyText::MakeOutlines() {
    // Old outlines go first, so an empty text leaves both caches empty.
    GlyphOutlines_.clear();
    if (InitialText_.isEmpty()) {
        TextIndexes_.clear();
        return;
    }
    QString text = InitialText_;
    // Each CR LF pair shrinks to one CR so a line break takes one index slot; a lone LF stays and
    // gets an outline like any other character.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    TextIndexes_.assign(static_cast<size_t>(text.size()), 0);
    // The size is passed in twips: a FontSize of 12 gives a cell height of 240.
    const fonts::FontRequest request{FontName_, FontSize_ * 20, FontBold_, FontItalic_};
    QString seen; // the distinct characters, by outline number
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            TextIndexes_[static_cast<size_t>(i)] = -1;
            continue;
        }
        // Linear search over the characters seen so far: "abca" gives indexes 0, 1, 2, 0 and three
        // outlines, and "a\r\nb" becomes "a\rb" with indexes 0, -1, 1.
        qsizetype number = seen.indexOf(c);
        if (number < 0) {
            number = seen.size();
            seen.append(c);
            GlyphOutlines_.push_back(fonts::GetGlyphOutline(request, c.unicode()));
        }
        TextIndexes_[static_cast<size_t>(i)] = static_cast<std::int32_t>(number);
    }
}

void clsPropertyText::Load(clsCSV& inCSV) {
    InitialText_ = inCSV.Value();
    inCSV.Right();
    DefineText_ = inCSV.Value();
    inCSV.Right();
    FontName_ = inCSV.Value();
    inCSV.Right();
    Width_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    height_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    FontSize_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    FontLeading_ = vb::CSng(inCSV.ValueView());
    inCSV.Right();
    FontCharSpace_ = vb::CSng(inCSV.ValueView());
    inCSV.Right();
    FontBold_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    FontItalic_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    color_.Load(inCSV);
    inCSV.Right();
    Alignment_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    blAutoSize_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blDynamic_ = vb::CBool(inCSV.ValueView());
    // The seven flags and VariableName are present only when the row's blDynamic cell is true;
    // otherwise those fields keep their previous values.
    if (blDynamic_) {
        // This order must match the list in Save, or each flag would load into another field.
        for (bool* flag : {&blWordWrap_, &blInput_, &blSelect_, &blMultiLine_, &blBorder_,
                           &blPassword_, &blHtml_}) {
            inCSV.Right();
            *flag = vb::CBool(inCSV.ValueView());
        }
        inCSV.Right();
        VariableName_ = inCSV.Value();
    }

    // Files from before the anti-aliasing settings end the row here. The cursor moves over the
    // group either way, so the fit group is found where it was written.
    inCSV.Right();
    // When the group is present its three fields are read; when absent they keep their previous
    // values and the two Right calls step over its empty cells.
    if (!inCSV.ValueView().isEmpty()) {
        blFlashType_ = vb::CBool(inCSV.ValueView());
        inCSV.Right();
        Thickness_ = vb::CLng(inCSV.ValueView());
        inCSV.Right();
        Sharpness_ = vb::CLng(inCSV.ValueView());
    } else {
        inCSV.Right();
        inCSV.Right();
    }

    // Older files stop here, so the fit settings keep their defaults (scales 1, angle on, base in
    // the middle) unless they were set before.
    if (ProjectFileVersion < kFitShapeVersion)
        return;
    inCSV.Right();
    FitShapeScaleX_ = vb::CSng(inCSV.ValueView());
    inCSV.Right();
    FitShapeScaleY_ = vb::CSng(inCSV.ValueView());
    inCSV.Right();
    blFitAngle_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blFitEven_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blFitOpposite_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    // FitShapeSymbol is not among the cells; only its settings are read here.
    eBasePos_ = vb::CLng(inCSV.ValueView());
}

void clsPropertyText::Save(clsCSV& inCSV) {
    inCSV.Value(InitialText_);
    inCSV.Right();
    inCSV.Value(DefineText_);
    inCSV.Right();
    inCSV.Value(FontName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(Width_));
    inCSV.Right();
    inCSV.Value(vb::CStr(height_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FontSize_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FontLeading_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FontCharSpace_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FontBold_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FontItalic_));
    inCSV.Right();
    color_.Save(inCSV);
    inCSV.Right();
    inCSV.Value(vb::CStr(Alignment_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blAutoSize_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blDynamic_));
    // The dynamic group is written only when blDynamic, matching the branch in Load.
    if (blDynamic_) {
        for (bool flag :
             {blWordWrap_, blInput_, blSelect_, blMultiLine_, blBorder_, blPassword_, blHtml_}) {
            inCSV.Right();
            inCSV.Value(vb::CStr(flag));
        }
        inCSV.Right();
        inCSV.Value(VariableName_);
    }
    // The anti-aliasing and fit groups are always written, so a row saved here carries both
    // whatever file it was read from.
    inCSV.Right();
    inCSV.Value(vb::CStr(blFlashType_));
    inCSV.Right();
    inCSV.Value(vb::CStr(Thickness_));
    inCSV.Right();
    inCSV.Value(vb::CStr(Sharpness_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FitShapeScaleX_));
    inCSV.Right();
    inCSV.Value(vb::CStr(FitShapeScaleY_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blFitAngle_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blFitEven_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blFitOpposite_));
    inCSV.Right();
    inCSV.Value(vb::CStr(eBasePos_));
}
