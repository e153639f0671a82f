/*
 * Works out how many frames a timeline's visible layers span, and holds one process-wide
 * TimelineWriter pointer that Install replaces and Installed reads, nullptr meaning none.
 */
#include "swf/TimelineWriter.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>

std::int32_t TimelineFrameCount(const LayerCollection& layers) {
    std::int32_t count = 0;
    for (const auto& layer : layers) {
        if (!layer || !layer->Visible(false))
            continue;
        // Scanning backwards stops at the layer's last visible key; only that key's end counts for
        // the layer.
        for (std::int32_t i = layer->ObjectCount(); i >= 1; --i) {
            const auto key = layer->Object(i);
            if (key && key->blVisible()) {
                count = std::max(count, key->endFrame());
                break;
            }
        }
    }
    return count;
}

namespace TimelineWriterBridge {

namespace {
TimelineWriter* installed = nullptr;
}

void Install(TimelineWriter* writer) {
    installed = writer;
}

TimelineWriter* Installed() {
    return installed;
}

} // namespace TimelineWriterBridge
