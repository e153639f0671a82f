// The settings reader and writer on malformed texts of a megabyte: a line, a key name, lead
// bytes and brackets without end. Each should take about as long as one pass over its text.
#include "platform/ini/PrivateProfile.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray malformed(int kind) {
    const int n = 1 << 20;
    switch (kind) {
    case 0: return QByteArray(n, 'x');
    case 1: return "[Setting]\r\n" + QByteArray(n, 'k') + "=1";
    case 2: return QByteArray(n, '\x83');
    default: return "[" + QByteArray(n, ']');
    }
}

void MalformedReadAndWrite(benchmark::State& state) {
    const QByteArray text = malformed(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini::FindValue(text, u"Setting", u"GridWidth"));
        const QByteArray written =
            ini::SetValue(text, u"Setting", u"GridWidth", QStringLiteral("16"));
        benchmark::DoNotOptimize(ini::SetValue(written, u"Setting", u"GridWidth", std::nullopt));
    }
}

} // namespace

// 0 a long line, 1 a long key name, 2 lead bytes, 3 brackets.
BENCHMARK(MalformedReadAndWrite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
