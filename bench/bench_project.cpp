// Opening and saving a generated project in plain and compressed form at three sizes (1x: 500
// symbols and 5,000 key frames; 4x; 16x). The compressed forms are timed against zlib's own
// deflate and inflate of the same bytes in the same run, the compressed save also beside the
// same save with the whole table built before deflating; peak memory is reported per byte of
// project text. Opens and saves hand work to a second thread (the parse, the deflate), so they
// and their references are timed on the wall clock, each beside the other in every iteration.
// Then the growth of opening with the project's width: 2,000 symbols and 2,000 layers times 1,
// 4 and 16, each open timed beside the parse of the same table, with its peak memory; the
// closing note gives the growth exponents.
#include "bench/Measure.h"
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
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kSymbols = 500;
constexpr std::int32_t kLayers = 500;
constexpr std::int32_t kKeyFramesPerLayer = 10;

ProjectContent makeProject(std::int32_t scale) {
    ProjectContent c;
    for (std::int32_t i = 1; i <= kSymbols * scale; ++i) {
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
    for (std::int32_t l = 1; l <= kLayers * scale; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(c.colSymbol(l));
        layer->LayerName(QStringLiteral("レイヤー%1").arg(l));
        for (std::int32_t k = 0; k < kKeyFramesPerLayer; ++k) {
            const std::int32_t i = layer->Add(k * 5 + 1, nullptr);
            layer->Object(i)->endFrame(k * 5 + 5);
            layer->Object(i)->blTween(k % 2 == 0);
            if (auto* e = dynamic_cast<clsLayerObjElement*>(layer->Object(i)->Object().get())) {
                e->SkewX(static_cast<float>(k));
                e->X(static_cast<float>(l) / 3);
                e->Y(static_cast<float>(k) * 12.25f);
            }
        }
        c.colMainLayer->Add(layer);
    }
    return c;
}

QByteArray readAll(const QString& stored) {
    QFile file(StoredPath::ToNative(stored));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The project of one size, written in both forms, with the text it holds.
struct Files {
    explicit Files(std::int32_t scale) : content(makeProject(scale)) {
        std::int32_t n = 0;
        QString d;
        plain = StoredPath::FromNative(dir.filePath(QStringLiteral("p.jxv")));
        compressed = StoredPath::FromNative(dir.filePath(QStringLiteral("p.jxvz")));
        ProjectWriter::SaveProject(content, plain, n, d);
        ProjectWriter::SaveProject(content, compressed, n, d);
        text = readAll(plain);
        stream = readAll(compressed).mid(8);
    }
    QTemporaryDir dir;
    ProjectContent content;
    QString plain;
    QString compressed;
    QByteArray text;   // the plain file's bytes, which the container compresses
    QByteArray stream; // the container's zlib stream
};

Files& files(std::int32_t scale) {
    static std::map<std::int32_t, std::unique_ptr<Files>> made;
    auto& f = made[scale];
    if (!f)
        f = std::make_unique<Files>(scale);
    return *f;
}

void deflateText(const QByteArray& text) {
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(text.size()))), '\0');
    uLongf length = static_cast<uLongf>(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &length,
             reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()));
    benchmark::DoNotOptimize(length);
}

void inflateStream(const QByteArray& stream, qsizetype size) {
    QByteArray out(size, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
               reinterpret_cast<const Bytef*>(stream.constData()),
               static_cast<uLong>(stream.size()));
    benchmark::DoNotOptimize(length);
}

void report(benchmark::State& state, const Files& f, std::int64_t peak) {
    state.counters["text_MB"] = static_cast<double>(f.text.size()) / (1 << 20);
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / f.text.size();
    state.SetBytesProcessed(state.iterations() * f.text.size());
}

// The ratios the closing note gives: by row, the ratio at each scale.
std::map<std::string, std::map<std::int32_t, double>>& ratios() {
    static std::map<std::string, std::map<std::int32_t, double>> rows;
    return rows;
}

// TimeAgainst on the wall clock: the iteration's time is the operation's alone.
template <typename Op, typename Ref>
void wallTimeAgainst(benchmark::State& state, const char* name, Op&& operation, Ref&& reference) {
    using Clock = std::chrono::steady_clock;
    double operationSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        operation();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        operationSeconds += seconds;
        referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
    }
    state.counters[name] = referenceSeconds > 0 ? operationSeconds / referenceSeconds : 0;
}

void open(benchmark::State& state, const QString& path, const Files& f, const char* row) {
    const auto run = [&] {
        ProjectContent c;
        if (!ProjectReader::LoadProject(path, false, c))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(c.colSymbol.Count());
    };
    const std::int64_t peak = measure::PeakMemoryOf(run);
    wallTimeAgainst(state, "x_inflate", run, [&f] { inflateStream(f.stream, f.text.size()); });
    ratios()[row][static_cast<std::int32_t>(state.range(0))] = state.counters["x_inflate"];
    report(state, f, peak);
}

void save(benchmark::State& state, const QString& name, const Files& f, const char* row) {
    const QString path = StoredPath::FromNative(f.dir.filePath(name));
    const auto run = [&] {
        std::int32_t n = 0;
        QString d;
        if (!ProjectWriter::SaveProject(f.content, path, n, d))
            state.SkipWithError("not written");
    };
    const std::int64_t peak = measure::PeakMemoryOf(run);
    wallTimeAgainst(state, "x_deflate", run, [&f] { deflateText(f.text); });
    ratios()[row][static_cast<std::int32_t>(state.range(0))] = state.counters["x_deflate"];
    report(state, f, peak);
}

void BM_OpenJxv(benchmark::State& state) {
    const Files& f = files(static_cast<std::int32_t>(state.range(0)));
    open(state, f.plain, f, "plain open / inflate");
}

void BM_OpenJxvz(benchmark::State& state) {
    const Files& f = files(static_cast<std::int32_t>(state.range(0)));
    open(state, f.compressed, f, "compressed open / inflate (target 2)");
}

void BM_SaveJxv(benchmark::State& state) {
    save(state, QStringLiteral("s.jxv"), files(static_cast<std::int32_t>(state.range(0))),
         "plain save / deflate");
}

void BM_SaveJxvz(benchmark::State& state) {
    save(state, QStringLiteral("s.jxvz"), files(static_cast<std::int32_t>(state.range(0))),
         "compressed save / deflate (target 2)");
}

// The compressed save as a whole table first and deflated after: the reference for the save
// that deflates while it builds.
void BM_SaveJxvzUnstreamed(benchmark::State& state) {
    const Files& f = files(static_cast<std::int32_t>(state.range(0)));
    const QString path = StoredPath::FromNative(f.dir.filePath(QStringLiteral("u.jxvz")));
    const auto run = [&] {
        clsCSV csv;
        ProjectWriter::WriteTable(csv, f.content, QString());
        ProjectWriter::SaveCompressed(csv.FileBytes(), path);
    };
    const std::int64_t peak = measure::PeakMemoryOf(run);
    wallTimeAgainst(state, "x_deflate", run, [&f] { deflateText(f.text); });
    report(state, f, peak);
}

// The parts of a save and an open, against the same references.
void BM_BuildTable(benchmark::State& state) {
    const Files& f = files(static_cast<std::int32_t>(state.range(0)));
    measure::TimeAgainst(
        state, "x_deflate",
        [&f] {
            clsCSV csv;
            ProjectWriter::WriteTable(csv, f.content, QString());
            benchmark::DoNotOptimize(csv.Rows());
        },
        [&f] { deflateText(f.text); });
    report(state, f, 0);
}

void BM_ParseTableOnly(benchmark::State& state) {
    const Files& f = files(static_cast<std::int32_t>(state.range(0)));
    measure::TimeAgainst(
        state, "x_inflate",
        [&f] {
            clsCSV csv;
            csv.DefColSize(128);
            csv.LoadFromBytes(f.text);
            benchmark::DoNotOptimize(csv.Rows());
        },
        [&f] { inflateStream(f.stream, f.text.size()); });
    report(state, f, 0);
}

// Registers a benchmark at the three sizes; `wall` for those timed on the wall clock.
void atScales(benchmark::internal::Benchmark* b, bool wall) {
    b->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
    if (wall)
        b->UseManualTime();
}

const bool registered = [] {
    atScales(benchmark::RegisterBenchmark("BM_SaveJxvz", BM_SaveJxvz), true);
    atScales(benchmark::RegisterBenchmark("BM_SaveJxvzUnstreamed", BM_SaveJxvzUnstreamed), true);
    atScales(benchmark::RegisterBenchmark("BM_OpenJxvz", BM_OpenJxvz), true);
    atScales(benchmark::RegisterBenchmark("BM_BuildTable", BM_BuildTable), false);
    atScales(benchmark::RegisterBenchmark("BM_ParseTableOnly", BM_ParseTableOnly), false);
    atScales(benchmark::RegisterBenchmark("BM_SaveJxv", BM_SaveJxv), true);
    atScales(benchmark::RegisterBenchmark("BM_OpenJxv", BM_OpenJxv), true);
    return true;
}();

} // namespace

namespace {

// Growth of opening with the project's size.

constexpr std::int32_t kGrowthBase = 2000;

// Where the growth files are written.
const QTemporaryDir& growthDir() {
    static QTemporaryDir dir;
    return dir;
}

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
            StoredPath::FromNative(growthDir().filePath(QStringLiteral("wide%1.jxv").arg(scale)));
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
    ratios()["open / parse, growth files (target 1.5)"][scale] = point.open / point.parse;
    state.counters["peak MiB"] = point.peak / (1 << 20);
    growth()[scale] = point;
}
BENCHMARK(BM_OpenGrowth)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// The exponent e of time ~ size^e between two scales.
double exponent(double small, double large, double factor) {
    return small > 0 && large > 0 ? std::log(large / small) / std::log(factor) : 0;
}

void printRatioNote() {
    if (ratios().empty())
        return;
    std::printf("\nRatios to the reference timed beside each operation in the same run:\n");
    std::printf("%-44s %8s %8s %8s\n", "", "1x", "4x", "16x");
    for (const auto& [row, byScale] : ratios()) {
        std::printf("%-44s", row.c_str());
        for (const std::int32_t scale : {1, 4, 16})
            if (byScale.contains(scale))
                std::printf(" %8.2f", byScale.at(scale));
            else
                std::printf(" %8s", "-");
        std::printf("\n");
    }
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
    printRatioNote();
    printGrowthNote();
    benchmark::Shutdown();
    return 0;
}
