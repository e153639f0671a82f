/*
 * Plays a sound player's samples through Qt Multimedia's default output. QtAudioSink opens a
 * pull-mode QAudioSink on a SourceDevice, which passes each read on to the attached SampleSource
 * as interleaved 16-bit frames and counts the frames it hands over. QueuedFrames compares that
 * count with the time the sink reports as processed, to estimate what is still buffered. Start
 * must attach and open the device before the sink begins pulling, and Stop stops the sink, closes
 * the device and detaches the source.
 */
#include "platform/audio/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>

namespace audio {
namespace {

// The player's samples as a read-only device that QAudioSink pulls from.
class SourceDevice final : public QIODevice {
public:
    void Attach(sound::SampleSource* source, std::int32_t channels) {
        source_ = source;
        // Two bytes per 16-bit sample per channel, so stereo gives 4 bytes a frame.
        frameBytes_ = qint64(channels) * 2;
        taken_ = 0;
    }
    // Frames handed to the device since attached.
    std::int64_t Taken() const { return taken_; }

    // Sequential: the sink reads forward only and never seeks.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (source_ == nullptr || frameBytes_ <= 0)
            return 0;
        // Only whole frames are requested: maxSize 4098 with 4-byte frames asks for 1024 frames
        // and leaves the odd 2 bytes unread.
        const qint64 frames = maxSize / frameBytes_;
        const std::int64_t got = source_->ReadFrames(reinterpret_cast<std::int16_t*>(data), frames);
        taken_ += got;
        return got * frameBytes_;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    sound::SampleSource* source_ = nullptr;
    qint64 frameBytes_ = 0;
    std::int64_t taken_ = 0;
};

class QtAudioSink final : public sound::AudioSink {
public:
    ~QtAudioSink() override { Stop(); }

    bool Start(const sound::PcmFormat& format, sound::SampleSource& source) override {
        // A restart first drops any earlier sink and source.
        Stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat f;
        f.setSampleRate(format.sampleRate);
        f.setChannelCount(format.channels);
        f.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(f))
            return false;
        device_.Attach(&source, format.channels);
        rate_ = format.sampleRate;
        if (!device_.open(QIODevice::ReadOnly))
            return false;
        sink_ = std::make_unique<QAudioSink>(device, f);
        sink_->start(&device_);
        if (sink_->error() != QAudio::NoError) {
            Stop();
            return false;
        }
        return true;
    }

    void Suspend() override {
        if (sink_)
            sink_->suspend();
    }
    void Resume() override {
        if (sink_)
            sink_->resume();
    }
    std::int64_t QueuedFrames() const override {
        // An idle device has played everything it took.
        if (!sink_ || sink_->state() == QAudio::IdleState || sink_->state() == QAudio::StoppedState)
            return 0;
        // Microseconds processed times the rate gives the frames played: 500000 µs at 44100 Hz is
        // 22050 frames.
        const std::int64_t played = sink_->processedUSecs() * rate_ / 1000000;
        return std::max<std::int64_t>(device_.Taken() - played, 0);
    }

    void Stop() override {
        if (sink_)
            sink_->stop();
        sink_.reset();
        device_.close();
        device_.Attach(nullptr, 0);
    }

private:
    SourceDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    std::int64_t rate_ = 0;
};

} // namespace

std::unique_ptr<sound::AudioSink> MakeQtAudioSink() {
    return std::make_unique<QtAudioSink>();
}

void InstallQtAudioOutput() {
    sound::InstallAudioOutput(MakeQtAudioSink);
}

} // namespace audio
