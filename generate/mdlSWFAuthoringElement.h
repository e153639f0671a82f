#pragma once

#include "core/PointTypes.h"
#include "swf/TimelineWriter.h"

#include <cstdint>

class clsLayer;
class clsSWFAdmin;

namespace mdlSWFAuthoring {

// One shown layer that places a symbol, as the timeline pass hands it over.
struct ElementLayer {
    clsSWFAdmin& swf;
    const LayerCollection& layers;
    std::int32_t index; // of the layer in `layers`, 1-based
    clsLayer& layer;
    std::int32_t depth; // the first (lowest) depth the layer takes
    bool topToBottom;
    POINT origin;            // pixels
    std::int32_t frameCount; // the builder's frame count when the pass started
};

// The depths the layer takes: 1, or a divided vector's number of shapes.
std::int32_t DepthSpan(const clsLayer& layer);

// Defines what the layer shows and writes its key frames as placements, moves, tweens and
// removals at its depth.
void WriteElementLayer(const ElementLayer& target);

} // namespace mdlSWFAuthoring
