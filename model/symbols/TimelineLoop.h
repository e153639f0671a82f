#pragma once

#include "model/symbols/LoopCheck.h"

#include <QString>

#include <memory>

class clsSymbolData;

namespace TimelineLoop {

// True when a layer showing `symbol` in the timeline `layers` would make a symbol contain
// itself: `symbol` is the sprite whose timeline that is, or a sprite, button or frame-by-frame
// animation that shows it at any depth. `tree` then holds the loop's path, one line a level.
// The main timeline (no sprite's) closes no loop; neither does a timeline of none.
bool Closes(const clsSymbolData& symbol, const std::shared_ptr<LoopCheck::LayerCollection>& layers,
            QString& tree);

// The warning that a layer showing `symbol` is not added because of the loop `tree`.
void ShowRefusal(const clsSymbolData& symbol, const QString& tree);

} // namespace TimelineLoop
