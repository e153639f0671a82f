#include "platform/sound/SoundPlayer.h"

#include <algorithm>
#include <chrono>

namespace sound {

// Takes samples at the sound's rate as the clock advances, and drops them. It moves only when
// the player looks at it, so the player asks it first whenever its state or position is read.
class SoundPlayer::ClockSink final : public AudioSink {
public:
    explicit ClockSink(const Clock& clock) : clock_(clock) {}

    bool Start(const PcmFormat& format, SampleSource& source) override {
        format_ = format;
        source_ = &source;
        running_ = true;
        rebase();
        return true;
    }
    void Suspend() override {
        Advance();
        running_ = false;
    }
    void Resume() override {
        running_ = true;
        rebase();
    }
    void Stop() override { running_ = false; }

    void Advance() {
        if (!running_ || format_.sampleRate <= 0)
            return;
        const std::int64_t elapsed = std::max<std::int64_t>(0, clock_() - since_);
        // Microseconds times the rate stays below 2^63 for years.
        const std::int64_t due = elapsed / 1000 * format_.sampleRate / 1000000 - taken_;
        std::int64_t left = due;
        while (left > 0) {
            const std::int64_t n = std::min<std::int64_t>(left, kScratchFrames);
            scratch_.resize(size_t(n * format_.channels));
            const std::int64_t got = source_->ReadFrames(scratch_.data(), n);
            left -= got;
            if (got < n) {
                running_ = false; // the sound ended
                break;
            }
        }
        taken_ += due - std::max<std::int64_t>(left, 0);
    }

private:
    static constexpr std::int64_t kScratchFrames = 4096;

    void rebase() {
        since_ = clock_();
        taken_ = 0;
    }

    const Clock& clock_;
    PcmFormat format_;
    SampleSource* source_ = nullptr;
    bool running_ = false;
    std::int64_t since_ = 0;
    std::int64_t taken_ = 0;
    std::vector<std::int16_t> scratch_;
};

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SoundPlayer::SoundPlayer() : clock_(steadyNanoseconds) {}

SoundPlayer::~SoundPlayer() {
    Close();
}

void SoundPlayer::Open(std::unique_ptr<PcmSource> source) {
    Close();
    source_ = std::move(source);
}

void SoundPlayer::Close() {
    stopOutput();
    source_.reset();
    state_ = Stopped;
    ended_ = false;
    position_ = 0;
    seekPending_ = false;
}

PcmFormat SoundPlayer::Format() const {
    return source_ ? source_->Format() : PcmFormat{};
}

std::int64_t SoundPlayer::TotalFrames() const {
    return source_ ? source_->TotalFrames() : 0;
}

void SoundPlayer::startOutput() {
    stopOutput();
    const PcmFormat format = source_->Format();
    sink_ = MakeAudioSink();
    if (!sink_ || !sink_->Start(format, *this)) {
        auto clock = std::make_unique<ClockSink>(clock_);
        clockSink_ = clock.get();
        sink_ = std::move(clock);
        sink_->Start(format, *this);
    }
}

void SoundPlayer::stopOutput() {
    if (sink_)
        sink_->Stop();
    sink_.reset();
    clockSink_ = nullptr;
}

void SoundPlayer::followClock() {
    if (clockSink_ != nullptr)
        clockSink_->Advance();
    // The end of the data stops playback once the device has played what it took. The output
    // goes then, outside its read: the device is not held until the next playback (or past the
    // end of the program).
    if (ended_ && (!sink_ || sink_->QueuedFrames() <= 0)) {
        ended_ = false;
        state_ = Stopped;
    }
    if (state_ == Stopped && sink_)
        stopOutput();
}

void SoundPlayer::Play() {
    if (!source_)
        return;
    followClock();
    // A sound that played to its end starts from the position it ended on; the caller moves it.
    seekPending_ = true;
    ended_ = false;
    state_ = Playing;
    startOutput();
}

void SoundPlayer::Pause() {
    followClock();
    if (state_ != Playing)
        return;
    state_ = Paused;
    sink_->Suspend();
}

void SoundPlayer::Restart() {
    followClock();
    if (state_ != Paused)
        return;
    state_ = Playing;
    sink_->Resume();
}

void SoundPlayer::Stop() {
    followClock();
    ended_ = false;
    state_ = Stopped;
    stopOutput();
}

SoundPlayer::State SoundPlayer::GetState() {
    followClock();
    return state_;
}

void SoundPlayer::SetPosition(std::int64_t frame) {
    followClock();
    position_ = std::clamp<std::int64_t>(frame, 0, TotalFrames());
    seekPending_ = true;
    ended_ = false;
}

std::int64_t SoundPlayer::Position() {
    followClock();
    // What is heard: the frames taken, less those still queued in the device.
    const std::int64_t queued = state_ != Stopped && sink_ ? sink_->QueuedFrames() : 0;
    return std::max<std::int64_t>(position_ - std::max<std::int64_t>(queued, 0), 0);
}

void SoundPlayer::SetVolume(std::int32_t left, std::int32_t right) {
    volume_[0] = std::clamp(left, 0, 100);
    volume_[1] = std::clamp(right, 0, 100);
}

void SoundPlayer::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

std::int64_t SoundPlayer::ReadFrames(std::int16_t* out, std::int64_t frames) {
    if (state_ != Playing || ended_ || !source_)
        return 0;
    const std::int32_t channels = source_->Format().channels;
    std::int64_t done = 0;
    while (done < frames) {
        if (seekPending_) {
            seekPending_ = false;
            if (!source_->Seek(position_)) {
                state_ = Stopped;
                break;
            }
        }
        const std::int64_t got = source_->Read(out + done * channels, frames - done);
        done += got;
        position_ += got;
        if (done < frames) {
            if (loop_ && position_ > 0) {
                position_ = 0;
                seekPending_ = true;
                continue;
            }
            ended_ = true; // the end of the data
            break;
        }
    }
    for (std::int64_t i = 0; i < done * channels; ++i) {
        const std::int32_t volume = volume_[channels == 1 ? 0 : i % channels];
        out[i] = std::int16_t(std::int32_t(out[i]) * volume / 100);
    }
    return done;
}

} // namespace sound
