/*
 * Implements the symbol folder property: its type text, a copy of its stored values and its
 * three-cell row. CopyTo copies name, count and open state but leaves the target's FolderDepth as
 * it was. Load and Save keep the same cell order.
 */
#include "model/symbols/clsPropertySymbolFolder.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"

QString clsPropertySymbolFolder::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::SymbolFolder);
}

void clsPropertySymbolFolder::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertySymbolFolder&>(target);
    t.FolderName_ = FolderName_;
    t.LayerCount_ = LayerCount_;
    t.Expand_ = Expand_;
}

void clsPropertySymbolFolder::Load(clsCSV& inCSV) {
    FolderName_ = inCSV.Value();
    inCSV.Right();
    LayerCount_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    Expand_ = vb::CBool(inCSV.ValueView());
}

void clsPropertySymbolFolder::Save(clsCSV& inCSV) {
    inCSV.Value(FolderName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(LayerCount_));
    inCSV.Right();
    inCSV.Value(vb::CStr(Expand_));
}
