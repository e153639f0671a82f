// An FLV layer of a generated movie keeps pace with the movie's clock: the SWF frame j of a run
// shows the picture on screen at 499 \ r + (j × 1000) \ r milliseconds, in the VideoFrame tags
// yaswfp reads and in what the independent player shows at a late frame.
#include "E2E.h"
#include "FlvSymbols.h"
#include "GeneratedProject.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ModelProjects.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace modelproject;

namespace {

// 6 s of pictures, 25 a second.
constexpr int kPictures = 150;
constexpr int kPictureMs = 40;

// Picture i shows i in binary: the 16 x 16 macroblock in column c (0 to 3) of row r (0, 1) is bit
// c + 4 r, bright when set.
int bit(int picture, int column, int row) {
    return (picture >> (column + 4 * row)) & 1 ? 200 : 40;
}

// An FLV as an encoder leaves it: its metadata first, then Sorenson H.263 pictures of 64 x 32
// pixels with a key picture every second; the other pictures code only the macroblocks that
// changed.
QByteArray numberedPictures() {
    FlvWriter w;
    w.script(FlvWriter::metaData({{"duration", FlvWriter::amfNumber(kPictures * kPictureMs / 1e3)},
                                  {"width", FlvWriter::amfNumber(64)},
                                  {"height", FlvWriter::amfNumber(32)},
                                  {"framerate", FlvWriter::amfNumber(1000.0 / kPictureMs)},
                                  {"videocodecid", FlvWriter::amfNumber(2)}}));
    for (int i = 0; i < kPictures; ++i) {
        const bool key = i % 25 == 0;
        const auto level = [=](int column, int row) -> std::optional<int> {
            const int now = bit(i, column, row);
            return key || now != bit(i - 1, column, row) ? std::optional(now) : std::nullopt;
        };
        w.video(
            FlvWriter::videoData(key ? 1 : 2, 2, FlvWriter::sorensonPicture(64, 32, key, level)),
            static_cast<std::uint32_t>(i * kPictureMs));
    }
    return w.bytes;
}

// The picture the SWF frame j (from 0) of a run from the file's start shows at `rate` frames per
// second.
int shownPicture(int j, int rate) {
    return std::min((499 / rate + j * 1000 / rate) / kPictureMs, kPictures - 1);
}

// The number a played picture whose top left corner is at (x, y) shows; -1 when a macroblock is
// neither dark nor bright.
int shownNumber(const e2e::Played& played, int x, int y) {
    int number = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const int level = qGreen(played.Pixel(x + 16 * column + 8, y + 16 * row + 8));
            if (level > 160)
                number |= 1 << (column + 4 * row);
            else if (level > 80)
                return -1;
        }
    return number;
}

using FlvTiming = e2e::GeneratedProject;

// At 24 frames per second a second takes 1000 ms, not 24 × 41: by frame 121 (5 s) the pictures
// are two ahead of what dividing first would show (125, not 123).
TEST_F(FlvTiming, PicturesKeepPaceWithTheMovieClock) {
    E2E_REQUIRE_TOOLS();
    constexpr int kRate = 24;
    constexpr int kFrames = 121;
    project.FrameRate = kRate;
    const auto movie = e2e::FlvSymbol(project, QStringLiteral("numbered.flv"), numberedPictures());
    auto& video = ElementOf(AddKey(AddLayer(layers(), movie), 1, kFrames));
    video.X(20);
    video.Y(20);
    Action(AddLayer(layers(), SymbolType::FrameAction), kFrames,
           QStringLiteral("stop(); trace(\"held\");"));
    const QString path = generate(QStringLiteral("flv_timing.swf"));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join('\n').toStdString();

    const e2e::Parsed parsed = e2e::Parse(path);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    ASSERT_EQ(parsed.frames, kFrames);
    // The frame numbers of the VideoFrame tags in each SWF frame: every picture after the one the
    // frame before showed, up to the frame's own.
    std::vector<std::vector<int>> written(kFrames), expected;
    for (const QJsonObject& tag : parsed.Details(QStringLiteral("VideoFrame"))) {
        if (tag.value(QStringLiteral("sprite")).toInt() != 0)
            continue;
        const int frame = tag.value(QStringLiteral("frame")).toInt();
        ASSERT_TRUE(frame >= 1 && frame <= kFrames) << frame;
        written[std::size_t(frame - 1)].push_back(tag.value(QStringLiteral("number")).toInt());
    }
    for (int j = 0, next = 0; j < kFrames; ++j) {
        expected.emplace_back();
        for (; next <= shownPicture(j, kRate); ++next)
            expected.back().push_back(next);
    }
    EXPECT_EQ(written, expected);

    e2e::PlayOptions options;
    options.until = QStringLiteral("held");
    options.timeoutMs = 60000;
    const e2e::Played played = e2e::Play(path, options);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_EQ(played.traces, QStringList{"held"});
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
    EXPECT_EQ(shownNumber(played, 20, 20), shownPicture(kFrames - 1, kRate));
}

} // namespace
