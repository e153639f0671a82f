// Bitmap symbols in whole movies, defined as generation defines them (the bitmap tag, then its
// rectangle shape, which is placed): every lossless form and both JPEG forms parse with yaswfp
// and the player draws their pixels where the placements put them.
#include "E2E.h"
#include "StageProbes.h"
#include "core/mdlZlib.h"
#include "model/symbols/clsPropertyBmp.h"
#include "swf/LosslessBitmapData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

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

} // namespace
