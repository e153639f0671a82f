// Starting playback of long MP3 files: opening the file and delivering its first tenth of a
// second, and moving to its middle and delivering a tenth of a second from there. The files are
// 2.5, 10 and 40 minutes of a 128 kbit/s stereo tone at 44.1 kHz (growth 1, 4 and 16). Playback
// decodes as it goes, so neither operation should grow with the length beyond reading the file
// and indexing its frames. Beside the wall time, each size reports:
//   time_vs_1x   its time as a multiple of the 2.5-minute file's,
//   x_decode10s  its time as a multiple of decoding ten seconds of the same stream whole,
//   peak_MiB     the most memory the operation added (peak_vs_1x against the 2.5-minute file).
#include "bench/Measure.h"
#include "import/sound/VBMP3.h"
#include "platform/sound/AudioSink.h"
#include "platform/sound/Mp3Decoder.h"
#include "tests/support/SoundFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kTenth = 4410; // frames

// Takes samples when asked, as a sound device would.
class PullSink final : public sound::AudioSink {
public:
    bool Start(const sound::PcmFormat& format, sound::SampleSource& source) override {
        channels_ = format.channels;
        source_ = &source;
        return true;
    }
    void Suspend() override {}
    void Resume() override {}
    void Stop() override { source_ = nullptr; }
    std::int64_t Pull(std::int64_t frames) {
        buffer_.resize(size_t(frames * channels_));
        return source_ != nullptr ? source_->ReadFrames(buffer_.data(), frames) : 0;
    }

private:
    sound::SampleSource* source_ = nullptr;
    std::int32_t channels_ = 0;
    std::vector<std::int16_t> buffer_;
};

PullSink* gSink = nullptr;

struct Fixture {
    QTemporaryDir dir;
    QByteArray piece; // ten seconds
    std::map<int, QString> files;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture f;
        const QString path = f.dir.filePath(QStringLiteral("piece.mp3"));
        const QString failure = fixtures::MakeMp3(path, 44100, 2, 128, 10.0);
        if (!failure.isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(failure));
            std::abort();
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        f.piece = file.readAll();
        return f;
    }();
    return f;
}

// The file of `growth` times 2.5 minutes: the ten-second piece again and again.
QString longFile(int growth) {
    Fixture& f = fixture();
    if (!f.files.count(growth)) {
        const QString path = f.dir.filePath(QStringLiteral("long%1.mp3").arg(growth));
        fixtures::WriteFile(path, f.piece.repeated(15 * growth));
        f.files[growth] = path;
    }
    return f.files[growth];
}

void decodePiece() {
    sound::Pcm16 pcm;
    sound::Mp3Decoder::Decode(fixture().piece, {}, pcm);
    benchmark::DoNotOptimize(pcm.samples.data());
}

std::map<std::string, std::pair<double, double>>& references() {
    static std::map<std::string, std::pair<double, double>> r;
    return r;
}

void report(benchmark::State& state, const std::string& name, std::int64_t peak) {
    const int growth = int(state.range(0));
    auto& ref = references()[name];
    if (growth == 1)
        ref = {state.counters["x_decode10s"], double(peak)};
    state.counters["growth"] = growth;
    state.counters["time_vs_1x"] = ref.first > 0 ? state.counters["x_decode10s"] / ref.first : 0;
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["peak_vs_1x"] = ref.second > 0 ? double(peak) / ref.second : 0;
}

void BM_OpenAndDeliverFirstSamples(benchmark::State& state) {
    const QString path = longFile(int(state.range(0)));
    const auto run = [&path] {
        VBMP3::InputInfo info;
        if (!VBMP3::vbmp3_open(path, info))
            std::abort();
        VBMP3::vbmp3_play();
        VBMP3::vbmp3_pause();
        VBMP3::vbmp3_setPlaySamples(0);
        VBMP3::vbmp3_restart();
        if (gSink->Pull(kTenth) != kTenth)
            std::abort();
        VBMP3::vbmp3_close();
    };
    run();
    const std::int64_t peak = measure::PeakMemoryOf(run);
    measure::TimeAgainst(state, "x_decode10s", run, decodePiece);
    report(state, "open", peak);
}

void BM_SeekToTheMiddle(benchmark::State& state) {
    const QString path = longFile(int(state.range(0)));
    VBMP3::InputInfo info;
    if (!VBMP3::vbmp3_open(path, info))
        std::abort();
    const std::int64_t middle = std::int64_t(info.totalSec) * info.samplingRate / 2 + 123;
    VBMP3::vbmp3_play();
    const auto run = [middle] {
        VBMP3::vbmp3_setPlaySamples(middle);
        if (gSink->Pull(kTenth) != kTenth)
            std::abort();
    };
    run();
    const std::int64_t peak = measure::PeakMemoryOf(run);
    measure::TimeAgainst(state, "x_decode10s", run, decodePiece);
    VBMP3::vbmp3_close();
    report(state, "seek", peak);
}

} // namespace

BENCHMARK(BM_OpenAndDeliverFirstSamples)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekToTheMiddle)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    sound::InstallAudioOutput([]() -> std::unique_ptr<sound::AudioSink> {
        auto sink = std::make_unique<PullSink>();
        gSink = sink.get();
        return sink;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
