#pragma once

// What the benchmarks report beside their own time: the peak memory an operation adds to the
// process, and its time as a multiple of a reference operation timed in the same run.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace measure {

// A line "Key:   1234 kB" of /proc/self/status, in bytes.
inline std::int64_t statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            std::int64_t kB = 0;
            status >> kB;
            return kB * 1024;
        }
    return 0;
}

// The peak resident memory that `run` adds to what the process holds before it. Freed heap is
// handed back first, so that `run` cannot reuse it unseen.
template <typename F>
std::int64_t PeakMemoryOf(F&& run) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const std::int64_t before = statusBytes("VmRSS:");
    run();
    return statusBytes("VmHWM:") - before;
}

// Processor seconds that `run` takes on `clock`: unlike the wall clock, they do not grow while
// other programs share the machine.
template <typename F>
double CpuSecondsOf(clockid_t clock, F&& run) {
    const auto now = [clock] {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    run();
    return now() - start;
}

// Processor seconds of this thread that `run` takes.
template <typename F>
double SecondsOf(F&& run) {
    return CpuSecondsOf(CLOCK_THREAD_CPUTIME_ID, std::forward<F>(run));
}

// Processor seconds of all this process's threads that `run` takes (work handed to other threads
// counted).
template <typename F>
double ProcessSecondsOf(F&& run) {
    return CpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID, std::forward<F>(run));
}

// The middle of some times (the upper of the middle two); 0 for none.
inline double Median(std::vector<double> times) {
    if (times.empty())
        return 0;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

// Times `operation` once per iteration, and `reference` beside it outside the measured time;
// reports the operation's time as a multiple of the reference's as the counter `name`.
template <typename Op, typename Ref>
void TimeAgainst(benchmark::State& state, const char* name, Op&& operation, Ref&& reference) {
    double operationSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        operationSeconds += SecondsOf(operation);
        state.PauseTiming();
        referenceSeconds += SecondsOf(reference);
        state.ResumeTiming();
    }
    state.counters[name] = referenceSeconds > 0 ? operationSeconds / referenceSeconds : 0;
}

} // namespace measure
