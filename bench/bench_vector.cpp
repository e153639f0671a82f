// Vector images of growing size: the free-transformed copy through four corners and both merged
// output forms (new styles per sub-shape; one flat style list).
//
// Images hold 6,250 records (the reference), 25,000 and 100,000, in 10 sub-shapes with a solid
// fill, a gradient and a stroke each, a style change every 50 records and straight and curved
// edges in turn. Beside the time, every size reports:
//   records_x  its records as a multiple of the reference's,
//   time_x     its time per operation as a multiple of the reference's,
//   peak_x     the most memory the operation held at once beyond what was live before it, as a
//              multiple of the reference's (peak_MB gives it in megabytes).
// Growth is linear when time_x and peak_x follow records_x.
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/HeapCounter.h"

namespace {

constexpr std::int32_t kReference = 6250;
constexpr std::int32_t kSubShapes = 10;
constexpr std::int32_t kW = 20000;
constexpr std::int32_t kH = 15000;

std::shared_ptr<clsVectorData> makeImage(std::int32_t records) {
    auto image = std::make_shared<clsVectorData>();
    for (std::int32_t s = 0; s < kSubShapes; ++s) {
        auto shape = std::make_shared<clsVectorData2>();
        auto solid = std::make_shared<clsSWFTFillStyle>();
        solid->FillMode(0);
        static_cast<clsSWFTFillSolid&>(*solid->StyleObject()).SolidColor(0xFF0000FF + s);
        auto grad = std::make_shared<clsSWFTFillStyle>();
        grad->FillMode(1);
        grad->GradCenterX(kW / 2);
        grad->GradCenterY(kH / 2);
        shape->colFillStyles()->Add(solid);
        shape->colFillStyles()->Add(grad);
        shape->colLineStyles()->Add(clsSWFTLineStyle::Create(20 + s, 0xFF000000));
        auto& r = *shape->inSWFTShapeRecords();
        for (std::int32_t i = 0; i < records / kSubShapes; ++i) {
            const std::int32_t x = (i * 37 + s * 101) % kW;
            const std::int32_t y = (i * 53 + s * 211) % kH;
            if (i % 50 == 0) {
                r.SetFill1(1 + i / 50 % 2);
                r.SetLine(1);
                r.MovePenTo(x, y);
            } else if (i % 2) {
                r.DrawLineTo(x, y);
            } else {
                r.DrawCurveTo(x, (y + 400) % kH, (x + 300) % kW, y);
            }
        }
        image->colShapeData()->Add(shape);
    }
    return image;
}

// CPU time of this thread, which a busy machine distorts less than the time on the clock.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Figures {
    double seconds;
    double peak;
    double records;
};

template <typename Operation>
void run(benchmark::State& state, const std::string& name, Operation&& operation) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    clsPropertyVector p;
    p.inVector(makeImage(records));
    std::size_t peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::size_t before = gLive;
        gPeak = gLive;
        const double start = cpuSeconds();
        auto result = operation(p);
        seconds += cpuSeconds() - start;
        benchmark::DoNotOptimize(result);
        peak = std::max(peak, gPeak - before);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    static std::map<std::string, Figures> references;
    const Figures mine{seconds / static_cast<double>(state.iterations()), static_cast<double>(peak),
                       static_cast<double>(records)};
    // The reference size runs first; its last (longest) run is the reference.
    if (records == kReference)
        references[name] = mine;
    const Figures& ref = references.try_emplace(name, mine).first->second;
    state.counters["records_x"] = mine.records / ref.records;
    state.counters["time_x"] = mine.seconds / ref.seconds;
    state.counters["peak_x"] = ref.peak > 0 ? mine.peak / ref.peak : 0;
    state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
}

void FreeTransVector(benchmark::State& state) {
    run(state, "free", [](const clsPropertyVector& p) {
        return p.inVector()->GetFreeTransVector(kW, kH, {100, -200}, {kW + 900, 300},
                                                {kW - 400, kH + 700}, {-300, kH - 100});
    });
}

void MergeWithNewStyles(benchmark::State& state) {
    run(state, "new", [](const clsPropertyVector& p) { return p.inVector2(true); });
}

void MergeFlat(benchmark::State& state) {
    run(state, "flat", [](const clsPropertyVector& p) { return p.inVector2(false); });
}

} // namespace

#define VECTOR_SIZES Arg(kReference)->Arg(4 * kReference)->Arg(16 * kReference)
BENCHMARK(FreeTransVector)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(MergeWithNewStyles)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(MergeFlat)->VECTOR_SIZES->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
