#pragma once

#include "generate/mdlSWFAuthoring.h"

#include <cstdint>

class StringBuffer;
class clsSWFAdmin;

namespace mdlSWFAuthoring {

// Writes the timeline of `layers` into the frames of `swf`: depths by layer order (the first
// layer in front), background, labels (their named anchors to `anchors` when given), frame
// actions and the placements of every shown element layer. `origin` (pixels) is the stage point
// that becomes the timeline's (0, 0). A timeline longer than a SWF file can count, or more
// depths than it can number, raises an error.
void WriteLayers(clsSWFAdmin& swf, const LayerCollection& layers, POINT origin, StatusBox* status,
                 StringBuffer* anchors);

// The clip depth of the mask layer at `index` (1-based) masking `clippingDepth` layers: the
// depths of the layers listed above it, at least `clippingDepth`; 0 for no mask.
std::int32_t GetClipDepth(const LayerCollection& layers, std::int32_t index,
                          std::int32_t clippingDepth);

// The timeline writer sprites use, writing through WriteLayers.
TimelineWriter& SpriteTimelineWriter();

} // namespace mdlSWFAuthoring
