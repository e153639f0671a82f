/*
 * Writes a fill's placement as its MATRIX, either the stored ready matrix or one built from the
 * placement fields, and copies a placement from one fill to another.
 */
#include "swf/SWFFillPlacement.h"

#include "swf/mdlSWFTagRecords.h"

void SWFFillPlacement::SaveMatrix(float skewX, float skewY) const {
    if (blMatrix2_)
        mdlSWFTag::SetMatrixRecord(GradMatrix_);
    else
        mdlSWFTag::SetMatrixEx(GradScaleX_, GradScaleY_, GradAngle_,
                               POINT{GradCenterX_, GradCenterY_}, POINT{}, skewX, skewY);
}

void SWFFillPlacement::CopyPlacementTo(SWFFillPlacement& target) const {
    target.GradCenterX_ = GradCenterX_;
    target.GradCenterY_ = GradCenterY_;
    target.GradAngle_ = GradAngle_;
    target.GradScaleX_ = GradScaleX_;
    target.GradScaleY_ = GradScaleY_;
    // GradMatrix also sets the target's blMatrix2, so the matrix is copied only when this fill has
    // one.
    if (blMatrix2_)
        target.GradMatrix(GradMatrix_);
}
