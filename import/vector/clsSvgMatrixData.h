#pragma once

#include "core/vb/List.h"

#include <cstdint>

// One affine matrix of an SVG transform, matrix(a b c d e f): (x, y) -> (a x + c y + e,
// b x + d y + f). The translation is held in twips (20 per user unit), the other entries are
// plain factors. A new object is the identity.
class clsSvgMatrixData {
public:
    float ScaleX() const { return ScaleX_; } // a
    void ScaleX(float value) { ScaleX_ = value; }
    float ScaleY() const { return ScaleY_; } // d
    void ScaleY(float value) { ScaleY_ = value; }
    float Skew0() const { return Skew0_; } // b
    void Skew0(float value) { Skew0_ = value; }
    float Skew1() const { return Skew1_; } // c
    void Skew1(float value) { Skew1_ = value; }
    std::int32_t sftX() const { return sftX_; } // e, twips
    void sftX(std::int32_t value) { sftX_ = value; }
    std::int32_t sftY() const { return sftY_; } // f, twips
    void sftY(std::int32_t value) { sftY_ = value; }

private:
    float ScaleX_ = 1.0f;
    float ScaleY_ = 1.0f;
    float Skew0_ = 0.0f;
    float Skew1_ = 0.0f;
    std::int32_t sftX_ = 0;
    std::int32_t sftY_ = 0;
};

// A transform list: item 1 acts first on a point (the innermost transform). New matrices go in
// at the front.
using SvgMatrixList = vb::List<clsSvgMatrixData>;

// Puts a matrix in front of item 1 (it then acts first).
inline void PushFront(SvgMatrixList& list, const clsSvgMatrixData& m) {
    if (list.IsEmpty())
        list.Add(m);
    else
        list.AddBefore(m, 1);
}
