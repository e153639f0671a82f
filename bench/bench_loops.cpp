// The loop check of the commands on libraries of 1,000 to 8,000 symbols: a shared sprite under a
// tree of nested sprites, eight children each, whose leaves show it, and as many sprites again
// that each show it. Timed, each as the command runs it:
//   - the check of an undo and of a redo of a main-timeline step of 200 layers, which show the
//     tree's first 200 sprites;
//   - the check of an undo of a step of a sprite whose 200 layers show the tree's root and 199 of
//     the sprites that show the shared one;
//   - the check of every row of the symbol list added at once to the main timeline.
// The reference, timed in turns in the same run, lists what every symbol shows once: the least
// that a walk of the whole project costs. A check that grows linearly keeps its ratio to it.
// Beside the time: the heap the check holds at its peak beyond what was live before it.
#include "bench/HeapCounter.h"
#include "bench/Measure.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;
using Layers = TimelineLoop::LayerCollection;

constexpr std::int32_t kLayers = 200;

std::shared_ptr<clsLayer> layerOf(const Symbol& s) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(s);
    layer->Add(1, nullptr);
    return layer;
}

Symbol sprite(vb::List<Symbol>& list) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(SymbolType::Sprite);
    list.Add(s);
    s->Index(list.Count());
    s->ID(list.Count());
    dynamic_cast<clsPropertySprite&>(*s->PropertyData())
        .SpriteName(QStringLiteral("スプライト") + QString::number(list.Count()));
    return s;
}

struct Library {
    vb::List<Symbol> symbols;
    std::vector<Symbol> tree;    // in breadth-first order: the children of i are 8i+1 .. 8i+8
    std::vector<Symbol> sharing; // each shows the shared sprite
    std::shared_ptr<Layers> main = std::make_shared<Layers>();
    Symbol stage; // a sprite of 200 layers, shown by nothing

    explicit Library(std::int32_t n) {
        const Symbol shared = sprite(symbols);
        const std::int32_t inTree = (n - 2) / 2;
        for (std::int32_t i = 0; i < inTree; ++i)
            tree.push_back(sprite(symbols));
        for (std::int32_t i = 0; i < inTree; ++i) {
            auto& layers = *SymbolReferences::Layers(*tree[std::size_t(i)]);
            for (std::int32_t c = 8 * i + 1; c <= 8 * i + 8 && c < inTree; ++c)
                layers.Add(layerOf(tree[std::size_t(c)]));
            if (layers.IsEmpty())
                layers.Add(layerOf(shared));
        }
        while (symbols.Count() < n - 1) {
            sharing.push_back(sprite(symbols));
            SymbolReferences::Layers(*sharing.back())->Add(layerOf(shared));
        }
        stage = sprite(symbols);
        auto& staged = *SymbolReferences::Layers(*stage);
        staged.Add(layerOf(tree.front()));
        for (std::int32_t i = 0; i + 1 < kLayers; ++i)
            staged.Add(layerOf(sharing[std::size_t(i)]));
        for (std::int32_t i = 0; i < kLayers; ++i)
            main->Add(layerOf(tree[std::size_t(i)]));
    }
};

// What every symbol shows, listed once.
void listAll(const Library& l) {
    std::size_t count = 0;
    for (const auto& s : l.symbols)
        count += SymbolReferences::Referenced(*s).size();
    benchmark::DoNotOptimize(count);
}

struct AtLimit {
    measure::Times times;
    std::int64_t symbols = 0;
};

// The last (largest) scale's figures, by row.
std::map<std::string, AtLimit>& atLimit() {
    static std::map<std::string, AtLimit> figures;
    return figures;
}

template <typename Op>
void measureRow(benchmark::State& state, const Library& l, const std::string& row, Op&& check) {
    check(); // the first run touches the symbols' pages
    const std::size_t live = gLive;
    gPeak = gLive;
    check();
    const double peak = double(gPeak - live);
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(check, [&] { listAll(l); }).wall);
    pair.Report(state, "x_listing");
    state.counters["peak_kB"] = peak / 1024;
    measure::Note::Of().Put(row, state.range(0) / 1000, pair, peak);
    atLimit()[row] = {pair.Operation(), state.range(0)};
}

const char* const kUndo = "undo of a main-timeline step of 200 layers, by symbols/1000";
const char* const kRedo = "redo of a main-timeline step of 200 layers, by symbols/1000";
const char* const kSprite = "undo of a step of a sprite of 200 layers, by symbols/1000";
const char* const kAdd = "every row of the symbol list added to the main timeline, by symbols/1000";

// The check the window makes before it steps: the state the history would restore, against the
// symbols as they are now.
void Step(benchmark::State& state, bool undo, bool inSprite) {
    Library l(std::int32_t(state.range(0)));
    clsUndoRedoData live;
    live.ColEditLayer(inSprite ? SymbolReferences::Layers(*l.stage) : l.main);
    if (inSprite)
        live.inSprite(l.stage);
    clsUndoRedo history;
    history.Init(&live);
    history.Record(1, QString(), live);
    if (!undo) {
        std::shared_ptr<clsUndoRedoData> restored;
        Symbol sprite;
        std::int32_t sel = 0;
        std::int32_t key = 0;
        history.Undo(restored, l.symbols, sprite, sel, key);
    }
    bool refused = false;
    measureRow(state, l, inSprite ? kSprite : undo ? kUndo : kRedo, [&] {
        const auto next = history.Next(undo);
        Symbol shown;
        QString tree;
        refused = TimelineLoop::Restores(*next->ColEditLayer(), next->inSprite(), shown, tree);
    });
    if (refused)
        state.SkipWithError("refused");
}

void MainUndo(benchmark::State& state) {
    Step(state, true, false);
}
void MainRedo(benchmark::State& state) {
    Step(state, false, false);
}
void SpriteUndo(benchmark::State& state) {
    Step(state, true, true);
}

// One walk for all the rows, as the symbol list's レイヤーに追加 makes it.
void AddAll(benchmark::State& state) {
    Library l(std::int32_t(state.range(0)));
    std::int32_t refused = 0;
    measureRow(state, l, kAdd, [&] {
        TimelineLoop::Walk walk(l.main);
        refused = 0;
        for (const auto& s : l.symbols)
            if (QString tree; walk.Closes(*s, tree))
                ++refused;
    });
    if (refused != 0)
        state.SkipWithError("refused");
}

void printLimits() {
    const std::pair<const char*, double> limits[] = {
        {kUndo, 5}, {kRedo, 5}, {kSprite, 5}, {kAdd, 50}};
    for (const auto& [row, ms] : limits)
        if (const auto found = atLimit().find(row); found != atLimit().end())
            std::printf("%s at %lld symbols: %.3f ms wall, %.3f ms processor (limit %.0f ms)\n",
                        row, static_cast<long long>(found->second.symbols),
                        found->second.times.wall * 1e3, found->second.times.cpu * 1e3, ms);
}

} // namespace

#define LOOP_BENCH(name)                                                                           \
    BENCHMARK(name)                                                                                \
        ->Arg(1000)                                                                                \
        ->Arg(2000)                                                                                \
        ->Arg(4000)                                                                                \
        ->Arg(8000)                                                                                \
        ->ArgName("symbols")                                                                       \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)
LOOP_BENCH(MainUndo);
LOOP_BENCH(MainRedo);
LOOP_BENCH(SpriteUndo);
LOOP_BENCH(AddAll);

int main(int argc, char** argv) {
    return measure::RunWithNote(argc, argv, printLimits);
}
