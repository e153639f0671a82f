#include "SWFTestSupport.h"
#include "model/symbols/LoadedMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

class Movie : public LoadedMovie {
public:
    std::int32_t MovieType() const override { return 1; }
    std::int32_t Width() const override { return 176; }
    std::int32_t height() const override { return 144; }
    float FrameRate() const override { return 15.0F; }
    std::int32_t CodecID() const override { return 3; }
    std::int32_t FrameCount() const override { return 300; }
};

} // namespace

// The stream definition always has the long header of length 10; smoothing is the flags byte's
// lowest bit.
TEST(VideoTags, DefineVideoStream) {
    clsPropertyMovieEmp empty;
    empty.Width(320);
    empty.height(240);
    clsPropertyMovie movie;
    movie.inMovie(std::make_shared<Movie>());
    movie.blSmoothing(true);

    clsSWFAdmin swf;
    auto emp = swf.GetNewVideoStreamEmp(empty);
    auto flv = swf.GetNewVideoStream(movie);
    EXPECT_EQ(emp->ID(), 1);
    EXPECT_EQ(flv->ID(), 2);
    EXPECT_EQ(swf.DefineObj(2), flv);
    EXPECT_EQ(BytesOf(*emp), hex("3F0F 0A000000 0100 0000 4001 F000 00 00"));
    EXPECT_EQ(BytesOf(*flv), hex("3F0F 0A000000 0200 2C01 B000 9000 01 03"));
}

// The header is short up to 58 data bytes (length 62) and long from 59; a frame without data
// writes the stream ID and frame number only.
TEST(VideoTags, VideoFrameHeaders) {
    struct Case {
        const char* name;
        int size;
        QByteArray head;
    };
    const Case cases[] = {
        {"no data", -1, hex("440F 0500 0200")},
        {"58 bytes", 58, hex("7E0F 0500 0200")},
        {"59 bytes", 59, hex("7F0F 3F000000 0500 0200")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTagVideoFrame frame;
        frame.VideoID(5);
        frame.FrameNum(2);
        const QByteArray data(c.size < 0 ? 0 : c.size, '\x5A');
        if (c.size > 0)
            frame.CopyBufVideo(data.constData(), c.size);
        EXPECT_EQ(frame.blOwnData(), c.size > 0);
        EXPECT_EQ(BytesOf(frame), c.head + data);
    }
}

// A reference copy writes exactly the source's bytes under its own stream ID, shares them, and
// leaves the source as it was.
TEST(VideoTags, RefCopy) {
    clsSWFTagVideoFrame reader;
    reader.VideoID(9);
    reader.FrameNum(30);
    reader.bufVideo(hex("010203"));
    auto shown = reader.RefCopy(1);
    EXPECT_FALSE(shown->blOwnData());
    EXPECT_EQ(shown->FrameNum(), 30);
    EXPECT_EQ(shown->VideoSize(), 3);
    EXPECT_EQ(shown->pVideo(), reader.pVideo()); // not copied
    EXPECT_EQ(BytesOf(*shown), hex("470F 0100 1E00 010203"));
    EXPECT_EQ(BytesOf(reader), hex("470F 0900 1E00 010203"));
    EXPECT_EQ(reader.VideoID(), 9);

    // A reference of a reference, and one that outlives its source, keep the bytes.
    auto again = shown->RefCopy(2);
    { clsSWFTagVideoFrame gone = std::move(reader); }
    shown.reset();
    EXPECT_EQ(BytesOf(*again), hex("470F 0200 1E00 010203"));

    // Own data replaces a reference: never both.
    again->bufVideo(hex("FF"));
    EXPECT_TRUE(again->blOwnData());
    EXPECT_EQ(BytesOf(*again), hex("450F 0200 1E00 FF"));
}
