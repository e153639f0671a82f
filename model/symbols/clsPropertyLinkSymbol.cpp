/*
 * Implements the link symbol property object, which owns a nested property object of the linked
 * kind. The linked kind's type text is saved between the link's own cells and the nested object's
 * cells. Load rebuilds the nested object from that text before handing it the following cells.
 */
#include "model/symbols/clsPropertyLinkSymbol.h"

#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"

namespace {

constexpr std::int32_t kObjectNotSet = 91;

bool IsLinkableKind(std::int32_t code) {
    // Codes 3 to 7, Bitmap through Sprite.
    return code >= SymbolType::Bitmap && code <= SymbolType::Sprite;
}

} // namespace

QString clsPropertyLinkSymbol::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::LinkSymbol);
}

QString clsPropertyLinkSymbol::SymbolTypeText() const {
    return objPropertyData_ ? objPropertyData_->TypeText() : QString();
}

void clsPropertyLinkSymbol::eSymbolType(std::int32_t value) {
    eSymbolType_ = value;
    // Other codes, 0 included, keep the current linked object.
    if (IsLinkableKind(value))
        objPropertyData_ = PropertyFactory::Create(value);
}

void clsPropertyLinkSymbol::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertyLinkSymbol&>(target);
    t.SymbolName_ = SymbolName_;
    t.URL_ = URL_;
    t.Width_ = Width_;
    t.height_ = height_;
    // Creates a fresh linked object in the target for a linkable kind; its values are copied only
    // when both sides have one.
    t.eSymbolType(eSymbolType_);
    if (objPropertyData_ && t.objPropertyData_)
        objPropertyData_->CopyTo(*t.objPropertyData_);
}

void clsPropertyLinkSymbol::Load(clsCSV& inCSV) {
    SymbolName_ = inCSV.Value();
    inCSV.Right();
    URL_ = inCSV.Value();
    inCSV.Right();
    Width_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    height_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    const QString typeText = inCSV.Value();
    const std::int32_t code = SymbolType::CodeOfTypeText(typeText);
    // Unknown type text becomes 0, which leaves any linked object from before in place, so its
    // cells are still read.
    eSymbolType(IsLinkableKind(code) ? code : 0);
    // An empty type text with no linked object ends the row here, the same point where Save stops.
    if (typeText.isEmpty() && !objPropertyData_)
        return;
    if (!objPropertyData_)
        throw vb::VbError(
            kObjectNotSet, QStringLiteral("clsPropertyLinkSymbol"),
            QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    inCSV.Right();
    objPropertyData_->Load(inCSV);
}

void clsPropertyLinkSymbol::Save(clsCSV& inCSV) {
    inCSV.Value(SymbolName_);
    inCSV.Right();
    inCSV.Value(URL_);
    inCSV.Right();
    inCSV.Value(vb::CStr(Width_));
    inCSV.Right();
    inCSV.Value(vb::CStr(height_));
    inCSV.Right();
    inCSV.Value(SymbolTypeText());
    // Without a linked object the empty type text is the last cell written.
    if (!objPropertyData_)
        return;
    inCSV.Right();
    objPropertyData_->Save(inCSV);
}
