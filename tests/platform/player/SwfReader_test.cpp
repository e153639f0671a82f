#include "SwfBytes.h"
#include "platform/image/JpegCodec.h"
#include "platform/player/SwfReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace player;
using namespace swfbytes;

namespace {

QByteArray TwoFrameMovie(bool compress = false, int version = 8) {
    return Movie(Background(0x336699) + RectShape(1, 0, 0, 400, 400, 0xFFFF0000) + Place(1, 1) +
                     ShowFrame() + Place(2, 1, 1000, 0) + ShowFrame(),
                 version, 200, 150, compress, 24);
}

} // namespace

TEST(SwfReader, ReadsHeaderAndFrames) {
    for (const bool compress : {false, true}) {
        const ReadResult r = ReadSwf(TwoFrameMovie(compress));
        ASSERT_TRUE(r.movie) << r.error.toStdString();
        EXPECT_EQ(r.movie->compressed, compress);
        EXPECT_EQ(r.movie->version, 8);
        EXPECT_EQ(r.movie->frameSize, (SwfRect{0, 4000, 0, 3000}));
        EXPECT_DOUBLE_EQ(r.movie->frameRate, 24);
        EXPECT_EQ(r.movie->timeline.frames.size(), 2u);
        ASSERT_NE(r.movie->Find(1), nullptr);
        EXPECT_EQ(r.movie->Find(1)->kind, Character::ShapeKind);
    }
}

TEST(SwfReader, HigherVersionReadsAsEight) {
    const ReadResult r = ReadSwf(TwoFrameMovie(false, 10));
    ASSERT_TRUE(r.movie);
    EXPECT_EQ(r.movie->version, 8);
}

TEST(SwfReader, ReadsShapeRecordsAbsolute) {
    const ReadResult r = ReadSwf(Movie(RectShape(5, -20, 40, 300, 200, 0x8000FF00) + ShowFrame()));
    ASSERT_TRUE(r.movie) << r.error.toStdString();
    const Shape& s = *r.movie->Find(5)->shape;
    ASSERT_EQ(s.fills.size(), 1u);
    EXPECT_EQ(s.fills[0].color, qRgba(0, 255, 0, 128));
    ASSERT_EQ(s.records.size(), 5u);
    EXPECT_EQ(s.records[0].fill1, 1);
    EXPECT_EQ(s.records[2].x, 300);
    EXPECT_EQ(s.records[2].y, 200);
    EXPECT_EQ(s.records[4].x, -20);
    EXPECT_EQ(s.records[4].y, 40);
}

// Files that are no movie: each gives an error that says what was wrong.
TEST(SwfReader, RefusesMalformedFiles) {
    QByteArray huge = TwoFrameMovie();
    huge[7] = char(0x7F);
    const struct {
        const char* name;
        QByteArray file;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a SWF file"},
        {"no signature", QByteArray("GIF89a\0\0\0\0", 10), "no FWS or CWS"},
        {"length past the limit", huge, "the header gives a length"},
        {"header cut", TwoFrameMovie().left(10), "ends"},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadSwf(c.file);
        EXPECT_FALSE(r.movie) << c.name;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.error)))
            << c.name << ": " << r.error.toStdString();
    }
}

// A tag that does not read is left out and the rest of the movie plays, in the main timeline and
// in a sprite's.
TEST(SwfReader, SkipsTagsThatDoNotRead) {
    Bits hugeBitmap;
    hugeBitmap.U16(2);
    hugeBitmap.U8(5);
    hugeBitmap.U16(65535);
    hugeBitmap.U16(65535);
    hugeBitmap.Append(Zlib(QByteArray(16, '\0')));
    Bits shortBitmap;
    shortBitmap.U16(2);
    shortBitmap.U8(5);
    shortBitmap.U16(100);
    shortBitmap.U16(100);
    shortBitmap.Append(Zlib(QByteArray(16, '\0')));
    Bits badFill;
    badFill.U16(2);
    Rect(badFill, 0, 10, 0, 10);
    badFill.U8(1);
    badFill.U8(0x77);
    QByteArray cutShape = Tag(32, QByteArray(4, '\0'));
    cutShape[2] = 2; // ID 2, then a rectangle that runs past the tag
    QByteArray cutPlace = Place(1, 1);
    cutPlace = Tag(26, cutPlace.mid(2, 3));
    const struct {
        const char* name;
        QByteArray tag;
    } cases[] = {
        {"shape cut short", cutShape},
        {"bitmap too large", Tag(20, hugeBitmap.bytes)},
        {"bitmap data short", Tag(20, shortBitmap.bytes)},
        {"unknown fill", Tag(32, badFill.bytes)},
        {"placement cut short", cutPlace},
    };
    for (const auto& c : cases) {
        const QByteArray tags = RectShape(1, 0, 0, 400, 400, 0xFFFF0000) + c.tag + Place(1, 1) +
                                ShowFrame() + SpriteTag(3, c.tag + Place(1, 1) + ShowFrame()) +
                                Place(2, 3) + ShowFrame();
        const ReadResult r = ReadSwf(Movie(tags));
        ASSERT_TRUE(r.movie) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.movie->Find(2), nullptr) << c.name;
        ASSERT_EQ(r.movie->timeline.frames.size(), 2u) << c.name;
        EXPECT_EQ(r.movie->timeline.frames[0].ops.size(), 1u) << c.name;
        EXPECT_EQ(r.movie->timeline.frames[1].ops.size(), 1u) << c.name;
        ASSERT_NE(r.movie->Find(3), nullptr) << c.name;
        EXPECT_EQ(r.movie->Find(3)->sprite->timeline.frames.at(0).ops.size(), 1u) << c.name;
    }
}

// A file cut short, or whose header gives more bytes than it has, plays the frames it holds
// whole.
TEST(SwfReader, PlaysWhatACutFileHolds) {
    const QByteArray whole = TwoFrameMovie();
    QByteArray longer = whole;
    longer[4] = char(0xFF); // length field past the bytes
    QByteArray secondCut = whole;
    secondCut.chop(2 + 2 + 3);    // End, ShowFrame and the end of the second placement
    QByteArray noise(2000, '\0'); // a tag body that does not compress, to cut into
    std::mt19937 random(3);
    for (char& c : noise)
        c = char(random());
    QByteArray compressed = Movie(Background(0x336699) + RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                                      Place(1, 1) + ShowFrame() + Tag(2, noise) + ShowFrame(),
                                  8, 200, 150, true);
    compressed.chop(1000);
    const struct {
        const char* name;
        QByteArray file;
        std::size_t frames;
    } cases[] = {
        {"length past the bytes", longer, 2},
        {"second frame cut", secondCut, 1},
        {"compressed data cut", compressed, 1},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadSwf(c.file);
        ASSERT_TRUE(r.movie) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.movie->timeline.frames.size(), c.frames) << c.name;
        ASSERT_NE(r.movie->Find(1), nullptr) << c.name;
        EXPECT_EQ(r.movie->timeline.frames[0].ops.size(), 2u) << c.name; // background, place
    }
}

TEST(SwfReader, LimitsFramesAndBitmapPixels) {
    QByteArray frames;
    for (int i = 0; i < 20; ++i)
        frames += ShowFrame();
    ReadLimits limits;
    limits.maxFrames = 10;
    EXPECT_TRUE(ReadSwf(Movie(frames), limits).error.contains(QLatin1String("more frames")));

    Bits bitmap;
    bitmap.U16(1);
    bitmap.U8(5);
    bitmap.U16(100);
    bitmap.U16(100);
    bitmap.Append(Zlib(QByteArray(100 * 100 * 4, '\x7F')));
    limits = {};
    limits.maxTotalPixels = 15000;
    QByteArray two = Tag(20, bitmap.bytes);
    bitmap.bytes[0] = 2;
    two += Tag(20, bitmap.bytes);
    EXPECT_TRUE(ReadSwf(Movie(two), limits).error.contains(QLatin1String("in all")));
    limits.maxTotalPixels = 20000;
    EXPECT_TRUE(ReadSwf(Movie(two), limits).movie);
}

// Every truncation and a few thousand random mutations of a movie with every kind of tag the
// reader knows: each read ends with a movie or an error (the sanitizers catch the rest). Cut
// after its header, the movie keeps the frames read whole.
TEST(SwfReader, SurvivesTruncationsAndMutations) {
    const QByteArray file = TwoFrameMovie();
    std::size_t frames = 0;
    for (qsizetype n = 0; n < file.size(); ++n) {
        const ReadResult r = ReadSwf(file.left(n));
        EXPECT_TRUE(r.movie || !r.error.isEmpty()) << n;
        if (frames > 0) {
            ASSERT_TRUE(r.movie) << n;
        }
        if (r.movie) {
            EXPECT_GE(r.movie->timeline.frames.size(), frames) << n;
            frames = r.movie->timeline.frames.size();
        }
    }
    EXPECT_EQ(frames, 2u);
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        QByteArray m = file;
        const int flips = 1 + int(random() % 4);
        for (int k = 0; k < flips; ++k)
            m[qsizetype(8 + random() % std::uint32_t(m.size() - 8))] = char(random());
        const ReadResult r = ReadSwf(m);
        EXPECT_TRUE(r.movie || !r.error.isEmpty());
    }
}

// DefineBitsJPEG3: the JPEG colours are taken as they stand, already premultiplied by the alpha
// plane, not multiplied by it a second time.
TEST(SwfReader, JpegWithAlphaKeepsItsColours) {
    image::DecodedDib dib = image::MakeBottomUpDib(8, 8, 24, 0);
    for (qsizetype i = 0; i + 2 < dib.bits.size(); i += 3) {
        dib.bits[i] = char(40);      // blue
        dib.bits[i + 1] = char(80);  // green
        dib.bits[i + 2] = char(120); // red
    }
    const auto jpeg = image::WriteJpeg(dib, 100);
    ASSERT_TRUE(jpeg);
    Bits tag;
    tag.U16(1);
    tag.U32(std::uint32_t(jpeg->size()));
    tag.Append(*jpeg);
    tag.Append(Zlib(QByteArray(64, char(160))));
    const ReadResult r = ReadSwf(Movie(Tag(35, tag.bytes) + ShowFrame()));
    ASSERT_TRUE(r.movie) << r.error.toStdString();
    const QRgb p = r.movie->Find(1)->bitmap->image.pixel(4, 4);
    EXPECT_EQ(qAlpha(p), 160);
    EXPECT_NEAR(qRed(p), 120, 3);
    EXPECT_NEAR(qGreen(p), 80, 3);
    EXPECT_NEAR(qBlue(p), 40, 3);
}
