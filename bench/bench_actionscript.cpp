// Compile throughput and peak memory of the ActionScript compiler on generated frame scripts of
// 256 KiB, 1 MiB and 4 MiB (1x, 4x, 16x): functions with loops, switches, object and array
// literals, method calls and frame functions. The reference, measured in the same run, is
// `node --check` of a JavaScript file of the same size and shape (the script without its type
// annotations); it is skipped when node is not on the PATH.
//
// Counters: bytes_per_second; growth (time per byte against the 1x size of the same version);
// peak_MB and peak_x_source (the most memory one compile holds, and that as a multiple of the
// source size); speed_vs_node and peak_vs_node (against node's at the same size).
#include "platform/actionscript/aclib.h"

#include <QByteArray>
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
    double secondsPerByte = 0;
    double peakBytes = 0;
};
std::map<int, Reference> nodeReference;   // by size multiple
std::map<int, double> unitSecondsPerByte; // compile time per byte at 1x, by SWF version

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

// Runs `node --check file`; returns the wall time in seconds and the peak memory in bytes.
std::pair<double, double> runNodeCheck(const QByteArray& path) {
    char node[] = "node";
    char check[] = "--check";
    QByteArray file = path;
    char* argv[] = {node, check, file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "node", nullptr, nullptr, argv, environ) != 0)
        return {-1, 0};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, 0};
    return {seconds, double(usage.ru_maxrss) * 1024};
}

void BM_NodeCheck(benchmark::State& state) {
    const int multiple = int(state.range(0));
    const QByteArray js = makeScript(kUnit * multiple, false);
    char dir[] = "/tmp/bench_actionscript_XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QByteArray path = QByteArray(dir) + "/script.js";
    const QByteArray empty = QByteArray(dir) + "/empty.js";
    FILE* f = fopen(path.constData(), "wb");
    fwrite(js.constData(), 1, std::size_t(js.size()), f);
    fclose(f);
    fclose(fopen(empty.constData(), "wb"));
    // node's start-up is measured on an empty file and taken off
    double startSeconds = 0;
    double startPeak = 0;
    double seconds = 0;
    double peak = 0;
    for (auto _ : state) {
        const auto [s0, p0] = runNodeCheck(empty);
        const auto [s1, p1] = runNodeCheck(path);
        if (s0 < 0 || s1 < 0) {
            state.SkipWithError("node --check did not run");
            break;
        }
        state.SetIterationTime(s1 - s0);
        startSeconds += s0;
        startPeak = std::max(startPeak, p0);
        seconds += s1 - s0;
        peak = std::max(peak, p1);
    }
    unlink(path.constData());
    unlink(empty.constData());
    rmdir(dir);
    if (state.iterations() == 0 || seconds <= 0)
        return;
    Reference& ref = nodeReference[multiple];
    ref.secondsPerByte = seconds / double(state.iterations()) / double(js.size());
    ref.peakBytes = peak - startPeak;
    state.SetBytesProcessed(state.iterations() * js.size());
    state.counters["peak_MB"] = ref.peakBytes / 1e6;
    state.counters["peak_x_source"] = ref.peakBytes / double(js.size());
}

void BM_Compile(benchmark::State& state) {
    const int version = int(state.range(0));
    const int multiple = int(state.range(1));
    const QByteArray& source = sample(multiple);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const aclib::CompileResult r = aclib::compileSWFActionCode(source, version);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.ok)
            state.SkipWithError(r.message.constData());
        benchmark::DoNotOptimize(r.actions.size());
    }
    if (state.iterations() == 0)
        return;
    state.SetBytesProcessed(state.iterations() * source.size());
    const double secondsPerByte = seconds / double(state.iterations()) / double(source.size());
    if (multiple == 1)
        unitSecondsPerByte[version] = secondsPerByte;
    if (const auto unit = unitSecondsPerByte.find(version); unit != unitSecondsPerByte.end())
        state.counters["growth"] = secondsPerByte / unit->second;
    // measured after the timed loop, in a child process
    const double peak = peakBytesOf(
        [&] { benchmark::DoNotOptimize(aclib::compileSWFActionCode(source, version).ok); });
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_x_source"] = peak / double(source.size());
    if (const auto ref = nodeReference.find(multiple); ref != nodeReference.end()) {
        state.counters["speed_vs_node"] = ref->second.secondsPerByte / secondsPerByte;
        if (ref->second.peakBytes > 0)
            state.counters["peak_vs_node"] = peak / ref->second.peakBytes;
    }
}

} // namespace

BENCHMARK(BM_NodeCheck)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Compile)
    ->ArgsProduct({{6, 7}, {1, 4, 16}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
