#pragma once

#include <cstdint>
#include <functional>

// The program's steady millisecond clock, for the times it reports (a generation's length).
// Tests install a clock of their own.
namespace SteadyClock {

std::int64_t Now();

// Installs `clock`; an empty one restores the steady clock.
void Install(std::function<std::int64_t()> clock);

} // namespace SteadyClock

namespace prompt {

// Milliseconds of the clock during which a box or dialog of core/prompt.h was open, summed over
// the run. A task that reports its length takes off the time its boxes stood open.
std::int64_t ModalMilliseconds();

} // namespace prompt
