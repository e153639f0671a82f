/*
 * Gives the bitmap property its type text, shading-kind setter, settings copy, and CSV load and
 * save. Load and save handle the same cells in the same order, and each Right moves to the next
 * cell.
 */
#include "model/symbols/clsPropertyBmp.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"

QString clsPropertyBmp::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Bitmap);
}

void clsPropertyBmp::ShadingType(std::int32_t eShadeNum) {
    if (eShadeNum == ShadingType_)
        return;
    ShadingType_ = eShadeNum;
    // Example: switching to kind 2 sets the amount to 1, and switching to kind 1 sets it to 100.
    // Setting the current kind leaves the amount alone.
    ShadingNum_ = eShadeNum == 2 ? 1 : 100;
}

void clsPropertyBmp::CopyTo(PropertyObject& target) const {
    // A reference dynamic_cast throws std::bad_cast when the target is not a clsPropertyBmp.
    auto& t = dynamic_cast<clsPropertyBmp&>(target);
    t.blToumei_ = blToumei_;
    t.toumei_ = toumei_;
    t.blShading_ = blShading_;
    t.ShadingType_ = ShadingType_;
    t.ShadingNum_ = ShadingNum_;
    t.blJpegComp_ = blJpegComp_;
    t.JpegQuality_ = JpegQuality_;
    t.Width_ = Width_;
    t.height_ = height_;
}

void clsPropertyBmp::Load(clsCSV& inCSV) {
    blToumei_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    // The colour reads its own red, green and blue cells, leaving the cursor on the blue one.
    toumei_.Load(inCSV);
    inCSV.Right();
    blShading_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    // Any text but "BL" reads as kind 1. The field is set directly, so the amount is not reset and
    // the next cell supplies it.
    ShadingType_ = inCSV.Value() == QStringLiteral("BL") ? 2 : 1;
    inCSV.Right();
    ShadingNum_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    blJpegComp_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    JpegQuality_ = vb::CLng(inCSV.ValueView());
}

void clsPropertyBmp::Save(clsCSV& inCSV) {
    inCSV.Value(vb::CStr(blToumei_));
    inCSV.Right();
    toumei_.Save(inCSV);
    inCSV.Right();
    inCSV.Value(vb::CStr(blShading_));
    inCSV.Right();
    inCSV.Value(ShadingType_ == 2 ? QStringLiteral("BL") : QStringLiteral("CR"));
    inCSV.Right();
    inCSV.Value(vb::CStr(ShadingNum_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blJpegComp_));
    inCSV.Right();
    inCSV.Value(vb::CStr(JpegQuality_));
}
