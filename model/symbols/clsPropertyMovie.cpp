#include "model/symbols/clsPropertyMovie.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"

QString clsPropertyMovie::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Movie);
}

void clsPropertyMovie::CopyTo(PropertyObject& target) const {
    dynamic_cast<clsPropertyMovie&>(target) = *this;
}

void clsPropertyMovie::Load(clsCSV& inCSV) {
    StartFrame_ = vb::CLng(inCSV.Value());
    inCSV.Right();
    blSound_ = vb::CBool(inCSV.Value());
    inCSV.Right();
    blSmoothing_ = vb::CBool(inCSV.Value());
}

void clsPropertyMovie::Save(clsCSV& inCSV) {
    inCSV.Value(vb::CStr(StartFrame_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blSound_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blSmoothing_));
}
