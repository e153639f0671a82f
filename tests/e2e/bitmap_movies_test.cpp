// Bitmap symbols in whole movies, defined as generation defines them (the bitmap tag, then its
// rectangle shape, which is placed): every lossless form and both JPEG forms parse with yaswfp
// and the player draws their pixels where the placements put them.
#include "E2E.h"
#include "StageProbes.h"
#include "core/StoredPath.h"
#include "core/mdlZlib.h"
#include "import/image/clsDib.h"
#include "model/symbols/clsPropertyBmp.h"
#include "swf/LosslessBitmapData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

using e2e::Probe;

constexpr int kW = 40;
constexpr int kH = 30;
constexpr QRgb kWhite = qRgb(255, 255, 255);

QByteArray compressed(QByteArray bytes) {
    mdlZlib::CompressOrRaise(bytes, mdlSWFTag::kError, QStringLiteral("test"));
    return bytes;
}

// Blue, green, red, alpha of each pixel, rows top first.
QByteArray bgraPixels(const std::function<QRgb(int, int)>& colorAt) {
    QByteArray out;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb c = colorAt(x, y);
            out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    return out;
}

QByteArray jpegOf(QColor color) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

class BitmapMovie : public e2e::StageMovie {
public:
    using StageMovie::StageMovie;

    // The bitmap tag and its rectangle shape defined in frame 1; the shape placed with its upper
    // left corner at (x, y) pixels.
    void place(std::shared_ptr<SWFTag> bitmap, std::int32_t id, int x, int y) {
        swf.AddTag(1, std::move(bitmap), true);
        auto shape = swf.GetNewBitmapShape(id, kW, kH);
        swf.AddTag(1, shape, true);
        swf.AddPlaceObj(
            1, std::make_shared<e2e::RawPlace>(shape->ID(), ++depth_, e2e::At(x * 20, y * 20)));
    }
    void lossless(const QByteArray& data, std::int32_t bitCount, int x, int y) {
        auto tag = swf.GetNewBitmap(compressed(data), bitCount, kW, kH);
        place(tag, tag->ID(), x, y);
    }
    void jpeg(const clsPropertyBmp& bitmap, int x, int y) {
        auto tag = swf.GetNewJpeg(bitmap);
        place(tag, tag->ID(), x, y);
    }

private:
    std::int32_t depth_ = 0;
};

// Five bitmaps of 40 x 30 pixels: 8-bit red | blue at (10, 10); 16-bit green over red at
// (60, 10); 32-bit opaque yellow | transparent over half-transparent blue at (110, 10); a JPEG
// at (10, 60); the same JPEG with an alpha plane opaque | transparent at (60, 60).
QString bitmapsMovie(std::int32_t version, std::vector<Probe>& probes) {
    BitmapMovie m(version);

    const QByteArray table = QByteArray::fromHex("0000FFFF FF0000FF"); // red, blue
    QByteArray indices;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            indices.append(char(x < kW / 2 ? 0 : 1));
    m.lossless(LosslessBitmapData::ColorMapped(table, indices), 8, 10, 10);
    probes.push_back({20, 25, qRgb(255, 0, 0)});
    probes.push_back({40, 25, qRgb(0, 0, 255)});

    QByteArray rows; // little-endian 5-5-5 pixels; 80 bytes a row need no padding
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            rows.append(y < kH / 2 ? QByteArray::fromHex("E003") : QByteArray::fromHex("007C"));
    m.lossless(LosslessBitmapData::Rgb15(rows, kW, kH), 16, 60, 10);
    probes.push_back({80, 15, qRgb(0, 255, 0)});
    probes.push_back({80, 35, qRgb(255, 0, 0)});

    m.lossless(LosslessBitmapData::Argb32(bgraPixels([](int x, int y) {
                                              if (x < kW / 2)
                                                  return qRgba(255, 255, 0, 255);
                                              return y < kH / 2 ? qRgba(255, 0, 0, 0)
                                                                : qRgba(0, 0, 255, 128);
                                          }),
                                          kW, kH),
               32, 110, 10);
    probes.push_back({120, 25, qRgb(255, 255, 0)});
    probes.push_back({140, 15, kWhite});
    probes.push_back({140, 35, qRgb(127, 127, 255)});

    clsPropertyBmp plain;
    plain.blJpeg(true);
    plain.bufBmp(jpegOf(QColor(0, 128, 255)));
    m.jpeg(plain, 10, 60);
    probes.push_back({30, 75, qRgb(0, 128, 255)});

    clsPropertyBmp alpha = plain;
    QByteArray plane;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            plane.append(char(x < kW / 2 ? 255 : 0));
    alpha.bufAlpha(plane);
    m.jpeg(alpha, 60, 60);
    probes.push_back({70, 75, qRgb(0, 128, 255)});
    probes.push_back({90, 75, kWhite});
    probes.push_back({130, 75, kWhite}); // nothing placed there
    return e2e::Save(m.swf, QStringLiteral("bitmaps%1.swf").arg(version));
}

TEST(BitmapMovies, LosslessAndJpegBitmapsDrawWherePlaced) {
    E2E_REQUIRE_TOOLS();
    std::vector<std::vector<Probe>> probes(2);
    const QStringList paths{bitmapsMovie(8, probes[0]), bitmapsMovie(6, probes[1])};
    QStringList tags;
    for (const char* bitmap : {"DefineBitsLossless2", "DefineBitsLossless", "DefineBitsLossless2",
                               "DefineBitsJPEG2", "DefineBitsJPEG3"})
        tags << QString::fromLatin1(bitmap) << QStringLiteral("DefineShape");
    for (int i = 0; i < 5; ++i)
        tags << QStringLiteral("PlaceObject2");
    tags << QStringLiteral("ShowFrame");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const e2e::Parsed parsed = e2e::Parse(paths[i]);
        EXPECT_TRUE(parsed.ok) << paths[i].toStdString() << ": " << parsed.error.toStdString();
        QStringList expected = tags;
        expected.prepend(QStringLiteral("SetBackgroundColor"));
        if (i == 0)
            expected.prepend(QStringLiteral("FileAttributes"));
        EXPECT_EQ(parsed.tags, expected) << paths[i].toStdString();
    }
    // The canvas renderer multiplies premultiplied colours by their alpha a second time (the
    // half-transparent blue comes out #7f7fbf); the WebGL renderer composes them as written.
    e2e::PlayOptions webgl;
    webgl.renderer = QStringLiteral("webgl");
    const std::vector<e2e::Played> played = e2e::PlayAll(paths, webgl);
    for (qsizetype i = 0; i < paths.size(); ++i)
        e2e::ExpectProbes(paths[i], played[static_cast<size_t>(i)], probes[static_cast<size_t>(i)]);
}

// Image files of 40 x 30 pixels as users bring them, made with convert, then loaded, prepared as
// a bitmap symbol's stored data is prepared, and written with the bitmap tags: a PNG with an alpha
// channel (opaque red | transparent over half-transparent green), a GIF with a transparent index
// (yellow | transparent) and a JPEG keyed on its green half into an alpha plane (green | blue).
TEST(BitmapMovies, DecodedImageFilesDrawAsTheFilesHold) {
    E2E_REQUIRE_TOOLS();
    TempDir dir;
    const auto made = [&dir](const QString& name, const QString& arguments) {
        const QString path = dir.file(name);
        imagemagick::Make(arguments.split(u'|'), path);
        return path;
    };
    const QString png = made(
        QStringLiteral("alpha.png"),
        QStringLiteral("-size|40x30|xc:red|-fill|blue|-draw|rectangle 20,0 39,14|-fill|lime|"
                       "-draw|rectangle 20,15 39,29|-alpha|set|-channel|A|-fx|"
                       "i<20?1:(j<15?0:0.5)|+channel|-define|png:color-type=6"));
    const QString gif = made(QStringLiteral("transparent.gif"),
                             QStringLiteral("-size|40x30|xc:yellow|-alpha|set|-channel|A|-fx|"
                                            "i<20?1:0|+channel"));
    const QString jpeg = made(
        QStringLiteral("keyed.jpg"),
        QStringLiteral("-size|40x30|xc:lime|-fill|blue|-draw|rectangle 20,0 39,29"));

    BitmapMovie m(8);
    {
        clsDib dib;
        ASSERT_TRUE(dib.LoadFromFile(StoredPath::FromNative(png), true));
        ASSERT_TRUE(dib.blHasBlend());
        dib.blBottomUp(false);
        dib.Change24to32();
        dib.BlendAlpha();
        m.lossless(LosslessBitmapData::Argb32(dib.dib(), kW, kH), 32, 10, 10);
    }
    {
        clsDib dib;
        ASSERT_TRUE(dib.LoadFromFile(StoredPath::FromNative(gif), true));
        ASSERT_TRUE(dib.blHasBlend());
        dib.blBottomUp(false);
        dib.BlendAlpha();
        m.lossless(LosslessBitmapData::ColorMapped(dib.BitmapInfo().mid(40), dib.dib()), 8, 60,
                   10);
    }
    {
        clsDib dib;
        ASSERT_TRUE(dib.LoadFromFile(StoredPath::FromNative(jpeg), true));
        dib.blBottomUp(false);
        // Green within a distance of 60 becomes transparent: the JPEG's own noise stays keyed.
        dib.MkAlphaTable(0, 255, 0, true, 1, 60);
        clsPropertyBmp bitmap;
        bitmap.blJpeg(true);
        bitmap.bufBmp(ReadFileBytes(jpeg));
        bitmap.bufAlpha(dib.ADib());
        m.jpeg(bitmap, 110, 10);
    }
    const QString path = e2e::Save(m.swf, QStringLiteral("decoded-images.swf"));

    const e2e::Parsed parsed = e2e::Parse(path);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    EXPECT_EQ(parsed.tags,
              QStringList({QStringLiteral("FileAttributes"), QStringLiteral("SetBackgroundColor"),
                           QStringLiteral("DefineBitsLossless2"), QStringLiteral("DefineShape"),
                           QStringLiteral("DefineBitsLossless2"), QStringLiteral("DefineShape"),
                           QStringLiteral("DefineBitsJPEG3"), QStringLiteral("DefineShape"),
                           QStringLiteral("PlaceObject2"), QStringLiteral("PlaceObject2"),
                           QStringLiteral("PlaceObject2"), QStringLiteral("ShowFrame")}));

    // What convert decodes from each file, over the white stage, at the middle of each region.
    const std::vector<std::pair<QString, QPoint>> regions = {
        {png, {10, 15}},  {png, {30, 7}},  {png, {30, 22}},
        {gif, {10, 15}},  {gif, {30, 15}},
        {jpeg, {30, 15}},
    };
    std::vector<Probe> probes;
    const int left[] = {10, 60, 110};
    for (const auto& [file, at] : regions) {
        const QByteArray rgba = imagemagick::Rgba(file);
        ASSERT_EQ(rgba.size(), kW * kH * 4);
        const auto* p = reinterpret_cast<const std::uint8_t*>(rgba.constData()) +
                        4 * (at.y() * kW + at.x());
        const int a = p[3];
        auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
        const int x = left[file == png ? 0 : file == gif ? 1 : 2] + at.x();
        probes.push_back({x, 10 + at.y(), qRgb(over(p[0]), over(p[1]), over(p[2]))});
    }
    // The keyed green half of the JPEG shows the stage.
    probes.push_back({120, 25, kWhite});

    e2e::PlayOptions webgl;
    webgl.renderer = QStringLiteral("webgl");
    e2e::ExpectProbes(path, e2e::Play(path, webgl), probes);
}

} // namespace
