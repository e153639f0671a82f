// Opening and saving a generated project of 2,000 symbols and 20,000 key frames, in plain and
// compressed form, beside the parse of the same text into the cell table alone. Then the growth
// of opening with the project's size: 2,000 symbols and 2,000 layers times 1, 4 and 16, each open
// timed beside the parse of the same table in the same run, with its peak memory; the closing
// note gives the growth exponents.
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr std::int32_t kSymbols = 2000;
constexpr std::int32_t kLayers = 2000;
constexpr std::int32_t kKeyFramesPerLayer = 10;

ProjectContent makeProject() {
    ProjectContent c;
    for (std::int32_t i = 1; i <= kSymbols; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        if (i % 2) {
            s->eType(SymbolType::Text);
            auto& text = dynamic_cast<clsPropertyText&>(*s->PropertyData());
            text.FontName(QStringLiteral("_sans"));
            text.InitialText(QStringLiteral("テキスト %1, \"見出し\"").arg(i));
        } else {
            s->eType(SymbolType::MovieEmpty);
            dynamic_cast<clsPropertyMovieEmp&>(*s->PropertyData()).Width(i);
        }
        s->ID(i);
        s->Index(i);
        c.colSymbol.Add(s);
    }
    for (std::int32_t l = 1; l <= kLayers; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(c.colSymbol(l));
        layer->LayerName(QStringLiteral("レイヤー%1").arg(l));
        for (std::int32_t k = 0; k < kKeyFramesPerLayer; ++k) {
            const std::int32_t i = layer->Add(k * 5 + 1, nullptr);
            layer->Object(i)->endFrame(k * 5 + 5);
            layer->Object(i)->blTween(k % 2 == 0);
            if (auto* e = dynamic_cast<clsLayerObjElement*>(layer->Object(i)->Object().get()))
                e->SkewX(static_cast<float>(k));
        }
        c.colMainLayer->Add(layer);
    }
    return c;
}

struct Files {
    Files() {
        const ProjectContent c = makeProject();
        std::int32_t n = 0;
        QString d;
        plain = StoredPath::FromNative(dir.filePath(QStringLiteral("p.jxv")));
        compressed = StoredPath::FromNative(dir.filePath(QStringLiteral("p.jxvz")));
        ProjectWriter::SaveProject(c, plain, n, d);
        ProjectWriter::SaveProject(c, compressed, n, d);
    }
    QTemporaryDir dir;
    QString plain;
    QString compressed;
};

Files& files() {
    static Files f;
    return f;
}

void BM_ParseTableOnly(benchmark::State& state) {
    const QString native = StoredPath::ToNative(files().plain);
    for (auto _ : state) {
        clsCSV csv;
        csv.DefColSize(128);
        benchmark::DoNotOptimize(csv.LoadFromFile(native));
    }
}
BENCHMARK(BM_ParseTableOnly)->Unit(benchmark::kMillisecond);

void open(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        ProjectContent c;
        if (!ProjectReader::LoadProject(path, false, c))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(c.colSymbol.Count());
    }
}

void BM_OpenJxv(benchmark::State& state) {
    open(state, files().plain);
}
BENCHMARK(BM_OpenJxv)->Unit(benchmark::kMillisecond);

void BM_OpenJxvz(benchmark::State& state) {
    open(state, files().compressed);
}
BENCHMARK(BM_OpenJxvz)->Unit(benchmark::kMillisecond);

void save(benchmark::State& state, const QString& name) {
    const ProjectContent c = makeProject();
    const QString path = StoredPath::FromNative(files().dir.filePath(name));
    for (auto _ : state) {
        std::int32_t n = 0;
        QString d;
        if (!ProjectWriter::SaveProject(c, path, n, d))
            state.SkipWithError("not written");
    }
}

void BM_SaveJxv(benchmark::State& state) {
    save(state, QStringLiteral("s.jxv"));
}
BENCHMARK(BM_SaveJxv)->Unit(benchmark::kMillisecond);

void BM_SaveJxvz(benchmark::State& state) {
    save(state, QStringLiteral("s.jxvz"));
}
BENCHMARK(BM_SaveJxvz)->Unit(benchmark::kMillisecond);

// Growth of opening with the project's size.

constexpr std::int32_t kGrowthBase = 2000;

// n symbols (texts and empty videos by turns) and n layers, layer i showing symbol i with one key
// frame.
ProjectContent makeWideProject(std::int32_t n) {
    ProjectContent c;
    c.colSymbol.Reserve(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        if (i % 2) {
            s->eType(SymbolType::Text);
            dynamic_cast<clsPropertyText&>(*s->PropertyData()).FontName(QStringLiteral("_sans"));
        } else {
            s->eType(SymbolType::MovieEmpty);
        }
        s->ID(i);
        s->Index(i);
        c.colSymbol.Add(s);
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(s);
        layer->Add(1, nullptr);
        c.colMainLayer->Add(layer);
    }
    return c;
}

// The stored path of the project file of a scale, written on first use.
const QString& wideFile(std::int32_t scale) {
    static std::map<std::int32_t, QString> paths;
    auto& path = paths[scale];
    if (path.isEmpty()) {
        path =
            StoredPath::FromNative(files().dir.filePath(QStringLiteral("wide%1.jxv").arg(scale)));
        std::int32_t n = 0;
        QString d;
        ProjectWriter::SaveProject(makeWideProject(kGrowthBase * scale), path, n, d);
    }
    return path;
}

// Resident memory of the process in bytes: the current size, or the high-water mark.
std::int64_t residentBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                       .trimmed()
                       .split(' ')[0]
                       .toLongLong() *
                   1024;
    return 0;
}

// Starts a new high-water mark at the current size, with the memory freed so far handed back
// first; false where the kernel refuses.
bool resetPeak() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct GrowthPoint {
    double parse = 0; // seconds per table parse
    double open = 0;  // seconds per open
    double peak = 0;  // bytes the open adds at its peak; 0 when unknown
};

std::map<std::int32_t, GrowthPoint>& growth() {
    static std::map<std::int32_t, GrowthPoint> points;
    return points;
}

void BM_OpenGrowth(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto scale = static_cast<std::int32_t>(state.range(0));
    const QString& path = wideFile(scale);
    const QString native = StoredPath::ToNative(path);
    double parse = 0;
    double open = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            clsCSV csv;
            csv.DefColSize(128);
            benchmark::DoNotOptimize(csv.LoadFromFile(native));
        }
        const auto t1 = Clock::now();
        ProjectContent c;
        if (!ProjectReader::LoadProject(path, false, c))
            state.SkipWithError("not read");
        const auto t2 = Clock::now();
        parse += std::chrono::duration<double>(t1 - t0).count();
        open += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    GrowthPoint point;
    const auto iterations = static_cast<double>(state.iterations());
    point.parse = parse / iterations;
    point.open = open / iterations;
    if (resetPeak()) {
        const std::int64_t before = residentBytes("VmRSS:");
        {
            ProjectContent c;
            ProjectReader::LoadProject(path, false, c);
        }
        point.peak = static_cast<double>(residentBytes("VmHWM:") - before);
    }
    state.counters["open/parse"] = point.open / point.parse;
    state.counters["peak MiB"] = point.peak / (1 << 20);
    growth()[scale] = point;
}
BENCHMARK(BM_OpenGrowth)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// The exponent e of time ~ size^e between two scales.
double exponent(double small, double large, double factor) {
    return small > 0 && large > 0 ? std::log(large / small) / std::log(factor) : 0;
}

void printGrowthNote() {
    const auto& points = growth();
    if (!points.contains(1))
        return;
    const GrowthPoint& base = points.at(1);
    std::printf("\nGrowth of opening against 1x (%d symbols and layers):\n", kGrowthBase);
    std::printf("%6s %10s %10s %10s %12s %12s %12s\n", "scale", "open", "parse", "peak", "open exp",
                "parse exp", "peak exp");
    for (const auto& [scale, p] : points) {
        if (scale == 1)
            continue;
        std::printf("%5dx %9.2fx %9.2fx %9.2fx %12.2f %12.2f %12.2f\n", scale, p.open / base.open,
                    p.parse / base.parse, base.peak > 0 ? p.peak / base.peak : 0.0,
                    exponent(base.open, p.open, scale), exponent(base.parse, p.parse, scale),
                    exponent(base.peak, p.peak, scale));
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printGrowthNote();
    benchmark::Shutdown();
    return 0;
}
