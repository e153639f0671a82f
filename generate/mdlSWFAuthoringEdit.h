#pragma once

#include <cstdint>
#include <memory>

class clsPropertyMovie;
class clsSymbolData;
class clsSWFAdmin;

// The edit-view movie: one frame of a timeline, everything in frame 1.
namespace mdlSWFAuthoring {

// Puts into frame 1 the one video frame an FLV layer shows `n` frames after its key-frame run
// starts: the key frame at or before the frame played at that time (counted from the symbol's
// start frame at the builder's frame rate, at least 1 frame per second), so that it decodes
// alone. Returns the frame's index in the stream. A symbol without its movie, or a start frame
// outside it, raises error 9.
std::int32_t AddEditVideoFrame(clsSWFAdmin& swf, std::int32_t videoID,
                               const clsPropertyMovie& property, std::int32_t n);

// The temporary vector symbol that stands for an empty movie clip: a rectangle from (0, 0),
// `width` x `height` pixels, filled opaque black; its size in twips.
std::shared_ptr<clsSymbolData> NewRectSymbol(std::int32_t width, std::int32_t height);

} // namespace mdlSWFAuthoring
