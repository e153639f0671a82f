#include "SwfFilterBytes.h"
#include "platform/player/SwfFilters.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"

#include <gtest/gtest.h>

#include <random>

using namespace player;
using namespace swfbytes;

namespace {

constexpr double kQuarterTurn = 0.7853981633974483; // 45 degrees

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The first placement of the movie's first frame.
PlaceOp FirstPlacement(const QByteArray& tags) {
    const ReadResult read = ReadSwf(Movie(tags));
    EXPECT_TRUE(read.movie) << read.error.toStdString();
    if (!read.movie)
        return {};
    for (const PlaceOp& op : read.movie->timeline.frames.front().ops)
        if (op.kind == PlaceOp::Place)
            return op;
    ADD_FAILURE() << "no placement";
    return {};
}

// A frame drawn at 1:1 on white, unpremultiplied.
QImage Draw(const QByteArray& tags, double scale = 1) {
    const ReadResult read = ReadSwf(Movie(Background(0xFFFFFF) + tags));
    EXPECT_TRUE(read.movie) << read.error.toStdString();
    if (!read.movie)
        return {};
    SwfRenderer renderer(read.movie);
    RenderOptions options;
    options.scale = scale;
    return renderer.Render(QSize(int(200 * scale), int(150 * scale)), 0, options)
        .convertToFormat(QImage::Format_ARGB32);
}

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// A 9 x 9 picture: columns of different colours, opaque.
QImage Columns() {
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, qRgb(x * 20, 100, 200 - x * 20));
    return image;
}

Filter Convolution(std::vector<float> cells, float divisor, float bias, bool clamp,
                   bool preserveAlpha, QRgb defaultColor = 0) {
    Filter f;
    f.kind = Filter::Convolution;
    f.matrixX = f.matrixY = 3;
    f.matrix = std::move(cells);
    f.divisor = divisor;
    f.bias = bias;
    f.clamp = clamp;
    f.preserveAlpha = preserveAlpha;
    f.defaultColor = defaultColor;
    return f;
}

} // namespace

// A drop shadow as the writer lays it out (black, blur 4 and 4, 45 degrees, distance 4,
// strength 1, one pass, composite source), and every other kind as other writers leave them.
TEST(SwfFilterReader, ReadsEveryFilterKindOfAPlacement) {
    const QByteArray shadow = Hex("000000 00ff 00000400 00000400 10c90000 00000400 0001 21");
    const QByteArray list = FilterList({
        shadow,
        BlurFilter(2, 3, 3),
        GlowFilter(0x80FF0000, 10, 10, 2.5, {.inner = true, .knockout = true, .passes = 2}),
        BevelFilter(0xFFFFFFFF, 0xFF000080, 4, 4, kQuarterTurn, 5, 1,
                    {.compositeSource = false, .onTop = true, .passes = 15}),
        GradientFilter(false, {{0x00FFFFFF, 0}, {0xFFFF0000, 255}}, 6, 6, 0, 0, 1),
        ConvolutionFilter(3, 2, 9, 128, {1, 2, 3, 4, 5, 6}, 0xFF00FF00, false, true),
        ColorMatrixFilter({1, 0, 0, 0, 10, 0, 1, 0, 0, 20, 0, 0, 1, 0, 30, 0, 0, 0, 1, 40}),
        GradientFilter(true, {{0xFFFFFFFF, 0}, {0x00000000, 128}, {0xFF000000, 255}}, 2, 2, 1, 2, 3,
                       {.inner = true}),
    });
    const PlaceOp op = FirstPlacement(RectShape(1, 0, 0, 200, 200, 0xFFFF0000) +
                                      Place3(1, 1, 0, 0, list, 3, 1) + ShowFrame());
    ASSERT_TRUE(op.filters);
    const std::vector<Filter>& f = *op.filters;
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(op.blend, BlendMode::Multiply);
    EXPECT_EQ(op.cacheAsBitmap, true);

    EXPECT_EQ(f[0].kind, Filter::DropShadow);
    EXPECT_EQ(f[0].colors.front().color, qRgba(0, 0, 0, 255));
    EXPECT_EQ(f[0].blurX, 4);
    EXPECT_EQ(f[0].blurY, 4);
    EXPECT_NEAR(f[0].angle, kQuarterTurn, 1e-4);
    EXPECT_EQ(f[0].distance, 4);
    EXPECT_EQ(f[0].strength, 1);
    EXPECT_TRUE(f[0].compositeSource);
    EXPECT_FALSE(f[0].inner || f[0].knockout);
    EXPECT_EQ(f[0].passes, 1);

    EXPECT_EQ(f[1].kind, Filter::Blur);
    EXPECT_EQ(f[1].blurY, 3);
    EXPECT_EQ(f[1].passes, 3);

    EXPECT_EQ(f[2].kind, Filter::Glow);
    EXPECT_EQ(f[2].colors.front().color, qRgba(255, 0, 0, 128));
    EXPECT_EQ(f[2].strength, 2.5);
    EXPECT_TRUE(f[2].inner && f[2].knockout && f[2].compositeSource);
    EXPECT_EQ(f[2].passes, 2);

    EXPECT_EQ(f[3].kind, Filter::Bevel);
    EXPECT_EQ(f[3].colors[0].color, qRgba(255, 255, 255, 255)); // highlight first
    EXPECT_EQ(f[3].colors[1].color, qRgba(0, 0, 128, 255));
    EXPECT_EQ(f[3].distance, 5);
    EXPECT_TRUE(f[3].onTop);
    EXPECT_FALSE(f[3].compositeSource);
    EXPECT_EQ(f[3].passes, 15);

    EXPECT_EQ(f[4].kind, Filter::GradientGlow);
    ASSERT_EQ(f[4].colors.size(), 2u);
    EXPECT_EQ(f[4].colors[1].ratio, 1);
    EXPECT_EQ(f[4].colors[1].color, qRgba(255, 0, 0, 255));

    EXPECT_EQ(f[5].kind, Filter::Convolution);
    EXPECT_EQ(f[5].matrixX, 3);
    EXPECT_EQ(f[5].matrixY, 2);
    EXPECT_EQ(f[5].matrix, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(f[5].divisor, 9);
    EXPECT_EQ(f[5].bias, 128);
    EXPECT_EQ(f[5].defaultColor, qRgba(0, 255, 0, 255));
    EXPECT_FALSE(f[5].clamp);
    EXPECT_TRUE(f[5].preserveAlpha);

    EXPECT_EQ(f[6].kind, Filter::ColorMatrix);
    ASSERT_EQ(f[6].matrix.size(), 20u);
    EXPECT_EQ(f[6].matrix[19], 40);

    EXPECT_EQ(f[7].kind, Filter::GradientBevel);
    EXPECT_EQ(f[7].colors.size(), 3u);
    EXPECT_EQ(f[7].strength, 3);
}

TEST(SwfFilterReader, BlendModesOutsideTheKnownOnesDrawAsNormal) {
    for (const auto& [byte, mode] :
         std::vector<std::pair<int, BlendMode>>{{0, BlendMode::Normal},
                                                {1, BlendMode::Normal},
                                                {2, BlendMode::Layer},
                                                {12, BlendMode::Erase},
                                                {14, BlendMode::HardLight},
                                                {15, BlendMode::Normal},
                                                {255, BlendMode::Normal}}) {
        const PlaceOp op = FirstPlacement(RectShape(1, 0, 0, 200, 200, 0xFFFF0000) +
                                          Place3(1, 1, 0, 0, {}, byte) + ShowFrame());
        EXPECT_EQ(op.blend, mode) << byte;
    }
}

// A broken filter record leaves its placement out; the rest of the movie reads.
TEST(SwfFilterReader, SkipsPlacementsWithBrokenFilterRecords) {
    const QByteArray shape = RectShape(1, 0, 0, 200, 200, 0xFFFF0000);
    const struct {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"unknown kind", Hex("01 09 00000000")},
        {"fewer filters than counted", FilterList({BlurFilter(1, 1, 1)}).replace(0, 1, "\x03")},
        {"convolution cells past the tag", Hex("01 05 0f0f 0000803f 00000000 0000803f")},
        {"colour matrix cut short", Hex("01 06 0000803f 00000000")},
        {"gradient stops cut short", Hex("01 04 05 ffffffff")},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadSwf(Movie(shape + Place3(1, 1, 0, 0, c.list) + ShowFrame()));
        ASSERT_TRUE(r.movie) << c.name << ": " << r.error.toStdString();
        EXPECT_NE(r.movie->Find(1), nullptr) << c.name;
        EXPECT_TRUE(r.movie->timeline.frames.at(0).ops.empty()) << c.name;
    }
}

TEST(SwfFilters, BlurPassesWidenAsThePlayersDo) {
    const struct {
        double size;
        int passes;
        std::vector<int> widths;
    } cases[] = {
        {4, 1, {4}},
        {6, 3, {6, 7, 4}}, // 1.0, 2.1 and 2.7 times the size in all
        {0, 2, {0, 0}},    // nothing to blur
        {4, 0, {}},        // no pass, no blur
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlurPassWidths(c.size, c.passes), c.widths) << c.size << " " << c.passes;
    EXPECT_EQ(BlurPassWidths(2, 40).size(), 15u);
}

TEST(SwfFilters, GrowTheDrawnAreaAtTheStageScale) {
    Filter blur;
    blur.blurX = 4;
    blur.blurY = 2;
    EXPECT_EQ(FilterGrowth(blur, 2), QMargins(8, 4, 8, 4));
    blur.blurX = 1000; // at most 255 stage pixels
    EXPECT_EQ(FilterGrowth(blur, 2).left(), 510);
    blur.blurX = 4;
    Filter shadow;
    shadow.kind = Filter::DropShadow;
    shadow.blurX = shadow.blurY = 0;
    shadow.distance = 5;
    EXPECT_EQ(FilterGrowth(shadow, 1), QMargins(0, 0, 5, 0)); // toward the angle only
    shadow.kind = Filter::Bevel;
    EXPECT_EQ(FilterGrowth(shadow, 1), QMargins(5, 0, 5, 0));
    shadow.kind = Filter::DropShadow;
    shadow.inner = true; // an inner shadow stays inside
    EXPECT_EQ(FilterGrowth(shadow, 1), QMargins());
    Filter matrix;
    matrix.kind = Filter::ColorMatrix;
    EXPECT_EQ(FilterGrowth({blur, shadow, matrix, blur}, 1), QMargins(8, 4, 8, 4));
}

// Each filter around a red square of 60 px at (20, 20) on white.
TEST(SwfFilters, DrawEachKindAroundTheSquare) {
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    struct Probe {
        int x, y;
        QRgb color;
        int tolerance = 4;
    };
    const struct {
        const char* name;
        QByteArray filter;
        std::vector<Probe> probes;
    } cases[] = {
        {"blur",
         BlurFilter(8, 8, 1),
         {{50, 50, red}, {19, 50, qRgb(255, 128, 128), 40}, {10, 50, white}}},
        {"shadow to the right",
         DropShadowFilter(0xFF000000, 0, 0, 0, 4, 1),
         {{50, 50, red}, {82, 50, black}, {18, 50, white}}},
        {"inner shadow",
         DropShadowFilter(0xFF000000, 0, 0, 0, 4, 1, {.inner = true}),
         {{21, 50, black}, {78, 50, red}, {50, 50, red}, {82, 50, white}}},
        {"knocked-out shadow",
         DropShadowFilter(0xFF0000FF, 0, 0, 0, 4, 1, {.knockout = true}),
         {{50, 50, white}, {82, 50, qRgb(0, 0, 255)}}},
        {"shadow without its object",
         DropShadowFilter(0xFF000000, 0, 0, 0, 4, 1, {.compositeSource = false}),
         {{50, 50, black}, {82, 50, black}, {21, 50, white}}},
        {"glow",
         GlowFilter(0xFF00FF00, 4, 4, 2),
         {{50, 50, red}, {19, 50, qRgb(64, 255, 64), 12}, {4, 50, white}}},
        {"inner bevel",
         BevelFilter(0xFFFFFFFF, 0xFF000000, 0, 0, kQuarterTurn, 3, 1, {.inner = true}),
         {{21, 50, white},
          {50, 21, white},
          {78, 50, black},
          {50, 78, black},
          {50, 50, red},
          {18, 50, white}}},
        {"outer bevel",
         BevelFilter(0xFF00FF00, 0xFF000000, 0, 0, kQuarterTurn, 3, 1),
         {{50, 50, red}, {18, 50, qRgb(0, 255, 0)}, {81, 50, black}}},
        {"gradient glow",
         GradientFilter(false, {{0x00FFFFFF, 0}, {0xFF0000FF, 255}}, 8, 8, 0, 0, 100),
         {{50, 50, red}, {19, 50, qRgb(0, 0, 255)}, {10, 50, white}}},
        {"gradient bevel",
         GradientFilter(true, {{0xFFFFFF00, 0}, {0x00000000, 128}, {0xFF00FFFF, 255}}, 0, 0,
                        kQuarterTurn, 3, 1, {.inner = true}),
         {{21, 50, qRgb(255, 255, 0)}, {78, 50, qRgb(0, 255, 255)}, {50, 50, red}}},
    };
    for (const auto& c : cases) {
        const QImage image = Draw(RectShape(1, 0, 0, 1200, 1200, 0xFFFF0000) +
                                  Place3(1, 1, 400, 400, FilterList({c.filter})) + ShowFrame());
        for (const Probe& p : c.probes)
            EXPECT_LE(Distance(image.pixel(p.x, p.y), p.color), p.tolerance)
                << c.name << " at " << p.x << "," << p.y << ": " << std::hex
                << image.pixel(p.x, p.y);
    }
}

// The filter works at the stage's scale: a blur of 8 stage pixels reaches 16 pixels at 2:1.
TEST(SwfFilters, ScaleWithTheStage) {
    const QByteArray tags = RectShape(1, 0, 0, 1200, 1200, 0xFFFF0000) +
                            Place3(1, 1, 400, 400, FilterList({BlurFilter(8, 8, 1)})) + ShowFrame();
    const QImage one = Draw(tags), two = Draw(tags, 2);
    EXPECT_LE(Distance(one.pixel(17, 50), two.pixel(34, 100)), 12);
    EXPECT_LE(Distance(one.pixel(22, 50), two.pixel(44, 100)), 12);
}

// A blur of 100 pixels in 15 passes reaches 700 pixels round the square: its layer of two
// million pixels would take 34 passes over each. The square is drawn, sharp, instead.
TEST(SwfFilters, PassOverFiltersTooCostlyForAFrame) {
    const QImage wide =
        Draw(RectShape(1, 0, 0, 1200, 1200, 0xFFFF0000) +
             Place3(1, 1, 400, 400, FilterList({BlurFilter(100, 100, 15)}), 3) + ShowFrame());
    EXPECT_EQ(wide.pixel(50, 50), qRgb(255, 0, 0)); // multiplied over white
    EXPECT_EQ(wide.pixel(18, 50), qRgb(255, 255, 255));
    const QImage fewer =
        Draw(RectShape(1, 0, 0, 1200, 1200, 0xFFFF0000) +
             Place3(1, 1, 400, 400, FilterList({BlurFilter(100, 100, 1)})) + ShowFrame());
    EXPECT_NE(fewer.pixel(18, 50), qRgb(255, 255, 255));
}

// Sprites that each place the one below them twice, with a glow, thirty levels deep: drawn in
// full, a frame would take two to the thirtieth layers and blurs. The frame's work is bounded;
// the square at the bottom is still drawn where the budget reaches.
TEST(SwfFilters, NestedFilteredSpritesTakeABoundedFrame) {
    QByteArray tags = RectShape(1, 0, 0, 200, 200, 0xFFFF0000);
    const QByteArray glow = FilterList({GlowFilter(0xFF0000FF, 4, 4, 1)});
    for (int id = 2; id <= 31; ++id)
        tags += SpriteTag(id, Place3(1, id - 1, 0, 0, glow) + Place3(2, id - 1, 20, 20, glow) +
                                  ShowFrame());
    tags += Place3(1, 31, 400, 400, QByteArray()) + ShowFrame();
    const ReadResult read = ReadSwf(Movie(Background(0xFFFFFF) + tags));
    ASSERT_TRUE(read.movie) << read.error.toStdString();
    // The whole budget, and the small share a caller checking many movies asks for.
    for (const double share : {1.0, 1.0 / 64}) {
        SCOPED_TRACE(share);
        SwfRenderer renderer(read.movie);
        RenderOptions options;
        options.workShare = share;
        const QImage frame = renderer.Render(QSize(200, 150), 0, options);
        EXPECT_NE(frame.pixel(22, 22), qRgb(255, 255, 255)) << "the square and its glows are drawn";
        // In full: 2^31 characters and as many blurred layers. Characters past the budget are
        // still counted as they are turned away.
        const SwfRenderer::FrameWork& work = renderer.Work();
        EXPECT_LE(work.visits, double(std::int64_t{1} << 20) * share);
        EXPECT_LE(work.measures, double(std::int64_t{1} << 20) * share);
        EXPECT_LE(work.layerPixels, double(std::int64_t{1} << 26) * share);
        EXPECT_LE(work.filterPasses, double(std::int64_t{1} << 25) * share);
    }
}

TEST(SwfFilters, ConvolveWithAndWithoutClampAndPreservedAlpha) {
    // Each pixel takes its left neighbour's colour.
    const std::vector<float> fromLeft = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    QImage image = Columns();
    ApplyFilter(image, Convolution(fromLeft, 1, 0, false, false, qRgba(0, 255, 0, 255)), 1);
    EXPECT_EQ(image.pixel(0, 4), qRgba(0, 255, 0, 255)); // beyond the edge: the default colour
    EXPECT_EQ(image.pixel(5, 4), Columns().pixel(4, 4));
    image = Columns();
    ApplyFilter(image, Convolution(fromLeft, 1, 0, true, false), 1);
    EXPECT_EQ(image.pixel(0, 4), Columns().pixel(0, 4)); // the edge repeats
    // Half the left neighbour plus a bias of 10, alpha kept or convolved alike.
    QImage half(9, 9, QImage::Format_ARGB32_Premultiplied);
    half.fill(qPremultiply(qRgba(200, 100, 50, 128)));
    ApplyFilter(half, Convolution(fromLeft, 2, 10, true, true), 1);
    EXPECT_LE(Distance(qUnpremultiply(half.pixel(4, 4)), qRgba(110, 60, 35, 128)), 2);
    half.fill(qPremultiply(qRgba(200, 100, 50, 128)));
    ApplyFilter(half, Convolution(fromLeft, 2, 10, true, false), 1);
    EXPECT_LE(Distance(qUnpremultiply(half.pixel(4, 4)), qRgba(110, 60, 35, 74)), 2);
    // A kernel wider than the player's limit leaves the picture as it was.
    Filter wide = Convolution(std::vector<float>(16 * 16, 1), 1, 0, true, false);
    wide.matrixX = wide.matrixY = 16;
    image = Columns();
    ApplyFilter(image, wide, 1);
    EXPECT_EQ(image, Columns());
}

TEST(SwfFilters, ColourMatrixWorksOnUnpremultipliedLevels) {
    Filter f;
    f.kind = Filter::ColorMatrix;
    // Red and blue swapped, 40 added to green, alpha halved.
    f.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 40, 1, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0};
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(qRgba(200, 100, 20, 200)));
    ApplyFilter(image, f, 1);
    EXPECT_LE(Distance(qUnpremultiply(image.pixel(0, 0)), qRgba(20, 140, 200, 100)), 2);
}

// Every blend mode of an orange square over the blue-grey stage at (50, 50), and alpha and
// erase inside a group that blends as a layer, over a white box.
TEST(SwfBlend, BlendsEveryModeOverWhatLiesBelow) {
    const QRgb below = qRgb(0x33, 0x66, 0x99), over = qRgb(0xF0, 0x80, 0x20);
    const auto each = [](QRgb a, QRgb b, int (*f)(int, int)) {
        return qRgb(f(qRed(a), qRed(b)), f(qGreen(a), qGreen(b)), f(qBlue(a), qBlue(b)));
    };
    const struct {
        int mode;
        QRgb expected;
    } cases[] = {
        {1, over},
        {2, over},
        {3, each(below, over, [](int d, int s) { return d * s / 255; })},
        {4, each(below, over, [](int d, int s) { return 255 - (255 - d) * (255 - s) / 255; })},
        {5, each(below, over, [](int d, int s) { return std::max(d, s); })},
        {6, each(below, over, [](int d, int s) { return std::min(d, s); })},
        {7, each(below, over, [](int d, int s) { return std::abs(d - s); })},
        {8, each(below, over, [](int d, int s) { return std::min(255, d + s); })},
        {9, each(below, over, [](int d, int s) { return std::max(0, d - s); })},
        {10, each(below, over, [](int d, int) { return 255 - d; })},
        {13, each(below, over,
                  [](int d, int s) {
                      return d < 128 ? 2 * d * s / 255 : 255 - 2 * (255 - d) * (255 - s) / 255;
                  })},
        {14, each(below, over,
                  [](int d, int s) {
                      return s < 128 ? 2 * d * s / 255 : 255 - 2 * (255 - d) * (255 - s) / 255;
                  })},
        {11, below}, // alone on the stage, alpha and erase have nothing to act on
        {12, below},
    };
    for (const auto& c : cases) {
        const ReadResult read =
            ReadSwf(Movie(Background(0x336699) + RectShape(1, 0, 0, 400, 400, 0xFFF08020) +
                          Place3(1, 1, 900, 900, {}, c.mode) + ShowFrame()));
        ASSERT_TRUE(read.movie);
        SwfRenderer renderer(read.movie);
        const QImage image = renderer.Render(QSize(200, 150), 0, {});
        EXPECT_LE(Distance(image.pixel(50, 50), c.expected), 2)
            << c.mode << ": " << std::hex << image.pixel(50, 50);
    }
    // In a layer group over a white box: erase makes a hole down to the stage, alpha keeps the
    // box as far as the square is opaque (a translucent square: half of it).
    for (const auto& [mode, expected] :
         std::vector<std::pair<int, QRgb>>{{12, below}, {11, qRgb(0x99, 0xB2, 0xCC)}}) {
        const QByteArray group =
            RectShape(2, 0, 0, 1600, 1600, 0xFFFFFFFF) +
            SpriteTag(3, Place(1, 2) + Place3(2, 1, 400, 400, {}, mode) + ShowFrame());
        const QByteArray square =
            RectShape(1, 0, 0, 400, 400, mode == 11 ? 0x80000000 : 0xFF000000);
        const ReadResult read = ReadSwf(Movie(Background(0x336699) + square + group +
                                              Place3(1, 3, 500, 500, {}, 2) + ShowFrame()));
        ASSERT_TRUE(read.movie);
        SwfRenderer renderer(read.movie);
        const QImage image = renderer.Render(QSize(200, 150), 0, {});
        EXPECT_LE(Distance(image.pixel(50, 50), expected), 2)
            << mode << ": " << std::hex << image.pixel(50, 50);
        EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255)) << mode; // the box elsewhere
    }
}

// A cached bitmap stands at whole pixels: a square placed at 10.5 pixels starts at pixel 11,
// sharp, where the same square uncached covers half of pixel 10.
TEST(SwfBlend, CachedBitmapsStandAtWholePixels) {
    const QByteArray square = RectShape(1, 0, 0, 400, 400, 0xFF000000);
    const QImage cached = Draw(square + Place3(1, 1, 210, 210, {}, -1, 1) + ShowFrame());
    const QImage plain = Draw(square + Place3(1, 1, 210, 210, {}, -1, 0) + ShowFrame());
    EXPECT_EQ(cached.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(cached.pixel(11, 20), qRgb(0, 0, 0));
    EXPECT_LE(Distance(plain.pixel(10, 20), qRgb(128, 128, 128)), 4);
}

// Every truncation and random mutations of a movie with filters, blend modes and a cached
// bitmap: each read ends with a movie or an error, and each movie read draws.
TEST(SwfFilterReader, SurvivesTruncationsAndMutations) {
    const QByteArray tags =
        RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
        Place3(
            1, 1, 100, 100,
            FilterList({BlurFilter(4, 4, 2), DropShadowFilter(0xFF000000, 3, 3, 1, 4, 2),
                        BevelFilter(0xFFFFFFFF, 0xFF000000, 2, 2, 1, 2, 1),
                        GradientFilter(false, {{0, 0}, {0xFF00FF00, 255}}, 3, 3, 0, 0, 1),
                        ConvolutionFilter(3, 3, 1, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0, true, false),
                        ColorMatrixFilter(std::vector<float>(20, 0.5f))}),
            8, 1) +
        ShowFrame();
    const QByteArray file = Movie(tags);
    for (qsizetype n = 0; n < file.size(); ++n) {
        const ReadResult r = ReadSwf(file.left(n));
        EXPECT_TRUE(r.movie || !r.error.isEmpty()) << n;
    }
    std::mt19937 random(11);
    for (int i = 0; i < 150; ++i) {
        QByteArray m = file;
        for (int k = 0; k < 3; ++k)
            m[qsizetype(8 + random() % std::uint32_t(m.size() - 8))] = char(random());
        const ReadResult r = ReadSwf(m);
        ASSERT_TRUE(r.movie || !r.error.isEmpty());
        if (r.movie) {
            SwfRenderer renderer(r.movie);
            RenderOptions options;
            options.scale = 0.05;
            renderer.Render(QSize(10, 8), 0, options);
        }
    }
}

// A SWF 8 button record carries its own filters and blend mode: a square shown in the up state
// with a green glow, multiplied over the stage.
TEST(SwfFilters, DrawTheFiltersAndBlendModesOfButtonRecords) {
    Bits b;
    b.U16(2);
    b.U8(0);  // not a menu
    b.U16(0); // no actions
    b.U8(0x01 | 0x10 | 0x20);
    b.U16(1);
    b.U16(1);
    Matrix(b, 1, 1, 400, 400);
    Cxform(b, 256, 256, 256, 256);
    b.Append(FilterList({GlowFilter(0xFF00FF00, 4, 4, 2)}));
    b.U8(3); // multiply
    b.U8(0);
    const ReadResult read =
        ReadSwf(Movie(Background(0x336699) + RectShape(1, 0, 0, 1200, 1200, 0xFFFF8080) +
                      Tag(34, b.bytes) + Place(1, 2) + ShowFrame()));
    ASSERT_TRUE(read.movie) << read.error.toStdString();
    const ButtonRecord& rec = read.movie->Find(2)->button->records.front();
    ASSERT_EQ(rec.filters.size(), 1u);
    EXPECT_EQ(rec.blend, BlendMode::Multiply);
    SwfRenderer renderer(read.movie);
    const QImage image = renderer.Render(QSize(200, 150), 0, {});
    EXPECT_LE(Distance(image.pixel(50, 50), qRgb(0x33, 0x33, 0x4C)), 2); // multiplied
    EXPECT_LT(qRed(image.pixel(19, 50)), 0x20); // the green glow multiplied: red darkened
}
