// Movies for our own player's comparison with the browser player that the other checks do not
// write: sprites nested with colour transforms, and a frame in the middle of a movie (where a
// second character placed on a taken depth is not placed). Their bytes are written field by
// field, as another authoring program would leave them. 9-slice sprites are not compared: the
// browser player scales a sprite with a scaling grid whole.
#include "E2E.h"
#include "PlayerComparison.h"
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

} // namespace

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
