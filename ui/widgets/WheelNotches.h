#pragma once

#include <cstdint>

// Turns wheel angle deltas (120 a notch) into whole notches. Small steps, as touchpads send
// them, add up; a turn the other way starts afresh.
class WheelNotches {
public:
    // The whole notches `delta` completes (positive away from the user); what is left over waits
    // for the next turn.
    std::int32_t Add(std::int32_t delta) {
        if ((delta < 0) != (rest_ < 0))
            rest_ = 0;
        rest_ += delta;
        const std::int32_t notches = rest_ / kNotch;
        rest_ -= notches * kNotch;
        return notches;
    }

    static constexpr std::int32_t kNotch = 120;

private:
    std::int32_t rest_ = 0;
};
