/*
 * Writes a linear or radial body as a MATRIX with this body's shear and then the gradient. In a
 * morph the end body's unsheared MATRIX and a MORPHGRADIENT pairing both stop lists follow
 * instead.
 */
#include "swf/clsSWFTFillLinearRadial.h"

void clsSWFTFillLinearRadial::Save(std::int32_t ver, const SWFFillBody* end) const {
    SaveMatrix(skewX2_, skewY2_);
    if (!end) {
        SaveGradient(ver);
        return;
    }
    const auto* other = dynamic_cast<const clsSWFTFillLinearRadial*>(end);
    // An end of another class pairs this body with itself.
    if (!other)
        other = this;
    other->SaveMatrix(0, 0);
    SaveMorphGradient(*other, ver);
}

void clsSWFTFillLinearRadial::CopyTo(SWFFillBody& target) const {
    auto* other = dynamic_cast<clsSWFTFillLinearRadial*>(&target);
    if (!other)
        return;
    other->FillMode_ = FillMode_;
    CopyStopsTo(*other);
    CopyPlacementTo(*other);
    other->skewX2_ = skewX2_;
    other->skewY2_ = skewY2_;
}
