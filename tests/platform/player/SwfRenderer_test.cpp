#include "SwfBytes.h"
#include "platform/fonts/FontList.h"
#include "platform/fonts/GlyphOutline.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

using namespace player;
using namespace swfbytes;

namespace {

constexpr QRgb kBackground = 0xFF336699;

// A 200 x 150 movie on the test background; renders frame `frame` at 1:1.
struct Rendered {
    std::shared_ptr<const SwfMovie> movie;
    QImage image;

    QRgb At(int x, int y) const { return image.pixel(x, y); }
};

Rendered Render(const QByteArray& tags, bool antialias = true, std::uint32_t frame = 0,
                RenderOptions options = {}) {
    const ReadResult read = ReadSwf(Movie(Background(0x336699) + tags));
    EXPECT_TRUE(read.movie) << read.error.toStdString();
    if (!read.movie)
        return {};
    SwfRenderer renderer(read.movie);
    options.antialias = antialias;
    QImage image = renderer.Render(QSize(200, 150), frame, options);
    return {read.movie, image.convertToFormat(QImage::Format_ARGB32)};
}

bool Near(QRgb a, QRgb b, int tolerance = 3) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

#define EXPECT_PIXEL(r, x, y, color)                                                               \
    EXPECT_TRUE(Near((r).At(x, y), color))                                                         \
        << "at " << (x) << "," << (y) << ": " << std::hex << (r).At(x, y) << " != " << (color)

// A DefineShape3 whose records the caller writes: fill styles given as their bytes.
QByteArray ShapeWith(int id, int fillCount, const QByteArray& fillBytes, int lineCount,
                     const QByteArray& lineBytes, int fillBits, int lineBits,
                     const std::function<void(Records&)>& records, int code = 32) {
    Bits b;
    b.U16(id);
    Rect(b, -4000, 8000, -4000, 8000);
    if (code == 83) {
        Rect(b, -4000, 8000, -4000, 8000);
        b.U8(0);
    }
    b.U8(fillCount);
    b.Append(fillBytes);
    b.U8(lineCount);
    b.Append(lineBytes);
    Records r(b, fillBits, lineBits);
    records(r);
    r.End();
    return Tag(code, b.bytes);
}

QByteArray Solid(std::uint32_t argb) {
    Bits b;
    b.U8(0);
    b.Rgba(argb);
    return b.bytes;
}

} // namespace

TEST(SwfRenderer, FillsASquareWithAndWithoutAntialiasing) {
    for (const bool aa : {true, false}) {
        const Rendered r =
            Render(RectShape(1, 400, 400, 800, 800, 0xFFFF0000) + Place(1, 1) + ShowFrame(), aa);
        EXPECT_PIXEL(r, 30, 30, 0xFFFF0000);
        EXPECT_PIXEL(r, 20, 20, 0xFFFF0000);
        EXPECT_PIXEL(r, 39, 39, 0xFFFF0000);
        EXPECT_PIXEL(r, 19, 30, kBackground);
        EXPECT_PIXEL(r, 40, 30, kBackground);
    }
}

// Two regions sharing an edge (one fill on each side of it) and a square with a square hole:
// each fill's edges join into its own closed outline.
TEST(SwfRenderer, AssemblesRegionsFromBothSidesOfEdges) {
    const QByteArray fills = Solid(0xFFFF0000) + Solid(0xFF0000FF);
    const Rendered r = Render(ShapeWith(1, 2, fills, 0, {}, 2, 0,
                                        [](Records& s) {
                                            // Outer boundary, clockwise, red inside on the left
                                            // half, blue on the right.
                                            s.Move(0, 0, 0, 1);
                                            s.LineTo(400, 0);
                                            s.Move(400, 0, 0, 2);
                                            s.LineTo(800, 0);
                                            s.LineTo(800, 400);
                                            s.LineTo(400, 400);
                                            s.Move(400, 400, 0, 1);
                                            s.LineTo(0, 400);
                                            s.LineTo(0, 0);
                                            // The shared edge, downwards: red on its right (west),
                                            // blue on its left.
                                            s.Move(400, 0, 2, 1);
                                            s.LineTo(400, 400);
                                            // A hole in the red half, counter-clockwise, red
                                            // outside it.
                                            s.Move(100, 100, 1, 0);
                                            s.LineTo(100, 300);
                                            s.LineTo(300, 300);
                                            s.LineTo(300, 100);
                                            s.LineTo(100, 100);
                                        }) +
                                  Place(1, 1) + ShowFrame(),
                              false);
    EXPECT_PIXEL(r, 2, 2, 0xFFFF0000);
    EXPECT_PIXEL(r, 19, 10, 0xFFFF0000);
    EXPECT_PIXEL(r, 20, 10, 0xFF0000FF);
    EXPECT_PIXEL(r, 38, 18, 0xFF0000FF);
    EXPECT_PIXEL(r, 10, 10, kBackground); // the hole
    EXPECT_PIXEL(r, 45, 10, kBackground);
}

TEST(SwfRenderer, JoinsAnOpenFillTheSameWayEveryTime) {
    // A square whose right edge comes after its other sides, then a stray edge from the same
    // corner into the middle: the square's contour goes on along the edge written first, so the
    // whole square fills and the stray edge encloses nothing.
    const Rendered r = Render(ShapeWith(1, 1, Solid(0xFFFF0000), 0, {}, 1, 0,
                                        [](Records& s) { OpenSquare(s, 0, 0, 2000); }) +
                                  Place(1, 1) + ShowFrame(),
                              false);
    for (const auto& [x, y] : {std::pair{10, 90}, {50, 10}, {80, 60}, {95, 50}})
        EXPECT_PIXEL(r, x, y, 0xFFFF0000);
    EXPECT_PIXEL(r, 105, 50, kBackground);
}

TEST(SwfRenderer, DrawsGradients) {
    Bits linear;
    linear.U8(0x10);
    Matrix(linear, 800 / 32768.0, 800 / 32768.0, 2000, 400);
    // Red to blue; in linear light (interpolation mode 1 in the count's byte) half of each is
    // brighter than half of its sRGB level.
    for (const bool linearRgb : {false, true}) {
        Bits ramp = linear;
        ramp.U8(linearRgb ? 0x12 : 0x02);
        ramp.U8(0);
        ramp.Rgba(0xFFFF0000);
        ramp.U8(255);
        ramp.Rgba(0xFF0000FF);
        const Rendered r = Render(ShapeWith(1, 1, ramp.bytes, 0, {}, 1, 0,
                                            [](Records& s) { s.Rectangle(0, 0, 4000, 800, 1); }) +
                                  Place(1, 1) + ShowFrame());
        SCOPED_TRACE(linearRgb);
        // Pad spread: red left of the ramp, blue right of it, a mix in its middle.
        EXPECT_PIXEL(r, 5, 20, 0xFFFF0000);
        EXPECT_PIXEL(r, 195, 20, 0xFF0000FF);
        const QRgb mid = r.At(100, 20);
        const int half = linearRgb ? 188 : 128; // 255 * ((0.5)^(1 / 2.4) * 1.055 - 0.055)
        EXPECT_NEAR(qRed(mid), half, 8);
        EXPECT_NEAR(qBlue(mid), half, 8);
    }
}

TEST(SwfRenderer, AppliesColourTransformsToGradientPixels) {
    // Black to red across pixels 80-120; the transform clamps the red channel, so a blend of the
    // transformed stops differs from the transformed blend inside the ramp.
    Bits ramp;
    ramp.U8(0x10);
    Matrix(ramp, 800 / 32768.0, 800 / 32768.0, 2000, 400);
    ramp.U8(2);
    ramp.U8(0);
    ramp.Rgba(0xFF000000);
    ramp.U8(255);
    ramp.Rgba(0xFFFF0000);
    struct Case {
        std::int32_t redMult, redAdd;
        int quarter, threeQuarters; // red at a quarter and three quarters of the ramp
    };
    for (const Case& c : {Case{512, 0, 128, 255}, Case{256, -128, 0, 63}}) {
        SCOPED_TRACE(c.redMult);
        Bits place;
        place.U8(0x02 | 0x04 | 0x08);
        place.U16(1);
        place.U16(1);
        Matrix(place);
        Cxform(place, c.redMult, 256, 256, 256, c.redAdd);
        const Rendered r = Render(ShapeWith(1, 1, ramp.bytes, 0, {}, 1, 0,
                                            [](Records& s) { s.Rectangle(0, 0, 4000, 800, 1); }) +
                                  Tag(26, place.bytes) + ShowFrame());
        EXPECT_NEAR(qRed(r.At(90, 20)), c.quarter, 8);
        EXPECT_NEAR(qRed(r.At(110, 20)), c.threeQuarters, 8);
    }
}

TEST(SwfRenderer, FillsWithLosslessBitmaps) {
    // 2 x 2 pixels, 32-bit with alpha (premultiplied), each bitmap pixel 10 stage pixels.
    Bits bitmap;
    bitmap.U16(7);
    bitmap.U8(5);
    bitmap.U16(2);
    bitmap.U16(2);
    const QByteArray pixels("\xFF\xFF\x00\x00"
                            "\xFF\x00\xFF\x00"
                            "\xFF\x00\x00\xFF"
                            "\x80\x80\x80\x80",
                            16);
    bitmap.Append(Zlib(pixels));
    // A square `side` twips wide filled with the bitmap by fill style `type`.
    const auto filled = [&](int type, int side) {
        Bits fill;
        fill.U8(std::uint8_t(type));
        fill.U16(7);
        Matrix(fill, 200, 200, 0, 0);
        return Render(Tag(36, bitmap.bytes) +
                      ShapeWith(1, 1, fill.bytes, 0, {}, 1, 0,
                                [side](Records& s) { s.Rectangle(0, 0, side, side, 1); }) +
                      Place(1, 1) + ShowFrame());
    };
    const Rendered r = filled(0x43, 400); // clipped, not smoothed
    EXPECT_PIXEL(r, 5, 5, 0xFFFF0000);
    EXPECT_PIXEL(r, 15, 5, 0xFF00FF00);
    EXPECT_PIXEL(r, 5, 15, 0xFF0000FF);
    // Half-transparent white over the background.
    EXPECT_PIXEL(r, 15, 15, qRgb((0x33 + 255) / 2, (0x66 + 255) / 2, (0x99 + 256) / 2));

    // A clipped fill stretches the bitmap's edge pixels over the rest of the shape; a repeating
    // one tiles it.
    for (const int type : {0x41, 0x43, 0x42}) {
        const Rendered s = filled(type, 2000);
        SCOPED_TRACE(type);
        const bool clipped = type != 0x42;
        // Right of the top row: its last pixel again, or the tiles.
        EXPECT_PIXEL(s, 55, 5, s.At(15, 5));
        EXPECT_PIXEL(s, 65, 5, clipped ? s.At(15, 5) : s.At(5, 5));
        // Below the left column.
        EXPECT_PIXEL(s, 5, 65, clipped ? s.At(5, 15) : s.At(5, 5));
        EXPECT_PIXEL(s, 99, 99, s.At(15, 15));
        EXPECT_PIXEL(s, 101, 101, kBackground); // the shape ends at 100
    }
}

TEST(SwfRenderer, DrawsLinesAtLeastOnePixelWide) {
    Bits lines;
    lines.U16(100); // 5 pixels
    lines.Rgba(0xFF00FF00);
    lines.U16(0); // hairline
    lines.Rgba(0xFFFF0000);
    const Rendered r = Render(ShapeWith(1, 0, {}, 2, lines.bytes, 0, 2,
                                        [](Records& s) {
                                            s.Move(200, 400, -1, -1, 1);
                                            s.LineTo(3000, 400);
                                            s.Move(200, 1000, -1, -1, 2);
                                            s.LineTo(3000, 1000);
                                        }) +
                                  Place(1, 1) + ShowFrame(),
                              false);
    EXPECT_PIXEL(r, 50, 18, 0xFF00FF00);
    EXPECT_PIXEL(r, 50, 21, 0xFF00FF00);
    EXPECT_PIXEL(r, 50, 24, kBackground);
    EXPECT_PIXEL(r, 50, 15, kBackground);
    EXPECT_PIXEL(r, 50, 50, 0xFFFF0000);
}

// SWF 8 lines cap their start and end each as their style says (round 0, none 1, square 2).
TEST(SwfRenderer, CapsTheStartAndEndOfLinesApart) {
    struct Case {
        int startCap, endCap;
        QRgb beforeStart, afterEnd, farAfterEnd;
    };
    const QRgb kLine = 0xFF00FF00;
    const Case cases[] = {
        {1, 2, kBackground, kLine, kBackground}, // none, square
        {2, 1, kLine, kBackground, kBackground}, // square, none
        {0, 1, kLine, kBackground, kBackground}, // round, none
        {1, 1, kBackground, kBackground, kBackground},
    };
    for (const Case& c : cases) {
        Bits line;
        line.U16(200); // 10 pixels
        line.U8(std::uint8_t(c.startCap << 6));
        line.U8(std::uint8_t(c.endCap));
        line.Rgba(kLine);
        const Rendered r = Render(ShapeWith(
                                      1, 0, {}, 1, line.bytes, 0, 1,
                                      [](Records& s) {
                                          s.Move(1000, 1000, -1, -1, 1);
                                          s.LineTo(3000, 1000);
                                      },
                                      83) +
                                      Place(1, 1) + ShowFrame(),
                                  false);
        SCOPED_TRACE(testing::Message() << c.startCap << ", " << c.endCap);
        EXPECT_PIXEL(r, 100, 50, kLine);
        EXPECT_PIXEL(r, 47, 50, c.beforeStart);
        EXPECT_PIXEL(r, 153, 50, c.afterEnd);
        EXPECT_PIXEL(r, 153, 45, c.afterEnd);
        EXPECT_PIXEL(r, 157, 50, c.farAfterEnd);
    }
}

// Placing, moving, replacing and removing across frames, and masks by clip depth.
TEST(SwfRenderer, FollowsTheDisplayListAndMasks) {
    Bits move;
    move.U8(0x01 | 0x04);
    move.U16(1);
    Matrix(move, 1, 1, 2000, 0);
    Bits remove;
    remove.U16(2);
    const QByteArray tags = RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                            RectShape(2, 0, 0, 400, 400, 0xFF00FF00) + Place(1, 1) +
                            Place(2, 2, 0, 1000) + ShowFrame() + Tag(26, move.bytes) +
                            Tag(28, remove.bytes) + ShowFrame();
    const Rendered first = Render(tags, false, 0);
    EXPECT_PIXEL(first, 10, 10, 0xFFFF0000);
    EXPECT_PIXEL(first, 10, 60, 0xFF00FF00);
    const Rendered second = Render(tags, false, 1);
    EXPECT_PIXEL(second, 10, 10, kBackground);
    EXPECT_PIXEL(second, 110, 10, 0xFFFF0000);
    EXPECT_PIXEL(second, 10, 60, kBackground);

    // A 10-pixel mask at depth 1 over depths 2 and 3; depth 4 is not masked.
    const Rendered masked = Render(
        RectShape(1, 0, 0, 200, 200, 0xFF000000) + RectShape(2, 0, 0, 2000, 2000, 0xFFFF0000) +
            Place(1, 1, 0, 0, 1, 1, 3) + Place(2, 2) + Place(4, 2, 2400) + ShowFrame(),
        false);
    EXPECT_PIXEL(masked, 5, 5, 0xFFFF0000);
    EXPECT_PIXEL(masked, 15, 5, kBackground);
    EXPECT_PIXEL(masked, 5, 50, kBackground);
    EXPECT_PIXEL(masked, 150, 50, 0xFFFF0000);
}

TEST(SwfRenderer, AppliesColourTransformsThroughSprites) {
    // The inner sprite turns red to blue; the outer one halves the alpha.
    Bits inner;
    inner.U8(0x02 | 0x04 | 0x08);
    inner.U16(1);
    inner.U16(1);
    Matrix(inner);
    Cxform(inner, 0, 256, 256, 256, 0, 0, 255, 0);
    Bits outer;
    outer.U8(0x02 | 0x04 | 0x08);
    outer.U16(1);
    outer.U16(2);
    Matrix(outer, 1, 1, 200, 200);
    Cxform(outer, 256, 256, 256, 128);
    const Rendered r =
        Render(RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                   SpriteTag(2, Tag(26, inner.bytes) + ShowFrame()) +
                   SpriteTag(3, Tag(26, outer.bytes) + ShowFrame()) + Place(1, 3) + ShowFrame(),
               false);
    EXPECT_PIXEL(r, 20, 20, qRgb(0x33 / 2, 0x66 / 2, (0x99 + 255) / 2));
    EXPECT_PIXEL(r, 5, 5, kBackground);
}

TEST(SwfRenderer, AdvancesSpriteTimelinesWithTheirAge) {
    // A sprite of two frames: red, then green.
    const QByteArray sprite =
        SpriteTag(3, Place(1, 1) + ShowFrame() + Tag(28, QByteArray("\x01\x00", 2)) + Place(1, 2) +
                         ShowFrame());
    const QByteArray tags = RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                            RectShape(2, 0, 0, 400, 400, 0xFF00FF00) + sprite + Place(1, 3) +
                            ShowFrame() + ShowFrame() + ShowFrame();
    EXPECT_PIXEL(Render(tags, false, 0), 5, 5, 0xFFFF0000);
    EXPECT_PIXEL(Render(tags, false, 1), 5, 5, 0xFF00FF00);
    EXPECT_PIXEL(Render(tags, false, 2), 5, 5, 0xFFFF0000);
}

TEST(SwfRenderer, RendersAtAScaleOffsetAndClip) {
    RenderOptions o;
    o.scale = 2;
    o.offset = QPointF(10, 10);
    o.clip = QRect(0, 0, 100, 150);
    const Rendered r =
        Render(RectShape(1, 400, 400, 800, 800, 0xFFFF0000) + Place(1, 1) +
                   RectShape(2, 2400, 0, 2800, 400, 0xFF00FF00) + Place(2, 2) + ShowFrame(),
               false, 0, o);
    // Stage (20, 20)-(40, 40) is image (20, 20)-(60, 60).
    EXPECT_PIXEL(r, 21, 21, 0xFFFF0000);
    EXPECT_PIXEL(r, 58, 58, 0xFFFF0000);
    EXPECT_PIXEL(r, 61, 40, kBackground);
    // Stage (120, 0)-(140, 20) lies at image x 220-260: outside; nothing outside the clip.
    EXPECT_EQ(r.At(150, 10), 0u);
}

TEST(SwfRenderer, MorphsAtTheRatio) {
    Bits m;
    m.U16(1);
    Rect(m, 0, 400, 0, 400);
    Rect(m, 2000, 2400, 0, 400);
    Bits rest;
    rest.U8(1);
    rest.U8(0);
    rest.Rgba(0xFFFF0000);
    rest.Rgba(0xFF0000FF);
    rest.U8(0);
    {
        Records s(rest, 1, 0);
        s.Rectangle(0, 0, 400, 400, 1);
        s.End();
    }
    Bits end;
    {
        Records s(end, 0, 0);
        s.Move(2000, 0);
        s.LineTo(2400, 0);
        s.LineTo(2400, 400);
        s.LineTo(2000, 400);
        s.LineTo(2000, 0);
        s.End();
    }
    m.U32(std::uint32_t(rest.bytes.size()));
    m.Append(rest.bytes);
    m.Append(end.bytes);
    const QByteArray morph = Tag(46, m.bytes);
    const Rendered half = Render(morph + Place(1, 1, 0, 0, 1, 1, 0, 32768) + ShowFrame(), false);
    EXPECT_PIXEL(half, 60, 10, qRgb(128, 0, 127));
    EXPECT_PIXEL(half, 5, 10, kBackground);
    const Rendered end1 = Render(morph + Place(1, 1, 0, 0, 1, 1, 0, 65535) + ShowFrame(), false);
    EXPECT_PIXEL(end1, 110, 10, 0xFF0000FF);
}

TEST(SwfRenderer, DrawsStaticTextWithEmbeddedGlyphs) {
    // DefineFont2 with one glyph: a square of the em's lower half.
    Bits glyph;
    {
        Records s(glyph, 1, 0);
        s.Rectangle(0, -512, 512, 0, 1);
        s.End();
    }
    Bits font;
    font.U16(5);
    font.U8(0x00);
    font.U8(0);
    font.U8(1);
    font.Append("F");
    font.U16(1);
    font.U16(4);                           // offset of the glyph
    font.U16(4 + int(glyph.bytes.size())); // offset of the code table
    font.Append(glyph.bytes);
    font.U8('A');
    Bits text;
    text.U16(6);
    Rect(text, 0, 2000, 0, 2000);
    Matrix(text);
    text.U8(1); // glyph bits
    text.U8(9); // advance bits
    text.U8(0x80 | 0x08 | 0x04 | 0x01 | 0x02);
    text.U16(5);
    text.Rgba(0xFF00FF00);
    text.U16(200);
    text.U16(1000);
    text.U16(400); // 20 pixels high
    text.U8(2);
    text.UB(0, 1);
    text.SB(240, 9);
    text.UB(0, 1);
    text.SB(240, 9);
    text.Align();
    text.U8(0);
    const Rendered r =
        Render(Tag(48, font.bytes) + Tag(33, text.bytes) + Place(1, 6) + ShowFrame(), false);
    // Each glyph: 10 x 10 pixels above the baseline at y 50, from x 10 and x 22.
    EXPECT_PIXEL(r, 15, 45, 0xFF00FF00);
    EXPECT_PIXEL(r, 27, 45, 0xFF00FF00);
    EXPECT_PIXEL(r, 21, 45, kBackground);
    EXPECT_PIXEL(r, 15, 52, kBackground);
}

TEST(SwfRenderer, KeepsTheCornersOfNineSliceSprites) {
    // A red square of 100 pixels with a blue middle inside a 10-pixel border: the grid.
    Bits grid;
    grid.U16(3);
    Rect(grid, 200, 1800, 200, 1800);
    const QByteArray tags = RectShape(1, 0, 0, 2000, 2000, 0xFFFF0000) +
                            RectShape(2, 200, 200, 1800, 1800, 0xFF0000FF) +
                            SpriteTag(3, Place(1, 1) + Place(2, 2) + ShowFrame()) +
                            Tag(78, grid.bytes);
    for (const double scale : {1.4, 0.5}) {
        const Rendered r = Render(tags + Place(1, 3, 0, 0, scale, scale) + ShowFrame(), false);
        const int size = int(100 * scale);
        // The border stays 10 pixels wide on every side.
        EXPECT_PIXEL(r, 8, size / 2, 0xFFFF0000) << scale;
        EXPECT_PIXEL(r, 12, size / 2, 0xFF0000FF) << scale;
        EXPECT_PIXEL(r, size - 12, size / 2, 0xFF0000FF) << scale;
        EXPECT_PIXEL(r, size - 8, size / 2, 0xFFFF0000) << scale;
        EXPECT_PIXEL(r, size / 2, size - 8, 0xFFFF0000) << scale;
        EXPECT_PIXEL(r, size + 2, size / 2, kBackground) << scale;
    }
}

namespace {

// DefineFont2 5 with layout: glyph "A" a full em square (1024 units), advance 1024.
QByteArray SquareFont() {
    Bits glyph;
    {
        Records s(glyph, 1, 0);
        s.Rectangle(0, -1024, 1024, 0, 1);
        s.End();
    }
    Bits font;
    font.U16(5);
    font.U8(0x80); // layout
    font.U8(0);
    font.U8(1);
    font.Append("F");
    font.U16(1);
    font.U16(4);
    font.U16(4 + int(glyph.bytes.size()));
    font.Append(glyph.bytes);
    font.U8('A');
    font.U16(1024); // ascent
    font.U16(0);    // descent
    font.U16(0);    // leading
    font.U16(1024); // advance
    Rect(font, 0, 1024, -1024, 0);
    font.U16(0); // kerning
    return Tag(48, font.bytes);
}

} // namespace

TEST(SwfRenderer, LaysOutTextFieldsWithEmbeddedAndDeviceFonts) {
    const auto field = [](int id, int fontId, bool outlines, const char* text) {
        return TextFieldTag(id, fontId, 200, text, 3000, 1200, true, outlines); // 10 pixels
    };
    const Rendered r =
        Render(SquareFont() + DeviceFontTag(8, "_sans") + field(6, 5, true, "AA\rA") +
                   field(7, 8, false, "HHHH") + Place(1, 6) + Place(2, 7, 0, 1400) + ShowFrame(),
               false);
    // Embedded: the 2-pixel gutter, then 10-pixel squares; the second line 10 pixels lower.
    EXPECT_PIXEL(r, 1, 5, kBackground);
    EXPECT_PIXEL(r, 3, 3, 0xFF000000);
    EXPECT_PIXEL(r, 20, 10, 0xFF000000);
    EXPECT_PIXEL(r, 23, 5, kBackground);
    EXPECT_PIXEL(r, 5, 16, 0xFF000000);
    EXPECT_PIXEL(r, 15, 16, kBackground);
    // Device font: some ink in the field's box, none below it.
    int ink = 0;
    for (int y = 70; y < 130; ++y)
        for (int x = 0; x < 150; ++x)
            ink += qRed(r.At(x, y)) < 0x20 && (y < 70 + 60);
    EXPECT_GT(ink, 20);
    for (int x = 0; x < 150; ++x)
        EXPECT_PIXEL(r, x, 131, kBackground);
}

// A field that sizes itself is written with an empty box at its place: it grows from the side its
// text is aligned to, as wide as its longest line and as deep as its lines.
TEST(SwfRenderer, GrowsATextFieldThatSizesItself) {
    struct Case {
        int align;    // 0 left, 1 right, 2 centre
        int firstInk; // the middle of the first square of the first line, pixels
    };
    for (const Case& c : {Case{0, 107}, Case{1, 73}, Case{2, 90}}) {
        Bits t;
        t.U16(6);
        Rect(t, 2000, 2000, 2000, 2000); // (100, 100), no size
        t.U8(0x80 | 0x20 | 0x08 | 0x04 | 0x01); // text, multiline, read-only, colour, font
        t.U8(0x40 | 0x20 | 0x01);               // sizes itself, layout, outlines
        t.U16(5);
        t.U16(200); // 10 pixels
        t.Rgba(0xFF000000);
        t.U8(c.align);
        t.U16(0);
        t.U16(0);
        t.U16(0);
        t.U16(0);
        t.String("");
        t.String("AAA\rA");
        const Rendered r =
            Render(SquareFont() + Tag(37, t.bytes) + Place(1, 6) + ShowFrame(), false);
        for (int k = 0; k < 3; ++k)
            EXPECT_PIXEL(r, c.firstInk + 10 * k, 107, 0xFF000000) << c.align << " square " << k;
        EXPECT_PIXEL(r, c.firstInk - 10, 107, kBackground) << c.align;
        EXPECT_PIXEL(r, c.firstInk + 30, 107, kBackground) << c.align;
        // The short second line stands where its alignment puts it in the grown box.
        const int second = c.align == 0 ? c.firstInk : c.align == 1 ? c.firstInk + 20 : c.firstInk + 10;
        EXPECT_PIXEL(r, second, 117, 0xFF000000) << c.align;
        EXPECT_PIXEL(r, second, 127, kBackground) << c.align;
    }
}

TEST(DisplayList, PlacesNoSecondCharacterOnATakenDepth) {
    const ReadResult r = ReadSwf(Movie(RectShape(1, 0, 0, 400, 400, 0xFFFF0000) +
                                       RectShape(2, 0, 0, 400, 400, 0xFF00FF00) + Place(1, 1) +
                                       ShowFrame() + Place(1, 2, 200) + ShowFrame()));
    ASSERT_TRUE(r.movie);
    const std::vector<DisplayObject> list = DisplayListAt(r.movie->timeline, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].character, 1);
    EXPECT_EQ(list[0].matrix.dx(), 0);
}

// The first SetBackgroundColor stands; a later one, in the same frame or after, is ignored.
TEST(SwfRenderer, FirstBackgroundColourStands) {
    const QByteArray tags = Background(0xFF0000) + ShowFrame() + Background(0x00FF00) + ShowFrame();
    for (const std::uint32_t frame : {0u, 1u}) {
        const Rendered r = Render(tags, true, frame);
        EXPECT_PIXEL(r, 100, 75, kBackground) << frame;
    }
}

// A device-font text's height is the face's em square: a capital H of a 100-pixel text stands as
// tall as the face file makes it on an em of 100 pixels, on a baseline the face's ascent below the
// field's 2-pixel gutter.
TEST(SwfRenderer, SizesDeviceFontTextByTheEmSquare) {
    const QString file =
        fonts::MatchedFontFile({fonts::DeviceFaceName(QStringLiteral("_sans")), 1024});
    ASSERT_FALSE(file.isEmpty());
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, file.toLocal8Bit().constData(), 0, &face), 0);
    ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE), 0);
    const double em = face->units_per_EM;
    const double capHeight = face->glyph->metrics.horiBearingY / em * 100;
    const double ascent = (face->ascender > 0 ? face->ascender : 0) / em * 100;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    const Rendered r =
        Render(DeviceFontTag(8, "_sans") + TextFieldTag(6, 8, 2000, "H", 4000, 3000, false, false) +
                   Place(1, 6) + ShowFrame(),
               false);
    int top = -1, bottom = -1;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (qBlue(r.At(x, y)) < 0x4C) { // half way from the background to black
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_NEAR(bottom + 1 - top, capHeight, 2);
    EXPECT_NEAR(bottom + 1, 2 + ascent, 2);
}
