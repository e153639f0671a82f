/*
 * Writes a focal radial body as its MATRIX, the focal gradient and a 2-byte focal point. In a
 * morph it writes this body's MATRIX twice, a morph gradient paired with itself and the focal
 * point twice. CopyTo fills only a body of the same class.
 */
#include "swf/clsSWFTFillFocalRadial.h"

#include "swf/mdlSWFTag.h"

void clsSWFTFillFocalRadial::Save(std::int32_t ver, const SWFFillBody* end) const {
    SaveMatrix(0, 0);
    if (!end) {
        SaveFocalGradient(ver);
        mdlSWFTag::SetBytes(2, FocalPoint_);
        return;
    }
    // Only whether end is given matters here; none of its data is read.
    SaveMatrix(0, 0);
    SaveMorphGradient(*this, ver);
    mdlSWFTag::SetBytes(2, FocalPoint_);
    mdlSWFTag::SetBytes(2, FocalPoint_);
}

void clsSWFTFillFocalRadial::CopyTo(SWFFillBody& target) const {
    auto* other = dynamic_cast<clsSWFTFillFocalRadial*>(&target);
    if (!other)
        return;
    CopyStopsTo(*other);
    CopyPlacementTo(*other);
    other->FocalPoint_ = FocalPoint_;
}
