#pragma once

#include "platform/sound/MidiFile.h"

#include <cstdint>
#include <vector>

namespace sound {

// Ticks of a MIDI file against sample frames at a given rate, through its tempo changes (120
// beats a minute until the first). A division with the top bit set counts ticks per SMPTE frame,
// whatever the tempo. A division of 0 has no time: every tick is at sample 0.
class TempoMap {
public:
    TempoMap(const MidiFile& midi, std::int32_t sampleRate);
    // The first sample frame at or after `tick`.
    std::int64_t SampleAt(std::int64_t tick) const;
    // The tick that is playing at sample frame `sample`.
    std::int64_t TickAt(std::int64_t sample) const;

private:
    struct Segment {
        std::int64_t tick = 0;
        std::int64_t sample = 0;
        std::int64_t microsPerQuarter = 0;
    };
    // Samples of `ticks` ticks and ticks of `samples` samples at one tempo.
    std::int64_t samplesOf(std::int64_t ticks, std::int64_t microsPerQuarter) const;
    std::int64_t ticksOf(std::int64_t samples, std::int64_t microsPerQuarter) const;

    std::int64_t rate_;
    std::int64_t ticksPerQuarter_ = 0;
    std::int64_t ticksPerSecond_ = 0; // SMPTE divisions
    std::vector<Segment> segments_;
};

} // namespace sound
