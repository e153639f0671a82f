// Vector images of growing size: the free-transformed copy through four corners, both merged
// output forms (new styles per sub-shape; one flat style list), and reading a SWF movie of that
// many edges (our writer's shape of the image) and a TKW drawing of that many points.
//
// Images hold 6,250 records (the reference), 25,000 and 100,000, in 10 sub-shapes with a solid
// fill, a gradient and a stroke each, a style change every 50 records and straight and curved
// edges in turn. Times are on the wall clock (ms_wall) and in processor time of all threads
// (ms_cpu; the counters below use it). Beside the time, every size reports:
//   records_x  its records as a multiple of the reference's,
//   time_x     its time per operation as a multiple of the reference's,
//   peak_x     the most memory the operation held at once beyond what was live before it, as a
//              multiple of the reference's (peak_MB gives it in megabytes).
// Growth is linear when time_x and peak_x follow records_x.
//
// SVG import: generated documents of about 2, 8 and 32 MB (paths with style attributes,
// transforms and gradient fills; about 10,000 path commands a megabyte) and one path of 100,000
// commands, each read by LoadFromFile and merged by inVector2(True). Beside the time:
//   bytes_x      the document's size as a multiple of the 2 MB one's,
//   time_x       as above; per_MB_x = time_x / bytes_x (1 when no step grows faster than the
//                document),
//   MB_per_s     the reading speed, and peak_x / peak_MB as above.
#include "bench/HeapCounter.h"
#include "bench/Measure.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>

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
        // Stops, so that a movie can be written from the image.
        auto& stops = static_cast<clsSWFTFillLinearRadial&>(*grad->StyleObject());
        const std::int32_t colours[] = {static_cast<std::int32_t>(0xFF0000FF), -1};
        const std::int32_t ratios[] = {0, 255};
        stops.CopyColorTbl(colours);
        stops.CopyColorPosTbl(ratios);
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

struct Figures {
    double seconds; // processor time of all threads per operation
    double peak;
    double records;
    double wall = 0; // wall-clock time per operation
};

// Processor time and peak heap of each run of `operation` (its result freed outside the timing);
// `size` is carried into the figures.
template <typename Operation>
Figures measured(benchmark::State& state, double size, Operation&& operation) {
    std::size_t peak = 0;
    double seconds = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::size_t before = gLive;
        gPeak = gLive;
        decltype(operation()) result;
        const measure::Times t = measure::TimesOf([&] { result = operation(); });
        seconds += t.cpu;
        wall += t.wall;
        benchmark::DoNotOptimize(result);
        peak = std::max(peak, gPeak - before);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    return {seconds / n, static_cast<double>(peak), size, wall / n};
}

// The counters of one size against the reference size of the same benchmark.
// The wall-clock and processor times, and the row of the closing note at the size's multiple of
// the reference size.
void note(benchmark::State& state, const std::string& name, const Figures& mine,
          const Figures& ref) {
    state.counters["ms_wall"] = mine.wall * 1e3;
    state.counters["ms_cpu"] = mine.seconds * 1e3;
    measure::Note::Of().Put(name, std::llround(mine.records / ref.records),
                            {{mine.wall, mine.seconds}, {}, mine.peak, mine.records});
}

void report(benchmark::State& state, const std::string& name, const Figures& mine) {
    static std::map<std::string, Figures> references;
    // The reference size runs first; its last (longest) run is the reference.
    if (mine.records == kReference)
        references[name] = mine;
    const Figures& ref = references.try_emplace(name, mine).first->second;
    state.counters["records_x"] = mine.records / ref.records;
    state.counters["time_x"] = mine.seconds / ref.seconds;
    state.counters["peak_x"] = ref.peak > 0 ? mine.peak / ref.peak : 0;
    state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
    note(state, name, mine, ref);
}

template <typename Operation>
void run(benchmark::State& state, const std::string& name, Operation&& operation) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    clsPropertyVector p;
    p.inVector(makeImage(records));
    std::size_t peak = 0;
    double seconds = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::size_t before = gLive;
        gPeak = gLive;
        decltype(operation(p)) result;
        const measure::Times t = measure::TimesOf([&] { result = operation(p); });
        seconds += t.cpu;
        wall += t.wall;
        benchmark::DoNotOptimize(result);
        peak = std::max(peak, gPeak - before);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    report(state, name,
           Figures{seconds / static_cast<double>(state.iterations()), static_cast<double>(peak),
                   static_cast<double>(records), wall / static_cast<double>(state.iterations())});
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

// Reading a file of `records` edges or points, written once per size into a private folder.
void runLoad(benchmark::State& state, const std::string& name,
             const std::function<QString(const QTemporaryDir&, std::int32_t)>& write) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    const QTemporaryDir dir;
    const QString path = write(dir, records);
    std::size_t peak = 0;
    double seconds = 0;
    double wall = 0;
    for (auto _ : state) {
        clsVector loader;
        const std::size_t before = gLive;
        gPeak = gLive;
        bool loaded = false;
        const measure::Times t = measure::TimesOf([&] { loaded = loader.LoadFromFile(path); });
        seconds += t.cpu;
        wall += t.wall;
        peak = std::max(peak, gPeak - before);
        if (!loaded)
            state.SkipWithError("the file did not load");
    }
    report(state, name,
           Figures{seconds / static_cast<double>(state.iterations()), static_cast<double>(peak),
                   static_cast<double>(records), wall / static_cast<double>(state.iterations())});
}

// A movie of our writer holding the image of `records` edges as one shape in frame 1.
QString writeMovie(const QTemporaryDir& dir, std::int32_t records) {
    const QString path = dir.filePath(QStringLiteral("edges.swf"));
    clsPropertyVector p;
    p.inVector(makeImage(records));
    const auto merged = p.inVector2(true);
    clsSWFAdmin swf;
    swf.FrameRate(24.0f);
    auto shape = swf.GetNewShape(3, merged.get());
    swf.AddTag(1, shape, false);
    swf.SetDimension(0, kW, 0, kH, 0);
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID(shape->ID());
    place->Depth(1);
    swf.AddPlaceObj(1, place);
    swf.Save(path);
    return path;
}

// A TKW drawing of `records` points: closed filled paths of 100 points, anchors and control
// points in turn, with a gradient of two stops.
QString writeDrawing(const QTemporaryDir& dir, std::int32_t records) {
    const QString path = dir.filePath(QStringLiteral("points.tkw"));
    constexpr std::int32_t kPoints = 100;
    QByteArray text = "TKW030\r\n1000,750\r\n\r\n" + QByteArray::number(records / kPoints) + "\r\n";
    for (std::int32_t path = 0; path < records / kPoints; ++path) {
        text += QByteArray::number(kPoints - 1) + ",True,20,1,-16777216,2,-1," +
                QByteArray::number(path * 10) + ",500,30,0.5,0.5,-65536,False,0,False,0\r\n";
        text += "2\r\n64,-16711936\r\n192,-16776961\r\n";
        for (std::int32_t i = 0; i < kPoints; ++i)
            text += QByteArray::number(i % 3 == 1) + ',' +
                    QByteArray::number((i * 37 + path * 101) % kW) + ',' +
                    QByteArray::number((i * 53 + path * 211) % kH) + "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
    return path;
}

void LoadSWFVector(benchmark::State& state) {
    runLoad(state, "swf", writeMovie);
}

void LoadTKW(benchmark::State& state) {
    runLoad(state, "tkw", writeDrawing);
}

// A document of at least `bytes` bytes: eight gradients, then paths of five commands each.
QByteArray svgDocument(std::int64_t bytes) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/"
                      "2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\">\n<defs>\n";
    for (int g = 0; g < 8; ++g) {
        const char* kind = g % 2 ? "radialGradient" : "linearGradient";
        text += QByteArray("<") + kind + " id=\"g" + QByteArray::number(g) +
                "\" gradientTransform=\"rotate(" + QByteArray::number(g * 10) +
                ")\"><stop offset=\"0\" style=\"stop-color:#ff" + QByteArray::number(10 + g) +
                "00\"/><stop offset=\"1\" stop-color=\"#0000ff\" stop-opacity=\"0.5\"/></" + kind +
                ">\n";
    }
    text += "</defs>\n";
    for (std::int64_t i = 0; text.size() < bytes; ++i) {
        const QByteArray x = QByteArray::number(i * 37 % 700), y = QByteArray::number(i * 53 % 500);
        text += "<path style=\"fill:url(#g" + QByteArray::number(i % 8) +
                ");fill-opacity:0.9;stroke:#" + QByteArray::number(100000 + i % 800000) +
                ";stroke-width:1.5;stroke-linejoin:round\" transform=\"translate(" + x + "," + y +
                ") rotate(" + QByteArray::number(i % 360) +
                ")\" d=\"M 0 0 C 10 -20 30 20 40 0 L 40 "
                "30 Q 20 50 0 30 Z\"/>\n";
    }
    return text + "</svg>\n";
}

// One path of `commands` commands (straight edges and curves in turn).
QByteArray svgLongPath(std::int32_t commands) {
    QByteArray text = "<svg width=\"800\" height=\"600\"><path fill=\"#808080\" stroke=\"black\" "
                      "d=\"M 0 0";
    for (std::int32_t i = 1; i < commands; ++i) {
        const QByteArray x = QByteArray::number(i * 37 % 800), y = QByteArray::number(i * 53 % 600);
        text += i % 2 ? " L " + x + " " + y : " Q " + y + " " + x + " " + x + " " + y;
    }
    return text + " Z\"/></svg>";
}

QString svgFile(const QByteArray& text, const std::string& name) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromStdString(name) + ".svg");
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    return path;
}

void runSvg(benchmark::State& state, const std::string& name, const QString& path,
            std::int64_t bytes, bool merge, bool reference) {
    const Figures mine = measured(state, static_cast<double>(bytes), [&] {
        auto loader = std::make_shared<clsVector>();
        if (!loader->LoadFromFile(path))
            std::abort();
        if (merge) {
            clsPropertyVector p;
            p.inVector(loader->inVector());
            benchmark::DoNotOptimize(p.inVector2(true));
        }
        return loader;
    });
    // The first size runs first; its last (longest) run is the reference.
    static std::map<std::string, Figures> references;
    if (reference)
        references[name] = mine;
    const Figures& ref = references.try_emplace(name, mine).first->second;
    state.counters["bytes_x"] = mine.records / ref.records;
    state.counters["time_x"] = mine.seconds / ref.seconds;
    state.counters["per_MB_x"] = (mine.seconds / ref.seconds) / (mine.records / ref.records);
    note(state, name, mine, ref);
    state.counters["MB_per_s"] = mine.records / 1e6 / mine.seconds;
    state.counters["peak_x"] = ref.peak > 0 ? mine.peak / ref.peak : 0;
    state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
}

void svgSized(benchmark::State& state, bool merge) {
    const std::int64_t megabytes = state.range(0);
    const QByteArray text = svgDocument(megabytes * 1000000);
    const QString path = svgFile(text, "doc" + std::to_string(megabytes));
    runSvg(state, merge ? "svg+merge" : "svg", path, text.size(), merge, megabytes == 2);
}

void LoadSVG(benchmark::State& state) {
    svgSized(state, false);
}

void LoadSVGAndMerge(benchmark::State& state) {
    svgSized(state, true);
}

void LoadSVGLongPath(benchmark::State& state) {
    const QByteArray text = svgLongPath(100000);
    runSvg(state, "long", svgFile(text, "long"), text.size(), state.range(0) != 0,
           state.range(0) == 0);
}

} // namespace

#define VECTOR_SIZES Arg(kReference)->Arg(4 * kReference)->Arg(16 * kReference)
BENCHMARK(FreeTransVector)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(MergeWithNewStyles)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(MergeFlat)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSWFVector)->VECTOR_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTKW)->VECTOR_SIZES->Unit(benchmark::kMillisecond);

// The same number of runs at every size, so that each size has as many runs on a warm heap.
BENCHMARK(LoadSVG)->Arg(2)->Arg(8)->Arg(32)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSVGAndMerge)->Arg(2)->Arg(8)->Arg(32)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSVGLongPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return measure::RunWithNote(argc, argv);
}
