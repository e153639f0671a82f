#include "SwfBytes.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "tests/import/FlvWriter.h"

#include <gtest/gtest.h>

using namespace player;
using namespace swfbytes;

namespace {

// Luma of each 16 x 16 macroblock, or none for one left as it was.
using Levels = std::function<std::optional<int>(int, int)>;

Levels Halves(std::optional<int> left, std::optional<int> right) {
    return [=](int column, int) { return column < 2 ? left : right; };
}

// The grey a studio-range luma level is drawn in.
int Grey(int luma) {
    return std::clamp((298 * (luma - 16) + 128) >> 8, 0, 255);
}

QByteArray VideoStreamTag(int id, int frames, int width, int height, int codec, int flags = 0) {
    Bits b;
    b.U16(id);
    b.U16(frames);
    b.U16(width);
    b.U16(height);
    b.U8(flags);
    b.U8(codec);
    return Tag(60, b.bytes);
}

QByteArray VideoFrameTag(int id, int number, const QByteArray& data) {
    Bits b;
    b.U16(id);
    b.U16(number);
    b.Append(data);
    return Tag(61, b.bytes, true);
}

// PlaceObject2 moving depth `depth` to video frame `ratio`.
QByteArray MoveToFrame(int depth, int ratio) {
    Bits b;
    b.U8(0x01 | 0x10);
    b.U16(depth);
    b.U16(ratio);
    return Tag(26, b.bytes);
}

// Frames 0 to 3 of a movie showing a stream of 64 x 32 H.263 pictures at (20, 20), scaled 2:1,
// beside a red square: a key picture, a picture that changes only its right half, a broken
// picture, and the key picture again.
std::shared_ptr<const SwfMovie> VideoMovie(int codec = 2) {
    const QByteArray key = FlvWriter::sorensonPicture(64, 32, true, Halves(60, 200));
    const QByteArray delta = FlvWriter::sorensonPicture(64, 32, false, Halves(std::nullopt, 100));
    const QByteArray tags =
        Background(0xFFFFFF) + VideoFrameTag(1, 0, key) + // before its stream: left out
        VideoStreamTag(1, 4, 64, 32, codec) + RectShape(2, 0, 0, 200, 200, 0xFFFF0000) +
        VideoFrameTag(1, 0, key) + Place(1, 1, 400, 400, 2, 2, 0, 0) + Place(2, 2, 3400, 400) +
        ShowFrame() + VideoFrameTag(1, 1, delta) + MoveToFrame(1, 1) + ShowFrame() +
        VideoFrameTag(1, 2, QByteArray("\x00\x00\x84\xFF\xFF\xFF", 6)) + MoveToFrame(1, 2) +
        ShowFrame() + VideoFrameTag(1, 3, key) + MoveToFrame(1, 3) + ShowFrame();
    const ReadResult read = ReadSwf(Movie(tags));
    EXPECT_TRUE(read.movie) << read.error.toStdString();
    return read.movie;
}

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

TEST(SwfVideo, ReadsTheStreamAndItsFrames) {
    const auto movie = VideoMovie();
    ASSERT_TRUE(movie);
    const Character* c = movie->Find(1);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->kind, Character::VideoKind);
    EXPECT_EQ(c->video->width, 64);
    EXPECT_EQ(c->video->height, 32);
    EXPECT_EQ(c->video->codec, 2);
    EXPECT_EQ(c->video->frames.size(), 4u);
    EXPECT_TRUE(movie->passedOver.empty());
}

// Each frame shows its picture at the stream's size under the placement's matrix; a picture
// builds on the one before it; a broken picture draws nothing while the rest of the frame is
// drawn, and the stream goes on at its next key picture.
TEST(SwfVideo, DrawsTheFrameOfThePlacementsRatio) {
    const auto movie = VideoMovie();
    ASSERT_TRUE(movie);
    SwfRenderer renderer(movie);
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
    const struct {
        std::uint32_t frame;
        QRgb left, right;
    } cases[] = {
        {0, qRgb(Grey(60), Grey(60), Grey(60)), qRgb(Grey(200), Grey(200), Grey(200))},
        {1, qRgb(Grey(60), Grey(60), Grey(60)), qRgb(Grey(100), Grey(100), Grey(100))},
        {2, white, white},
        {3, qRgb(Grey(60), Grey(60), Grey(60)), qRgb(Grey(200), Grey(200), Grey(200))},
        {0, qRgb(Grey(60), Grey(60), Grey(60)), qRgb(Grey(200), Grey(200), Grey(200))}, // back
    };
    for (const auto& c : cases) {
        const QImage image = renderer.Render(QSize(200, 150), c.frame, {});
        // The 64 x 32 picture drawn 128 x 64 from (20, 20).
        EXPECT_LE(Distance(image.pixel(40, 50), c.left), 3) << c.frame;
        EXPECT_LE(Distance(image.pixel(120, 50), c.right), 3) << c.frame;
        EXPECT_EQ(image.pixel(150, 50), white) << c.frame;
        EXPECT_EQ(image.pixel(175, 25), red) << c.frame; // the movie goes on around the video
    }
}

TEST(SwfVideo, AStreamOfACodecWithoutADecoderDrawsNothing) {
    const auto movie = VideoMovie(9);
    ASSERT_TRUE(movie);
    SwfRenderer renderer(movie);
    const QImage image = renderer.Render(QSize(200, 150), 0, {});
    EXPECT_EQ(image.pixel(40, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(175, 25), qRgb(255, 0, 0));
}
