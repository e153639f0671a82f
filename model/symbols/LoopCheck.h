#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

class clsLayer;

// The state of one loop check through nested sprites and buttons: the layer collection looked
// for, the sprites (by their layer collections) on the path being walked, and those whose walk
// ended without a loop. A project file may hold a loop that avoids the collection looked for;
// meeting a sprite already on the path reports that loop instead of following it for ever, and
// a sprite already walked is not walked again.
class LoopCheck {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    // Sprites nested deeper than this are taken as a loop: no real movie nests so deep, and the
    // walk must not exhaust the stack on a damaged file.
    static constexpr std::int32_t kMaxDepth = 256;

    explicit LoopCheck(const LayerCollection* lookedFor) : lookedFor_(lookedFor) {}

    // True when reaching the sprite with these layers at this depth closes a loop.
    bool Closes(const LayerCollection* layers, std::int32_t depth) const {
        return layers == lookedFor_ || onPath_.contains(layers) || depth > kMaxDepth;
    }
    // Starts the walk of a sprite's layers; false when they were walked before without a loop.
    bool Enter(const LayerCollection* layers) {
        if (walked_.contains(layers))
            return false;
        onPath_.insert(layers);
        return true;
    }
    // Ends the walk of a sprite's layers.
    void Leave(const LayerCollection* layers, bool foundLoop) {
        onPath_.erase(layers);
        if (!foundLoop)
            walked_.insert(layers);
    }

private:
    const LayerCollection* lookedFor_;
    std::unordered_set<const LayerCollection*> onPath_;
    std::unordered_set<const LayerCollection*> walked_;
};
