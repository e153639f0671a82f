#pragma once

#include "swf/SWFShapeRecord.h"

#include <cstdint>

// STRAIGHTEDGERECORD to an absolute end point.
class clsSWFTShapeStraightEdge : public SWFShapeEdge {
public:
    std::int32_t RecordType() const override { return kStraightEdge; }
    std::int32_t DrawX() const { return DrawX_; }
    void DrawX(std::int32_t value) { DrawX_ = value; }
    std::int32_t DrawY() const { return DrawY_; }
    void DrawY(std::int32_t value) { DrawY_ = value; }

    std::int32_t Pieces(std::int32_t sx, std::int32_t sy) const override;
    // Equal parts; horizontal and vertical parts take the short forms.
    void Save(std::int32_t& sx, std::int32_t& sy, std::int32_t pieces) const override;
    using SWFShapeEdge::Save;

    // One record of a delta that fits 17 bits: NumBits at least 3.
    static void WriteStraight(std::int32_t dx, std::int32_t dy);

private:
    std::int32_t DrawX_ = 0;
    std::int32_t DrawY_ = 0;
};
