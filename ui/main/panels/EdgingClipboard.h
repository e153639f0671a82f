#pragma once

#include "core/PointTypes.h"

#include <vector>

// The clipboard of every custom easing dialog: one curve table for the whole program, empty
// until the first copy and erased when the main window closes, so that a curve copied in one key
// frame's dialog can be pasted in another's.
namespace EdgingClipboard {

bool Empty();
// The copied table, end point included; empty while nothing is copied.
const std::vector<PointF>& Table();
void Copy(const std::vector<PointF>& table);
void Erase();

} // namespace EdgingClipboard
