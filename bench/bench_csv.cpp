// Throughput of the cell table on a project-like table of about 20 MB: rows of 10 to 120 cells
// with numbers, flags and Japanese names. Beside it, the parse of texts of several shapes at 1, 4
// and 16 MB: time as a multiple of decoding the same bytes, and peak memory per byte of text.
#include "bench/Measure.h"
#include "core/clsCSV.h"
#include "core/vb/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Fills a table row by row until the running count reaches targetChars, then returns the table's
// text; the count adds each cell's length plus one per cell and one per row, so it tracks the
// text's length without serializing each time.
QString makeProjectLikeText(qsizetype targetChars) {
    // A fixed seed, so every run builds the same table.
    std::mt19937 rng(42);
    // Two of the names hold a comma or double quotes, so the text carries cells with CSV's special
    // characters.
    const QString names[] = {QStringLiteral("レイヤー"), QStringLiteral("背景"),
                             QStringLiteral("タイトル文字"), QStringLiteral("sprite_01"),
                             QStringLiteral("ボタン, 決定"), QStringLiteral("効果音\"ポン\"")};
    clsCSV csv;
    csv.DefColSize(128);
    qsizetype chars = 0;
    for (int y = 0; chars < targetChars; ++y) {
        // rng() % 111 gives 0 to 110, so a row has 10 to 120 cells.
        const int cols = 10 + static_cast<int>(rng() % 111);
        for (int x = 0; x < cols; ++x) {
            QString cell;
            // Five cases of equal chance; the default leaves the cell empty. Case 2 prints up to 7
            // significant digits, e.g. 99999 / 7.0 gives "14285.57".
            switch (rng() % 5) {
            case 0: cell = QString::number(static_cast<int>(rng() % 200000) - 100000); break;
            case 1: cell = (rng() & 1) ? QStringLiteral("True") : QStringLiteral("False"); break;
            case 2: cell = QString::number((rng() % 100000) / 7.0, 'g', 7); break;
            case 3: cell = names[rng() % 6]; break;
            default: break; // empty cell
            }
            chars += cell.size() + 1;
            csv.SetValue(cell, x, y);
        }
        chars += 1;
    }
    return csv.Text();
}

// Built once, on first use, outside every timed loop and shared by all the benchmarks.
const QString& sampleText() {
    static const QString text = makeProjectLikeText(20'000'000);
    return text;
}

qint64 sampleBytes() {
    // Throughput is counted in bytes of the cp932 encoding of the text, not in characters.
    static const qint64 bytes = vb::cp932::Encode(sampleText()).size();
    return bytes;
}

// Each iteration parses into a fresh table, so building and freeing the table are timed with the
// parse.
void BM_TextLet(benchmark::State& state) {
    const QString& text = sampleText();
    for (auto _ : state) {
        clsCSV csv;
        csv.DefColSize(128);
        csv.Text(text);
        benchmark::DoNotOptimize(csv.Rows());
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes());
}

// The table is filled once; only its serialization is timed.
void BM_TextGet(benchmark::State& state) {
    clsCSV csv;
    csv.DefColSize(128);
    csv.Text(sampleText());
    for (auto _ : state) {
        QString text = csv.Text();
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes());
}

// Every iteration writes the same file again, inside a temporary folder removed when the benchmark
// ends.
void BM_SaveToFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.jxv"));
    clsCSV csv;
    csv.Text(sampleText()); // rows as long as their cells, as the project writer leaves them
    for (auto _ : state)
        csv.SaveToFile(path);
    state.SetBytesProcessed(state.iterations() * sampleBytes());
}

void BM_LoadFromFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.jxv"));
    {
        // The scope frees the writing table before the timed loads start.
        clsCSV csv;
        csv.Text(sampleText());
        csv.SaveToFile(path);
    }
    for (auto _ : state) {
        clsCSV csv;
        csv.DefColSize(128);
        csv.LoadFromFile(path);
        benchmark::DoNotOptimize(csv.Rows());
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes());
}

// Texts of one line repeated: what a file of that shape costs the table.
enum Shape { ProjectRows, LineEnds, ShortRows, EmptyCells };

// Repeats one line as many whole times as fit. For example, 1 MB of "12,3\r\n" is 174,762 lines,
// 1,048,572 bytes. ProjectRows instead cuts the encoded sample at `bytes`, which may end inside a
// row.
QByteArray shapedText(Shape shape, qsizetype bytes) {
    QByteArray line;
    switch (shape) {
    case ProjectRows:
        return vb::cp932::Encode(sampleText()).left(bytes);
    case LineEnds:
        line = "\r\n";
        break;
    case ShortRows:
        line = "12,3\r\n";
        break;
    case EmptyCells:
        line = QByteArray(30, ',') + "\r\n";
        break;
    }
    return line.repeated(bytes / line.size());
}

// Arguments: the shape and the size in MB.
void BM_ParseShapes(benchmark::State& state) {
    // Shifting by 20 turns MB into bytes: 4 becomes 4,194,304.
    const QByteArray text = shapedText(static_cast<Shape>(state.range(0)), state.range(1) << 20);
    const auto parse = [&text] {
        clsCSV csv;
        csv.DefColSize(128);
        csv.LoadFromBytes(text);
        benchmark::DoNotOptimize(csv.Rows());
    };
    // Peak memory is taken on a separate run before the timed ones.
    const std::int64_t peak = measure::PeakMemoryOf(parse);
    measure::TimeAgainst(state, "x_decode", parse, [&text] {
        QString decoded = vb::cp932::Decode(text);
        benchmark::DoNotOptimize(decoded.data());
    });
    // For example, a 64 MB peak on a 16 MB text gives 4.
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / text.size();
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

// Four shapes times three sizes: twelve runs.
BENCHMARK(BM_ParseShapes)
    ->ArgNames({"shape", "MB"})
    ->ArgsProduct({{ProjectRows, LineEnds, ShortRows, EmptyCells}, {1, 4, 16}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextGet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Supplies main for the benchmarks registered above.
BENCHMARK_MAIN();
