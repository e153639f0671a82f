// Opening and saving a generated project of 2,000 symbols and 20,000 key frames, in plain and
// compressed form, beside the parse of the same text into the cell table alone.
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

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
