// The layer table and the timeline of the main window, painted offscreen on a table of
// 300 × 1000 pixels beside a timeline of 1600 × 1000 (54 rows in view). The timeline holds plain
// layers with a key frame every 10 frames (every other one tweened), a label, an action and a
// streamed sound layer with its waveform (an uncompressed 22,050 Hz sound as long as the
// timeline), and folders of 5 layers, one of them closed.
//
// Cases (each timed in turns with its reference, both on the wall clock and in the processor time
// of all threads; the figures are medians):
//   Redraw      a full redraw (DispLayers) and both surfaces painted, at 3, 8 and 24 pixels per
//               frame from frame 1 and from frame 4,900 of a 5,000-frame timeline;
//   HScroll     one step of the horizontal scroll bar (ruler and timeline rows), painted;
//   VScroll     one step of the vertical scroll bar (full redraw), painted;
//   Layers      a full redraw at 8 pixels of 20 and of 200 layers;
//   Frames      a full redraw at 3 and 8 pixels from the last page, of timelines of 1,250 (1x),
//               5,000 (4x) and 20,000 frames (16x): the time should stay flat, as only the
//               frames in view are drawn; the target is 8 ms.
// Beside the time (ms_wall, ms_cpu), each case reports:
//   x_fill_*    its time as a multiple of the reference measured in the same run: filling both
//               surfaces once (the floor under any redraw that touches every pixel);
//   peak_MB     the memory one operation adds at its peak (the pages of the waveform file read
//               through its mapping count); Frames also reports frames_x, growth_x (time) and
//               peak_x against its reference size.
#include "bench/Measure.h"
#include "bench/TimelineBench.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

using timelinebench::Layers;

constexpr int kTableWidth = 300;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr float kFps = 12;

using timelinebench::symbolOf;

std::shared_ptr<clsLayer> keyed(std::int32_t type, std::int32_t frames, std::int32_t every,
                                std::shared_ptr<clsSymbolData> symbol = nullptr) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol ? symbol : symbolOf(type));
    layer->LayerName(QStringLiteral("レイヤー"));
    for (std::int32_t f = 1, n = 0; f <= frames; f += every, ++n) {
        const std::int32_t i = layer->Add(f, nullptr);
        layer->Object(i)->DispCount(every);
        layer->Object(i)->blTween(n % 2 == 0);
        if (auto* label = dynamic_cast<clsObjFrameLabel*>(layer->Object(i)->Object().get()))
            label->LabelName(QStringLiteral("label%1").arg(f));
    }
    return layer;
}

// The waveform file of a sound lasting the whole timeline: a sine of changing loudness.
std::int32_t writeWaveform(std::int32_t frames) {
    const std::int64_t samples = std::int64_t(22050) * frames / std::int64_t(kFps);
    QByteArray bytes(qsizetype(samples), Qt::Uninitialized);
    for (std::int64_t i = 0; i < samples; ++i)
        bytes[qsizetype(i)] =
            char(128 + std::lround(100 * std::sin(double(i) / 40) * std::sin(double(i) / 50000)));
    QFile file(mdlMain::WaveFilePath(1));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return 1;
}

void makeTimeline(Layers& layers, std::int32_t count, std::int32_t frames) {
    auto sound = symbolOf(SymbolType::Sound);
    auto& props = dynamic_cast<clsPropertySound&>(*sound->PropertyData());
    props.eFormat(3);
    props.sampleRate(22050);
    props.WavFileNum(writeWaveform(frames));
    for (std::int32_t i = 0; layers.Count() < count; ++i) {
        switch (i % 40) {
        case 0:
            layers.Add(keyed(SymbolType::FrameLabel, frames, 50));
            break;
        case 1:
            layers.Add(keyed(SymbolType::FrameAction, frames, 100));
            break;
        case 2: {
            auto layer = keyed(SymbolType::Sound, frames, frames, sound);
            dynamic_cast<clsObjSound&>(*layer->Object(1)->Object())
                .eEvent(clsObjSound::StreamStart);
            layers.Add(layer);
            break;
        }
        case 3:
        case 20: {
            auto folder = keyed(SymbolType::LayerFolder, 1, 1);
            auto& record = dynamic_cast<clsLayerFolder&>(*folder->Object(1)->Object());
            record.LayerCount(std::min(5, count - layers.Count() - 1));
            record.Expand(i % 40 == 3);
            layers.Add(folder);
            break;
        }
        default:
            layers.Add(keyed(SymbolType::Bitmap + i % 5, frames, 10));
            break;
        }
    }
    mdlMain::LinkAllLayerFolders(layers);
}

// The timeline shows the waveforms of streamed sounds.
struct WaveDisplay : ProjectServices {
    bool blWaveDisp() const override { return true; }
};

struct Window : timelinebench::Surfaces {
    WaveDisplay waveDisplay;
    QTemporaryDir waves;
    std::unique_ptr<TimelineEditor> editor;
    QImage screen{kTableWidth + kWidth, kHeight, QImage::Format_RGB32};

    Window(std::int32_t layers, std::int32_t frames, std::int32_t lineScale) {
        mdlMain::SetWaveFileFolder(waves.path());
        ProjectServices::Install(&waveDisplay);
        services.fps = kFps;
        makeTimeline(*services.layers, layers, frames);
        table.resize(kTableWidth, kHeight);
        timeline.resize(kWidth, kHeight);
        editor = std::make_unique<TimelineEditor>(controls(), edit, services);
        for (int id :
             {101, 102, 103, 104, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121}) {
            QImage picture(13, 13, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(id * 20 % 360, 200, 200));
            editor->RowContext().ResBitmaps[id] = picture;
        }
        editor->LineScale(lineScale);
        edit->nSelLayer = 5;
        edit->nSelLayerEnd = 7;
        edit->nSelFrame = 3;
        edit->nSelFrameEnd = 40;
        editor->DrawDataTblHeader();
        editor->UpdateEndFrame();
        editor->DrawTimeLineScale(true);
    }
    ~Window() {
        mdlMain::SetWaveFileFolder(QString());
        ProjectServices::Install(nullptr);
    }

    void firstFrame(std::int32_t f) {
        hsc.setMaximum(std::max(hsc.maximum(), f));
        hsc.setValue(f);
    }
    // What the window shows: both surfaces painted.
    void paint() {
        QPainter painter(&screen);
        table.render(&painter, QPoint(0, 0));
        timeline.render(&painter, QPoint(kTableWidth, 0));
    }
    // The floor: both surfaces filled once.
    void fill() {
        table.Image().fill(Qt::white);
        timeline.Image().fill(Qt::white);
    }
};

template <typename Op>
void run(benchmark::State& state, Window& w, Op&& op, const std::string& row = {},
         std::int64_t scale = 0) {
    op(); // the first run makes the fonts and caches
    const std::int64_t peak = measure::PeakMemoryOf([&] { op(); });
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(op, [&] { w.fill(); }).wall);
    pair.Report(state, "x_fill");
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    if (!row.empty())
        measure::Note::Of().Put(row, scale, pair, double(peak));
}

void Redraw(benchmark::State& state) {
    Window w(200, 5000, std::int32_t(state.range(0)));
    w.firstFrame(std::int32_t(state.range(1)));
    run(state, w, [&] {
        w.editor->DispLayers();
        w.paint();
    });
}

void HScroll(benchmark::State& state) {
    Window w(200, 5000, std::int32_t(state.range(0)));
    w.editor->DispLayers();
    std::int32_t f = 1;
    run(state, w, [&] {
        f = f >= 4900 ? 1 : f + 1;
        w.firstFrame(f);
        w.paint();
    });
}

void VScroll(benchmark::State& state) {
    Window w(200, 5000, std::int32_t(state.range(0)));
    w.editor->DispLayers();
    run(state, w, [&] {
        w.vsc.setValue(w.vsc.value() >= w.vsc.maximum() - 1 ? 1 : w.vsc.value() + 1);
        w.paint();
    });
}

void Layers20And200(benchmark::State& state) {
    Window w(std::int32_t(state.range(0)), 5000, 8);
    run(state, w, [&] {
        w.editor->DispLayers();
        w.paint();
    });
}

void Frames(benchmark::State& state) {
    const auto frames = std::int32_t(state.range(0));
    const auto px = std::int32_t(state.range(1));
    Window w(200, frames, px);
    w.firstFrame(frames - 100);
    run(
        state, w,
        [&] {
            w.editor->DispLayers();
            w.paint();
        },
        "full redraw of 200 layers at " + std::to_string(px) +
            " px a frame, by frames (target 8 ms, flat; reference: filling both surfaces)",
        frames / 1250);
}

} // namespace

BENCHMARK(Redraw)
    ->ArgsProduct({{3, 8, 24}, {1, 4900}})
    ->ArgNames({"px", "from"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HScroll)->Arg(3)->Arg(8)->Arg(24)->ArgName("px")->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(VScroll)->Arg(3)->Arg(8)->Arg(24)->ArgName("px")->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Layers20And200)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("layers")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Frames)
    ->ArgsProduct({{1250, 5000, 20000}, {3, 8}})
    ->ArgNames({"frames", "px"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return timelinebench::RunWithApplication(argc, argv);
}
