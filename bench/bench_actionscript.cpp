// Compile throughput of the ActionScript compiler on a generated frame script of about 1 MB:
// functions with loops, switches, object and array literals, method calls and frame functions.
#include "platform/actionscript/aclib.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

QByteArray makeScript(qsizetype targetBytes) {
    QString s;
    for (int i = 0; s.size() < targetBytes; ++i) {
        s += QStringLiteral(R"(function step%1(list:Array, n:Number):Number {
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
                 .arg(i);
    }
    return s.toUtf8();
}

const QByteArray& sample() {
    static const QByteArray text = makeScript(1 << 20);
    return text;
}

void BM_Compile(benchmark::State& state) {
    const QByteArray& source = sample();
    const int version = int(state.range(0));
    for (auto _ : state) {
        const aclib::CompileResult r = aclib::compileSWFActionCode(source, version);
        if (!r.ok)
            state.SkipWithError(r.message.constData());
        benchmark::DoNotOptimize(r.actions.size());
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

} // namespace

BENCHMARK(BM_Compile)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
