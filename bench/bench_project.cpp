// Opening and saving a generated project in plain and compressed form at three sizes (1x: 500
// symbols and 5,000 key frames; 4x; 16x), made as a user's project is (userlike::MakeProject), so
// that it compresses as such a file does. Every operation is timed in turns with its references in
// the same run, each side on the wall clock and in the processor time of all the process's threads,
// each side with the frees of what it made inside its window:
//   open     ProjectReader::LoadProject (the table parsed on a second thread, from 2 MiB its
//            second half on a third; a compressed file inflated in pieces as it is parsed), then
//            the opened project dropped;
//   parse    the same background parse of the same file (ProjectReader::OpenTable, waited for),
//            without the model reading, then the table dropped: the open's target is 1.5 times
//            it;
//   inflate  zlib's uncompress of the compressed file's stream on one thread, into a buffer
//            kept between runs: the compressed open's target is 2 times it;
//   save     ProjectWriter::SaveProject (a compressed save deflates on a second thread while
//            the table is built; either then reads its bytes back before writing them);
//   deflate  zlib's compress of the file's text on one thread, into a buffer kept between runs:
//            the compressed save's target is 2 times it, on both clocks.
// The compressed save is also timed with the whole table built before deflating, and the table's
// build and its single-thread parse alone, against the same references. Peak memory is the
// resident memory an operation adds. The closing note gives every row at 1x, 4x and 16x.
// Then the growth of opening with the project's width: 2,000 symbols and 2,000 layers times 1,
// 4 and 16, each open timed beside the background parse of the same file as above.
#include "bench/Measure.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/support/UserLikeProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

QByteArray readAll(const QString& stored) {
    QFile file(StoredPath::ToNative(stored));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The project of one size, written in both forms, with the text it holds.
struct Files {
    explicit Files(std::int32_t scale) : content(userlike::MakeProject(scale)) {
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

// zlib's compression of the text into a buffer kept between runs, as the operations it is timed
// against hold their own buffers: a fresh one would add the first touch of its pages.
void deflateText(const QByteArray& text) {
    static std::vector<Bytef> out;
    out.resize(compressBound(static_cast<uLong>(text.size())));
    uLongf length = static_cast<uLongf>(out.size());
    compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.constData()),
             static_cast<uLong>(text.size()));
    benchmark::DoNotOptimize(length);
}

void inflateStream(const QByteArray& stream, qsizetype size) {
    static std::vector<Bytef> out;
    out.resize(static_cast<std::size_t>(size));
    uLongf length = static_cast<uLongf>(out.size());
    uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(stream.constData()),
               static_cast<uLong>(stream.size()));
    benchmark::DoNotOptimize(length);
}

// The background parse that an open makes of the file, waited for and dropped: the open without
// the model reading.
void parseInBackground(benchmark::State& state, const QString& path) {
    clsCSV csv;
    csv.DefColSize(128);
    if (!ProjectReader::OpenTable(path, csv))
        state.SkipWithError("no table");
    csv.CheckParse();
    benchmark::DoNotOptimize(csv.GetValue(0, 0));
}

// Opens the project and drops it.
void openAndDrop(benchmark::State& state, const QString& path) {
    ProjectContent opened;
    if (!ProjectReader::LoadProject(path, false, opened))
        state.SkipWithError("not read");
    benchmark::DoNotOptimize(opened.colSymbol.Count());
}

void report(benchmark::State& state, const Files& f, std::int64_t peak) {
    state.counters["text_MB"] = static_cast<double>(f.text.size()) / (1 << 20);
    state.counters["compression"] = static_cast<double>(f.text.size()) / f.stream.size();
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / f.text.size();
    state.SetBytesProcessed(state.iterations() * f.text.size());
}

std::int32_t scaleOf(const benchmark::State& state) {
    return static_cast<std::int32_t>(state.range(0));
}

// An operation timed in turns with its references; the iteration's time is the operation's wall
// time. Each row of the note is the operation against one reference.
template <typename Op>
void timeAgainst(benchmark::State& state, const Files& f, Op&& operation,
                 std::initializer_list<std::pair<const char*, std::function<void()>>> references,
                 const std::string& row) {
    const std::int64_t peak = measure::PeakMemoryOf(operation);
    std::vector<measure::Paired> pairs(references.size());
    for (auto _ : state) {
        const measure::Times op = measure::TimesOf(operation);
        std::size_t i = 0;
        for (const auto& reference : references) {
            pairs[i].AddOperation(op);
            pairs[i++].AddReference(measure::TimesOf(reference.second));
        }
        state.SetIterationTime(op.wall);
    }
    std::size_t i = 0;
    for (const auto& [name, reference] : references) {
        pairs[i].Report(state, std::string("x_") + name);
        measure::Note::Of().Put(row + " / " + name, scaleOf(state), pairs[i++],
                                static_cast<double>(peak));
    }
    report(state, f, peak);
}

void BM_OpenJxv(benchmark::State& state) {
    const Files& f = files(scaleOf(state));
    timeAgainst(
        state, f, [&] { openAndDrop(state, f.plain); },
        {{"parse", [&] { parseInBackground(state, f.plain); }}}, "plain open (target 1.5 x parse)");
}

void BM_OpenJxvz(benchmark::State& state) {
    const Files& f = files(scaleOf(state));
    timeAgainst(
        state, f, [&] { openAndDrop(state, f.compressed); },
        {{"parse", [&] { parseInBackground(state, f.compressed); }},
         {"inflate", [&f] { inflateStream(f.stream, f.text.size()); }}},
        "compressed open (target 2 x inflate)");
}

void save(benchmark::State& state, const QString& name, const Files& f, const std::string& row) {
    const QString path = StoredPath::FromNative(f.dir.filePath(name));
    timeAgainst(
        state, f,
        [&] {
            std::int32_t n = 0;
            QString d;
            if (!ProjectWriter::SaveProject(f.content, path, n, d))
                state.SkipWithError("not written");
        },
        {{"deflate", [&f] { deflateText(f.text); }}}, row);
}

void BM_SaveJxv(benchmark::State& state) {
    save(state, QStringLiteral("s.jxv"), files(scaleOf(state)), "plain save");
}

void BM_SaveJxvz(benchmark::State& state) {
    save(state, QStringLiteral("s.jxvz"), files(scaleOf(state)),
         "compressed save (target 2 x deflate)");
}

// The compressed save as a whole table first and deflated after: the reference for the save
// that deflates while it builds.
void BM_SaveJxvzUnstreamed(benchmark::State& state) {
    const Files& f = files(scaleOf(state));
    const QString path = StoredPath::FromNative(f.dir.filePath(QStringLiteral("u.jxvz")));
    timeAgainst(
        state, f,
        [&] {
            clsCSV csv;
            ProjectWriter::WriteTable(csv, f.content, QString());
            ProjectWriter::SaveCompressed(csv.FileBytes(), path);
        },
        {{"deflate", [&f] { deflateText(f.text); }}}, "compressed save, table built first");
}

// The parts of a save and an open, against the same references.
void BM_BuildTable(benchmark::State& state) {
    const Files& f = files(scaleOf(state));
    timeAgainst(
        state, f,
        [&f] {
            clsCSV csv;
            ProjectWriter::WriteTable(csv, f.content, QString());
            benchmark::DoNotOptimize(csv.Rows());
        },
        {{"deflate", [&f] { deflateText(f.text); }}}, "table build");
}

void BM_ParseTableOnly(benchmark::State& state) {
    const Files& f = files(scaleOf(state));
    timeAgainst(
        state, f,
        [&f] {
            clsCSV csv;
            csv.DefColSize(128);
            csv.LoadFromBytes(f.text);
            benchmark::DoNotOptimize(csv.Rows());
        },
        {{"inflate", [&f] { inflateStream(f.stream, f.text.size()); }}}, "single-thread parse");
}

// The read-back every save makes of the bytes it is about to write (ProjectReader::ReadBackFault:
// the same background parse and model reading as an open, without media or questions), against
// the background parse alone. At 16x the project holds 8,000 symbols.
void readBack(benchmark::State& state, const QString& stored, const std::string& row) {
    const Files& f = files(scaleOf(state));
    const QByteArray bytes = readAll(stored);
    const QString folder = f.dir.path() + u'/';
    timeAgainst(
        state, f,
        [&] {
            if (!ProjectReader::ReadBackFault(bytes, folder, f.content).isEmpty())
                state.SkipWithError("does not read back");
        },
        {{"parse", [&] { parseInBackground(state, stored); }}}, row);
}

void BM_ReadBackJxv(benchmark::State& state) {
    readBack(state, files(scaleOf(state)).plain, "plain save's read-back (x parse)");
}

void BM_ReadBackJxvz(benchmark::State& state) {
    readBack(state, files(scaleOf(state)).compressed, "compressed save's read-back (x parse)");
}

// Registers a benchmark at the three sizes, its iteration time the operation's wall time.
void atScales(benchmark::internal::Benchmark* b) {
    b->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();
}

const bool registered = [] {
    atScales(benchmark::RegisterBenchmark("BM_SaveJxvz", BM_SaveJxvz));
    atScales(benchmark::RegisterBenchmark("BM_SaveJxvzUnstreamed", BM_SaveJxvzUnstreamed));
    atScales(benchmark::RegisterBenchmark("BM_OpenJxvz", BM_OpenJxvz));
    atScales(benchmark::RegisterBenchmark("BM_BuildTable", BM_BuildTable));
    atScales(benchmark::RegisterBenchmark("BM_ParseTableOnly", BM_ParseTableOnly));
    atScales(benchmark::RegisterBenchmark("BM_SaveJxv", BM_SaveJxv));
    atScales(benchmark::RegisterBenchmark("BM_OpenJxv", BM_OpenJxv));
    atScales(benchmark::RegisterBenchmark("BM_ReadBackJxv", BM_ReadBackJxv));
    atScales(benchmark::RegisterBenchmark("BM_ReadBackJxvz", BM_ReadBackJxvz));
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

void BM_OpenGrowth(benchmark::State& state) {
    const auto scale = scaleOf(state);
    const QString& path = wideFile(scale);
    const auto open = [&] { openAndDrop(state, path); };
    const std::int64_t peak = measure::PeakMemoryOf(open);
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(open, [&] { parseInBackground(state, path); }).wall);
    pair.Report(state, "x_parse");
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    measure::Note::Of().Put("open of the wide files (target 1.5 x parse)", scale, pair,
                            static_cast<double>(peak));
}
BENCHMARK(BM_OpenGrowth)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return measure::RunWithNote(argc, argv);
}
