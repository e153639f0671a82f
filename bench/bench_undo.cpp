// The undo history on edited timelines of growing size: the deep copy of the live timeline alone,
// recording a step, merging an edit into the newest step by its tag, undo and redo. Timelines
// hold bitmap, text, sprite, vector and button layers whose key frames carry placements, filters,
// tween points, easing curves and effect settings.
//
// An undo or redo is timed as the user waits for it: the step hands back the restored timeline and
// the window's timeline it replaces is let go in the same click, so that free is timed too.
//
// Each operation runs at 20 layers × 50 key frames (the reference, 1x) and at 4, 16, 20 and 100
// times as many key frames, after a few untimed runs, as in an editing session whose memory is in
// use. Times are medians of the operation alone on the wall clock and in the processor time of
// all threads. Beside the time, every size reports:
//   keyframes_x  its key frames as a multiple of the reference's,
//   time_x       its processor time per operation as a multiple of the reference's,
//   peak_x       the most memory the operation held at once beyond what was live before it, as a
//                multiple of the reference's (peak_MB gives it in megabytes). A step recorded in a
//                full history lets the oldest state go before it copies, so its peak stays small.
// Growth is linear when time_x and peak_x follow keyframes_x. The closing note gives each
// operation at every size, and the undo and redo steps at 200 × 100 against their 8 ms target.
#include "bench/HeapCounter.h"
#include "bench/Measure.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

namespace {

struct Size {
    std::int32_t layers;
    std::int32_t keyFrames;
    std::int32_t count() const { return layers * keyFrames; }
};

// The first is the reference.
constexpr Size kSizes[] = {{20, 50}, {40, 100}, {80, 200}, {200, 100}, {200, 500}};

// A main-movie timeline with its library symbols, which the states refer to.
struct Timeline {
    clsUndoRedo::SymbolCollection symbols;
    clsUndoRedoData live;
};

void fillKeyFrame(clsLayerObject& k, std::int32_t n) {
    auto* e = dynamic_cast<clsLayerObjElement*>(k.Object().get());
    if (!e)
        return;
    e->X(12.5f + static_cast<float>(n % 37) * 3.1f);
    e->Y(240.0f - static_cast<float>(n % 23) * 1.7f);
    e->OffsetX(32.0f);
    e->OffsetY(18.5f);
    e->ScaleX(1.0f + static_cast<float>(n % 5) * 0.125f);
    e->ScaleY(0.75f);
    e->Angle(static_cast<float>(n % 360) * 1.5f);
    e->Toumei(100 - n % 50);
    e->Edging(n % 3 ? 0 : -40);
    if (n % 4 == 0) {
        const auto filters = e->inFilter();
        filters->blDropShadow(true);
        filters->fltDropShadow()->Distance(8.0f);
        filters->fltDropShadow()->BlurX(4.5f);
    }
    if (n % 9 == 0) {
        e->inFilter()->blGlow(true);
        e->inFilter()->fltGlow()->Strength(2.0f);
    }
    if (n % 8 == 0) {
        for (std::int32_t i = 0; i < 3; ++i) {
            auto point = std::make_shared<clsTweenPointData>();
            point->PointType(i == 1 ? clsTweenPointData::Control : clsTweenPointData::OnPath);
            point->PointXY({static_cast<float>(n + i * 40), static_cast<float>(i * 25)});
            e->Addtp(point);
        }
    }
    if (n % 16 == 0) {
        e->blCustomEdging(true);
        e->EdgingTblXY()->EdgingArray({{0.25f, 0.6f}, {0.5f, 0.8f}, {1, 1}});
    }
    if (auto* text = dynamic_cast<clsObjText*>(e); text && n % 6 == 0) {
        text->inEfElement()->blEffect(true);
        text->inEfElement()->EffectName(QStringLiteral("フェードイン"));
        text->inEfElement()->EffectInterval(2);
    }
}

void makeTimeline(Timeline& t, const Size& size) {
    const std::int32_t kinds[] = {SymbolType::Bitmap, SymbolType::Text, SymbolType::Sprite,
                                  SymbolType::Vector, SymbolType::Button};
    for (const std::int32_t type : kinds) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        s->ID(t.symbols.Count() + 1);
        t.symbols.Add(s);
        s->Index(t.symbols.Count());
    }
    auto& layers = *t.live.ColEditLayer();
    std::int32_t n = 0;
    for (std::int32_t l = 0; l < size.layers; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(t.symbols(1 + l % t.symbols.Count()));
        layer->LayerName(QStringLiteral("レイヤー%1").arg(l + 1));
        for (std::int32_t k = 0; k < size.keyFrames; ++k, ++n) {
            const std::int32_t i = layer->Add(k * 3 + 1, nullptr);
            layer->Object(i)->endFrame(k * 3 + 3);
            layer->Object(i)->blTween(k % 2 == 0);
            fillKeyFrame(*layer->Object(i), n);
        }
        layers.Add(layer);
    }
    t.live.SelIndex = 1;
    t.live.ObjIndex = 1;
}

// Times one operation per iteration and keeps the peak of memory it held.
class Meter {
public:
    template <typename Operation>
    void Measure(benchmark::State& state, Operation&& operation) {
        const std::size_t before = gLive;
        gPeak = before;
        const measure::Times t = measure::TimesOf(operation);
        state.SetIterationTime(t.wall);
        times_.AddOperation(t);
        peak_ = std::max(peak_, gPeak - before);
    }

    // Sets the counters, taking the first size's figures of the operation as the reference (its
    // last run: the benchmark library runs each case more than once).
    void Report(benchmark::State& state, const std::string& operation, const Size& size) {
        struct Figures {
            double seconds;
            double peak;
            double keyFrames;
        };
        static std::map<std::string, Figures> references;
        const Figures mine{times_.Operation().cpu, static_cast<double>(peak_),
                           static_cast<double>(size.count())};
        if (size.count() == kSizes[0].count())
            references[operation] = mine;
        const Figures& ref = references.try_emplace(operation, mine).first->second;
        state.counters["keyframes_x"] = mine.keyFrames / ref.keyFrames;
        state.counters["time_x"] = mine.seconds / ref.seconds;
        state.counters["peak_x"] = ref.peak > 0 ? mine.peak / ref.peak : 0;
        state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
        times_.Report(state, "");
        measure::Note::Of().Put(operation, size.count() / kSizes[0].count(),
                                {times_.Operation(), {}, mine.peak, mine.keyFrames});
        if (size.layers == 200 && size.keyFrames == 100)
            atTarget()[operation] = times_.Operation();
    }

    // The figures at 200 × 100, by operation.
    static std::map<std::string, measure::Times>& atTarget() {
        static std::map<std::string, measure::Times> figures;
        return figures;
    }

private:
    measure::Paired times_;
    std::size_t peak_ = 0;
};

using Operation = void (*)(benchmark::State&, Timeline&, Meter&);

// The last copy stays until the next is made, as a history keeps its states: each copy then
// takes memory the process already holds, not pages fresh from the system.
void Copy(benchmark::State& state, Timeline& t, Meter& meter) {
    std::shared_ptr<clsUndoRedoData> last = t.live.Copy();
    last = t.live.Copy();
    for (auto _ : state) {
        std::shared_ptr<clsUndoRedoData> copy;
        meter.Measure(state, [&] { copy = t.live.Copy(); });
        last = std::move(copy);
    }
}

// The history keeps three states, so that every step also lets the oldest go, as a full history
// does.
void Record(benchmark::State& state, Timeline& t, Meter& meter) {
    clsUndoRedo history;
    history.MaxHistory(2);
    history.Init(&t.live);
    for (int i = 0; i < 3; ++i)
        history.Record(1, QString(), t.live);
    for (auto _ : state)
        meter.Measure(state, [&] { history.Record(1, QString(), t.live); });
}

void Merge(benchmark::State& state, Timeline& t, Meter& meter) {
    clsUndoRedo history;
    history.Init(&t.live);
    for (int i = 0; i < 3; ++i)
        history.Record(1, QStringLiteral("drag"), t.live);
    for (auto _ : state)
        meter.Measure(state, [&] { history.Record(1, QStringLiteral("drag"), t.live); });
}

// Undo and redo alternate between two states; only the one named is timed, with the free of the
// timeline it replaces.
void step(benchmark::State& state, Timeline& t, Meter& meter, bool timeUndo) {
    clsUndoRedo history;
    history.Init(&t.live);
    history.Record(1, QString(), t.live);
    std::shared_ptr<clsSymbolData> sprite;
    std::int32_t sel = 0;
    std::int32_t obj = 0;
    // The window's timeline, which each step replaces.
    std::shared_ptr<clsUndoRedoData> shown = t.live.Copy();
    const auto stepTo = [&](bool undo) {
        std::shared_ptr<clsUndoRedoData> restored;
        if (undo)
            history.Undo(restored, t.symbols, sprite, sel, obj);
        else
            history.Redo(restored, t.symbols, sprite, sel, obj);
        shown = std::move(restored);
        benchmark::DoNotOptimize(shown.get());
    };
    stepTo(true);
    stepTo(false);
    for (auto _ : state) {
        if (timeUndo) {
            meter.Measure(state, [&] { stepTo(true); });
            stepTo(false);
        } else {
            stepTo(true);
            meter.Measure(state, [&] { stepTo(false); });
        }
    }
}

void Undo(benchmark::State& state, Timeline& t, Meter& meter) {
    step(state, t, meter, true);
}

void Redo(benchmark::State& state, Timeline& t, Meter& meter) {
    step(state, t, meter, false);
}

void run(benchmark::State& state, const std::string& name, Operation operation) {
    const Size size = kSizes[state.range(0)];
    Timeline t;
    makeTimeline(t, size);
    Meter meter;
    operation(state, t, meter);
    meter.Report(state, name, size);
}

void registerAll() {
    const std::pair<const char*, Operation> operations[] = {
        {"Copy", Copy}, {"Record", Record}, {"Merge", Merge}, {"Undo", Undo}, {"Redo", Redo}};
    for (const auto& [name, operation] : operations) {
        const std::string op = name;
        const Operation f = operation;
        auto* b = benchmark::RegisterBenchmark(("BM_Undo" + op).c_str(),
                                               [op, f](benchmark::State& s) { run(s, op, f); });
        b->ArgName("size")->UseManualTime()->Unit(benchmark::kMillisecond);
        for (std::size_t i = 0; i < std::size(kSizes); ++i)
            b->Arg(static_cast<std::int64_t>(i));
    }
}

// The steps of a 200-layer × 100-key-frame timeline against their targets.
void printTargets() {
    const std::pair<const char*, double> targets[] = {
        {"Undo", 8}, {"Redo", 8}, {"Record", 16}, {"Merge", 16}};
    for (const auto& [operation, ms] : targets)
        if (Meter::atTarget().contains(operation)) {
            const measure::Times t = Meter::atTarget().at(operation);
            std::printf("%s at 200x100: %.2f ms wall, %.2f ms processor (target %.0f ms)\n",
                        operation, t.wall * 1e3, t.cpu * 1e3, ms);
        }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    return measure::RunWithNote(argc, argv, printTargets);
}
