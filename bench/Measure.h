#pragma once

// What the benchmarks report beside their own time: the peak memory an operation adds to the
// process, and its time as a multiple of a reference operation timed in the same run, on the wall
// clock and in the processor time of all the process's threads (an operation that hands work to
// other threads looks cheap on the wall and dear in processor time; a loaded machine stretches
// the wall and hardly the processor time). Both sides of a ratio are timed the same way, in
// turns, so that a load falls on both.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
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

// One run's time in seconds: on the wall clock, and the processor time of all threads.
struct Times {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Times TimesOf(F&& run) {
    using Clock = std::chrono::steady_clock;
    Times t;
    const auto start = Clock::now();
    t.cpu = ProcessSecondsOf(std::forward<F>(run));
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return t;
}

// Runs of an operation and of its reference taken in turns, each on both clocks. The figures are
// medians: a page fault storm or another program's burst falls on one run, not on the figure.
class Paired {
public:
    // Times `operation`, then `reference`; returns the operation's times.
    template <typename Op, typename Ref>
    Times Add(Op&& operation, Ref&& reference) {
        const Times op = TimesOf(std::forward<Op>(operation));
        AddReference(TimesOf(std::forward<Ref>(reference)));
        AddOperation(op);
        return op;
    }
    void AddOperation(Times t) {
        opWall_.push_back(t.wall);
        opCpu_.push_back(t.cpu);
    }
    void AddReference(Times t) {
        refWall_.push_back(t.wall);
        refCpu_.push_back(t.cpu);
    }
    Times Operation() const { return {Median(opWall_), Median(opCpu_)}; }
    Times Reference() const { return {Median(refWall_), Median(refCpu_)}; }
    // The operation's time as a multiple of the reference's on each clock; 0 without a reference.
    Times Ratio() const {
        const Times op = Operation();
        const Times ref = Reference();
        return {ref.wall > 0 ? op.wall / ref.wall : 0, ref.cpu > 0 ? op.cpu / ref.cpu : 0};
    }
    // Counters `name` wall and cpu (the ratios) and the milliseconds of both sides.
    void Report(benchmark::State& state, const std::string& name) const {
        const Times op = Operation();
        const Times ref = Reference();
        state.counters["ms_wall"] = op.wall * 1e3;
        state.counters["ms_cpu"] = op.cpu * 1e3;
        if (refWall_.empty())
            return;
        state.counters["ref_ms_wall"] = ref.wall * 1e3;
        state.counters["ref_ms_cpu"] = ref.cpu * 1e3;
        state.counters[name + "_wall"] = Ratio().wall;
        state.counters[name + "_cpu"] = Ratio().cpu;
    }

private:
    std::vector<double> opWall_, opCpu_, refWall_, refCpu_;
};

// The closing note of a bench: for each row (an operation against its reference), at each scale,
// both sides on both clocks, their ratio, the growth against the row's smallest scale with its
// exponent (1 is linear, 0 flat), and the peak memory the operation adds.
class Note {
public:
    struct Figure {
        Times operation;
        Times reference;       // zero where the row has no reference beside it
        double peakBytes = -1; // -1 where not measured
        double size = 0;       // the work's size in the row's unit (0: the scale itself)
    };

    static Note& Of() {
        static Note note;
        return note;
    }

    void Put(const std::string& row, std::int64_t scale, const Figure& f) { rows_[row][scale] = f; }
    void Put(const std::string& row, std::int64_t scale, const Paired& p, double peakBytes = -1) {
        Put(row, scale, Figure{p.Operation(), p.Reference(), peakBytes, 0});
    }

    // Prints the note after the benchmarks, with the load average of the machine beside it.
    void Print() const {
        if (rows_.empty())
            return;
        double load[3] = {0, 0, 0};
        if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
                load[0] = load[1] = load[2] = 0;
            std::fclose(f);
        }
        std::printf("\nLoad average %.2f %.2f %.2f. Milliseconds (wall / all threads' processor "
                    "time); ratio = operation / reference timed in turns in the same run;\n"
                    "growth and exponent against the row's first scale; peak = memory the "
                    "operation adds, MiB.\n",
                    load[0], load[1], load[2]);
        for (const auto& [row, byScale] : rows_) {
            std::printf("\n%s\n%7s %19s %19s %15s %15s %8s %9s\n", row.c_str(), "scale",
                        "ms wall/cpu", "ref ms wall/cpu", "ratio wall/cpu", "growth wall/cpu",
                        "exp cpu", "peak MiB");
            const auto& [firstScale, first] = *byScale.begin();
            for (const auto& [scale, f] : byScale) {
                const double size = f.size > 0 ? f.size : static_cast<double>(scale);
                const double firstSize =
                    first.size > 0 ? first.size : static_cast<double>(firstScale);
                std::printf("%6lldx %9.2f/%9.2f", static_cast<long long>(scale),
                            f.operation.wall * 1e3, f.operation.cpu * 1e3);
                if (f.reference.wall > 0)
                    std::printf(" %9.2f/%9.2f %7.2f/%7.2f", f.reference.wall * 1e3,
                                f.reference.cpu * 1e3, f.operation.wall / f.reference.wall,
                                f.reference.cpu > 0 ? f.operation.cpu / f.reference.cpu : 0.0);
                else
                    std::printf(" %19s %15s", "-", "-");
                std::printf(" %7.2f/%7.2f", ratio(f.operation.wall, first.operation.wall),
                            ratio(f.operation.cpu, first.operation.cpu));
                if (size > firstSize && first.operation.cpu > 0 && f.operation.cpu > 0)
                    std::printf(" %8.2f", std::log(f.operation.cpu / first.operation.cpu) /
                                              std::log(size / firstSize));
                else
                    std::printf(" %8s", "-");
                if (f.peakBytes >= 0)
                    std::printf(" %9.1f\n", f.peakBytes / (1 << 20));
                else
                    std::printf(" %9s\n", "-");
            }
        }
    }

private:
    static double ratio(double a, double b) { return b > 0 ? a / b : 0; }
    std::map<std::string, std::map<std::int64_t, Figure>> rows_;
};

// A bench's main: its benchmarks, then the closing note and whatever `after` adds to it.
template <typename After = void (*)()>
int RunWithNote(
    int argc, char** argv, After&& after = [] {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Note::Of().Print();
    after();
    benchmark::Shutdown();
    return 0;
}

} // namespace measure
