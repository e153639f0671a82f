#include "swf/SoundStreamCutter.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using soundstream::Block;
using soundstream::PcmBlock;
using soundstream::Unit;

std::vector<Unit> units(int count, std::int32_t samples, std::int32_t length = 100) {
    std::vector<Unit> out;
    for (int i = 0; i < count; ++i)
        out.push_back({std::int64_t(i) * length, length, samples});
    return out;
}

// (frame, first unit, unit count, samples, seek) of every block handed over.
using Row = std::tuple<int, int, int, int, int>;

std::vector<Row> cut(const std::vector<Unit>& u, std::int64_t start, int s, int play, int stop,
                     int refuseFrame = -1) {
    std::vector<Row> rows;
    soundstream::CutUnits(u, 0, start, s, play, stop, [&](const Block& b) {
        rows.emplace_back(b.frame, b.first, b.count, b.sampleCount, b.seek);
        return b.frame != refuseFrame;
    });
    return rows;
}

} // namespace

TEST(SoundStreamCutter, Mp3At22050HzAnd12FramesPerSecond) {
    // S = 22050 \ 12 = 1837 samples per movie frame, 576 per MP3 frame.
    const auto rows = cut(units(19, 576), 0, 1837, 5, 100);
    const std::vector<Row> expected = {{5, 0, 3, 1728, 0},    {6, 3, 3, 1728, 109},
                                       {7, 6, 3, 1728, 218},  {8, 9, 3, 1728, 327},
                                       {9, 12, 3, 1728, 436}, {10, 15, 4, 2304, 545}};
    EXPECT_EQ(rows, expected);
}

TEST(SoundStreamCutter, Mp3At11025HzAnd30FramesPerSecondGetsEmptyBlocks) {
    // S = 367: movie frames shorter than one MP3 frame.
    const auto rows = cut(units(5, 576), 0, 367, 1, 100);
    const std::vector<Row> expected = {{1, 0, 0, 0, 0},     {2, 0, 1, 576, 367}, {3, 1, 0, 0, 0},
                                       {4, 1, 1, 576, 525}, {5, 2, 1, 576, 316}, {6, 3, 0, 0, 0},
                                       {7, 3, 1, 576, 474}, {8, 4, 1, 576, 265}};
    EXPECT_EQ(rows, expected);
}

TEST(SoundStreamCutter, StartSampleSeeksIntoTheFrames) {
    EXPECT_EQ(cut(units(3, 1152), 1000, 4000, 1, 100).front(), Row(1, 0, 3, 3456, 1000));
    EXPECT_EQ(cut(units(3, 1152), 1152, 4000, 1, 100).front(), Row(1, 1, 2, 2304, 0));
    // A start at or beyond the end streams nothing.
    EXPECT_TRUE(cut(units(3, 1152), 3456, 4000, 1, 100).empty());
    EXPECT_TRUE(cut(units(3, 1152), 1 << 30, 4000, 1, 100).empty());
    EXPECT_TRUE(cut({}, 0, 4000, 1, 100).empty());
}

TEST(SoundStreamCutter, StopsAtTheStopFrameOrAnOccupiedFrame) {
    const auto stopped = cut(units(19, 576), 0, 1837, 5, 7);
    ASSERT_EQ(stopped.size(), 3u);
    EXPECT_EQ(std::get<0>(stopped.back()), 7);
    // Frame 6 already had a block: the stream ends there.
    const auto refused = cut(units(19, 576), 0, 1837, 5, 100, 6);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(std::get<0>(refused.back()), 6);
}

TEST(SoundStreamCutter, Mp3FramesOfAStream) {
    QByteArray mp3;
    for (int i = 0; i < 4; ++i) {
        QByteArray frame = QByteArray::fromHex("FFF38000"); // MPEG-2 Layer III, 208 bytes
        frame.resize(208, char(i));
        mp3 += frame;
    }
    auto frames = soundstream::Mp3Frames(mp3);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3].offset, 3 * 208);
    EXPECT_EQ(frames[3].samples, 576);
    // A cut last frame counts with the bytes it has; an invalid header or a fragment too short
    // for a header ends the stream.
    EXPECT_EQ(soundstream::Mp3Frames(mp3.first(3 * 208 + 50)).back().length, 50);
    EXPECT_EQ(soundstream::Mp3Frames(mp3.first(3 * 208 + 2)).size(), 3u);
    QByteArray broken = mp3;
    broken[2 * 208 + 2] = char(0x8C); // sampling-rate index 3
    EXPECT_EQ(soundstream::Mp3Frames(broken).size(), 2u);
    EXPECT_TRUE(soundstream::Mp3Frames({}).empty());
}

TEST(SoundStreamCutter, PcmBlocksAreAllOfOneSize) {
    // 16-bit stereo at 44100 Hz, 12 frames per second: 4 bytes per sample, S = 3675.
    const int k = 4 * 3675;
    const auto blocks = [&](std::int64_t size, int stop, std::int64_t start = 0) {
        std::vector<std::tuple<int, std::int64_t, int, int>> out;
        soundstream::CutPcm(size, 4, start, 3675, 1, stop, [&](const PcmBlock& b) {
            out.emplace_back(b.frame, b.offset, b.length, b.size);
            return true;
        });
        return out;
    };
    using B = std::tuple<int, std::int64_t, int, int>;
    EXPECT_EQ(blocks(2 * k + 10, 100),
              (std::vector<B>{{1, 0, k, k}, {2, k, k, k}, {3, 2 * k, 10, k}}));
    EXPECT_EQ(blocks(2 * k, 100), (std::vector<B>{{1, 0, k, k}, {2, k, k, k}}));
    // One byte more than a block in the end: a full block, the byte dropped.
    EXPECT_EQ(blocks(k + 1, 100), (std::vector<B>{{1, 0, k, k}}));
    EXPECT_EQ(blocks(10 * k, 2), (std::vector<B>{{1, 0, k, k}, {2, k, k, k}}));
    EXPECT_EQ(blocks(2 * k, 100, 3675), (std::vector<B>{{1, k, k, k}}));
    EXPECT_TRUE(blocks(0, 100).empty());
}
