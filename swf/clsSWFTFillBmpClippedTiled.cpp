/*
 * Writes a bitmap fill body as the bitmap's ID and its MATRIX, with a second MATRIX in a morph.
 * CopyTo fills only a body of the same class, and the bitmap is shared rather than copied.
 */
#include "swf/clsSWFTFillBmpClippedTiled.h"

#include "swf/mdlSWFTag.h"

void clsSWFTFillBmpClippedTiled::Save(std::int32_t, const SWFFillBody* end) const {
    mdlSWFTag::SetBytes(2, objBitmap_ ? objBitmap_->ID() : 0);
    SaveMatrix(0, 0);
    if (!end)
        return;
    // An end body of another class repeats this body's MATRIX.
    const auto* other = dynamic_cast<const clsSWFTFillBmpClippedTiled*>(end);
    (other ? other : this)->SaveMatrix(0, 0);
}

void clsSWFTFillBmpClippedTiled::CopyTo(SWFFillBody& target) const {
    auto* other = dynamic_cast<clsSWFTFillBmpClippedTiled*>(&target);
    if (!other)
        return;
    other->FillMode_ = FillMode_;
    CopyPlacementTo(*other);
    other->objBitmap_ = objBitmap_;
}
