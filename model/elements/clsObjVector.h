#pragma once

#include "core/vb/VbError.h"
#include "model/elements/ElementKind.h"

#include <array>

// The element of a vector-image key frame (symbol type 6), with the key frame's free
// transformation: the image's rectangle from (0, 0) to its width and height is drawn into the
// quadrilateral of four corners, given in the image's own coordinates in twips (upper left,
// upper right, lower right, lower left). Corners at the rectangle's own corners leave the image
// unchanged; all four at 0 mean that none have been set.
class clsObjVector : public ElementKind<clsObjVector> {
public:
    std::int32_t eType() const override { return 6; }

    // Whether generation applies the transformation: switched on and corner 0 or corner 2 away
    // from the origin.
    bool blFreeTransEx() const;
    bool blFreeTrans() const { return blFreeTrans_; }
    void blFreeTrans(bool value) { blFreeTrans_ = value; }
    // Corner 0 to 3; another index raises the subscript error 9.
    POINT FreeTransPoint(std::int32_t index) const { return corners_[slot(index)]; }
    void FreeTransPoint(std::int32_t index, POINT value) { corners_[slot(index)] = value; }
    // Place the transformed image as its separate sub-shapes, one depth each.
    bool blDivide() const { return blDivide_; }
    void blDivide(bool value) { blDivide_ = value; }

    using ElementKind::Compare;
    // The other element must be a vector element: another kind raises the type mismatch 13.
    bool Compare(const clsLayerObjElement& ins, bool blCkTp) const override;
    using ElementKind::CopyTo;
    // The transformation is copied only into a vector element.
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const override;

    // After the placement: blFreeTrans, x0, y0, x1, y1, x2, y2, x3, y3, blDivide; the cursor is
    // left on the divide cell. Rows that end before the flag, or before the divide cell, keep
    // the values the element had.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    static size_t slot(std::int32_t index) {
        if (index < 0 || index > 3)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsObjVector"));
        return static_cast<size_t>(index);
    }

    bool blFreeTrans_ = false;
    std::array<POINT, 4> corners_{};
    bool blDivide_ = false;
};
