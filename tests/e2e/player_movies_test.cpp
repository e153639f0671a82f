// Movies for our own player's comparison with the browser player that the other checks do not
// write: sprites nested with colour transforms, and a frame in the middle of a movie (where a
// second character placed on a taken depth is not placed). Their bytes are written field by
// field, as another authoring program would leave them. 9-slice sprites are not compared: the
// browser player scales a sprite with a scaling grid whole.
#include "E2E.h"
#include "PlayerComparison.h"
#include "platform/image/JpegCodec.h"
#include "tests/platform/player/SwfBytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace swfbytes;

QString SaveBytes(const QByteArray& bytes, const QString& name) {
    const QString path = e2e::MoviePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray PlaceWithCxform(int depth, int id, std::int32_t tx, std::int32_t ty, int rm, int gm,
                           int bm, int am, int ra = 0, int ga = 0, int ba = 0) {
    Bits b;
    b.U8(0x02 | 0x04 | 0x08);
    b.U16(depth);
    b.U16(id);
    Matrix(b, 1, 1, tx, ty);
    Cxform(b, rm, gm, bm, am, ra, ga, ba, 0);
    return Tag(26, b.bytes);
}

// Sprites three deep, each placement with its own colour transform.
QByteArray NestedMovie() {
    const QByteArray inner =
        SpriteTag(2, PlaceWithCxform(1, 1, 0, 0, 256, 0, 256, 256) + ShowFrame());
    const QByteArray middle =
        SpriteTag(3, PlaceWithCxform(1, 2, 200, 200, 256, 256, 128, 256, 0, 64, 0) +
                         Place(2, 1, 1200, 0) + ShowFrame());
    return Movie(Background(0xFFFFFF) + RectShape(1, 0, 0, 800, 800, 0xFFFFFFFF) + inner + middle +
                 PlaceWithCxform(1, 3, 200, 200, 256, 256, 256, 160) + Place(2, 3, 200, 1600) +
                 ShowFrame());
}

// Five frames moving a square and changing another's colour; the third frame stops the movie.
QByteArray HeldMovie() {
    QByteArray tags = Background(0xFFFFFF) + RectShape(1, 0, 0, 600, 600, 0xFF008000);
    tags += Place(1, 1, 200, 200) + ShowFrame();
    for (int f = 1; f < 5; ++f) {
        Bits move;
        move.U8(0x01 | 0x04);
        move.U16(1);
        Matrix(move, 1, 1, 200 + f * 600, 200 + f * 300);
        tags += Tag(26, move.bytes);
        if (f == 2)
            tags += Tag(12, QByteArray("\x07\x00", 2)); // stop
        tags += PlaceWithCxform(2, 1, 200, 2000, 256, 256, 256, 256, f * 50, 0, 0);
        tags += ShowFrame();
    }
    return Movie(tags);
}

// A DefineShape3 of one fill style (its bytes given) and the records the caller writes.
QByteArray OneFillShape(int id, const QByteArray& fill,
                        const std::function<void(Records&)>& write) {
    Bits b;
    b.U16(id);
    Rect(b, 0, 8000, 0, 6000);
    b.U8(1);
    b.Append(fill);
    b.U8(0);
    Records r(b, 1, 0);
    write(r);
    r.End();
    return Tag(32, b.bytes);
}

// A square whose right side is written after the others, then a stray edge from its corner to
// its middle: the fill does not close.
QByteArray OpenFillMovie() {
    Bits red;
    red.U8(0);
    red.Rgba(0xFFFF0000);
    const QByteArray shape =
        OneFillShape(1, red.bytes, [](Records& s) { OpenSquare(s, 400, 400, 4000); });
    return Movie(Background(0xFFFFFF) + shape + Place(1, 1) + ShowFrame(), 8, 400, 300);
}

// Black to red across the stage, placed with a colour transform that doubles red (it saturates
// half way) and with one that takes 128 from it.
QByteArray GradientCxformMovie() {
    Bits ramp;
    ramp.U8(0x10);
    Matrix(ramp, 6000 / 32768.0, 6000 / 32768.0, 4000, 1000);
    ramp.U8(2);
    ramp.U8(0);
    ramp.Rgba(0xFF000000);
    ramp.U8(255);
    ramp.Rgba(0xFFFF0000);
    const QByteArray shape =
        OneFillShape(1, ramp.bytes, [](Records& s) { s.Rectangle(0, 0, 8000, 2000, 1); });
    return Movie(Background(0xFFFFFF) + shape + PlaceWithCxform(1, 1, 0, 200, 512, 256, 256, 256) +
                     PlaceWithCxform(2, 1, 0, 3000, 256, 256, 256, 256, -128) + ShowFrame(),
                 8, 400, 300);
}

// A 40 x 40 pixel DefineBitsJPEG3 of one colour, premultiplied by its alpha plane, filling a
// square at (20, 20).
QByteArray JpegWithAlphaMovie() {
    image::DecodedDib dib = image::MakeBottomUpDib(40, 40, 24, 0);
    for (qsizetype i = 0; i + 2 < dib.bits.size(); i += 3) {
        dib.bits[i] = char(20);      // blue
        dib.bits[i + 1] = char(60);  // green
        dib.bits[i + 2] = char(100); // red
    }
    const QByteArray jpeg = image::WriteJpeg(dib, 100).value_or(QByteArray());
    Bits bitmap;
    bitmap.U16(1);
    bitmap.U32(std::uint32_t(jpeg.size()));
    bitmap.Append(jpeg);
    bitmap.Append(Zlib(QByteArray(40 * 40, char(160))));
    Bits shape;
    shape.U16(2);
    Rect(shape, 0, 800, 0, 800);
    shape.U8(1);
    shape.U8(0x41); // clipped bitmap
    shape.U16(1);
    Matrix(shape, 20, 20);
    shape.U8(0);
    Records r(shape, 1, 0);
    r.Rectangle(0, 0, 800, 800, 1);
    r.End();
    return Movie(Background(0xFFFFFF) + Tag(35, bitmap.bytes, true) + Tag(32, shape.bytes) +
                 Place(1, 2, 400, 400) + ShowFrame());
}

// Two SetBackgroundColor tags: the first stands.
QByteArray TwoBackgroundsMovie() {
    return Movie(Background(0x3366CC) + Background(0xFFCC00) +
                 RectShape(1, 0, 0, 800, 800, 0xFF008000) + Place(1, 1, 400, 400) + ShowFrame());
}

// A shape definition cut short between good tags: it is left out, the rest drawn.
QByteArray BadTagMovie() {
    QByteArray cut = Tag(32, QByteArray(4, '\0'));
    cut[2] = 2;
    return Movie(Background(0xFFFFFF) + RectShape(1, 0, 0, 800, 800, 0xFF008000) + cut +
                 Place(1, 1, 400, 400) + Place(2, 2, 1600, 400) + ShowFrame());
}

// A file cut in its second frame, its header giving more bytes than it holds.
QByteArray CutMovie() {
    QByteArray file = Movie(Background(0xFFFFFF) + RectShape(1, 0, 0, 800, 800, 0xFFC00000) +
                            Place(1, 1, 400, 400) + ShowFrame());
    file.chop(2); // End
    file += Place(2, 1, 1600, 400).left(5);
    const std::uint32_t length = std::uint32_t(file.size() + 100);
    for (int i = 0; i < 4; ++i)
        file[4 + i] = char((length >> (8 * i)) & 0xFF);
    return file;
}

// A text field of the device font "_sans" 100 pixels high showing "H".
QByteArray DeviceTextMovie() {
    return Movie(Background(0xFFFFFF) + DeviceFontTag(1, "_sans") +
                 TextFieldTag(2, 1, 2000, "H", 4000, 3000, false, false) + Place(1, 2) +
                 ShowFrame());
}

// The rows from the first to the last that hold a dark pixel.
int InkHeight(const QImage& image) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    return top < 0 ? 0 : bottom + 1 - top;
}

} // namespace

// Device-font text is as large in our player as in the browser player: a text's height is the
// em square of the face either draws it with (the faces differ, so their capitals by a few
// pixels).
TEST(PlayerMovies, OwnPlayerSizesDeviceFontTextAsTheBrowserPlayer) {
    E2E_REQUIRE_TOOLS();
    const QString path = SaveBytes(DeviceTextMovie(), QStringLiteral("device-text.swf"));
    EXPECT_TRUE(e2e::Parse(path).ok);
    const e2e::Played played = e2e::Play(path);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    const e2e::PlayerComparison c = e2e::CompareWithOwnPlayer(path, played);
    ASSERT_TRUE(c.compared) << c.why.toStdString();
    const int theirs = InkHeight(played.screenshot), ours = InkHeight(c.ours);
    EXPECT_GT(theirs, 60);
    EXPECT_NEAR(ours, theirs, 4);
}

// Movies other tools leave: a JPEG with an alpha plane, two background colours, a tag that does
// not read and a file cut short. The broken ones are not parsed whole: they are broken on
// purpose.
TEST(PlayerMovies, OwnPlayerDrawsAlphaJpegsBackgroundsAndBrokenFiles) {
    E2E_REQUIRE_TOOLS();
    const QStringList whole{
        SaveBytes(JpegWithAlphaMovie(), QStringLiteral("jpeg-alpha.swf")),
        SaveBytes(TwoBackgroundsMovie(), QStringLiteral("two-backgrounds.swf"))};
    for (const QString& path : whole)
        EXPECT_TRUE(e2e::Parse(path).ok) << path.toStdString();
    const QStringList broken{SaveBytes(BadTagMovie(), QStringLiteral("bad-tag.swf")),
                             SaveBytes(CutMovie(), QStringLiteral("cut-file.swf"))};
    // The canvas renderer multiplies premultiplied bitmap colours by their alpha again.
    e2e::PlayOptions webgl;
    webgl.renderer = QStringLiteral("webgl");
    std::vector<e2e::Played> played = e2e::PlayAll({whole[0]}, webgl);
    const std::vector<e2e::Played> rest = e2e::PlayAll({whole[1], broken[0], broken[1]});
    played.insert(played.end(), rest.begin(), rest.end());
    const QStringList paths = whole + broken;
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_TRUE(played[i].ok) << paths[qsizetype(i)].toStdString() << ": "
                                  << played[i].error.toStdString();
        e2e::ExpectSameAsOwnPlayer(paths[qsizetype(i)], played[i]);
    }
    // The fills the players agree on: the JPEG over white, the first background, the square
    // after the broken tag and the square of the cut file.
    const QRgb jpeg = played[0].Pixel(40, 40); // (100, 60, 20) at 160 over white
    EXPECT_NEAR(qRed(jpeg), 195, 6);
    EXPECT_NEAR(qGreen(jpeg), 155, 6);
    EXPECT_NEAR(qBlue(jpeg), 115, 6);
    EXPECT_EQ(played[1].Pixel(5, 5), qRgb(0x33, 0x66, 0xCC));
    EXPECT_EQ(played[2].Pixel(40, 40), qRgb(0, 0x80, 0));
    EXPECT_EQ(played[3].Pixel(40, 40), qRgb(0xC0, 0, 0));
}

TEST(PlayerMovies, OwnPlayerDrawsNestedSpritesAndAHeldFrame) {
    E2E_REQUIRE_TOOLS();
    const QStringList paths{SaveBytes(NestedMovie(), QStringLiteral("nested-sprites.swf")),
                            SaveBytes(HeldMovie(), QStringLiteral("held-frame.swf"))};
    for (const QString& path : paths)
        EXPECT_TRUE(e2e::Parse(path).ok) << path.toStdString();
    const std::vector<e2e::Played> played = e2e::PlayAll(paths);
    e2e::ExpectSameAsOwnPlayer(paths[0], played[0]);
    e2e::ExpectSameAsOwnPlayer(paths[1], played[1], 2);
    for (const auto& p : played)
        EXPECT_TRUE(p.ok) << p.error.toStdString();
}

TEST(PlayerMovies, OwnPlayerJoinsOpenFillsAndTintsGradientPixels) {
    E2E_REQUIRE_TOOLS();
    const QStringList paths{
        SaveBytes(OpenFillMovie(), QStringLiteral("open-fill.swf")),
        SaveBytes(GradientCxformMovie(), QStringLiteral("gradient-cxform.swf"))};
    for (const QString& path : paths)
        EXPECT_TRUE(e2e::Parse(path).ok) << path.toStdString();
    const std::vector<e2e::Played> played = e2e::PlayAll(paths);
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(played[i].ok) << played[i].error.toStdString();
        e2e::ExpectSameAsOwnPlayer(paths[i], played[i]);
    }
}
