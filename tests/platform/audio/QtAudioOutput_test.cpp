#include "platform/audio/QtAudioOutput.h"
#include "platform/sound/SoundPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Ten seconds of a quiet tone: longer than a device takes ahead.
class Tone final : public sound::PcmSource {
public:
    sound::PcmFormat Format() const override { return {8000, 1}; }
    std::int64_t TotalFrames() const override { return 80000; }
    bool Seek(std::int64_t frame) override {
        pos_ = frame;
        return true;
    }
    std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
        const std::int64_t n = std::min(frames, 80000 - pos_);
        for (std::int64_t i = 0; i < n; ++i, ++pos_)
            out[i] = std::int16_t(pos_ % 16 < 8 ? 300 : -300);
        return n;
    }

private:
    std::int64_t pos_ = 0;
};

} // namespace

// Whether or not the machine has a sound device, a player on the installed output plays: through
// the device, or following the clock when the output does not start.
TEST(QtAudioOutput, PlaysThroughTheDeviceOrFollowsTheClock) {
    int argc = 1;
    char name[] = "platform_audio_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    audio::InstallQtAudioOutput();
    {
        sound::SoundPlayer player;
        player.Open(std::make_unique<Tone>());
        player.Play();
        EXPECT_EQ(player.GetState(), sound::SoundPlayer::Playing);
        QElapsedTimer timer;
        timer.start();
        while (player.Position() == 0 && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_GT(player.Position(), 0);
        player.Pause();
        EXPECT_EQ(player.GetState(), sound::SoundPlayer::Paused);
        player.Stop();
        EXPECT_EQ(player.GetState(), sound::SoundPlayer::Stopped);
    }
    sound::InstallAudioOutput({});
}
