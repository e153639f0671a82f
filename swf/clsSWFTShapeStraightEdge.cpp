/*
 * Writes a straight edge to an absolute end point as one or more STRAIGHTEDGERECORDs. Pieces works
 * out how many equal parts keep every delta within kMaxDelta. Save writes that many parts,
 * measured from the pen (sx, sy), and then leaves the pen on the end point.
 */
#include "swf/clsSWFTShapeStraightEdge.h"

#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Floor division, so that every part differs from the next by at most one twip.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so when there is a remainder and the signs differ, one
    // is subtracted: floorDiv(-7, 2) gives q = -3 and remainder -1, so the result is -4.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int32_t clsSWFTShapeStraightEdge::Pieces(std::int32_t sx, std::int32_t sy) const {
    // Both coordinates are widened to 64 bits before subtracting, so the difference of two int32
    // values is exact.
    const std::int64_t reach = std::max(std::llabs(static_cast<std::int64_t>(DrawX_) - sx),
                                        std::llabs(static_cast<std::int64_t>(DrawY_) - sy));
    std::int32_t pieces = 1;
    // The count doubles, so it is always a power of two: a reach just over three times kMaxDelta
    // gives 4.
    while (reach > kMaxDelta * pieces && pieces < kMaxPieces)
        pieces *= 2;
    return pieces;
}

void clsSWFTShapeStraightEdge::WriteStraight(std::int32_t dx, std::int32_t dy) {
    using namespace mdlSWFTag;
    const bool horizontal = dy == 0;
    const bool vertical = !horizontal && dx == 0;
    std::int32_t bits = horizontal ? GetBitLength(dx, false)
                        : vertical ? GetBitLength(dy, false)
                                   : MaxValue(GetBitLength(dx, false), GetBitLength(dy, false));
    // NumBits is stored as bits - 2 in a 4-bit field, which bounds it to 17; STRAIGHTEDGERECORD
    // needs at least 3.
    bits = std::clamp(bits, 3, 17);
    SetBits(2, 3); // TypeFlag, StraightFlag
    SetBits(4, bits - 2);
    if (horizontal || vertical) {
        SetBits(1, 0);
        SetBits(1, vertical ? 1 : 0);
        SetBits(bits, vertical ? dy : dx);
    } else {
        SetBits(1, 1);
        SetBits(bits, dx);
        SetBits(bits, dy);
    }
}

void clsSWFTShapeStraightEdge::Save(std::int32_t& sx, std::int32_t& sy, std::int32_t pieces) const {
    const std::int64_t dx = static_cast<std::int64_t>(DrawX_) - sx;
    const std::int64_t dy = static_cast<std::int64_t>(DrawY_) - sy;
    std::int64_t px = 0;
    std::int64_t py = 0;
    for (std::int32_t i = 1; i <= pieces; ++i) {
        // Each part is the difference of two rounded-down cumulative positions, so the parts sum
        // exactly to (dx, dy): dx = 5 in 2 pieces gives positions 2 and 5, so parts 2 and 3.
        const std::int64_t x = floorDiv(dx * i, pieces);
        const std::int64_t y = floorDiv(dy * i, pieces);
        WriteStraight(static_cast<std::int32_t>(x - px), static_cast<std::int32_t>(y - py));
        px = x;
        py = y;
    }
    sx = DrawX_;
    sy = DrawY_;
}
