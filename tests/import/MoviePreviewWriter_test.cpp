#include "core/StoredPath.h"
#include "import/video/MoviePreviewWriter.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A movie of `count` 32 x 32 H.263 pictures 40 ms apart, key frames every `keyEvery` from
// frame 0.
QByteArray videoMovie(int count, int keyEvery) {
    FlvWriter w;
    for (int i = 0; i < count; ++i) {
        const bool key = i % keyEvery == 0;
        const auto picture = FlvWriter::sorensonPicture(32, 32, key, [&](int, int) {
            return key || i % 2 == 0 ? std::optional<int>(1 + i) : std::nullopt;
        });
        w.video(FlvWriter::videoData(key ? 1 : 2, 2, picture), 40 * i);
    }
    return w.bytes;
}

struct Tag {
    std::int32_t code;
    QByteArray body;
};

struct Movie {
    std::int32_t frameCount = 0;
    std::int32_t frameRate = 0; // 8.8
    RECT stage{};
    std::vector<Tag> tags; // End not included
};

Movie readMovie(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(4), QByteArray("FWS\x06", 4));
    Movie movie;
    mdlSWFTag::LoadForReading(bytes);
    mdlSWFTag::BytePos = 8;
    mdlSWFTag::GetRect(movie.stage);
    movie.frameRate = mdlSWFTag::GetUI(2);
    movie.frameCount = mdlSWFTag::GetUI(2);
    for (;;) {
        const std::int32_t header = mdlSWFTag::GetUI(2);
        std::int32_t length = header & 63;
        if (length == 63)
            length = mdlSWFTag::GetUI(4);
        if (header >> 6 == 0)
            break;
        movie.tags.push_back({header >> 6, bytes.mid(mdlSWFTag::BytePos, length)});
        mdlSWFTag::BytePos += length;
    }
    mdlSWFTag::SWFBuffer = QByteArray();
    mdlSWFTag::BytePos = 0;
    return movie;
}

QByteArray le16(int v) {
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

// A PlaceObject2 at depth 256 showing video frame `ratio`, naming character 1 or moving what is
// at the depth.
QByteArray placement(bool first, int ratio) {
    return first ? QByteArray("\x12", 1) + le16(256) + le16(1) + le16(ratio)
                 : QByteArray("\x11", 1) + le16(256) + le16(ratio);
}

struct Fixture {
    TempDir dir;
    std::shared_ptr<clsMovie> movie = std::make_shared<clsMovie>();
    clsPropertyMovie property;
    MoviePreviewWriter writer{dir.path()};

    explicit Fixture(const QByteArray& flv) {
        const QString path = dir.file(QStringLiteral("m.flv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(flv);
        file.close();
        EXPECT_TRUE(movie->LoadFromFile(StoredPath::FromNative(path)));
        property.inMovie(movie);
    }
};

} // namespace

// Frame 130 of a 100-frame movie (key frames every 25) shows frame 30: one SWF frame with the
// stream, the video frames 25 to 30 and a placement with ratio 30.
TEST(MoviePreviewWriter, PreViewWrapsAndDecodesFromTheKeyFrame) {
    Fixture f(videoMovie(100, 25));
    f.writer.PreView(f.property, 130);
    const Movie m = readMovie(f.writer.Path());
    EXPECT_EQ(m.frameCount, 1);
    EXPECT_EQ(m.frameRate, 6465); // the movie's rate: 100 frames in 3960 ms, 8.8
    EXPECT_EQ(m.stage.right, 640);
    EXPECT_EQ(m.stage.bottom, 640);
    ASSERT_EQ(m.tags.size(), 9u);
    EXPECT_EQ(m.tags[0].code, 60);
    EXPECT_EQ(m.tags[0].body, QByteArray::fromHex("0100 6400 2000 2000 00 02"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.tags[1 + i].code, 61);
        EXPECT_EQ(m.tags[1 + i].body.left(4), le16(1) + le16(25 + i));
        EXPECT_EQ(m.tags[1 + i].body.mid(4), f.movie->VideoFrameRec(25 + i).VideoData);
    }
    EXPECT_EQ(m.tags[7].code, 26);
    EXPECT_EQ(m.tags[7].body, placement(true, 30));
    EXPECT_EQ(m.tags[8].code, 1);
}

// Frame 45 with key frames at 30 and 60: 30 SWF frames showing movie frames 30 to 59, the first
// placing the stream, the others moving it on.
TEST(MoviePreviewWriter, Preview2PlaysTheKeyFrameInterval) {
    Fixture f(videoMovie(100, 30));
    f.writer.Preview2(f.property, 45);
    const Movie m = readMovie(f.writer.Path());
    EXPECT_EQ(m.frameCount, 30);
    ASSERT_EQ(m.tags.size(), 1u + 30u * 3u);
    EXPECT_EQ(m.tags[0].code, 60);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const Tag* frame = &m.tags[1 + 3 * static_cast<std::size_t>(i)];
        EXPECT_EQ(frame[0].code, 61);
        EXPECT_EQ(frame[0].body.left(4), le16(1) + le16(30 + i));
        EXPECT_EQ(frame[1].code, 26);
        EXPECT_EQ(frame[1].body, placement(i == 0, 30 + i));
        EXPECT_EQ(frame[2].code, 1);
    }
    // The last interval ends with the movie.
    f.writer.Preview2(f.property, 95);
    EXPECT_EQ(readMovie(f.writer.Path()).frameCount, 10);
}

// A symbol without a loaded movie, and frames a preview cannot show, raise error 5 and write no
// file, where the unchecked steps would divide by zero or read past the frame table.
TEST(MoviePreviewWriter, RefusesWhatItCannotShow) {
    Fixture f(videoMovie(10, 5));
    clsPropertyMovie unloaded;
    struct Case {
        const char* name;
        const clsPropertyMovie* property;
        bool second;
        std::int32_t n;
    };
    const Case cases[] = {
        {"PreView without a movie", &unloaded, false, 0},
        {"Preview2 without a movie", &unloaded, true, 0},
        {"PreView of a negative frame", &f.property, false, -1},
        {"Preview2 of a negative frame", &f.property, true, -1},
        {"Preview2 past the last frame", &f.property, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] {
                      if (c.second)
                          f.writer.Preview2(*c.property, c.n);
                      else
                          f.writer.PreView(*c.property, c.n);
                  }),
                  5);
        EXPECT_FALSE(QFile::exists(f.writer.Path()));
    }
    f.writer.PreView(f.property, 10); // wraps to frame 0
    EXPECT_EQ(readMovie(f.writer.Path()).tags.size(), 4u);
}

// Through the property object: the installed writer is called; none installed raises error 91.
TEST(MoviePreviewWriter, PropertyCallsTheInstalledWriter) {
    Fixture f(videoMovie(10, 5));
    MoviePreview::Install(nullptr);
    EXPECT_EQ(errorOf([&] { f.property.PreView(0); }), 91);
    auto writer = std::make_shared<MoviePreviewWriter>(f.dir.path());
    MoviePreview::Install(writer);
    f.property.Preview2(7);
    EXPECT_EQ(readMovie(writer->Path()).frameCount, 5);
    MoviePreview::Install(nullptr);
}
