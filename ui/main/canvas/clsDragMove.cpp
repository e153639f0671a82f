/*
 * Turns mouse movement since the start of a drag into new values. Per axis, the mouse's way is
 * divided by the distance per unit, rounded, and added to the start value, with PolX/PolY
 * reversing direction. Example: start 10, mouse 0 to 25, cell 10 gives 12.
 */
#include "ui/main/canvas/clsDragMove.h"

#include "core/vb/convert.h"

namespace {

std::int32_t follow(std::int32_t start, std::int32_t from, std::int32_t to, float cell,
                    bool reversed) {
    const std::int64_t way = reversed ? std::int64_t(from) - to : std::int64_t(to) - from;
    return vb::CLng(double(start) + vb::CLng(double(way) / double(cell)));
}

} // namespace

void clsDragMove::DragMove(std::int32_t mx, std::int32_t my, std::int32_t& x,
                           std::int32_t& y) const {
    if (CellcX_ == 0 || CellcY_ == 0)
        return;
    x = follow(X_, DragX_, mx, CellcX_, PolX_);
    y = follow(Y_, DragY_, my, CellcY_, PolY_);
}
