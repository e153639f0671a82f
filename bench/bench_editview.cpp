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
//
// Canvas runs the same frames through the main window's canvas on a 1280 x 800 canvas with a
// margin of 32 pixels, at 100 % and 400 %, anti-aliased (aa 1) or not, from the model change (the
// first element moved by a pixel) to the drawn canvas: the full build (mode 0: movie written,
// loaded, rendered, stretched, grid and handles drawn), the fast path (mode 1: the placement
// patched, saved, loaded, rendered, drawn), ShowEditSwf alone (mode 2) and ShowEditSwf2 alone
// (mode 3). Beside each:
//   ms_wall, ms_cpu      the step on the wall clock and in processor time (medians),
//   ref_ms_*, x_*        the reference (the 20-element edit view above) timed in turns with it,
//                        and the step as a multiple of it,
//   gen_ms, save_ms, load_ms, render_ms, draw_ms
//                        the split of a full build (generation is writing the movie less saving
//                        it; drawing is ShowEditSwf),
//   peak_x               the most memory one full build adds, as a multiple of the reference's.
//
// Drag runs a handle drag on the same canvas at 200 elements, 100 % and 400 %: one mouse move of
// a body drag (mode 0) or of a corner drag (mode 1), and the release of a body drag that moved
// the element (mode 2: the key frame written, the fast path with its capture), with the counters
// of Canvas against the same reference (each step to stay within 16 ms).
#include "bench/Measure.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/VectorSquares.h"
#include "ui/main/CanvasServices.h"
#include "ui/main/EditState.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QScrollBar>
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

// The canvas's view of a project built here.
class BenchServices : public CanvasServices {
public:
    BenchServices(ProjectContent& project, std::shared_ptr<clsFontAdmin> fonts, QString folder)
        : project_(project), fonts_(std::move(fonts)), folder_(std::move(folder)) {}
    const SymbolCollection& colSymbol() const override { return project_.colSymbol; }
    std::shared_ptr<LayerCollection> ColEditLayer() const override { return project_.colMainLayer; }
    std::shared_ptr<clsLayer> EditLayer() const override { return project_.colMainLayer->Item(1); }
    std::int32_t SWFVersion() const override { return project_.SWFVersion; }
    float ProjectFrameRate() const override { return 12; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return fonts_; }
    QString ProjectPath() const override { return {}; }
    QString PreviewFolder() const override { return folder_; }
    QString strEditSwfPath() const override { return path_; }
    void strEditSwfPath(const QString& path) override { path_ = path; }
    bool blLoading() const override { return false; }
    std::optional<std::int32_t> BackGroundBarsColor() const override { return std::nullopt; }

private:
    ProjectContent& project_;
    std::shared_ptr<clsFontAdmin> fonts_;
    QString folder_;
    QString path_;
};

// The reference of the canvas runs: the 20-element edit view written and drawn.
struct Reference {
    QTemporaryDir dir;
    headless::Generation generation;
    ProjectContent project;
    clsSWFAdmin swf;
    mdlSWFAuthoring::PlaceList hits;
    QImage image{kW, kH, QImage::Format_ARGB32_Premultiplied};
    Reference() {
        BuildProject(project, kReference);
        generation.Adopt(project);
        swf.SetDimension(0, kW * 20, 0, kH * 20, 0);
        swf.FrameRate(12);
        swf.Ver(mdlSWFTag::CurrentSWFVersion);
        swf.FontAdmin(generation.Fonts());
    }
    void operator()() {
        const QString path = dir.filePath(QStringLiteral("_edit.swf"));
        mdlSWFAuthoring::MakeEditSWF(swf, project.colSymbol, project.colMainLayer, 1, kFrame, path,
                                     1, -1, hits);
        player::RenderOptions options;
        options.antialias = true;
        player::SwfRenderer renderer(player::ReadSwf(ReadFileBytes(path)).movie);
        renderer.Render(image, 0, options);
    }
};

// The main window's canvas on a 1280 x 800 box with a margin of 32 pixels and the grid shown,
// the project of `elements` fully built at kFrame once.
struct CanvasRig {
    QTemporaryDir dir;
    headless::Generation generation;
    ProjectContent project;
    PictureBox box;
    QScrollBar h{Qt::Horizontal}, v{Qt::Vertical};
    QComboBox zoom;
    QCheckBox front, back, grid, adsorp, tween;
    std::shared_ptr<EditState> edit = std::make_shared<EditState>();
    std::unique_ptr<BenchServices> services;
    std::unique_ptr<MainCanvas> canvas;

    CanvasRig(int elements, int percent, bool aa) {
        BuildProject(project, elements);
        generation.Adopt(project);
        box.resize(1280, 800);
        edit->nCanvasBlank = 32;
        edit->nSelFrame = kFrame;
        edit->blCursorFrameDisp = true; // every element at kFrame, the full build's frame
        services = std::make_unique<BenchServices>(project, generation.Fonts(), dir.path());
        canvas = std::make_unique<MainCanvas>(
            MainCanvas::Controls{&box, &h, &v, &zoom, &front, &back, &grid, &adsorp, &tween}, edit,
            *services);
        grid.setChecked(true);
        zoom.setCurrentIndex(zoom.findData(percent));
        canvas->SetCanvasSize(kW, kH);
        canvas->Quality(aa ? 1 : 0);
        canvas->ShowEditSWFBitmap(0);
    }
};

void Canvas(benchmark::State& state) {
    const int elements = int(state.range(0));
    const int percent = int(state.range(1));
    const bool aa = state.range(2) != 0;
    const int mode = int(state.range(3));
    CanvasRig rig(elements, percent, aa);
    ProjectContent& project = rig.project;
    PictureBox& box = rig.box;
    const std::shared_ptr<EditState>& edit = rig.edit;
    BenchServices& services = *rig.services;
    MainCanvas& canvas = *rig.canvas;
    // The fast path keeps the frame of the last full build.
    edit->blCursorFrameDisp = mode != 1;
    auto& element = ElementOf(project.colMainLayer->Item(1)->SelectObject());
    float x = element.X();
    const auto change = [&] {
        x = x == element.X() ? x + 1 : x - 1;
        element.X(x);
    };
    const std::function<void()> steps[] = {
        [&] {
            change();
            canvas.ShowEditSWFBitmap(0);
        },
        [&] {
            change();
            canvas.ShowEditSWFBitmap2();
        },
        [&] { canvas.ShowEditSwf(); },
        [&] { canvas.ShowEditSwf2(); },
    };
    const std::function<void()>& step = steps[mode];
    // Kept to the end of the process, like the application.
    static Reference& reference = *new Reference;
    reference();
    measure::Paired paired;
    for (auto _ : state) {
        paired.Add(step, reference);
        benchmark::DoNotOptimize(box.Image().constBits());
    }
    paired.Report(state, "x");
    if (mode != 0)
        return;
    // The split of a full build, each step on its own.
    clsSWFAdmin swf;
    swf.SetDimension(0, kW * 20, 0, kH * 20, 32 * 20);
    swf.FrameRate(12);
    swf.Ver(mdlSWFTag::CurrentSWFVersion);
    swf.FontAdmin(rig.generation.Fonts());
    mdlSWFAuthoring::PlaceList hits;
    const QString path = services.strEditSwfPath();
    std::vector<double> written, saved, loaded, rendered, drawn;
    for (int i = 0; i < 20; ++i) {
        change();
        written.push_back(measure::TimesOf([&] {
                              mdlSWFAuthoring::MakeEditSWF(swf, project.colSymbol,
                                                           project.colMainLayer, 1, kFrame, path, 1,
                                                           -1, hits);
                          }).wall);
        saved.push_back(measure::TimesOf([&] { swf.Save(path, WholeFile::Sync::No); }).wall);
        loaded.push_back(measure::TimesOf([&] { canvas.LoadEditSwf(); }).wall);
        rendered.push_back(measure::TimesOf([&] { canvas.DrawFlashToPicture(); }).wall);
        drawn.push_back(measure::TimesOf([&] { canvas.ShowEditSwf(); }).wall);
    }
    const double save = measure::Median(saved);
    state.counters["gen_ms"] = (measure::Median(written) - save) * 1e3;
    state.counters["save_ms"] = save * 1e3;
    state.counters["load_ms"] = measure::Median(loaded) * 1e3;
    state.counters["render_ms"] = measure::Median(rendered) * 1e3;
    state.counters["draw_ms"] = measure::Median(drawn) * 1e3;
    const double peak = double(measure::PeakMemoryOf([&] { step(); }));
    const double referencePeak = double(measure::PeakMemoryOf([&] { reference(); }));
    state.counters["peak_x"] = referencePeak > 0 ? peak / referencePeak : 0;
    state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
}

// One step of a handle drag on the canvas at 200 elements, through the canvas's mouse handlers:
// a mouse move of a body drag (mode 0) or of a corner drag (mode 1), each computing the handle
// geometry, restoring the picture and drawing the overlay; or the release of a body drag that
// moved the element (mode 2: the key frame written, the fast path with the capture). Counters
// as for Canvas.
void Drag(benchmark::State& state) {
    const int percent = int(state.range(1));
    const int mode = int(state.range(2));
    CanvasRig rig(int(state.range(0)), percent, true);
    MainCanvas& canvas = *rig.canvas;
    // The fast path keeps the frame of the full build.
    rig.edit->blCursorFrameDisp = false;
    canvas.ShowEditSWFBitmap(0);
    const auto& corners = canvas.inEditBounds().ptCorner();
    const QPointF body =
        (QPointF(corners[0].x, corners[0].y) + QPointF(corners[2].x, corners[2].y)) / 2;
    const QPointF start = mode == 1 ? QPointF(corners[2].x, corners[2].y) : body;
    static Reference& reference = *new Reference;
    reference();
    measure::Paired paired;
    const auto press = [&](QPointF at) {
        canvas.picCanvas_MouseDown(1, 0, float(at.x()), float(at.y()));
        if (canvas.inEditBounds().DragStatus() == 0)
            state.SkipWithError("the press hit no handle");
    };
    // Back and forth by a few pixels, so that every step changes the geometry and the element
    // stays where the press finds it.
    const QPointF there = start + QPointF(3, 0);
    QPointF at = start;
    if (mode != 2)
        press(start);
    for (auto _ : state) {
        const QPointF from = at;
        at = at == start ? there : start;
        if (mode == 2) {
            press(from);
            canvas.picCanvas_MouseMove(1, 0, float(at.x()), float(at.y()));
            paired.AddOperation(measure::TimesOf(
                [&] { canvas.picCanvas_MouseUp(1, 0, float(at.x()), float(at.y())); }));
            paired.AddReference(measure::TimesOf(reference));
        } else {
            paired.Add([&] { canvas.picCanvas_MouseMove(1, 0, float(at.x()), float(at.y())); },
                       reference);
        }
        benchmark::DoNotOptimize(rig.box.Image().constBits());
    }
    paired.Report(state, "x");
}

} // namespace

BENCHMARK(Drag)
    ->ArgNames({"elements", "zoom", "mode"})
    ->ArgsProduct({{200}, {100, 400}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Canvas)
    ->ArgNames({"elements", "zoom", "aa", "mode"})
    ->ArgsProduct({{kReference, 200}, {100, 400}, {1, 0}, {0, 1}})
    ->ArgsProduct({{kReference, 200}, {100, 400}, {1}, {2, 3}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(EditView)
    ->Arg(kReference)
    ->Arg(4 * kReference)
    ->Arg(200)
    ->Arg(16 * kReference)
    ->ArgName("elements")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the canvas's controls are widgets
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
