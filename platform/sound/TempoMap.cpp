/*
 * Converts between MIDI ticks and sample frames through segments, each holding the tick and sample
 * where one tempo starts. The constructor builds them from the division and the tempo changes,
 * summing the samples of each stretch. SampleAt and TickAt search the segments, then convert the
 * remainder at that segment's tempo, rounding up toward samples and down toward ticks.
 */
#include "platform/sound/TempoMap.h"

#include <algorithm>
#include <limits>

namespace sound {
namespace {

constexpr std::int64_t kDefaultTempo = 500000; // microseconds a quarter note: 120 beats a minute

// a * b / c rounded down or up, for non-negative values, without overflow on the way; clamped to
// 63 bits.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c, bool up) {
    // A divisor of 0, from a division or rate of 0, yields 0 instead of dividing.
    if (c <= 0)
        return 0;
    const __int128 p = __int128(a) * b;
    const __int128 q = p / c + (up && p % c != 0 ? 1 : 0);
    return std::int64_t(std::min<__int128>(q, std::numeric_limits<std::int64_t>::max()));
}

std::int64_t addSaturated(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b
               ? std::numeric_limits<std::int64_t>::max()
               : a + b;
}

} // namespace

TempoMap::TempoMap(const MidiFile& midi, std::int32_t sampleRate) : rate_(std::max(sampleRate, 0)) {
    const auto division = std::uint16_t(midi.division);
    if (division & 0x8000) {
        // The high byte holds the negated frames per second. For 0xE728, 0xE7 is -25, so 25 frames
        // of 0x28 = 40 ticks give 1000 ticks a second.
        const std::int64_t framesPerSecond = -std::int8_t(division >> 8);
        ticksPerSecond_ = framesPerSecond * (division & 0xFF);
        segments_.push_back({0, 0, 0});
        return;
    }
    ticksPerQuarter_ = division;
    segments_.push_back({0, 0, kDefaultTempo});
    for (const TempoChange& change : midi.tempos) {
        Segment& last = segments_.back();
        // A change at the same tick replaces the tempo, so a tempo at tick 0 overrides the
        // default.
        if (change.tick == last.tick) {
            last.microsPerQuarter = change.microsPerQuarter;
            continue;
        }
        // The segments stay sorted, as both searches need, only while the changes come in tick
        // order.
        const std::int64_t sample =
            addSaturated(last.sample, samplesOf(change.tick - last.tick, last.microsPerQuarter));
        segments_.push_back({change.tick, sample, change.microsPerQuarter});
    }
}

std::int64_t TempoMap::samplesOf(std::int64_t ticks, std::int64_t microsPerQuarter) const {
    if (ticksPerSecond_ > 0)
        return mulDiv(ticks, rate_, ticksPerSecond_, true);
    // At 480 ticks a quarter, the default tempo and 44100 Hz, one tick is 45.9375 samples, rounded
    // up to 46.
    return mulDiv(ticks, microsPerQuarter * rate_, ticksPerQuarter_ * 1000000, true);
}

std::int64_t TempoMap::ticksOf(std::int64_t samples, std::int64_t microsPerQuarter) const {
    if (ticksPerSecond_ > 0)
        return mulDiv(samples, ticksPerSecond_, rate_, false);
    // Rounding down here maps sample 46 back to tick 1 in the same setting.
    return mulDiv(samples, ticksPerQuarter_ * 1000000, microsPerQuarter * rate_, false);
}

std::int64_t TempoMap::SampleAt(std::int64_t tick) const {
    tick = std::max<std::int64_t>(tick, 0);
    const auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                     [](std::int64_t t, const Segment& s) { return t < s.tick; });
    // The first segment sits at tick 0 and sample 0, and the argument is clamped to at least 0, so
    // a preceding segment always exists.
    const Segment& s = *std::prev(it);
    return addSaturated(s.sample, samplesOf(tick - s.tick, s.microsPerQuarter));
}

std::int64_t TempoMap::TickAt(std::int64_t sample) const {
    sample = std::max<std::int64_t>(sample, 0);
    const auto it = std::upper_bound(segments_.begin(), segments_.end(), sample,
                                     [](std::int64_t v, const Segment& s) { return v < s.sample; });
    const Segment& s = *std::prev(it);
    return addSaturated(s.tick, ticksOf(sample - s.sample, s.microsPerQuarter));
}

} // namespace sound
