/*
 * ScriptedAudio installs a factory that gives the player an OwnedSink around a ScriptedAudioSink
 * for each playback and remembers the newest; samples move only when a test calls Take on it.
 */
#include "tests/support/ScriptedAudioSink.h"

#include <memory>

namespace fixtures {
namespace {

// Lets the last scripted output clear the fixture's pointer when the player drops it.
class OwnedSink final : public sound::AudioSink {
public:
    OwnedSink(ScriptedAudioSink*& latest, bool refuse) : latest_(latest), refuse_(refuse) {
        latest_ = &sink_;
    }
    // The pointer is cleared only while it still names this sink, so dropping an older output
    // after a newer one was made keeps the newer one.
    ~OwnedSink() override {
        if (latest_ == &sink_)
            latest_ = nullptr;
    }
    // With refuse set, Start fails before the inner sink is called, so its started flag stays
    // false and it holds no source.
    bool Start(const sound::PcmFormat& format, sound::SampleSource& source) override {
        return !refuse_ && sink_.Start(format, source);
    }
    void Suspend() override { sink_.Suspend(); }
    void Resume() override { sink_.Resume(); }
    void Stop() override { sink_.Stop(); }
    std::int64_t QueuedFrames() const override { return sink_.QueuedFrames(); }

private:
    ScriptedAudioSink sink_;
    ScriptedAudioSink*& latest_;
    bool refuse_;
};

} // namespace

bool ScriptedAudioSink::Start(const sound::PcmFormat& f, sound::SampleSource& source) {
    format = f;
    source_ = &source;
    started = true;
    return true;
}

void ScriptedAudioSink::Stop() {
    stopped = true;
    source_ = nullptr;
}

std::int64_t ScriptedAudioSink::Take(std::int64_t frames) {
    if (source_ == nullptr || suspended || frames <= 0)
        return 0;
    // Example: for 100 stereo frames the buffer holds 200 samples; if ReadFrames gives 60 frames,
    // only the first 120 samples are appended.
    std::vector<std::int16_t> buffer(size_t(frames * format.channels));
    const std::int64_t got = source_->ReadFrames(buffer.data(), frames);
    received.insert(received.end(), buffer.begin(), buffer.begin() + got * format.channels);
    return got;
}

ScriptedAudio::ScriptedAudio(bool refuse) {
    sound::InstallAudioOutput([this, refuse]() -> std::unique_ptr<sound::AudioSink> {
        ++made_;
        return std::make_unique<OwnedSink>(latest_, refuse);
    });
}

ScriptedAudio::~ScriptedAudio() {
    sound::InstallAudioOutput({});
}

} // namespace fixtures
