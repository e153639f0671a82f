#pragma once

#include "platform/sound/AudioSink.h"
#include "platform/sound/PcmSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Plays one open sound through the installed audio output, decoding as it goes. Positions are
// sample frames of the sound from its start. Without an output that starts, playback follows a
// clock silently: the position moves with the time and the end of the sound still stops it.
namespace sound {

class SoundPlayer final : private SampleSource {
public:
    enum State : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };

    SoundPlayer();
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Makes `source` the open sound, stopped at position 0; the previous one is closed.
    void Open(std::unique_ptr<PcmSource> source);
    void Close();
    bool IsOpen() const { return source_ != nullptr; }
    PcmFormat Format() const;
    std::int64_t TotalFrames() const;

    // Plays from the current position; nothing without an open sound.
    void Play();
    void Pause();   // playing -> paused
    void Restart(); // paused -> playing
    void Stop();    // -> stopped, the position stays
    State GetState();

    // Moves the position, kept within 0 and the sound's length.
    void SetPosition(std::int64_t frame);
    // The frame being heard: what the output took, less what its device still holds.
    std::int64_t Position();

    // Percent per channel, 0 to 100 (100 leaves the samples as they are); a mono sound takes the
    // left value.
    void SetVolume(std::int32_t left, std::int32_t right);
    // Playing on from the start when the end is reached, instead of stopping.
    void SetLoop(bool loop) { loop_ = loop; }

    // The time the silent clock follows, in nanoseconds; tests set their own.
    using Clock = std::function<std::int64_t()>;
    void SetClock(Clock clock);

private:
    class ClockSink;

    std::int64_t ReadFrames(std::int16_t* out, std::int64_t frames) override;
    void startOutput();
    void stopOutput();
    // Brings the state up to date: the clock's time played, the output released after the end.
    void followClock();

    std::unique_ptr<PcmSource> source_;
    std::unique_ptr<AudioSink> sink_;
    ClockSink* clockSink_ = nullptr; // sink_ when playback follows the clock
    Clock clock_;
    State state_ = Stopped;
    std::int64_t position_ = 0;
    bool seekPending_ = false;
    bool ended_ = false; // the data ran out; stopping once the device has played it
    bool loop_ = false;
    std::int32_t volume_[2] = {100, 100};
};

} // namespace sound
