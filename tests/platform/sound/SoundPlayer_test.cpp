/*
 * Drives SoundPlayer with a scripted audio sink and a synthetic two-channel source, so each
 * received sample can be traced back to its frame. The tests cover positions past 32-bit ranges, a
 * player that follows an injected clock when the output is missing or refuses to start, looping
 * back to the start, and a position that counts only what the device has already played.
 */
#include "platform/sound/SoundPlayer.h"
#include "tests/support/ScriptedAudioSink.h"

#include <gtest/gtest.h>

namespace {

// A sound of any length whose sample at frame f, channel c is a function of both, so that a
// sample shows where it came from.
class SyntheticSource final : public sound::PcmSource {
public:
    SyntheticSource(std::int64_t frames, std::int32_t rate) : total_(frames), rate_(rate) {}
    static std::int16_t At(std::int64_t frame, std::int32_t channel) {
        // The remainder is 0 to 20010, so values stay within ±10005 and fit int16. For example,
        // frame 1, channel 1 gives 7 + 3 - 10005 = -9995.
        return std::int16_t((frame * 7 + channel * 3) % 20011 - 10005);
    }
    sound::PcmFormat Format() const override { return {rate_, 2}; }
    std::int64_t TotalFrames() const override { return total_; }
    // Any frame is accepted; Read then clamps against the total.
    bool Seek(std::int64_t frame) override {
        pos_ = frame;
        return true;
    }
    std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
        // Never reads past the end: at pos_ == total_ it returns 0. Output is interleaved with
        // channel 0 first.
        const std::int64_t n = std::min(frames, total_ - pos_);
        for (std::int64_t i = 0; i < n; ++i, ++pos_)
            for (std::int32_t c = 0; c < 2; ++c)
                *out++ = At(pos_, c);
        return n;
    }

private:
    std::int64_t total_, pos_ = 0;
    std::int32_t rate_;
};

// `got` is interleaved stereo, so sample i belongs to frame from + i / 2 and channel i % 2.
bool matches(const std::vector<std::int16_t>& got, std::int64_t from) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != SyntheticSource::At(from + std::int64_t(i / 2), std::int32_t(i % 2)))
            return false;
    return true;
}

} // namespace

TEST(SoundPlayer, PlaysPositionsOfALongSound) {
    fixtures::ScriptedAudio audio;
    sound::SoundPlayer player;
    // Sixteen hours at 44.1 kHz: past 2^31 / 100 samples, where a position times 100 leaves 32
    // bits, and past 2^31 samples itself.
    const std::int64_t total = std::int64_t(16) * 3600 * 44100;
    player.Open(std::make_unique<SyntheticSource>(total, 44100));
    EXPECT_EQ(player.TotalFrames(), total);
    // 21474837 is just above 2^31 / 100 ≈ 21474836.5, and 2500000000 is above 2^31 = 2147483648.
    // Each run plays 4410 frames, a tenth of a second.
    for (const std::int64_t from : {std::int64_t(21474837), std::int64_t(2500000000)}) {
        player.SetPosition(from);
        player.Play();
        ASSERT_EQ(audio.sink()->Take(4410), 4410);
        EXPECT_EQ(player.Position(), from + 4410);
        EXPECT_TRUE(matches(audio.sink()->received, from));
        player.Stop();
    }
    player.SetPosition(total - 5);
    player.Play();
    // Only 5 frames remain, so a request for 100 gets 5; reaching the end stops the player with
    // its position at the total.
    EXPECT_EQ(audio.sink()->Take(100), 5);
    EXPECT_EQ(player.GetState(), sound::SoundPlayer::Stopped);
    EXPECT_EQ(player.Position(), total);
}

TEST(SoundPlayer, FollowsTheClockWithoutAnOutput) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        // An output that will not start, or none at all.
        std::optional<fixtures::ScriptedAudio> refusing;
        if (installed)
            refusing.emplace(true);
        // The clock counts nanoseconds.
        std::int64_t now = 1'000'000'000;
        sound::SoundPlayer player;
        player.SetClock([&now] { return now; });
        player.Open(std::make_unique<SyntheticSource>(10000, 8000));
        player.SetPosition(1000);
        player.Play();
        EXPECT_EQ(player.GetState(), sound::SoundPlayer::Playing);
        now += 250'000'000; // a quarter of a second
        // A quarter second at 8000 Hz is 2000 frames: 1000 + 2000 = 3000.
        EXPECT_EQ(player.Position(), 3000);
        player.Pause();
        now += 5'000'000'000;
        EXPECT_EQ(player.Position(), 3000); // paused time does not count
        player.Restart();
        now += 500'000'000;
        // Restart continues from the paused 3000; half a second adds 4000 frames.
        EXPECT_EQ(player.Position(), 7000);
        now += 1'000'000'000; // past the end
        // Another second would reach 15000, but the player stops at the 10000-frame end and holds
        // its position there.
        EXPECT_EQ(player.GetState(), sound::SoundPlayer::Stopped);
        EXPECT_EQ(player.Position(), 10000);
    }
}

TEST(SoundPlayer, LoopsFromTheStartWhenAsked) {
    fixtures::ScriptedAudio audio;
    sound::SoundPlayer player;
    player.Open(std::make_unique<SyntheticSource>(100, 8000));
    player.SetLoop(true);
    player.SetPosition(90);
    player.Play();
    // Take counts frames: 10 frames remain from 90 to the end, then 20 come from the start, so the
    // position is 20.
    ASSERT_EQ(audio.sink()->Take(30), 30);
    EXPECT_EQ(player.Position(), 20);
    EXPECT_EQ(player.GetState(), sound::SoundPlayer::Playing);
    const auto& got = audio.sink()->received;
    // `received` counts samples, so its first 20 values are the 10 frames from 90 and the last 40
    // are the 20 frames from 0.
    EXPECT_TRUE(matches({got.begin(), got.begin() + 20}, 90));
    EXPECT_TRUE(matches({got.begin() + 20, got.end()}, 0));
}

TEST(SoundPlayer, PositionAndEndWaitForWhatTheDeviceHolds) {
    fixtures::ScriptedAudio audio;
    sound::SoundPlayer player;
    player.Open(std::make_unique<SyntheticSource>(1000, 8000));
    player.SetPosition(100);
    player.Play();
    ASSERT_EQ(audio.sink()->Take(600), 600);
    audio.sink()->queued = 250;
    // 100 + 600 = 700 frames taken; 700 - 250 queued = 450.
    EXPECT_EQ(player.Position(), 450); // heard: taken less queued
    // Only 1000 - 700 = 300 frames are left.
    EXPECT_EQ(audio.sink()->Take(600), 300);
    EXPECT_EQ(player.GetState(), sound::SoundPlayer::Playing); // the device still plays the end
    // 1000 taken less 250 still queued gives 750.
    EXPECT_EQ(player.Position(), 750);
    audio.sink()->queued = 0;
    EXPECT_EQ(player.GetState(), sound::SoundPlayer::Stopped);
    EXPECT_EQ(player.Position(), 1000);
    // Once stopped, the player gives up the output, so the fixture no longer has a sink.
    EXPECT_EQ(audio.sink(), nullptr);
}
