#pragma once

#include <cstdint>
#include <vector>

class clsLayer;
class clsPropertyMovie;
class clsSWFAdmin;

// Time-based media on the timeline: sound layers and FLV movie layers.
namespace mdlSWFAuthoring {

// Writes a sound layer: a StartSound per event key frame (start or stop) and the streamed
// ranges between stream key frames. A MIDI sound or a linked sound plays every key frame as a
// plain event sound without in and out points.
void AddLayerSounds(clsSWFAdmin& swf, clsLayer& layer);

// A sound level in percent as the StartSound tag takes it (100 % = 32768), truncated toward zero.
std::int32_t SoundLevel(std::int32_t percent);

// Defines the video stream of an FLV layer in `frame` and gives its character ID; first warns
// when the movie's codec may not play in the movie's SWF version.
std::int32_t DefineVideoStream(clsSWFAdmin& swf, const clsPropertyMovie& movie, std::int32_t frame);

// The whole frames per second FLV pictures are timed by: the builder's rate to the nearest
// integer (ties to even), at least 1 (a rate below 0.5 would round to 0 and divide by it).
std::int32_t VideoFrameRate(const clsSWFAdmin& swf);

// Milliseconds from the first SWF frame of a run to its `n`th (from 0) at `rate` whole frames per
// second: (n × 1000) \ rate, dividing last so that the pictures keep pace with the sound.
std::int64_t VideoFrameOffset(std::int32_t n, std::int32_t rate);

// Copies the FLV's video frames shown in SWF frames `first` to `last` into those frames (each
// decoded run from a key frame), and streams the FLV's sound when asked. `table` gets, per SWF
// frame of the run from index 0, the movie frame it shows (the placements' ratio). `next` is the
// movie frame to copy next (0: start from the key frame at or before the property's StartFrame);
// it is left at the one after the last frame shown. A start past the movie's end shows its last
// frame; a movie without frames copies nothing.
void AddVideoFrames(clsSWFAdmin& swf, std::int32_t streamID, const clsPropertyMovie& movie,
                    std::int32_t first, std::int32_t last, std::vector<std::int32_t>& table,
                    std::int32_t& next);

} // namespace mdlSWFAuthoring
