// Filters, blend modes and cached bitmaps in whole movies: each movie is played by the browser
// player and drawn by our own, and the two pictures are compared pixel by pixel.
#include "E2E.h"
#include "PlayerComparison.h"
#include "StageProbes.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "tests/platform/player/SwfFilterBytes.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// A rectangle of `w` x `h` twips from (x, y) in a colour 0xAARRGGBB.
std::shared_ptr<clsSWFTagDefineShape> Rect(clsSWFAdmin& swf, std::uint32_t argb, std::int32_t x,
                                           std::int32_t y, std::int32_t w, std::int32_t h) {
    auto shape = swf.GetNewShape(3, nullptr);
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(0);
    const auto color = static_cast<std::int32_t>((argb & 0xFF000000u) | (argb & 0xFF) << 16 |
                                                 (argb & 0xFF00) | (argb >> 16 & 0xFF));
    std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(color);
    shape->AddNewFillStyle(style);
    auto& r = *shape->ShapeRecords();
    r.SetFill0(1);
    r.MovePenTo(x, y);
    r.DrawLineTo(x + w, y);
    r.DrawLineTo(x + w, y + h);
    r.DrawLineTo(x, y + h);
    r.DrawLineTo(x, y);
    swf.AddTag(1, shape, true);
    return shape;
}

std::shared_ptr<clsSWFTagPlaceObject> PlaceWith(std::int32_t id, std::int32_t depth, std::int32_t x,
                                                std::int32_t y) {
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID(id);
    p->Depth(depth);
    p->SetMatrix(1, 1, 0, x, y, 0, 0, 0, 0);
    return p;
}

// How far our picture of a movie is from the browser player's: the pixels whose colours differ
// by more than the tolerance, and the largest difference.
struct Difference {
    int pixels = 0;
    int differing = 0;
    int largest = 0;
};

Difference Compare(const QString& path, const e2e::Played& played) {
    Difference d;
    const e2e::PlayerComparison c = e2e::CompareWithOwnPlayer(path, played);
    EXPECT_TRUE(c.compared) << c.why.toStdString();
    if (!c.compared)
        return d;
    const QImage theirs = played.screenshot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < theirs.height(); ++y)
        for (int x = 0; x < theirs.width(); ++x) {
            const QRgb a = theirs.pixel(x, y), b = c.ours.pixel(x, y);
            const int dist = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            ++d.pixels;
            d.differing += dist > e2e::kPlayerTolerance;
            d.largest = std::max(d.largest, dist);
        }
    const QString name = QFileInfo(path).completeBaseName();
    std::printf("own player: %s: %d of %d pixels differ, by at most %d\n", qPrintable(name),
                d.differing, d.pixels, d.largest);
    if (qEnvironmentVariableIsSet("QUILLO_E2E_KEEP")) {
        c.ours.save(e2e::MoviePath(name + QStringLiteral("-ours.png")));
        played.screenshot.save(e2e::MoviePath(name + QStringLiteral("-theirs.png")));
    }
    return d;
}

// Filtered pictures agree with the browser player's but for a few soft pixels: its blur passes
// sample between pixels, ours weigh whole pixels.
void ExpectClose(const Difference& d) {
    EXPECT_LE(d.differing, d.pixels / 100);
    EXPECT_LE(d.largest, 48);
}

// One movie per case: a background, then the case's placements over it.
struct Case {
    const char* name;
    std::function<void(clsSWFAdmin&)> build;
};

std::vector<Difference> PlayAndCompare(const QStringList& paths) {
    // The player draws filters only with its GPU renderer (over WebGL here).
    e2e::PlayOptions options;
    options.renderer = QStringLiteral("wgpu-webgl");
    const std::vector<e2e::Played> played = e2e::PlayAll(paths, options);
    std::vector<Difference> out;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(played[std::size_t(i)].ok) << played[std::size_t(i)].error.toStdString();
        out.push_back(Compare(paths[i], played[std::size_t(i)]));
    }
    return out;
}

// Movies written by our own writer, one per case.
std::vector<Difference> PlayAndCompare(const std::vector<Case>& cases) {
    QStringList paths;
    for (const Case& c : cases) {
        e2e::StageMovie m(8);
        c.build(m.swf);
        paths << e2e::Save(m.swf, QString::fromLatin1(c.name) + QStringLiteral(".swf"));
        const e2e::Parsed parsed = e2e::Parse(paths.back());
        EXPECT_TRUE(parsed.ok) << c.name << ": " << parsed.error.toStdString();
    }
    return PlayAndCompare(paths);
}

// Movies laid out byte by byte: name and the movie's tags.
std::vector<Difference> PlayAndCompare(const std::vector<std::pair<QString, QByteArray>>& movies) {
    QStringList paths;
    for (const auto& [name, tags] : movies) {
        paths << e2e::MoviePath(name + QStringLiteral(".swf"));
        QFile f(paths.back());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(swfbytes::Movie(swfbytes::Background(0xFFFFFF) + tags));
    }
    return PlayAndCompare(paths);
}

// A red square with `set`'s filters on a white stage, beside an unfiltered grey bar.
std::function<void(clsSWFAdmin&)> Filtered(std::function<void(clsFilterData&)> set) {
    return [set](clsSWFAdmin& swf) {
        const auto bar = Rect(swf, 0xFF808080, 0, 0, 4000, 400);
        const auto square = Rect(swf, 0xFFE02020, 0, 0, 1200, 1200);
        swf.AddPlaceObj(1, PlaceWith(bar->ID(), 1, 0, 2400));
        auto p = PlaceWith(square->ID(), 2, 1400, 800);
        auto filters = std::make_shared<clsFilterData>();
        set(*filters);
        p->inFilter(filters);
        swf.AddPlaceObj(1, p);
    };
}

TEST(FilterMovies, ShadowsGlowsBlursAndBevels) {
    E2E_REQUIRE_TOOLS();
    const std::vector<Case> cases = {
        {"blur-one-pass", Filtered([](clsFilterData& f) {
             f.blBlur(true);
             f.fltBlur()->BlurX(8);
             f.fltBlur()->BlurY(4);
             f.fltBlur()->Passes(1);
         })},
        {"blur-three-passes", Filtered([](clsFilterData& f) {
             f.blBlur(true);
             f.fltBlur()->BlurX(6);
             f.fltBlur()->BlurY(6);
             f.fltBlur()->Passes(3);
         })},
        {"drop-shadow", Filtered([](clsFilterData& f) { f.blDropShadow(true); })},
        {"drop-shadow-inner", Filtered([](clsFilterData& f) {
             f.blDropShadow(true);
             f.fltDropShadow()->blInner(true);
             f.fltDropShadow()->Distance(6);
         })},
        {"drop-shadow-knockout", Filtered([](clsFilterData& f) {
             f.blDropShadow(true);
             f.fltDropShadow()->blKnockout(true);
             f.fltDropShadow()->DropShadowColor(0x0000FF);
         })},
        {"glow", Filtered([](clsFilterData& f) { f.blGlow(true); })},
        {"glow-inner-strong", Filtered([](clsFilterData& f) {
             f.blGlow(true);
             f.fltGlow()->blInner(true);
             f.fltGlow()->Strength(3);
             f.fltGlow()->GlowColor(0x00FF00);
         })},
        {"bevel", Filtered([](clsFilterData& f) {
             f.blBevel(true);
             f.fltBevel()->Distance(4);
             f.fltBevel()->BlurX(4);
             f.fltBevel()->BlurY(4);
         })},
        {"bevel-outer", Filtered([](clsFilterData& f) {
             f.blBevel(true);
             f.fltBevel()->blInner(false);
             f.fltBevel()->Distance(4);
         })},
        {"bevel-full", Filtered([](clsFilterData& f) {
             f.blBevel(true);
             f.fltBevel()->blOnTop(true);
             f.fltBevel()->Distance(3);
             f.fltBevel()->ShadowColor(0x000080);
         })},
        {"colour-matrix", Filtered([](clsFilterData& f) {
             f.blColorMatrix(true);
             // Red and blue swapped, green from red at half, 40 added to blue.
             const float cells[20] = {0, 0, 1, 0, 0,  0.5f, 0, 0, 0, 0,
                                      1, 0, 0, 0, 40, 0,    0, 0, 1, 0};
             f.fltColorMatrix()->SetMatrixTbl(std::span<const float, 20>(cells));
         })},
        {"shadow-blur-glow", Filtered([](clsFilterData& f) {
             f.blDropShadow(true);
             f.blBlur(true);
             f.blGlow(true);
             f.fltGlow()->GlowColor(0x2020FF);
         })},
    };
    for (const Difference& d : PlayAndCompare(cases))
        ExpectClose(d);
}

using namespace swfbytes;

// Stripes of four colours across the stage with a translucent white band over them: ids 1 to 5.
QByteArray Stripes() {
    const std::uint32_t colours[4] = {0xFFE03030, 0xFF30C040, 0xFF3050E0, 0xFF808080};
    QByteArray tags;
    for (int i = 0; i < 4; ++i)
        tags += RectShape(i + 1, 0, 0, 1000, 3000, colours[i]) + Place(i + 1, i + 1, i * 1000);
    tags += RectShape(5, 0, 0, 4000, 600, 0x80FFFFFF) + Place(5, 5, 0, 1200);
    return tags;
}

// Sprite 10: an opaque blue square with a translucent yellow one over its corner.
QByteArray Picture() {
    return RectShape(6, 0, 0, 800, 800, 0xFF2090D0) +
           RectShape(7, 400, 400, 1200, 1200, 0x80F0D020) +
           SpriteTag(10, Place(1, 6) + Place(2, 7) + ShowFrame());
}

TEST(FilterMovies, NestedFilteredSpritesAndCachedBitmaps) {
    E2E_REQUIRE_TOOLS();
    const QByteArray inner =
        Picture() +
        SpriteTag(11, Place3(1, 10, 200, 200,
                             FilterList({DropShadowFilter(0xFF000000, 4, 4, 0.785, 4, 1)})) +
                          ShowFrame());
    const std::vector<std::pair<QString, QByteArray>> movies = {
        {QStringLiteral("nested-filters"),
         Stripes() + inner +
             Place3(10, 11, 1000, 600,
                    FilterList({BlurFilter(3, 3, 1), GlowFilter(0xFF00FF00, 6, 6, 2)})) +
             ShowFrame()},
        {QStringLiteral("scaled-nested-filters"),
         Stripes() + inner +
             Place3(10, 11, 400, 200, FilterList({BlurFilter(2, 2, 2)}), -1, -1, 1.5) +
             ShowFrame()},
        {QStringLiteral("cached-bitmap"),
         Stripes() + Picture() + Place3(10, 10, 1010, 610, {}, -1, 1) + ShowFrame()},
    };
    for (const Difference& d : PlayAndCompare(movies))
        ExpectClose(d);
}

TEST(FilterMovies, EveryBlendModeOverAPattern) {
    E2E_REQUIRE_TOOLS();
    std::vector<std::pair<QString, QByteArray>> movies;
    for (int mode = 1; mode <= 14; ++mode) {
        // In a group (a sprite blended as a layer) over a light box, and straight on the stage.
        const QByteArray group =
            RectShape(12, 0, 0, 1800, 1500, 0xFFF0F0F0) +
            SpriteTag(13, Place(1, 12) + Place3(2, 10, 200, 200, {}, mode) + ShowFrame());
        movies.emplace_back(QStringLiteral("blend-%1").arg(mode),
                            Stripes() + Picture() + group + Place3(10, 13, 200, 200, {}, 2) +
                                Place3(11, 10, 2400, 1400, {}, mode) + ShowFrame());
    }
    for (const Difference& d : PlayAndCompare(movies))
        ExpectClose(d);
}

// A square of `side` twips from (x, y) filled with a gradient (0x10 linear, 0x12 radial) that
// spans it, through stops of ratio and 0xAARRGGBB.
QByteArray GradientSquare(int id, int type, std::int32_t x, std::int32_t y, std::int32_t side,
                          const std::vector<std::pair<int, std::uint32_t>>& stops) {
    Bits b;
    b.U16(id);
    Rect(b, x, x + side, y, y + side);
    b.U8(1);
    b.U8(type);
    Matrix(b, side / 32768.0, side / 32768.0, x + side / 2, y + side / 2);
    b.U8(int(stops.size()));
    for (const auto& [ratio, argb] : stops) {
        b.U8(ratio);
        b.Rgba(argb);
    }
    b.U8(0);
    Records r(b, 1, 0);
    r.Rectangle(x, y, x + side, y + side, 1);
    r.End();
    return Tag(32, b.bytes);
}

// PlaceObject3 of a new character with a colour transform, a blend mode and the cached-bitmap
// byte.
QByteArray Place3Cxform(int depth, int id, std::int32_t tx, std::int32_t ty, int am, int blend,
                        bool cached) {
    Bits b;
    b.U8(0x02 | 0x04 | 0x08);
    b.U8(0x02 | (cached ? 0x04 : 0));
    b.U16(depth);
    b.U16(id);
    Matrix(b, 1, 1, tx, ty);
    Cxform(b, 256, 256, 256, am);
    b.U8(blend);
    if (cached)
        b.U8(1);
    return Tag(70, b.bytes, true);
}

// A group faded by its colour transform over stripes: two children overlapping with translucent
// gradient fills. With the layer blend mode the group is flattened first and the whole faded
// once, as when it is cached as a bitmap: where the children overlap, the lower one shows only
// through the upper one's translucent rim, never through its opaque side. The browser player
// fades each child of a layer alone, as if the mode were normal (its known fault), but flattens a
// cached group: so our layer is compared with its cached group, and both our cached group and
// our normal group with its own.
TEST(FilterMovies, ALayerFadesItsGroupAsOnePicture) {
    E2E_REQUIRE_TOOLS();
    const QByteArray group =
        GradientSquare(20, 0x12, 0, 0, 2000,
                       {{0, 0xFFE03030}, {160, 0xC0E0A030}, {255, 0x30E0A030}}) +
        GradientSquare(21, 0x10, 1000, 600, 2000,
                       {{0, 0xFF2040E0}, {128, 0x902060E0}, {255, 0x2020C0E0}}) +
        SpriteTag(22, Place(1, 20) + Place(2, 21) + ShowFrame());
    const struct {
        const char* name;
        int blend;
        bool cached;
    } placements[] = {
        {"layer-faded", 2, false}, {"cached-faded", 1, true}, {"normal-faded", 1, false}};
    QStringList paths;
    for (const auto& p : placements) {
        paths << e2e::MoviePath(QString::fromLatin1(p.name) + QStringLiteral(".swf"));
        QFile f(paths.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(swfbytes::Movie(swfbytes::Background(0xFFFFFF) + Stripes() + group +
                                Place3Cxform(10, 22, 200, 200, 128, p.blend, p.cached) +
                                ShowFrame()));
    }
    // The player draws blend modes and cached bitmaps only with its GPU renderer (over WebGL).
    e2e::PlayOptions options;
    options.renderer = QStringLiteral("wgpu-webgl");
    const std::vector<e2e::Played> played = e2e::PlayAll(paths, options);
    for (const e2e::Played& p : played)
        ASSERT_TRUE(p.ok) << p.error.toStdString();
    e2e::ExpectSameAsOwnPlayer(paths[1], played[1]);
    e2e::ExpectSameAsOwnPlayer(paths[2], played[2]);

    const player::ReadResult layer = player::LoadSwfFile(paths[0]);
    ASSERT_TRUE(layer.movie) << layer.error.toStdString();
    const e2e::PlayerComparison c = e2e::ComparePictures(
        player::SwfRenderer(layer.movie).Render(played[1].screenshot.size(), 0, {}), played[1]);
    ASSERT_TRUE(c.compared) << c.why.toStdString();
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differingEdge, c.pixels / 100);
}

} // namespace
