// Gradients: reading, units, transforms, stops and the fills they become.
#include "SvgFixtures.h"
#include "swf/clsSWFTFillLinearRadial.h"

#include <gtest/gtest.h>

namespace {

using svgfixture::load;

// Fields read from a sub-shape's first fill style. mode stays -1 when the sub-shape has no fill
// styles. Only mode is set when that fill is neither mode 1 nor mode 2, which are the two modes
// read as gradients here (1 linear, 2 radial in these tests).
struct Fill {
    std::int32_t mode = -1, cx = 0, cy = 0, spread = 0;
    float angle = 0, sx = 0, sy = 0, skew = 0;
    std::vector<std::int32_t> colours, ratios;
};

// The first fill of sub-shape `i`.
Fill fillOf(const clsVector& v, std::int32_t i = 1) {
    const auto& shape = *v.inVector()->ShapeDataTbl(i);
    Fill f;
    // Returning before any cast keeps a fill-less sub-shape from being read, and
    // LinksTakeStopsOnly relies on the -1 this leaves.
    if (shape.colFillStyles()->IsEmpty())
        return f;
    const auto& style = static_cast<const clsSWFTFillStyle&>(*shape.colFillStyles()->Item(1));
    f.mode = style.FillMode();
    if (f.mode != 1 && f.mode != 2)
        return f;
    // The body is cast to a linear or radial gradient only after the mode check, so a solid fill
    // (mode 0, as for black) never reaches this cast.
    const auto& body = static_cast<const clsSWFTFillLinearRadial&>(*style.StyleObject());
    f.cx = style.GradCenterX();
    f.cy = style.GradCenterY();
    f.angle = style.GradAngle();
    f.sx = style.GradScaleX();
    f.sy = style.GradScaleY();
    f.skew = body.skewX2();
    f.spread = body.spreadMode();
    f.colours = body.ColorTbl();
    f.ratios = body.ColorPosTbl();
    return f;
}

// Every document is 100 by 50 user units, and percentages in userSpaceOnUse resolve against that
// size: x2="50%" is 50 units, which is 1000 twips at 20 per unit.
QByteArray doc(const char* defs, const char* shape) {
    return QByteArray("<svg width=\"100\" height=\"50\"><defs>") + defs + "</defs>" + shape +
           "</svg>";
}

// Two stops, red at 0 and blue at 1, shared by the cases that only test placement.
const char* kStops = "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
                     "stop-color=\"blue\"/>";

// Equals 20 / 32768, the cross-axis scale expected for horizontal linear gradients whose start and
// end share one y.
constexpr float kMin = 0.0006103515625f;

TEST(SvgGradients, LinearPlacement) {
    struct Case {
        const char* attributes;
        const char* shape;
        std::int32_t cx, cy;
        float angle, sx, sy;
    };
    // Centres and scales are in twips (20 per user unit), and a linear scale divides the
    // gradient's length by 32768. In the first case, the default x1=0, x2=1 runs across the box
    // from x 10 to 50, so the centre is x 30, giving cx 600. y1 is 0 of the box, which is y 20,
    // giving cy 400. The length of 40 units is 800 twips, giving sx 800/32768.
    for (const auto& c : {
             // Bounding-box units: across the box from its left edge to its right edge.
             Case{"", "<rect x=\"10\" y=\"20\" width=\"40\" height=\"10\" fill=\"url(#g)\"/>", 600,
                  400, 0, 800 / 32768.0f, kMin},
             Case{"x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"",
                  "<rect width=\"40\" height=\"10\" fill=\"url(#g)\"/>", 0, 100, 90, 200 / 32768.0f,
                  200 / 32768.0f},
             Case{"gradientTransform=\"rotate(90)\"",
                  "<rect width=\"40\" height=\"40\" fill=\"url(#g)\"/>", 0, 400, 90, 800 / 32768.0f,
                  800 / 32768.0f},
             // User space: numbers are user units, percentages fractions of the document.
             Case{"gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"100\"",
                  "<rect width=\"40\" height=\"10\" fill=\"url(#g)\"/>", 1000, 0, 0,
                  2000 / 32768.0f, kMin},
             Case{"gradientUnits=\"userSpaceOnUse\" x1=\"0%\" x2=\"50%\"",
                  "<rect width=\"40\" height=\"10\" fill=\"url(#g)\"/>", 500, 0, 0, 1000 / 32768.0f,
                  kMin},
             Case{"", "<path d=\"M 0 0 H 20 V 10 Z\" fill=\"url(#g)\"/>", 200, 0, 0, 400 / 32768.0f,
                  kMin},
         }) {
        clsVector v;
        // Each case's attributes go into one gradient with id g, which its shape fills through
        // url(#g).
        const QByteArray defs = QByteArray("<linearGradient id=\"g\" ") + c.attributes + ">" +
                                kStops + "</linearGradient>";
        // The attributes string labels each failure, so failing cases can be told apart.
        ASSERT_TRUE(load(v, doc(defs.constData(), c.shape))) << c.attributes;
        const Fill f = fillOf(v);
        EXPECT_EQ(f.mode, 1) << c.attributes;
        EXPECT_EQ(f.cx, c.cx) << c.attributes;
        EXPECT_EQ(f.cy, c.cy) << c.attributes;
        EXPECT_FLOAT_EQ(f.angle, c.angle) << c.attributes;
        EXPECT_FLOAT_EQ(f.sx, c.sx) << c.attributes;
        EXPECT_FLOAT_EQ(f.sy, c.sy) << c.attributes;
    }
}

// Radial scales divide the radius in twips by 16384. The default centre, 0.5 of a 10-unit box, is
// 5 units or 100 twips. The default radius of 5 units gives sx 100/16384. fx and fy leave the
// centre where it is.
TEST(SvgGradients, RadialPlacement) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<radialGradient id=\"g\" fx=\"0.1\" fy=\"0.9\">"
                            "<stop offset=\"0\" stop-color=\"red\"/></radialGradient>",
                            "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>")));
    Fill f = fillOf(v);
    EXPECT_EQ(f.mode, 2);
    EXPECT_EQ(f.cx, 100);
    EXPECT_EQ(f.cy, 100);
    EXPECT_FLOAT_EQ(f.angle, 0);
    EXPECT_FLOAT_EQ(f.sx, 100 / 16384.0f);
    EXPECT_FLOAT_EQ(f.sy, 100 / 16384.0f);
    EXPECT_NEAR(f.skew, 0, 1e-6);
    // In user space the transform scales both centre and radius. cx 20 times 2 is 40 units, or 800
    // twips. The radius 5 becomes 10 along x, giving 200/16384, and stays 5 along y.
    ASSERT_TRUE(load(v, doc("<radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"20\" "
                            "cy=\"10\" r=\"5\" gradientTransform=\"scale(2,1)\">"
                            "<stop offset=\"0\"/></radialGradient>",
                            "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>")));
    f = fillOf(v);
    EXPECT_EQ(f.cx, 800);
    EXPECT_EQ(f.cy, 200);
    EXPECT_FLOAT_EQ(f.sx, 200 / 16384.0f);
    EXPECT_FLOAT_EQ(f.sy, 100 / 16384.0f);
    // A radius flattened to nothing divides by zero and ends the load.
    EXPECT_FALSE(load(v, doc("<radialGradient id=\"g\" gradientTransform=\"scale(0,1)\">"
                             "<stop offset=\"0\"/></radialGradient>",
                             "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>")));
}

// Colours are compared as 0xAABBGGRR. The red stop takes fill-opacity 0.5, so its alpha is 0x80.
// The lime stop has stop-opacity 0.5 times fill-opacity 0.5, giving alpha 0x40. The colourless
// stops are black: opacity 2 is clamped to 1 and then halved, and -1 is clamped to 0.
TEST(SvgGradients, StopsAndSpread) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<linearGradient id=\"g\" spreadMethod=\"repeat\">"
                            "<stop offset=\"0\" stop-color=\"#ff0000\"/>"
                            "<stop offset=\"50%\" style=\"stop-color:lime;stop-opacity:0.5\"/>"
                            "<stop stop-color=\"blue\"/>"
                            "<stop offset=\"1.5\" stop-opacity=\"2\"/>"
                            "<stop offset=\"-1\" stop-opacity=\"-1\"/>"
                            "</linearGradient>",
                            "<rect width=\"10\" height=\"10\" fill=\"url(#g)\" "
                            "fill-opacity=\"0.5\"/>")));
    const Fill f = fillOf(v);
    // "repeat" reads as spread 2. The 50% offset becomes 128, which is half of 255 rounded.
    EXPECT_EQ(f.spread, 2);
    // A stop without offset takes the previous one's; offsets and opacities past 0..1 are clamped
    // where they become bytes.
    EXPECT_EQ(f.ratios, (std::vector<std::int32_t>{0, 128, 128, 255, 0}));
    // ColorTbl holds int32 values, and copying them to uint32 lets the expected colours be written
    // as plain hex.
    std::vector<std::uint32_t> colours(f.colours.begin(), f.colours.end());
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x800000FF, 0x4000FF00, 0x80FF0000, 0x80000000,
                                                   0x00000000}));
    // Only "reflect" gives 1. "pad" and the capitalised "Repeat" both give 0, so the keyword is
    // matched with case.
    for (const char* spread : {"reflect", "pad", "Repeat"}) {
        const QByteArray defs = QByteArray("<linearGradient id=\"g\" spreadMethod=\"") + spread +
                                "\">" + kStops + "</linearGradient>";
        ASSERT_TRUE(
            load(v, doc(defs.constData(), "<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>")));
        EXPECT_EQ(fillOf(v).spread, spread == QByteArray("reflect") ? 1 : 0) << spread;
    }
}

// A gradient that links another takes the linked one's stops in place of its own lime stop. It
// still keeps its own units, coordinates and spread: reflect gives 1, and x1 0 to x2 100 in user
// space gives sx 2000/32768.
TEST(SvgGradients, LinksTakeStopsOnly) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<linearGradient id=\"user\" xlink:href=\"#stops\" x1=\"0\" "
                            "x2=\"100\" gradientUnits=\"userSpaceOnUse\" spreadMethod=\"reflect\">"
                            "<stop offset=\"0\" stop-color=\"lime\"/></linearGradient>"
                            "<linearGradient id=\"stops\">" +
                                QByteArray(kStops) + "</linearGradient>",
                            "<rect width=\"10\" height=\"10\" fill=\"url(#user)\"/>"
                            "<rect width=\"10\" height=\"10\" fill=\"url(#user)\"/>")));
    // Both rectangles fill from the same gradient, and each sub-shape is expected to get the same
    // fill.
    for (std::int32_t i = 1; i <= 2; ++i) {
        const Fill f = fillOf(v, i);
        // The casts are needed because an alpha of 0xFF puts these values past int32's range.
        EXPECT_EQ(f.colours, (std::vector<std::int32_t>{static_cast<std::int32_t>(0xFF0000FF),
                                                        static_cast<std::int32_t>(0xFFFF0000)}));
        EXPECT_EQ(f.spread, 1);
        EXPECT_FLOAT_EQ(f.sx, 2000 / 32768.0f);
    }
    // An unknown link adds no fill; a path with an unknown gradient is filled black.
    ASSERT_TRUE(load(v, doc("<linearGradient id=\"g\" xlink:href=\"#nowhere\"/>",
                            "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>"
                            "<path d=\"M 0 0 H 5 V 5\" fill=\"url(#nothing)\"/>")));
    EXPECT_EQ(fillOf(v, 1).mode, -1);
    EXPECT_EQ(fillOf(v, 2).mode, 0);
}

TEST(SvgGradients, IdsAndErrors) {
    clsVector v;
    // A gradient without an id is skipped; the ids after it are still known.
    ASSERT_TRUE(load(v, doc("<linearGradient>" + QByteArray(kStops) +
                                "</linearGradient><linearGradient id=\"g\">" + kStops +
                                "</linearGradient><rect id=\"r\" width=\"1\" height=\"1\" "
                                "fill=\"url(#g)\"/>",
                            "<use xlink:href=\"#r\"/>")));
    // The rect inside defs is drawn only through use, so exactly one sub-shape results. It is
    // filled by g even though a gradient without an id comes before g.
    ASSERT_EQ(v.inVector()->colShapeData()->Count(), 1);
    EXPECT_EQ(fillOf(v).mode, 1);
    // Each defs text here makes the load fail: a gradient with no stops, an id shared by a
    // gradient and a rect, a link to a gradient that itself links, and a non-numeric x1.
    for (const char* defs :
         {"<linearGradient id=\"g\"></linearGradient>", // no stops
          "<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient><rect id=\"g\"/>",
          "<linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\" "
          "xlink:href=\"#c\"/><linearGradient id=\"c\"><stop/></linearGradient>",
          "<linearGradient id=\"g\" x1=\"abc\"><stop/></linearGradient>"}) {
        // Both url(#a) and url(#g) are referenced, so each defs variant is reached whichever id it
        // uses.
        EXPECT_FALSE(load(v, doc(defs, "<rect width=\"1\" height=\"1\" fill=\"url(#a)\"/>"
                                       "<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>")))
            << defs;
    }
    // A text that ends inside a gradient or stop tag ends the scan.
    EXPECT_FALSE(load(v, "<svg><linearGradient id=\"g\" x1=\"0"));
    EXPECT_FALSE(load(v, "<svg><linearGradient id=\"g\"><stop offset=\"0"));
}

} // namespace
