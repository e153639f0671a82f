#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Where played sound goes. Samples are 16-bit signed, channels interleaved, in the machine's
// byte order. A sink takes them from its source on the thread that started it (the player and
// its source are not shared between threads).
namespace sound {

struct PcmFormat {
    std::int32_t sampleRate = 0; // Hz
    std::int32_t channels = 0;
};

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Writes up to `frames` sample frames to `out` and gives how many it wrote; fewer than asked
    // only when playback has ended or is not running.
    virtual std::int64_t ReadFrames(std::int16_t* out, std::int64_t frames) = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Begins taking samples of `format` from `source`; false when no device takes them.
    virtual bool Start(const PcmFormat& format, SampleSource& source) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Takes nothing more from the source and drops what it holds.
    virtual void Stop() = 0;
    // Frames taken from the source that the device has not played yet.
    virtual std::int64_t QueuedFrames() const { return 0; }
};

// Makes one sink per playback. The executable installs the sound device's; tests install a
// scripted one. With none installed, or when a sink does not start, players follow a clock
// silently.
using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>()>;
void InstallAudioOutput(AudioSinkFactory factory);
std::unique_ptr<AudioSink> MakeAudioSink(); // null when none is installed

} // namespace sound
