/*
 * Splits a curved edge into pieces whose deltas each fit the edge record's range, then writes each
 * piece as a curve record. Points are 64-bit integers halved with floor rounding, so splitting is
 * exact and repeatable. Given the same start point and count, Pieces and Save produce the same
 * leaves.
 */
#include "swf/clsSWFTShapeCurveEdge.h"

#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// These are 64-bit so the sum of two 32-bit coordinates in mid cannot overflow.
struct Point64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Rounds down, so halves of the two sides of a split meet at the same point.
Point64 mid(Point64 a, Point64 b) {
    auto half = [](std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
    return {half(a.x + b.x), half(a.y + b.y)};
}

using Curve = std::array<Point64, 3>;

// The leaves of `depth` halvings, in order; the end points of every leaf are shared exactly.
void split(const Curve& c, std::int32_t depth, const std::function<void(const Curve&)>& leaf) {
    if (depth == 0) {
        leaf(c);
        return;
    }
    // This is de Casteljau at t = 1/2: l and r halve the two legs, and m halves those and lies on
    // the curve.
    const Point64 l = mid(c[0], c[1]);
    const Point64 r = mid(c[1], c[2]);
    const Point64 m = mid(l, r);
    split({c[0], l, m}, depth - 1, leaf);
    split({m, r, c[2]}, depth - 1, leaf);
}

bool fits(const Curve& c) {
    const std::int64_t deltas[] = {c[1].x - c[0].x, c[1].y - c[0].y, c[2].x - c[1].x,
                                   c[2].y - c[1].y};
    return std::all_of(std::begin(deltas), std::end(deltas), [](std::int64_t d) {
        // The range is one wider on the negative side, as a signed field of fixed width is.
        return d >= -SWFShapeEdge::kMaxDelta - 1 && d <= SWFShapeEdge::kMaxDelta;
    });
}

std::int32_t depthOf(std::int32_t pieces) {
    // Returns the smallest depth with 2^depth >= pieces: 5 pieces give depth 3, so 8 leaves.
    std::int32_t depth = 0;
    while ((1 << depth) < pieces)
        ++depth;
    return depth;
}

} // namespace

std::int32_t clsSWFTShapeCurveEdge::Pieces(std::int32_t sx, std::int32_t sy) const {
    const Curve c{Point64{sx, sy}, Point64{ControlX_, ControlY_}, Point64{AnchorX_, AnchorY_}};
    std::int32_t pieces = 1;
    // Doubles the count until every leaf fits, stopping once the count is no longer below
    // kMaxPieces.
    while (pieces < kMaxPieces) {
        bool all = true;
        split(c, depthOf(pieces), [&](const Curve& piece) { all = all && fits(piece); });
        if (all)
            break;
        pieces *= 2;
    }
    return pieces;
}

void clsSWFTShapeCurveEdge::Save(std::int32_t& sx, std::int32_t& sy, std::int32_t pieces) const {
    using namespace mdlSWFTag;
    const Curve c{Point64{sx, sy}, Point64{ControlX_, ControlY_}, Point64{AnchorX_, AnchorY_}};
    split(c, depthOf(pieces), [](const Curve& piece) {
        const std::int32_t deltas[] = {static_cast<std::int32_t>(piece[1].x - piece[0].x),
                                       static_cast<std::int32_t>(piece[1].y - piece[0].y),
                                       static_cast<std::int32_t>(piece[2].x - piece[1].x),
                                       static_cast<std::int32_t>(piece[2].y - piece[1].y)};
        std::int32_t bits = 3;
        for (const std::int32_t d : deltas)
            bits = MaxValue(bits, GetBitLength(d, false));
        // The 4-bit NumBits field stores bits - 2, so 17 is the widest it can state.
        bits = std::min(bits, 17);
        SetBits(2, 2); // TypeFlag 1, StraightFlag 0
        SetBits(4, bits - 2);
        for (const std::int32_t d : deltas)
            SetBits(bits, d);
    });
    // Leaf end points meet exactly, so the written deltas sum to anchor minus start and the pen
    // lands on the anchor.
    sx = AnchorX_;
    sy = AnchorY_;
}
