/*
 * Holds one curved edge as absolute control and anchor points, with the pen's start point coming
 * from the caller. Pieces finds how many halvings make every piece fit. Save writes that many
 * records and moves the pen to the anchor.
 */
#pragma once

#include "swf/SWFShapeRecord.h"

#include <cstdint>

// CURVEDEDGERECORD: a quadratic Bezier through an absolute control point to an absolute anchor.
class clsSWFTShapeCurveEdge : public SWFShapeEdge {
public:
    std::int32_t RecordType() const override { return kCurveEdge; }
    std::int32_t ControlX() const { return ControlX_; }
    void ControlX(std::int32_t value) { ControlX_ = value; }
    std::int32_t ControlY() const { return ControlY_; }
    void ControlY(std::int32_t value) { ControlY_ = value; }
    std::int32_t AnchorX() const { return AnchorX_; }
    void AnchorX(std::int32_t value) { AnchorX_ = value; }
    std::int32_t AnchorY() const { return AnchorY_; }
    void AnchorY(std::int32_t value) { AnchorY_ = value; }

    // Returns a power of two; pass the same start point Save will get.
    std::int32_t Pieces(std::int32_t sx, std::int32_t sy) const override;
    // Pieces by repeated de Casteljau halving.
    void Save(std::int32_t& sx, std::int32_t& sy, std::int32_t pieces) const override;
    using SWFShapeEdge::Save;

private:
    std::int32_t ControlX_ = 0;
    std::int32_t ControlY_ = 0;
    std::int32_t AnchorX_ = 0;
    std::int32_t AnchorY_ = 0;
};
