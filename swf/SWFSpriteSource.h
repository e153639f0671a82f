#pragma once

#include "core/PointTypes.h"
#include "model/symbols/clsPropertySprite.h"
#include "swf/TimelineWriter.h"

#include <cstdint>
#include <memory>

// What the sprite factories read of a sprite symbol: its own layers, its size (pixels, never
// written: a DefineSprite carries no stage) and its base point, the origin of its timeline.
struct SWFSpriteSource {
    std::shared_ptr<LayerCollection> colLayer;
    std::int32_t Width = 0;
    std::int32_t height = 0;
    POINT BasePoint;

    // From a sprite's property object; the layers are shared, not copied.
    static SWFSpriteSource Of(const clsPropertySprite& p) {
        return {p.colLayer(), p.Width(), p.height(), p.BasePoint()};
    }
};
