// The key-frame pane's refill (ShowEditFrame) for each kind of selected key frame, with the pane,
// its docked panels and the timeline editor offscreen and no canvas installed (the refill's
// redraw of the edit view costs nothing here). The timeline holds plain element layers of 20 × 50
// (the reference size, 1x), 200 × 100 (20x) and 200 × 500 key frames (100x) below a background,
// a label, a sound, an action and a folder layer of as many key frames as an element layer; the
// selected key frame lies in the middle of its layer, so both step and copy buttons are
// enabled.
//
// Kinds: none (no edited layer), folder, background, label, sound, action and element. Each case
// is timed in turns with its reference, one redraw of the edited layer's timeline row
// (DispEditTimeLine, which the held and tween rules of every refill ask), on the wall clock and
// in the processor time of all threads; the figures are medians. Beside the time each case
// reports peak_MB, the memory one refill adds at its peak. The closing note gives every kind at
// each size with its growth against the reference size (flat is the aim: a refill reads one key
// frame), and the slowest refill at each size against the 2 ms target.
#include "bench/Measure.h"
#include "bench/TimelineBench.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/main/panels/KeyFramePane.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using timelinebench::Layers;

struct Size {
    std::int32_t layers;
    std::int32_t keyFrames;
    std::int32_t count() const { return layers * keyFrames; }
};

// The first is the reference.
constexpr Size kSizes[] = {{20, 50}, {200, 100}, {200, 500}};

struct Kind {
    const char* name;
    std::int32_t type; // 0: no edited layer
};

constexpr Kind kKinds[] = {
    {"none", 0},
    {"folder", SymbolType::LayerFolder},
    {"background", SymbolType::Background},
    {"label", SymbolType::FrameLabel},
    {"sound", SymbolType::Sound},
    {"action", SymbolType::FrameAction},
    {"element", SymbolType::Bitmap},
};

using timelinebench::symbolOf;

// A layer of `count` key frames of 3 frames each, every other one tweened.
std::shared_ptr<clsLayer> keyed(std::int32_t type, std::int32_t count) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbolOf(type));
    layer->LayerName(QStringLiteral("レイヤー"));
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t i = layer->Add(k * 3 + 1, nullptr);
        layer->Object(i)->endFrame(k * 3 + 3);
        layer->Object(i)->blTween(k % 2 == 0);
    }
    layer->SelectIndex(std::max(1, count / 2));
    return layer;
}

struct Window : timelinebench::Surfaces {
    PictureBox picEditFrame;
    QLabel lblSelFrame;
    std::unique_ptr<TimelineEditor> editor;
    std::unique_ptr<KeyFramePane> pane;
    // Row of each kind's layer.
    std::map<std::int32_t, std::int32_t> rows;

    explicit Window(const Size& size) {
        // The kinds' layers first: every edited row is in view, so each refill redraws one.
        for (const Kind& kind : kKinds)
            if (kind.type && kind.type != SymbolType::Bitmap) {
                services.layers->Add(
                    keyed(kind.type, kind.type == SymbolType::LayerFolder ? 1 : size.keyFrames));
                rows[kind.type] = services.layers->Count();
            }
        rows[SymbolType::Bitmap] = services.layers->Count() + 1;
        for (std::int32_t l = 0; l < size.layers; ++l)
            services.layers->Add(keyed(SymbolType::Bitmap + l % 5, size.keyFrames));
        table.resize(300, 1000);
        timeline.resize(1600, 1000);
        picEditFrame.resize(5820 / PictureBox::TwipsPerPixel, 4770 / PictureBox::TwipsPerPixel);
        editor = std::make_unique<TimelineEditor>(controls(), edit, services);
        pane = std::make_unique<KeyFramePane>(KeyFramePane::Controls{&picEditFrame, &lblSelFrame},
                                              edit, *editor, services,
                                              [this] { return editor->EditLayer(); });
        pane->LoadFramePanels();
        picEditFrame.show();
        editor->DrawDataTblHeader();
        editor->UpdateEndFrame();
        editor->DispLayers();
    }

    // Edits the layer of the kind (none for 0).
    void select(std::int32_t type) {
        const std::int32_t row = type ? rows.at(type) : 1;
        edit->nSelLayer = row;
        edit->nSelLayerEnd = row;
        editor->EditLayer(type ? services.layers->Item(row) : nullptr);
    }
};

// Each kind's refill times by scale, from the last run of its case (the benchmark library runs a
// case more than once).
std::map<std::int64_t, std::map<std::string, measure::Times>>& refills() {
    static std::map<std::int64_t, std::map<std::string, measure::Times>> figures;
    return figures;
}

void Refill(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const Kind kind = kKinds[state.range(1)];
    Window w(size);
    w.select(kind.type);
    const auto op = [&] { w.pane->ShowEditFrame(); };
    // The reference redraws a row of the same layer (the first for none).
    const auto reference = [&] { w.editor->DispEditTimeLine(); };
    op(); // the first run makes the fonts and caches
    const std::int64_t peak = measure::PeakMemoryOf(op);
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(op, reference).wall);
    pair.Report(state, "x_row");
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    const std::int64_t scale = size.count() / kSizes[0].count();
    measure::Note::Of().Put(std::string("ShowEditFrame, ") + kind.name +
                                " (reference: one timeline row redrawn)",
                            scale, pair, double(peak));
    refills()[scale][kind.name] = pair.Operation();
}

void printTarget() {
    for (const auto& [scale, kinds] : refills()) {
        measure::Times worst;
        for (const auto& [kind, t] : kinds) {
            worst.wall = std::max(worst.wall, t.wall);
            worst.cpu = std::max(worst.cpu, t.cpu);
        }
        std::printf("slowest refill at %lldx: %.3f ms wall, %.3f ms processor (target 2 ms)\n",
                    static_cast<long long>(scale), worst.wall * 1e3, worst.cpu * 1e3);
    }
}

} // namespace

BENCHMARK(Refill)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"size", "kind"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return timelinebench::RunWithApplication(argc, argv, printTarget);
}
