// Whole movies generated from a project: 500 symbols (200 shown on 200 bitmap layers, 300
// exported), key frames every 25 frames tweened to the next, a label every 100 frames and a frame
// action every 50, a sound layer (an event sound every 100 frames and a streamed second every
// 500), an FLV layer (a 2-second run of a 24-picture movie every 100 frames) and vector layers
// (a morph of three sub-shapes tweened every 50 frames, placed divided; every other key frame of
// a second layer free-transformed; a vector mask over the last bitmap layer), two texts of 13
// letters with per-letter effects of the shipped templates (every 100 frames an in effect of 40
// frames, an out effect of 30 and a loop of 30), written compressed. Sizes: 5,000 frames (the
// reference), 10,000 and 20,000.
// Beside the time, every size reports:
//   frames_x  its frames as a multiple of the reference's,
//   time_x    its processor time, every thread counted, as a multiple of the reference's,
//   peak_x    the most resident memory generation added at once, as a multiple of the reference's
//             (peak_MB in megabytes),
//   cpu_x     its processor time, every thread counted (the body is deflated on a second
//             thread while the frames are written), as a multiple of zlib's own time to
//             compress the same movie's body, measured in the same run: the target is 1.5 at
//             most,
//   zlib_x    the same for the generating thread alone.
// Growth is linear when time_x and peak_x follow frames_x. Each figure is the least of three runs.
#include "bench/Measure.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoring.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "import/video/clsMovie.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/VectorSquares.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <map>

namespace {

using namespace modelproject;

constexpr std::int32_t kReference = 5000;
constexpr std::int32_t kSymbols = 500;
constexpr std::int32_t kLayers = 200;
constexpr std::int32_t kKeyEvery = 25;

constexpr std::int32_t kRate = 22050;

// A second of 16-bit mono PCM silence at 22050 Hz in a RIFF WAVE file.
void writeWave(const QString& path) {
    const auto le = [](QByteArray& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    QByteArray b("RIFF");
    le(b, 36 + 2 * kRate, 4);
    b += "WAVEfmt ";
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, 1, 2);
    le(b, kRate, 4);
    le(b, 2 * kRate, 4);
    le(b, 2, 2);
    le(b, 16, 2);
    b += "data";
    le(b, 2 * kRate, 4);
    b += QByteArray(2 * kRate, '\0');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(b);
}

void addSoundLayer(ProjectContent& project, const QString& folder, std::int32_t frames) {
    const QString path = folder + QStringLiteral("/tone.wav");
    writeWave(path);
    auto sound = NewSymbol(SymbolType::Sound, &project);
    auto& p = PropertyOf<clsPropertySound>(sound);
    p.eFormat(3);
    p.eSubFormat(4);
    p.sampleRate(kRate);
    p.BitRate(16 * kRate);
    p.SamplesCount(kRate);
    sound->FilePathName(StoredPath::FromNative(path));
    auto events = AddLayer(*project.colMainLayer, sound);
    for (std::int32_t f = 1; f <= frames; f += 100)
        AddKey(events, f, 1);
    auto streams = AddLayer(*project.colMainLayer, sound);
    for (std::int32_t f = 1; f + 12 <= frames; f += 500) {
        dynamic_cast<clsObjSound&>(*AddKey(streams, f, 12)->Object())
            .eEvent(clsObjSound::StreamStart);
        dynamic_cast<clsObjSound&>(*AddKey(streams, f + 12, 1)->Object())
            .eEvent(clsObjSound::StreamStop);
    }
}

void addMovieLayer(ProjectContent& project, const QString& folder, std::int32_t frames) {
    FlvWriter w;
    for (std::uint32_t i = 0; i < 24; ++i)
        w.video(FlvWriter::videoData(i % 8 == 0 ? 1 : 2, 2, FlvWriter::h263Header(6)), 83 * i);
    const QString path = folder + QStringLiteral("/movie.flv");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(w.bytes);
    file.close();
    auto loaded = std::make_shared<clsMovie>();
    loaded->LoadFromFile(StoredPath::FromNative(path));
    auto movie = NewSymbol(SymbolType::Movie, &project);
    movie->FilePathName(StoredPath::FromNative(path));
    PropertyOf<clsPropertyMovie>(movie).inMovie(loaded);
    auto layer = AddLayer(*project.colMainLayer, movie);
    for (std::int32_t f = 1; f + 24 <= frames; f += 100)
        AddKey(layer, f, 24);
}

void addVectorLayers(ProjectContent& project, std::int32_t frames) {
    auto& layers = *project.colMainLayer;
    const auto morph = Squares(project, 3, 200);
    auto& p = PropertyOf<clsPropertyVector>(morph);
    p.MorphSymbol(Squares(project, 3, 300));
    p.blDivide(true);
    auto morphing = AddLayer(layers, morph);
    for (std::int32_t f = 1; f <= frames; f += 50)
        AddKey(morphing, f, std::min(50, frames - f + 1), f + 50 <= frames);
    auto turned = AddLayer(layers, Squares(project, 1, 400));
    for (std::int32_t f = 1, k = 0; f <= frames; f += 100, ++k) {
        auto key = AddKey(turned, f, std::min(100, frames - f + 1));
        auto& v = dynamic_cast<clsObjVector&>(*key->Object());
        v.blFreeTrans(k % 2 == 0);
        v.FreeTransPoint(0, POINT{0, 0});
        v.FreeTransPoint(1, POINT{400 + f % 200, 0});
        v.FreeTransPoint(2, POINT{400, 400 + f % 100});
        v.FreeTransPoint(3, POINT{0, 400});
    }
    auto mask = AddLayer(layers, Squares(project, 1, 2000));
    mask->ClippingDepth(1);
    AddKey(mask, 1, frames);
}

// Texts whose key frames bring their letters in, take them away and make them hop, letter by
// letter, each key frame with an effect sprite of its own.
void addEffectTexts(ProjectContent& project, std::int32_t frames) {
    struct Phase {
        std::int32_t offset, length, type;
        const char* name;
    };
    const Phase phases[] = {{0, 40, clsEffectElement::EffectIn, "SlideIn"},
                            {40, 30, clsEffectElement::EffectOut, "FloatOut"},
                            {70, 30, clsEffectElement::EffectLoop, "Hop"}};
    for (std::int32_t t = 0; t < 2; ++t) {
        auto text = NewSymbol(SymbolType::Text, &project);
        auto& p = PropertyOf<clsPropertyText>(text);
        p.FontName(QStringLiteral("IPAGothic"));
        p.FontSize(24);
        p.InitialText(t == 0 ? QStringLiteral("Quillo effect")
                             : QStringLiteral("文字ごとに動く効果です。"));
        p.Width(300);
        p.height(30);
        auto layer = AddLayer(*project.colMainLayer, text);
        for (std::int32_t f = 1; f + 100 <= frames + 1; f += 100)
            for (const Phase& phase : phases) {
                auto key = AddKey(layer, f + phase.offset, phase.length);
                auto& e = *dynamic_cast<clsObjText&>(*key->Object()).inEfElement();
                e.blEffect(true);
                e.EffectType(phase.type);
                e.EffectName(QString::fromUtf8(phase.name));
                e.blApplyOne(true);
                e.EffectInterval(2);
                e.EfIntervalType(clsEffectElement::FromCenter);
                ElementOf(key).X(100);
                ElementOf(key).Y(static_cast<float>(150 + 40 * t));
            }
    }
}

ProjectContent makeProject(std::int32_t frames, const QString& folder) {
    ProjectContent project;
    project.SWFVersion = 8;
    project.MainWidth = 550;
    project.MainHeight = 400;
    std::vector<Symbol> bitmaps;
    for (std::int32_t i = 0; i < kSymbols; ++i) {
        auto bitmap = Bitmap(project, Color(i % 256, (i * 7) % 256, 128), 8, 8);
        if (i >= kLayers) {
            bitmap->blExport(true);
            bitmap->ObjectName(QStringLiteral("b%1").arg(i));
        }
        bitmaps.push_back(bitmap);
    }
    auto& layers = *project.colMainLayer;
    auto labels = AddLayer(layers, SymbolType::FrameLabel);
    auto actions = AddLayer(layers, SymbolType::FrameAction);
    for (std::int32_t f = 1; f <= frames; f += 100)
        Label(labels, f, QStringLiteral("L%1").arg(f));
    for (std::int32_t f = 1; f <= frames; f += 50)
        Action(actions, f, QStringLiteral("n = %1;").arg(f));
    for (std::int32_t l = 0; l < kLayers; ++l) {
        auto layer = AddLayer(layers, bitmaps[static_cast<std::size_t>(l)]);
        for (std::int32_t f = 1; f <= frames; f += kKeyEvery) {
            const bool last = f + kKeyEvery > frames;
            auto& e = ElementOf(AddKey(layer, f, std::min(kKeyEvery, frames - f + 1), !last));
            e.X(static_cast<float>((f + l * 3) % 500));
            e.Y(static_cast<float>((f * 2 + l) % 380));
            e.Toumei(50 + f % 50);
        }
    }
    addSoundLayer(project, folder, frames);
    addMovieLayer(project, folder, frames);
    addVectorLayers(project, frames);
    addEffectTexts(project, frames);
    return project;
}

struct Figures {
    double seconds = 0;
    double peak = 0;
    double frames = 0;
};

void Generate(benchmark::State& state) {
    const auto frames = static_cast<std::int32_t>(state.range(0));
    QTemporaryDir dir;
    mdlMain::SetUserFileFolder(dir.path());
    mdlSWFTag::CurrentSWFVersion = 8;
    mdlSWFAuthoring::InstallGeneration();
    RegisterVectorKind(dir.path());
    ProjectContent project = makeProject(frames, dir.path());
    auto fonts = std::make_shared<clsFontAdmin>();
    for (const auto& symbol : project.colSymbol)
        if (auto* text = dynamic_cast<clsPropertyText*>(symbol->PropertyData().get()))
            fonts->SetOutLine(*text);
    const QString path = dir.filePath(QStringLiteral("movie.swf"));
    const auto make = [&](bool compress) {
        mdlSWFAuthoring::MakeSWF(project.MainWidth * 20, project.MainHeight * 20, project.FrameRate,
                                 project.colSymbol, project.colMainLayer, fonts, path, nullptr,
                                 compress, 0xFFFFFF, nullptr);
    };

    // zlib's own time for the body of the same movie, uncompressed.
    make(false);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray body = file.readAll().mid(8);
    file.close();
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(body.size()))), '\0');
    // The least time of the iterations, of each: what other programs on the machine add to one
    // run is left out.
    constexpr double kNone = 1e300;
    double zlibSeconds = kNone;
    double seconds = kNone;
    double processSeconds = kNone;
    // Resident memory, not the heap the program's own operator new hands out: the written
    // tags live in Qt byte arrays, which allocate with malloc.
    std::int64_t peak = 0;
    for (auto _ : state) {
        double thread = 0;
        peak = std::max(peak, measure::PeakMemoryOf([&] {
                            processSeconds =
                                std::min(processSeconds, measure::ProcessSecondsOf([&] {
                                             thread = measure::SecondsOf([&] { make(true); });
                                         }));
                        }));
        seconds = std::min(seconds, thread);
        state.PauseTiming();
        zlibSeconds = std::min(zlibSeconds, measure::SecondsOf([&] {
                                   uLongf produced = static_cast<uLongf>(out.size());
                                   compress(reinterpret_cast<Bytef*>(out.data()), &produced,
                                            reinterpret_cast<const Bytef*>(body.constData()),
                                            static_cast<uLong>(body.size()));
                               }));
        state.ResumeTiming();
    }
    static std::map<int, Figures> references;
    const Figures mine{processSeconds, static_cast<double>(peak), static_cast<double>(frames)};
    if (frames == kReference)
        references[0] = mine;
    const Figures& ref = references.try_emplace(0, mine).first->second;
    state.counters["frames_x"] = mine.frames / ref.frames;
    state.counters["time_x"] = mine.seconds / ref.seconds;
    state.counters["peak_x"] = ref.peak > 0 ? mine.peak / ref.peak : 0;
    state.counters["peak_MB"] = mine.peak / (1024.0 * 1024.0);
    state.counters["zlib_x"] = seconds / zlibSeconds;
    state.counters["cpu_x"] = processSeconds / zlibSeconds;
    state.counters["movie_MB"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    mdlMain::SetUserFileFolder(QString());
}

} // namespace

BENCHMARK(Generate)
    ->Arg(kReference)
    ->Arg(2 * kReference)
    ->Arg(4 * kReference)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
