// The edit view of one frame as the canvas builds it: the one-frame movie written
// (mdlSWFAuthoring::MakeEditSWF into a kept builder of an 800 x 600 stage) and then read and
// drawn by our own player, anti-aliased. The frame shows bitmaps, static texts, vectors (every
// third one a morph tweened at the frame) and sprites of two layers, every fourth element
// tweened at the frame. Sizes: 20 elements (a typical frame, the reference), 80 and 320 (4x and
// 16x) and 200 (the size the canvas is held to).
//
// Each size reports, beside its time:
//   elements  the elements shown,
//   write_ms  writing the movie (definitions, placements, tweens, the file),
//   draw_ms   reading the file and drawing its frame,
//   view_ms   both: the whole edit view,
//   wall_ms   the whole edit view on the wall clock, the file written to the disk of the
//             temporary folder (to stay within 8 ms at 20 elements, 16 ms at 200),
//   time_x    view_ms as a multiple of the reference's,
//   peak_x    the most memory one edit view adds, as a multiple of the reference's (peak_MB in
//             megabytes).
// The other times are processor time of every thread of the process.
#include "bench/Measure.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/VectorSquares.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace modelproject;

constexpr int kReference = 20;
constexpr int kW = 800, kH = 600;
// The frame shown: inside every key frame and its tween.
constexpr int kFrame = 5;

Symbol Text(ProjectContent& project, const QString& text) {
    auto symbol = NewSymbol(SymbolType::Text, &project);
    auto& p = PropertyOf<clsPropertyText>(symbol);
    p.FontName(QStringLiteral("IPAGothic"));
    p.FontSize(24);
    p.InitialText(text);
    p.FontColor(0x802020);
    p.Width(200);
    p.height(30);
    return symbol;
}

// A project whose main timeline shows `elements` elements at kFrame, one layer each.
void BuildProject(ProjectContent& project, int elements) {
    project.SWFVersion = 8;
    project.MainWidth = kW;
    project.MainHeight = kH;
    std::vector<Symbol> kinds;
    kinds.push_back(Bitmap(project, Color(200, 40, 40), 64, 64));
    kinds.push_back(Text(project, QStringLiteral("Edit view 123")));
    auto morph = Squares(project, 2, 600);
    PropertyOf<clsPropertyVector>(morph).MorphSymbol(Squares(project, 2, 900));
    kinds.push_back(morph);
    auto sprite = Sprite(project, QStringLiteral("clip"), 80, 80);
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(40, 160, 40), 40, 40)), 1, 1);
    AddKey(AddLayer(LayersOf(sprite), Squares(project, 1, 500)), 1, 1);
    kinds.push_back(sprite);
    for (int i = 0; i < elements; ++i) {
        auto layer = AddLayer(*project.colMainLayer, kinds[static_cast<std::size_t>(i % 4)]);
        const bool tween = i % 4 == 3 || i % 3 == 2;
        auto key = AddKey(layer, 1, 8, tween);
        auto& e = ElementOf(key);
        e.X(static_cast<float>((i * 7919) % (kW - 80)));
        e.Y(static_cast<float>((i * 104729) % (kH - 80)));
        auto end = AddKey(layer, 9, 4);
        ElementOf(end).X(e.X() + 40);
        ElementOf(end).Y(e.Y() + 20);
        ElementOf(end).Angle(30);
    }
}

struct Figures {
    double seconds;
    double peak;
};

void EditView(benchmark::State& state) {
    const int elements = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_edit.swf"));
    headless::Generation generation;
    ProjectContent project;
    BuildProject(project, elements);
    generation.Adopt(project);
    clsSWFAdmin swf;
    swf.SetDimension(0, kW * 20, 0, kH * 20, 0);
    swf.FrameRate(12);
    swf.Ver(mdlSWFTag::CurrentSWFVersion);
    swf.FontAdmin(generation.Fonts());
    mdlSWFAuthoring::PlaceList hits;
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    player::RenderOptions options;
    options.antialias = true;

    const auto write = [&] {
        mdlSWFAuthoring::MakeEditSWF(swf, project.colSymbol, project.colMainLayer, 1, kFrame, path,
                                     1, -1, hits);
    };
    const auto draw = [&] {
        player::SwfRenderer renderer(player::ReadSwf(ReadFileBytes(path)).movie);
        renderer.Render(image, 0, options);
    };
    write();
    draw();
    const std::int64_t peak = measure::PeakMemoryOf([&] {
        write();
        draw();
    });
    double writeSeconds = 0, drawSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        wallSeconds += measure::CpuSecondsOf(CLOCK_MONOTONIC, [&] {
            writeSeconds += measure::ProcessSecondsOf(write);
            drawSeconds += measure::ProcessSecondsOf(draw);
        });
        benchmark::DoNotOptimize(image.constBits());
    }
    const double n = double(state.iterations());
    static Figures reference{0, 0};
    const Figures mine{(writeSeconds + drawSeconds) / n, double(peak)};
    if (elements == kReference || reference.seconds == 0)
        reference = mine;
    state.counters["elements"] = elements;
    state.counters["write_ms"] = writeSeconds / n * 1000;
    state.counters["draw_ms"] = drawSeconds / n * 1000;
    state.counters["view_ms"] = mine.seconds * 1000;
    state.counters["wall_ms"] = wallSeconds / n * 1000;
    state.counters["time_x"] = mine.seconds / reference.seconds;
    state.counters["peak_x"] = reference.peak > 0 ? mine.peak / reference.peak : 0;
    state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
    if (hits.Count() + 1 != elements)
        state.SkipWithError("not every element was placed");
}

} // namespace

BENCHMARK(EditView)
    ->Arg(kReference)
    ->Arg(4 * kReference)
    ->Arg(200)
    ->Arg(16 * kReference)
    ->ArgName("elements")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts and pictures need the GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
