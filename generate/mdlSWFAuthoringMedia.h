#pragma once

#include <cstdint>

class clsLayer;
class clsSWFAdmin;

// Time-based media on the timeline: sound layers.
namespace mdlSWFAuthoring {

// Writes a sound layer: a StartSound per event key frame (start or stop) and the streamed
// ranges between stream key frames. A MIDI sound or a linked sound plays every key frame as a
// plain event sound without in and out points.
void AddLayerSounds(clsSWFAdmin& swf, clsLayer& layer);

// A sound level in percent as the StartSound tag takes it (100 % = 32768), truncated toward zero.
std::int32_t SoundLevel(std::int32_t percent);

} // namespace mdlSWFAuthoring
