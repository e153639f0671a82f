#pragma once

#include "platform/sound/AudioSink.h"

#include <cstdint>
#include <vector>

// An audio output for tests: it takes samples only when told, so no test waits for real time or
// needs a sound device.
namespace fixtures {

class ScriptedAudioSink final : public sound::AudioSink {
public:
    bool Start(const sound::PcmFormat& format, sound::SampleSource& source) override;
    void Suspend() override { suspended = true; }
    void Resume() override { suspended = false; }
    void Stop() override;
    std::int64_t QueuedFrames() const override { return queued; }

    // Takes up to `frames` sample frames from the source, appends them to `received` and gives
    // how many there were.
    std::int64_t Take(std::int64_t frames);

    sound::PcmFormat format;
    std::vector<std::int16_t> received;
    bool started = false;
    bool suspended = false;
    bool stopped = false;
    std::int64_t queued = 0; // frames taken that the device is to have not played yet

private:
    sound::SampleSource* source_ = nullptr;
};

// Installs scripted outputs for the lifetime of this object (or outputs that refuse to start,
// so that players follow their clock), and keeps the latest one made.
class ScriptedAudio {
public:
    explicit ScriptedAudio(bool refuse = false);
    ~ScriptedAudio();
    ScriptedAudio(const ScriptedAudio&) = delete;
    ScriptedAudio& operator=(const ScriptedAudio&) = delete;

    // The output of the latest playback; null before the first.
    ScriptedAudioSink* sink() const { return latest_; }
    int made() const { return made_; }

private:
    ScriptedAudioSink* latest_ = nullptr;
    int made_ = 0;
};

} // namespace fixtures
