#pragma once

#include "platform/player/SwfMovie.h"

#include <cstdint>
#include <vector>

namespace player {

// One object of a timeline's display list at a frame.
struct DisplayObject {
    std::uint16_t depth = 0;
    std::uint16_t character = 0;
    QTransform matrix;
    ColorTransform cxform;
    std::uint16_t ratio = 0;
    std::uint16_t clipDepth = 0; // 0: not a mask; else the deepest depth it masks
    QString name;
    std::vector<Filter> filters;
    BlendMode blend = BlendMode::Normal;
    bool cacheAsBitmap = false;
    std::uint32_t placedFrame = 0; // the frame the character was placed in
    // Placed once and never removed or replaced in the timeline, so it lives through its
    // timeline's loops and its own timeline runs on.
    bool persistent = false;
};

// The display list of `timeline` at `frame` (0-based; past the end reads as the last frame):
// its tags from the first frame on, applied in order. Objects sorted by depth.
std::vector<DisplayObject> DisplayListAt(const Timeline& timeline, std::uint32_t frame);

// The frame of an object's own timeline of `frameCount` frames that shows after it has lived
// `age` frames, looping.
inline std::uint32_t LoopedFrame(std::uint64_t age, std::size_t frameCount) {
    return frameCount == 0 ? 0 : std::uint32_t(age % frameCount);
}

// The age of an object of a timeline whose owner has lived `ownerAge` frames and shows `frame`.
inline std::uint64_t ChildAge(const DisplayObject& o, std::uint64_t ownerAge, std::uint32_t frame) {
    if (o.persistent && ownerAge >= o.placedFrame)
        return ownerAge - o.placedFrame;
    return frame >= o.placedFrame ? frame - o.placedFrame : 0;
}

// The background colour set by the first SetBackgroundColor at or before `frame`, if any: later
// ones change nothing, as players do.
std::optional<QRgb> BackgroundAt(const Timeline& timeline, std::uint32_t frame);

} // namespace player
