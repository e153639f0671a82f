// Playback of arbitrary file bytes: opened as a sound file (MP3, RIFF MP3, PCM WAVE) and loaded as
// a MIDI file, each played from the start, moved and played on. A crash, a read outside the data
// (the sanitizers), a position outside the sound or a play count outside the MIDI file's length
// is a finding.
#include "FuzzInput.h"
#include "import/sound/STools.h"
#include "import/sound/VBMP3.h"
#include "platform/sound/AudioSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Takes samples when asked.
class PullSink;
PullSink* gSink = nullptr; // the output of the playback under way

class PullSink final : public sound::AudioSink {
public:
    ~PullSink() override {
        if (gSink == this)
            gSink = nullptr;
    }
    bool Start(const sound::PcmFormat& format, sound::SampleSource& source) override {
        if (format.sampleRate <= 0 || format.channels < 1 || format.channels > 2)
            std::abort();
        channels_ = format.channels;
        source_ = &source;
        return true;
    }
    void Suspend() override {}
    void Resume() override {}
    void Stop() override { source_ = nullptr; }
    // Takes `frames` frames in a few portions.
    void Pull(std::int64_t frames) {
        buffer_.resize(size_t(4096 * channels_));
        while (source_ != nullptr && frames > 0) {
            const std::int64_t got = source_->ReadFrames(buffer_.data(), 4096);
            if (got < 0 || got > 4096)
                std::abort();
            if (got < 4096)
                break;
            frames -= got;
        }
    }

private:
    sound::SampleSource* source_ = nullptr;
    std::int32_t channels_ = 0;
    std::vector<std::int16_t> buffer_;
};

// Takes `frames` frames from the playback under way, if any.
void pull(std::int64_t frames) {
    if (gSink != nullptr)
        gSink->Pull(frames);
}

const bool installed = [] {
    sound::InstallAudioOutput([]() -> std::unique_ptr<sound::AudioSink> {
        auto sink = std::make_unique<PullSink>();
        gSink = sink.get();
        return sink;
    });
    return true;
}();

} // namespace

// WildMIDI keeps the text of a song's meta events when its parse of a malformed file gives up,
// and never frees it: the library's own leak, not one of ours (our handle is closed either way).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libWildMidi.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::InputFile(QStringLiteral("input.snd"), data, size);
    // Somewhere inside a short sound, or past its end.
    const std::int64_t somewhere = std::int64_t(size) * 37 % 100000;

    VBMP3::InputInfo info;
    if (VBMP3::vbmp3_open(path, info)) {
        if (info.samplingRate <= 0 || info.channels < 1 || info.channels > 2 || info.totalSec < 0)
            std::abort();
        VBMP3::vbmp3_play();
        pull(10000);
        // As the preview window starts at a position.
        VBMP3::vbmp3_play();
        VBMP3::vbmp3_pause();
        VBMP3::vbmp3_setPlaySamples(somewhere);
        // The position asked for, kept within the sound.
        const std::int64_t start = VBMP3::vbmp3_getPlaySamples();
        VBMP3::vbmp3_restart();
        pull(10000);
        const std::int64_t at = VBMP3::vbmp3_getPlaySamples();
        if (at < 0 || start < 0 || start > somewhere ||
            (VBMP3::vbmp3_getState() != 0 && at < start))
            std::abort();
        VBMP3::vbmp3_close();
    }

    if (STools::MTReadFile(path)) {
        const std::int64_t length = STools::MTGetLength();
        STools::MTPlay();
        pull(10000);
        STools::MTSetPlayCount(length / 2);
        STools::MTCont();
        pull(10000);
        const std::int64_t count = STools::MTGetPlayCount();
        if (count < 0 || count > length)
            std::abort();
        STools::MTStop();
    }
    return 0;
}
