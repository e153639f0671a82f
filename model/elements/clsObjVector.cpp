/*
 * Implements the vector element's transformation test, comparison, copying and cells. Compare and
 * CopyTo run the shared placement step first, then handle the flag, the four corners and blDivide.
 * Load and Save use the same cell order after the placement cells.
 */
#include "model/elements/clsObjVector.h"

#include "core/CellCursor.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"

// Only corners 0 and 2 are tested; for example, all corners at zero except corner 1 at (200, 0)
// still gives false.
bool clsObjVector::blFreeTransEx() const {
    return blFreeTrans_ &&
           (corners_[0].x != 0 || corners_[0].y != 0 || corners_[2].x != 0 || corners_[2].y != 0);
}

bool clsObjVector::Compare(const clsLayerObjElement& ins, bool blCkTp) const {
    if (!ElementKind::Compare(ins, blCkTp))
        return false;
    const auto* other = dynamic_cast<const clsObjVector*>(&ins);
    if (!other)
        vb::raise(vb::err::TypeMismatch, QStringLiteral("clsObjVector"));
    return other->blFreeTrans_ == blFreeTrans_ && other->blDivide_ == blDivide_ &&
           other->corners_ == corners_;
}

void clsObjVector::CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const {
    ElementKind::CopyTo(inLObjElement, blTPCopy);
    if (auto* target = dynamic_cast<clsObjVector*>(inLObjElement.get())) {
        target->blFreeTrans_ = blFreeTrans_;
        target->blDivide_ = blDivide_;
        target->corners_ = corners_;
    }
}

void clsObjVector::Load(clsCSV& inCSV) {
    ElementKind::Load(inCSV);
    // A row that ends after the placement cells leaves the transformation as it is.
    if (inCSV.ValueView().isEmpty())
        return;
    blFreeTrans_ = vb::CBool(TakeCellView(inCSV));
    for (POINT& corner : corners_) {
        corner.x = vb::CLng(TakeCellView(inCSV));
        corner.y = vb::CLng(TakeCellView(inCSV));
    }
    // A row without the divide cell leaves blDivide as it is.
    if (!inCSV.ValueView().isEmpty())
        blDivide_ = vb::CBool(inCSV.ValueView());
}

void clsObjVector::Save(clsCSV& inCSV) const {
    ElementKind::Save(inCSV);
    PutCell(inCSV, blFreeTrans_);
    for (const POINT& corner : corners_) {
        PutCell(inCSV, corner.x);
        PutCell(inCSV, corner.y);
    }
    // The last cell is written without a step right, because Load leaves the cursor on that cell.
    inCSV.Value(vb::CStr(blDivide_));
}
