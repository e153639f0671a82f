/*
 * Now returns the installed clock's reading when one is set, else milliseconds since the first
 * call that found none.
 */
#include "core/SteadyClock.h"

#include <QElapsedTimer>

namespace SteadyClock {
namespace {

std::function<std::int64_t()>& installed() {
    static std::function<std::int64_t()> clock;
    return clock;
}

} // namespace

std::int64_t Now() {
    if (installed())
        return installed()();
    // Started once, by the first call without an installed clock.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void Install(std::function<std::int64_t()> clock) {
    installed() = std::move(clock);
}

} // namespace SteadyClock
