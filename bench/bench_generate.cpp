// Whole movies generated from a project: 500 symbols (200 shown on 200 bitmap layers, 300
// exported), key frames every 25 frames tweened to the next, a label every 100 frames and a frame
// action every 50, a sound layer (an event sound every 100 frames and a streamed second every
// 500), an FLV layer (a 2-second run of a 24-picture movie every 100 frames) and vector layers
// (a morph of three sub-shapes tweened every 50 frames, placed divided; every other key frame of
// a second layer free-transformed; a vector mask over the last bitmap layer), two texts of 13
// letters with per-letter effects of the shipped templates (every 100 frames an in effect of 40
// frames, an out effect of 30 and a loop of 30), written compressed.
// Sizes: 1,250 frames (1x), 5,000 (4x) and 20,000 (16x).
//
// Each size is timed against zlib's own compression (compress, level 6, into a buffer kept
// between runs) of the same movie's body, generated uncompressed, in turns in the same run; both
// sides on the wall clock and in the processor time of all threads (the body is deflated on a
// second thread while the frames are written). The target is 1.5 times zlib at most.
//   warm   generations after the first of the process: the scripts of the effect templates come
//          from the compiler's results of the earlier runs;
//   first  the first generation of a fresh process (this program started again for it, the
//          project built, then generated once): what a user's first generation after starting
//          the program costs, compiling every script; its zlib reference is timed in the same
//          process after it.
// Counters: ms_wall, ms_cpu, ref_ms_*, x_zlib_wall, x_zlib_cpu (warm), first_x_zlib_*, peak_MB
// (the most resident memory a generation adds), movie_MB. The closing note gives both rows at
// every size with their growth and peak memory.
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

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using namespace modelproject;

constexpr std::int32_t kReference = 1250;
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

// A project of `frames` frames set up to generate, with the zlib reference for its movie.
class Generation {
public:
    explicit Generation(std::int32_t frames) {
        mdlMain::SetUserFileFolder(dir_.path());
        mdlSWFTag::CurrentSWFVersion = 8;
        mdlSWFAuthoring::InstallGeneration();
        RegisterVectorKind(dir_.path());
        project_ = makeProject(frames, dir_.path());
        for (const auto& symbol : project_.colSymbol)
            if (auto* text = dynamic_cast<clsPropertyText*>(symbol->PropertyData().get()))
                fonts_->SetOutLine(*text);
    }
    ~Generation() { mdlMain::SetUserFileFolder(QString()); }
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;

    void Make(bool compress) {
        mdlSWFAuthoring::MakeSWF(project_.MainWidth * 20, project_.MainHeight * 20,
                                 project_.FrameRate, project_.colSymbol, project_.colMainLayer,
                                 fonts_, path_, nullptr, compress, 0xFFFFFF, nullptr);
    }

    // Generates the movie uncompressed once and keeps its body for the reference.
    void TakeBody() {
        Make(false);
        QFile file(path_);
        file.open(QIODevice::ReadOnly);
        body_ = file.readAll().mid(8);
        out_.resize(compressBound(static_cast<uLong>(body_.size())));
    }

    // zlib's own compression of the body.
    void Zlib() {
        uLongf produced = static_cast<uLongf>(out_.size());
        compress(out_.data(), &produced, reinterpret_cast<const Bytef*>(body_.constData()),
                 static_cast<uLong>(body_.size()));
        benchmark::DoNotOptimize(produced);
    }

    double BodyMB() const { return static_cast<double>(body_.size()) / (1 << 20); }

private:
    QTemporaryDir dir_;
    ProjectContent project_;
    std::shared_ptr<clsFontAdmin> fonts_ = std::make_shared<clsFontAdmin>();
    QString path_ = dir_.filePath(QStringLiteral("movie.swf"));
    QByteArray body_;
    std::vector<Bytef> out_;
};

// The child's side of a first generation: generates once in this fresh process, then times the
// reference, and prints the figures for the parent.
int firstGenerationChild(std::int32_t frames) {
    Generation g(frames);
    measure::Times first;
    const std::int64_t peak =
        measure::PeakMemoryOf([&] { first = measure::TimesOf([&] { g.Make(true); }); });
    g.TakeBody();
    measure::Paired zlib;
    for (int i = 0; i < 3; ++i)
        zlib.AddReference(measure::TimesOf([&] { g.Zlib(); }));
    std::printf("%.9f %.9f %.9f %.9f %lld\n", first.wall, first.cpu, zlib.Reference().wall,
                zlib.Reference().cpu, static_cast<long long>(peak));
    return 0;
}

// The first generation of `frames` frames in a fresh run of this program; false when it failed.
bool firstGeneration(std::int32_t frames, measure::Note::Figure& figure) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return false;
    std::string command = "'";
    command.append(self).append("' --first-generation=").append(std::to_string(frames));
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    long long peak = -1;
    const bool read =
        std::fscanf(child, "%lf %lf %lf %lf %lld", &figure.operation.wall, &figure.operation.cpu,
                    &figure.reference.wall, &figure.reference.cpu, &peak) == 5;
    figure.peakBytes = static_cast<double>(peak);
    figure.size = frames;
    return pclose(child) == 0 && read;
}

void Generate(benchmark::State& state) {
    const auto frames = static_cast<std::int32_t>(state.range(0));
    const auto scale = frames / kReference;
    measure::Note::Figure first;
    if (firstGeneration(frames, first)) {
        state.counters["first_ms_wall"] = first.operation.wall * 1e3;
        state.counters["first_ms_cpu"] = first.operation.cpu * 1e3;
        state.counters["first_x_zlib_wall"] = first.operation.wall / first.reference.wall;
        state.counters["first_x_zlib_cpu"] = first.operation.cpu / first.reference.cpu;
        measure::Note::Of().Put("first generation of a process (target 1.5 x zlib)", scale, first);
    }
    Generation g(frames);
    g.TakeBody(); // also this process's first generation of the project, untimed
    // Resident memory, not the heap the program's own operator new hands out: the written
    // tags live in Qt byte arrays, which allocate with malloc.
    const std::int64_t peak = measure::PeakMemoryOf([&] { g.Make(true); });
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add([&] { g.Make(true); }, [&] { g.Zlib(); }).wall);
    pair.Report(state, "x_zlib");
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["movie_MB"] = g.BodyMB();
    measure::Note::Of().Put("warm generation (target 1.5 x zlib)", scale,
                            {pair.Operation(), pair.Reference(), static_cast<double>(peak),
                             static_cast<double>(frames)});
}

} // namespace

BENCHMARK(Generate)
    ->Arg(kReference)
    ->Arg(4 * kReference)
    ->Arg(16 * kReference)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    constexpr const char kFirst[] = "--first-generation=";
    if (argc == 2 && std::strncmp(argv[1], kFirst, sizeof kFirst - 1) == 0)
        return firstGenerationChild(std::atoi(argv[1] + sizeof kFirst - 1));
    return measure::RunWithNote(argc, argv);
}
