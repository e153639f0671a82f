#pragma once

#include "swf/SWFMatrix.h"

#include <cstdint>

// Where a gradient square or a bitmap lies in a shape: a centre (twips), angle (degrees) and
// scales from which the fill's MATRIX is built, or a ready matrix (blMatrix2) that is written as
// it is.
class SWFFillPlacement {
public:
    std::int32_t GradCenterX() const { return GradCenterX_; }
    void GradCenterX(std::int32_t value) { GradCenterX_ = value; }
    std::int32_t GradCenterY() const { return GradCenterY_; }
    void GradCenterY(std::int32_t value) { GradCenterY_ = value; }
    float GradAngle() const { return GradAngle_; }
    void GradAngle(float value) { GradAngle_ = value; }
    // Both scales.
    void GradRatio(float value) { GradScaleX_ = GradScaleY_ = value; }
    float GradScaleX() const { return GradScaleX_; }
    void GradScaleX(float value) { GradScaleX_ = value; }
    float GradScaleY() const { return GradScaleY_; }
    void GradScaleY(float value) { GradScaleY_ = value; }
    const SWFMatrix& GradMatrix() const { return GradMatrix_; }
    // Stores a ready matrix and sets blMatrix2.
    void GradMatrix(const SWFMatrix& value) {
        GradMatrix_ = value;
        blMatrix2_ = true;
    }
    bool blMatrix2() const { return blMatrix2_; }

protected:
    // The ready matrix, or the one of centre, scales, angle and the shear factors.
    void SaveMatrix(float skewX, float skewY) const;
    void CopyPlacementTo(SWFFillPlacement& target) const;

private:
    std::int32_t GradCenterX_ = 0;
    std::int32_t GradCenterY_ = 0;
    float GradAngle_ = 0;
    float GradScaleX_ = 0;
    float GradScaleY_ = 0;
    SWFMatrix GradMatrix_{0, 0, 0, 0, 0, 0};
    bool blMatrix2_ = false;
};
