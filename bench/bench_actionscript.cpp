// Compile throughput and peak memory of the ActionScript compiler on generated frame scripts of
// 256 KiB, 1 MiB and 4 MiB (1x, 4x, 16x): functions with loops, switches, object and array
// literals, method calls and frame functions. The reference, measured in the same run, is
// `node --check` of a JavaScript file of the same size and shape (the script without its type
// annotations); it is skipped when node is not on the PATH.
//
// Both sides are timed on the same two clocks: the wall clock, and processor time (ours: all
// threads of this process; node's: its user and system time as the system reports it for the
// child). node's start-up, `node --check` of an empty file, is measured once, nine times, and its
// median taken off every run of node. Each side's figure is the median of its repetitions.
//
// Counters: bytes_per_second; growth (processor time per byte against the 1x size of the same
// version); ms_wall, ms_cpu; peak_MB and peak_x_source (the most memory one compile holds, and
// that as a multiple of the source size); speed_vs_node_wall, speed_vs_node_cpu (node's time over
// ours at the same size) and peak_vs_node. The closing note gives each version at every size.
#include "bench/Measure.h"
#include "platform/actionscript/aclib.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>

extern char** environ;

namespace {

constexpr qsizetype kUnit = 256 * 1024;

// One generated script; `annotations` false gives the JavaScript of the same shape.
QByteArray makeScript(qsizetype targetBytes, bool annotations) {
    const QString list = annotations ? QStringLiteral("list:Array") : QStringLiteral("list");
    const QString n = annotations ? QStringLiteral("n:Number") : QStringLiteral("n");
    const QString result = annotations ? QStringLiteral(":Number") : QString();
    QString s;
    for (int i = 0; s.size() < targetBytes; ++i) {
        s += QStringLiteral(R"(function step%1(%2, %3)%4 {
    var total = 0;
    for (var i = 0; i < list.length; i++) {
        if (list[i] > n && !(list[i] % 2 == 0)) total += list[i] * %1; else total -= i << 1;
    }
    switch (n % 3) { case 0: total++; break; case 1: total--; default: total = -total; }
    var o = {name: "item%1", values: [1, 2.5, 0x1F, "text"], nested: {depth: %1}};
    for (var k in o) { trace(k + ": " + o[k]); }
    return total > 100 ? total / 2 : Math.floor(total) + o.nested.depth;
}
_root.result%1 = step%1([3, 1, 4, 1, 5, 9, 2, 6], %1);
if (_root.result%1 >= 10) { gotoAndPlay("label%1"); } else { setProperty("mc%1", _alpha, %1 % 100); }
)")
                 .arg(i)
                 .arg(list, n, result);
    }
    return s.toUtf8();
}

const QByteArray& sample(int multiple) {
    static std::map<int, QByteArray> scripts;
    QByteArray& s = scripts[multiple];
    if (s.isEmpty())
        s = makeScript(kUnit * multiple, true);
    return s;
}

struct Reference {
    measure::Times perByte; // node's seconds per byte of source, its start-up taken off
    double peakBytes = 0;
};
std::map<int, Reference> nodeReference;   // by size multiple
std::map<int, double> unitSecondsPerByte; // compile processor time per byte at 1x, by SWF version

// The peak resident memory of `work` run in a child process, less that of a child that does
// nothing: what the work itself held at its most. Memory the parent has freed is returned to the
// system first, so that the child cannot reuse it unseen.
template <typename Work>
double peakBytesOf(Work work) {
    auto childPeak = [](auto body) {
        malloc_trim(0);
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        return double(usage.ru_maxrss) * 1024;
    };
    const double base = childPeak([] {});
    return childPeak(work) - base;
}

struct NodeRun {
    measure::Times times; // wall; user and system time of the child
    double peakBytes = 0;
};

// Runs `node --check file`; false when node did not run or failed.
bool runNodeCheck(const QByteArray& path, NodeRun& run) {
    char node[] = "node";
    char check[] = "--check";
    QByteArray file = path;
    char* argv[] = {node, check, file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "node", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.times.wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    run.times.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakBytes = double(usage.ru_maxrss) * 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes `bytes` to a file of a temporary folder; empty when it cannot.
QByteArray writeTemporary(const char* name, const QByteArray& bytes) {
    static QByteArray dir;
    if (dir.isEmpty()) {
        char folder[] = "/tmp/bench_actionscript_XXXXXX";
        if (!mkdtemp(folder))
            return {};
        dir = folder;
    }
    const QByteArray path = dir + '/' + name;
    FILE* f = fopen(path.constData(), "wb");
    if (!f)
        return {};
    fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f);
    fclose(f);
    return path;
}

// node's start-up: the median of nine checks of an empty file, measured once.
const NodeRun* nodeStart() {
    static const std::optional<NodeRun> start = []() -> std::optional<NodeRun> {
        const QByteArray empty = writeTemporary("empty.js", {});
        measure::Paired runs;
        double peak = 0;
        for (int i = 0; i < 9; ++i) {
            NodeRun run;
            if (empty.isEmpty() || !runNodeCheck(empty, run))
                return std::nullopt;
            runs.AddOperation(run.times);
            peak = std::max(peak, run.peakBytes);
        }
        unlink(empty.constData());
        return NodeRun{runs.Operation(), peak};
    }();
    return start ? &*start : nullptr;
}

void BM_NodeCheck(benchmark::State& state) {
    const int multiple = int(state.range(0));
    const QByteArray path = writeTemporary("script.js", makeScript(kUnit * multiple, false));
    const NodeRun* start = nodeStart();
    if (path.isEmpty() || !start) {
        state.SkipWithError("node --check did not run");
        return;
    }
    measure::Paired runs;
    double peak = 0;
    for (auto _ : state) {
        NodeRun run;
        if (!runNodeCheck(path, run)) {
            state.SkipWithError("node --check did not run");
            break;
        }
        const measure::Times work{run.times.wall - start->times.wall,
                                  run.times.cpu - start->times.cpu};
        state.SetIterationTime(std::max(work.wall, 0.0));
        runs.AddOperation(work);
        peak = std::max(peak, run.peakBytes);
    }
    const qsizetype bytes = QFileInfo(QString::fromLocal8Bit(path)).size();
    unlink(path.constData());
    if (state.iterations() == 0 || bytes == 0)
        return;
    Reference& ref = nodeReference[multiple];
    ref.perByte = {runs.Operation().wall / double(bytes), runs.Operation().cpu / double(bytes)};
    ref.peakBytes = peak - start->peakBytes;
    runs.Report(state, "");
    state.counters["start_ms_wall"] = start->times.wall * 1e3;
    state.counters["start_ms_cpu"] = start->times.cpu * 1e3;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MB"] = ref.peakBytes / 1e6;
    state.counters["peak_x_source"] = ref.peakBytes / double(bytes);
}

void BM_Compile(benchmark::State& state) {
    const int version = int(state.range(0));
    const int multiple = int(state.range(1));
    const QByteArray& source = sample(multiple);
    measure::Paired runs;
    for (auto _ : state) {
        aclib::CompileResult r;
        const measure::Times t =
            measure::TimesOf([&] { r = aclib::compileSWFActionCode(source, version); });
        state.SetIterationTime(t.wall);
        runs.AddOperation(t);
        if (!r.ok)
            state.SkipWithError(r.message.constData());
        benchmark::DoNotOptimize(r.actions.size());
    }
    if (state.iterations() == 0)
        return;
    state.SetBytesProcessed(state.iterations() * source.size());
    const double bytes = double(source.size());
    const measure::Times perByte{runs.Operation().wall / bytes, runs.Operation().cpu / bytes};
    if (multiple == 1)
        unitSecondsPerByte[version] = perByte.cpu;
    if (const auto unit = unitSecondsPerByte.find(version); unit != unitSecondsPerByte.end())
        state.counters["growth"] = perByte.cpu / unit->second;
    runs.Report(state, "");
    // measured after the timed loop, in a child process
    const double peak = peakBytesOf(
        [&] { benchmark::DoNotOptimize(aclib::compileSWFActionCode(source, version).ok); });
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_x_source"] = peak / bytes;
    measure::Note::Figure figure{runs.Operation(), {}, peak, bytes};
    // Under a heavy load node's start-up varies by more than a small file's check takes: then
    // there is no reference at that size.
    if (const auto ref = nodeReference.find(multiple);
        ref != nodeReference.end() && ref->second.perByte.wall > 0 && ref->second.perByte.cpu > 0) {
        state.counters["speed_vs_node_wall"] = ref->second.perByte.wall / perByte.wall;
        state.counters["speed_vs_node_cpu"] = ref->second.perByte.cpu / perByte.cpu;
        if (ref->second.peakBytes > 0)
            state.counters["peak_vs_node"] = peak / ref->second.peakBytes;
        figure.reference = {ref->second.perByte.wall * bytes, ref->second.perByte.cpu * bytes};
    }
    measure::Note::Of().Put("compile for version " + std::to_string(version) +
                                " (reference: node --check less its start-up)",
                            multiple, figure);
}

} // namespace

BENCHMARK(BM_NodeCheck)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK(BM_Compile)
    ->ArgsProduct({{6, 7}, {1, 4, 16}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    return measure::RunWithNote(argc, argv);
}
