// The movie windows that play a movie in the browser player (the web view of WebPlayer), from the
// call that hands them the movie to the page's report that the movie's first frame ran, for a
// movie with texts in the device font "_ゴシック" against the same movie without them (the
// reference, timed in turns with it). The movies are written as the preview command writes them.
//
//   FirstPreview  a new preview window (frmPreView, as the first F12 makes it) loads the movie;
//   NextMovie     the window that stays open loads the next movie (F12 again);
//   ModalPreview  the modal preview of the effect and property dialogs (PlayModalPreView) runs;
//   AboutBox      the About box (frmVersionInfo) shows its movie, whose fields are in "_sans",
//                 against the same movie with its fields left out.
// Scales: 1, 4 and 16 texts. Beside the times (wall clock and all threads' processor time of this
// process; the browser's own processes work on the wall clock only) each row gives the memory one
// preview adds to this process and the browser's processes together (peak MiB: this process's
// peak plus what the browser's processes hold more after it). The browser starts once, at a
// preview left out of the figures.
#include "bench/Measure.h"
#include "core/ProgramFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/WebPlayer.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmVersionInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kStageWidth = 400;
constexpr int kStageHeight = 300;
constexpr int kWaitMs = 120000;

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

webplayer::WebPlayer* webPlayerOf(const HostedPlayer& hosted) {
    return dynamic_cast<webplayer::WebPlayer*>(hosted.control);
}

// The movie has run its first frame: the page told its frame (or the player gave up, which is
// told).
bool firstFrameRan(const webplayer::WebPlayer* player) {
    if (!player->LastError().isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(player->Movie()),
                     qPrintable(player->LastError()));
        return true;
    }
    return player->FrameNum() >= 0;
}

// The resident memory of the browser's processes (every process below this one), in bytes.
std::int64_t browserBytes() {
    std::map<int, int> parents;
    std::map<int, std::int64_t> resident;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !statm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents[pid] = fields[1].toInt();
        const QList<QByteArray> pages = statm.readAll().split(' ');
        if (pages.size() > 1)
            resident[pid] = pages[1].toLongLong() * sysconf(_SC_PAGESIZE);
    }
    std::int64_t total = 0;
    for (const auto& [pid, bytes] : resident) {
        for (int p = parents[pid]; p > 1; p = parents[p])
            if (p == getpid()) {
                total += bytes;
                break;
            }
    }
    return total;
}

// The memory one run adds: this process's peak and what the browser holds more after it.
template <typename F>
double memoryOf(F&& run) {
    const std::int64_t before = browserBytes();
    const std::int64_t own = measure::PeakMemoryOf(std::forward<F>(run));
    return double(own + std::max<std::int64_t>(0, browserBytes() - before));
}

// The movies, written once as the preview command writes them: `texts` fields in "_ゴシック"
// (none: the reference), Japanese and Latin letters on each, below a rectangle.
class Movies {
public:
    static Movies& Of() {
        static Movies& movies = *new Movies;
        return movies;
    }
    QString Movie(int texts) {
        QString& path = paths_[texts];
        if (path.isEmpty()) {
            ProjectContent project;
            project.MainWidth = kStageWidth;
            project.MainHeight = kStageHeight;
            for (int i = 0; i < texts; ++i) {
                auto symbol = modelproject::NewSymbol(SymbolType::Text, &project);
                symbol->ObjectName(QStringLiteral("text %1").arg(i));
                auto& text = modelproject::PropertyOf<clsPropertyText>(symbol);
                text.FontName(QStringLiteral("_ゴシック"));
                text.InitialText(QStringLiteral("日本語のテキスト %1 ABC").arg(i));
                text.FontSize(12);
                text.FontColor(0x000000);
                text.blAutoSize(false);
                text.Width(190);
                text.height(16);
                auto layer = modelproject::AddLayer(*project.colMainLayer, symbol);
                auto& element = modelproject::ElementOf(modelproject::AddKey(layer, 1, 1));
                element.X(static_cast<float>(5 + 195 * (i % 2)));
                element.Y(static_cast<float>(5 + 18 * (i / 2)));
            }
            generation_.Adopt(project);
            path = dir_.filePath(QStringLiteral("texts%1.swf").arg(texts));
            generation_.Generate(project, path);
        }
        return path;
    }

private:
    headless::Generation generation_;
    QTemporaryDir dir_;
    std::map<int, QString> paths_;
};

// The browser started and the player's code read, once, outside every figure.
void warmUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    frmPreView window(nullptr);
    window.LoadSwf(Movies::Of().Movie(0));
    window.Show();
    waitFor([&] { return firstFrameRan(webPlayerOf(window.ShockwaveFlash1)); });
}

// A new preview window shows `movie` (the first F12).
void firstPreview(const QString& movie) {
    frmPreView window(nullptr);
    window.CanvasWidth(kStageWidth);
    window.CanvasHeight(kStageHeight);
    window.LoadSwf(movie);
    window.Show();
    if (!waitFor([&] { return firstFrameRan(webPlayerOf(window.ShockwaveFlash1)); }))
        std::fprintf(stderr, "no first frame of %s\n", qPrintable(movie));
}

void report(benchmark::State& state, const char* row, const measure::Paired& paired,
            double peak) {
    paired.Report(state, "x");
    state.counters["peak_MiB"] = peak / (1 << 20);
    measure::Note::Of().Put(row, state.range(0), paired, peak);
}

// Times `preview` of the movie with the state's texts against that of the movie without text,
// in turns.
template <typename F>
void againstNoText(benchmark::State& state, const char* row, F&& preview) {
    warmUp();
    const QString with = Movies::Of().Movie(int(state.range(0)));
    const QString without = Movies::Of().Movie(0);
    measure::Paired paired;
    for (auto _ : state)
        paired.Add([&] { preview(with); }, [&] { preview(without); });
    report(state, row, paired, memoryOf([&] { preview(with); }));
}

void FirstPreview(benchmark::State& state) {
    againstNoText(state, "first preview in a new window: texts / no text", firstPreview);
}

void NextMovie(benchmark::State& state) {
    warmUp();
    const QString with = Movies::Of().Movie(int(state.range(0)));
    const QString without = Movies::Of().Movie(0);
    frmPreView window(nullptr);
    window.CanvasWidth(kStageWidth);
    window.CanvasHeight(kStageHeight);
    window.Show();
    webplayer::WebPlayer* player = webPlayerOf(window.ShockwaveFlash1);
    const auto load = [&](const QString& movie) {
        window.LoadSwf(movie);
        if (!waitFor([&] { return firstFrameRan(player); }))
            std::fprintf(stderr, "no first frame of %s\n", qPrintable(movie));
    };
    // The window has shown a movie before, as when F12 is pressed again.
    load(without);
    measure::Paired paired;
    for (auto _ : state)
        paired.Add([&] { load(with); }, [&] { load(without); });
    report(state, "next movie in the open window: texts / no text", paired,
           memoryOf([&] { load(with); }));
}

// The modal preview runs `movie` until its first frame ran, then is closed.
void modalPreview(const QString& movie) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<frmPreView*>(QApplication::activeModalWidget());
        if (window && firstFrameRan(webPlayerOf(window->ShockwaveFlash1)))
            window->reject();
    });
    poll.start(2);
    ShellWindows::PlayModalPreView(nullptr, movie, QSize(kStageWidth, kStageHeight));
}

void ModalPreview(benchmark::State& state) {
    againstNoText(state, "modal preview: texts / no text", modalPreview);
}

// The shipped About box movie with its fields and fonts left out, in a program folder of its own
// beside the shipped one.
QString aboutMovieWithoutText() {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("version/version.swf"));
    if (QFile::exists(path))
        return folder.path();
    QFile shipped(QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("version/version.swf")));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    const QByteArray file = shipped.readAll();
    // An uncompressed movie: the header, the stage's rectangle, the rate and the frame count,
    // then the tags, of which DefineFont2 (48) and DefineEditText (37) go.
    if (!file.startsWith("FWS"))
        return {};
    const int rectBits = 5 + 4 * (std::uint8_t(file[8]) >> 3);
    qsizetype at = 8 + (rectBits + 7) / 8 + 4;
    QByteArray out = file.left(at);
    while (at + 2 <= file.size()) {
        const int header = std::uint8_t(file[at]) | std::uint8_t(file[at + 1]) << 8;
        qsizetype length = header & 0x3F;
        qsizetype body = at + 2;
        if (length == 0x3F && body + 4 <= file.size()) {
            length = qsizetype(std::uint8_t(file[body])) |
                     qsizetype(std::uint8_t(file[body + 1])) << 8 |
                     qsizetype(std::uint8_t(file[body + 2])) << 16 |
                     qsizetype(std::uint8_t(file[body + 3])) << 24;
            body += 4;
        }
        const int code = header >> 6;
        if (code != 48 && code != 37)
            out += file.mid(at, body + length - at);
        at = body + length;
    }
    const auto size = std::uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((size >> (8 * i)) & 0xFF);
    QDir(folder.path()).mkpath(QStringLiteral("version"));
    QFile written(path);
    if (!written.open(QIODevice::WriteOnly) || written.write(out) != out.size())
        return {};
    return folder.path();
}

// The About box shows its movie until its first frame ran, from the program folder `folder`.
void aboutBox(const QString& folder) {
    mdlMain::SetProgramFolder(folder);
    {
        frmVersionInfo box(nullptr);
        box.show();
        if (!waitFor([&] { return firstFrameRan(webPlayerOf(box.ShockwaveFlash1)); }))
            std::fprintf(stderr, "no first frame of the About box\n");
    }
    mdlMain::SetProgramFolder({});
}

void AboutBox(benchmark::State& state) {
    warmUp();
    const QString shipped = mdlMain::ProgramFolder();
    const QString withoutText = aboutMovieWithoutText();
    if (withoutText.isEmpty()) {
        state.SkipWithError("the About box's movie did not read");
        return;
    }
    measure::Paired paired;
    for (auto _ : state)
        paired.Add([&] { aboutBox(shipped); }, [&] { aboutBox(withoutText); });
    report(state, "About box: its movie's fields / none", paired,
           memoryOf([&] { aboutBox(shipped); }));
}

} // namespace

BENCHMARK(FirstPreview)->ArgName("texts")->Arg(1)->Arg(4)->Arg(16)->Iterations(3)->Unit(
    benchmark::kMillisecond);
BENCHMARK(NextMovie)->ArgName("texts")->Arg(1)->Arg(4)->Arg(16)->Iterations(9)->Unit(
    benchmark::kMillisecond);
BENCHMARK(ModalPreview)->ArgName("texts")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(AboutBox)->ArgName("fields")->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The preview windows are widgets; the browser runs in processes of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    webplayer::PrepareApplication();
    QApplication app(argc, argv);
    const QString unavailable = webplayer::Unavailable();
    if (!unavailable.isEmpty()) {
        std::fprintf(stderr, "The web player cannot run here: %s\n", qPrintable(unavailable));
        return 0;
    }
    // The player's files stay those beside the program while the About box reads its movie from
    // a folder of the bench's own.
    webplayer::SetPlayerFolder(webplayer::PlayerFolder());
    InstallPlayerFactory([](QWidget* parent) {
        auto* player = new webplayer::WebPlayer(parent);
        return HostedPlayer{player, player};
    });
    return measure::RunWithNote(argc, argv);
}
