// Opening and saving a generated project in plain and compressed form at three sizes (1x: 500
// symbols and 5,000 key frames; 4x; 16x), made as a user's project is (makeProject), so that it
// compresses as such a file does; each row reports the ratio (compression). The compressed forms
// are timed against zlib's own deflate and inflate of the same bytes in the same run, the
// compressed save also beside the same save with the whole table built before deflating; peak
// memory is reported per byte of project text. Opens and saves hand work to other threads (the
// inflate, the parse, the encoding, the deflate), so they and their references are timed on the
// wall clock, each beside the other in every iteration.
// Then the growth of opening with the project's width: 2,000 symbols and 2,000 layers times 1,
// 4 and 16, each open timed beside the parse of the same table, with its peak memory; the
// closing note gives the growth exponents.
#include "bench/Measure.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"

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
#include <random>
#include <string>

namespace {

constexpr std::int32_t kSymbols = 500;
constexpr std::int32_t kLayers = 500;
constexpr std::int32_t kKeyFramesPerLayer = 10;

// A fixed sequence of pseudo-random numbers, so that every run writes the same project.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    std::int32_t between(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(engine_);
    }
    // True in `percent` of the throws.
    bool chance(std::int32_t percent) { return between(1, 100) <= percent; }
    // A value of low..high in steps of 1 / divisor, as a user types or drags it.
    float step(std::int32_t low, std::int32_t high, std::int32_t divisor) {
        return static_cast<float>(between(low * divisor, high * divisor)) /
               static_cast<float>(divisor);
    }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int32_t>(N) - 1))];
    }

private:
    std::mt19937 engine_;
};

// A text symbol as the text dialog leaves it: a typed text, a device font, a size, a colour.
void makeText(clsSymbolData& s, std::int32_t i, Dice& dice) {
    static const QString fonts[] = {QStringLiteral("_sans"), QStringLiteral("_serif"),
                                    QStringLiteral("_typewriter")};
    static const QString texts[] = {QStringLiteral("スタート"),
                                    QStringLiteral("Score: %1"),
                                    QStringLiteral("ようこそ！ ステージ%1へ"),
                                    QStringLiteral("「つづきから」を選んでください"),
                                    QStringLiteral("Copyright (c) 2006, \"Studio %1\""),
                                    QStringLiteral("第%1話　はじまりの朝"),
                                    QStringLiteral("次へ ▶"),
                                    QStringLiteral("残り時間 %1 秒")};
    s.eType(SymbolType::Text);
    s.ObjectName(QStringLiteral("テキスト%1").arg(i));
    auto& text = dynamic_cast<clsPropertyText&>(*s.PropertyData());
    text.FontName(dice.pick(fonts));
    QString typed = dice.pick(texts);
    if (typed.contains(QLatin1String("%1")))
        typed = typed.arg(dice.between(1, 999));
    text.InitialText(typed);
    text.FontSize(dice.pick({12, 14, 16, 18, 20, 24, 32, 48}));
    text.FontBold(dice.chance(30));
    text.FontItalic(dice.chance(10));
    text.Alignment(dice.between(0, 2));
    text.Width(dice.between(40, 400));
    text.height(dice.between(16, 120));
}

// An element as the placement panel and the mouse leave it: dragged to a place on the stage,
// often scaled, turned or faded, now and then eased, filtered or moved along a path.
void placeElement(clsLayerObjElement& e, Dice& dice) {
    e.X(dice.step(-50, 600, 10));
    e.Y(dice.step(-50, 450, 10));
    if (dice.chance(20))
        e.Offset({dice.step(-100, 100, 10), dice.step(-100, 100, 10)});
    if (dice.chance(40)) {
        const float scale = dice.step(20, 300, 1) / 100;
        e.ScaleX(scale);
        e.ScaleY(dice.chance(70) ? scale : dice.step(20, 300, 1) / 100);
    }
    if (dice.chance(30))
        e.Angle(dice.step(-180, 180, 1));
    if (dice.chance(5))
        e.SkewX(dice.step(-45, 45, 1));
    if (dice.chance(30))
        e.Toumei(dice.between(0, 100));
    if (dice.chance(10))
        e.Bright(dice.between(-100, 100));
    if (dice.chance(25))
        e.Edging(dice.between(-100, 100));
    if (dice.chance(5)) {
        e.blCustomEdging(true);
        std::vector<PointF> curve;
        for (std::int32_t n = dice.between(1, 4), k = 1; k <= n; ++k)
            curve.push_back({static_cast<float>(k) / (n + 1), dice.step(0, 100, 100)});
        curve.push_back({1, 1});
        e.EdgingTblXY()->EdgingArray(std::move(curve));
    }
    if (dice.chance(5))
        e.eBlend(dice.between(1, 13));
    if (dice.chance(8)) {
        const auto filters = e.inFilter();
        switch (dice.between(0, 2)) {
        case 0:
            filters->blDropShadow(true);
            filters->fltDropShadow()->Distance(dice.step(1, 20, 1));
            filters->fltDropShadow()->Angle(dice.step(0, 360, 1));
            filters->fltDropShadow()->BlurX(dice.step(0, 20, 1));
            filters->fltDropShadow()->BlurY(dice.step(0, 20, 1));
            break;
        case 1:
            filters->blBlur(true);
            filters->fltBlur()->BlurX(dice.step(1, 30, 1));
            filters->fltBlur()->BlurY(dice.step(1, 30, 1));
            break;
        default:
            filters->blGlow(true);
            filters->fltGlow()->GlowColor(dice.between(0, 0xFFFFFF));
            filters->fltGlow()->Strength(dice.step(1, 5, 10));
            break;
        }
    }
    if (dice.chance(5))
        for (std::int32_t n = dice.between(2, 5), k = 0; k < n; ++k) {
            auto point = std::make_shared<clsTweenPointData>();
            point->PointType(k % 2 ? clsTweenPointData::Control : clsTweenPointData::OnPath);
            point->PointXY({dice.step(0, 550, 10), dice.step(0, 400, 10)});
            e.Addtp(std::move(point));
        }
}

// A project as a user's looks: texts and empty video clips of their own sizes in the library;
// layers named by the user, each with key frames at their own frames and lengths and elements
// placed each its own way; a label layer and an action layer with frame scripts. Key frames
// differ as the editors leave them, so the file compresses as a user's does, not as a table of
// repeated rows.
ProjectContent makeProject(std::int32_t scale) {
    static const QString layerNames[] = {QStringLiteral("背景"),   QStringLiteral("タイトル"),
                                         QStringLiteral("ボタン"), QStringLiteral("キャラ"),
                                         QStringLiteral("雲"),     QStringLiteral("text"),
                                         QStringLiteral("score"),  QStringLiteral("エフェクト")};
    static const QString scripts[] = {
        QStringLiteral("stop();"), QStringLiteral("gotoAndPlay(\"loop\");"),
        QStringLiteral(
            "_root.score += 10;\r\nif (_root.score > 100) {\r\n\tgotoAndStop(\"clear\");\r\n}"),
        QStringLiteral("var i = 0;\r\nfor (i = 0; i < 5; i++) {\r\n\tduplicateMovieClip(\"star\", "
                       "\"s\" + i, i);\r\n}"),
        QStringLiteral("trace(\"frame %1\");")};
    Dice dice(20061213u + static_cast<std::uint32_t>(scale));
    ProjectContent c;
    const std::int32_t symbols = kSymbols * scale;
    for (std::int32_t i = 1; i <= symbols; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        if (dice.chance(70)) {
            makeText(*s, i, dice);
        } else {
            s->eType(SymbolType::MovieEmpty);
            s->ObjectName(QStringLiteral("clip%1").arg(i));
            auto& movie = dynamic_cast<clsPropertyMovieEmp&>(*s->PropertyData());
            movie.Width(dice.between(16, 550));
            movie.height(dice.between(16, 400));
        }
        s->ID(i);
        s->Index(i);
        c.colSymbol.Add(s);
    }
    std::int32_t lastFrame = 1;
    for (std::int32_t l = 1; l <= kLayers * scale; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(c.colSymbol(dice.between(1, symbols)));
        layer->LayerName(dice.pick(layerNames) + QString::number(l));
        std::int32_t frame = dice.between(1, 30);
        for (std::int32_t k = 0; k < kKeyFramesPerLayer; ++k) {
            const std::int32_t i = layer->Add(frame, nullptr);
            const std::int32_t length = dice.between(1, 40);
            layer->Object(i)->endFrame(frame + length - 1);
            layer->Object(i)->blTween(dice.chance(50));
            if (auto* e = dynamic_cast<clsLayerObjElement*>(layer->Object(i)->Object().get()))
                placeElement(*e, dice);
            frame += length + (dice.chance(30) ? dice.between(1, 20) : 0);
        }
        lastFrame = std::max(lastFrame, frame);
        c.colMainLayer->Add(layer);
    }
    auto labels = std::make_shared<clsLayer>();
    labels->SymbolData(NewBuiltInSymbol(-2));
    labels->LayerName(QStringLiteral("ラベル"));
    auto actions = std::make_shared<clsLayer>();
    actions->SymbolData(NewBuiltInSymbol(-3));
    actions->LayerName(QStringLiteral("アクション"));
    for (std::int32_t frame = 1, n = 1; frame < lastFrame; frame += dice.between(5, 60), ++n) {
        const std::int32_t i = labels->Add(frame, nullptr);
        if (auto* label = dynamic_cast<clsObjFrameLabel*>(labels->Object(i)->Object().get()))
            label->LabelName(QStringLiteral("scene%1").arg(n));
        const std::int32_t j = actions->Add(frame, nullptr);
        if (auto* action = dynamic_cast<clsObjFrameAction*>(actions->Object(j)->Object().get())) {
            QString script = dice.pick(scripts);
            action->Script(script.contains(QLatin1String("%1")) ? script.arg(frame) : script);
        }
    }
    c.colMainLayer->Add(labels);
    c.colMainLayer->Add(actions);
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
    state.counters["compression"] = static_cast<double>(f.text.size()) / f.stream.size();
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / f.text.size();
    state.SetBytesProcessed(state.iterations() * f.text.size());
}

// The ratios the closing note gives: by row, the ratio at each scale.
std::map<std::string, std::map<std::int32_t, double>>& ratios() {
    static std::map<std::string, std::map<std::int32_t, double>> rows;
    return rows;
}

// TimeAgainst on the wall clock: the iteration's time is the operation's alone. `after` runs
// untimed after both.
template <typename Op, typename Ref, typename After = void (*)()>
void wallTimeAgainst(
    benchmark::State& state, const char* name, Op&& operation, Ref&& reference,
    After&& after = [] {}) {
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
        after();
    }
    state.counters[name] = referenceSeconds > 0 ? operationSeconds / referenceSeconds : 0;
}

// The open alone: the project read is dropped after the timing, as the growth rows drop theirs.
// reader_ms is the processor time of the thread that reads the table into the model, beside the
// threads that inflate and parse it.
void open(benchmark::State& state, const QString& path, const Files& f, const char* row) {
    ProjectContent opened;
    double readerSeconds = 0; // processor time of the thread that builds the model
    const auto run = [&] {
        readerSeconds += measure::SecondsOf([&] {
            if (!ProjectReader::LoadProject(path, false, opened))
                state.SkipWithError("not read");
        });
        benchmark::DoNotOptimize(opened.colSymbol.Count());
    };
    const auto drop = [&opened] { opened = ProjectContent(); };
    const std::int64_t peak = measure::PeakMemoryOf([&] {
        run();
        drop();
    });
    wallTimeAgainst(
        state, "x_inflate", run, [&f] { inflateStream(f.stream, f.text.size()); }, drop);
    // The runs are the timed ones and the one the peak was measured on.
    state.counters["reader_ms"] = readerSeconds * 1e3 / static_cast<double>(state.iterations() + 1);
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
    double parseCpu = 0;  // processor time of the parse alone
    double readerCpu = 0; // of the thread that reads the table into the model
    double openCpu = 0;   // of all threads while opening
    std::vector<double> parses;
    std::vector<double> opens;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        parseCpu += measure::SecondsOf([&] {
            clsCSV csv;
            csv.DefColSize(128);
            benchmark::DoNotOptimize(csv.LoadFromFile(native));
        });
        const auto t1 = Clock::now();
        ProjectContent c;
        openCpu += measure::ProcessSecondsOf([&] {
            readerCpu += measure::SecondsOf([&] {
                if (!ProjectReader::LoadProject(path, false, c))
                    state.SkipWithError("not read");
            });
        });
        const auto t2 = Clock::now();
        parses.push_back(std::chrono::duration<double>(t1 - t0).count());
        opens.push_back(std::chrono::duration<double>(t2 - t1).count());
        parse += parses.back();
        open += opens.back();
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
    // A page the system hands out can stall the thread that first writes it for many times an
    // open's length; such stalls fall on either side at random. The ratio is taken of the
    // medians, where they weigh nothing, with the ratio of the means beside it.
    const double ratio = measure::Median(opens) / measure::Median(parses);
    state.counters["open/parse"] = ratio;
    state.counters["mean open/parse"] = point.open / point.parse;
    // Processor time as multiples of the parse's: the reading thread's, and the other threads'
    // (the parse and what it hands aside) while opening.
    state.counters["reader/parse"] = readerCpu / parseCpu;
    state.counters["reader_ms"] = readerCpu * 1e3 / iterations;
    state.counters["others/parse"] = (openCpu - readerCpu) / parseCpu;
    ratios()["open / parse, growth files (target 1.5)"][scale] = ratio;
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
