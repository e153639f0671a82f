// Whole SVG documents through LoadFromFile: size rule, view boxes, groups, use, ids, encodings,
// compressed files, and the line and rect rules.
#include "SvgFixtures.h"
#include "core/progress.h"
#include "tests/support/PointPrinters.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using svgfixture::fillColour;
using svgfixture::load;
using svgfixture::points;

// Wraps a body in a root tag and closes it. The default root is 200 by 100 pixels with no view
// box, so one pixel of the body maps to 20 twips, as the expectations below show (a width of 1
// reads as 20).
QByteArray doc(const char* body, const char* root = "<svg width=\"200\" height=\"100\">") {
    return QByteArray(root) + body + "</svg>";
}

// Counts the shapes of the loaded vector, or gives -1 when the load left no vector, so a failed
// load never compares equal to a count of zero.
std::int32_t shapes(const clsVector& v) {
    return v.inVector() ? v.inVector()->colShapeData()->Count() : -1;
}

// Shape indexes start at 1, since every caller reads the first shape with index 1. No bound is
// checked, so callers assert the count first.
const clsVectorData2& shape(const clsVector& v, std::int32_t i) {
    return *v.inVector()->ShapeDataTbl(i);
}

TEST(SvgDocument, RootSizeRule) {
    struct Case {
        const char* root;
        std::int32_t width, height; // pixels
    };
    const char* body = "<rect x=\"0\" y=\"0\" width=\"10.3\" height=\"5\"/>";
    // A percentage takes the other side through the view box's aspect: 50% width against height
    // 100 and a 400 by 200 box gives 200 * 0.5 = 100. With both sides as percentages each applies
    // to the box, so 400 * 50% = 200 and 200 * 25% = 50. Units read at 90 pixels per inch, so 2in
    // is 180 and 10mm is 35.4, truncated to 35.
    for (const auto& c : {
             Case{"<svg width=\"200\" height=\"100\" viewBox=\"0 0 100 100\">", 200, 100},
             Case{"<svg width=\"50%\" height=\"100\" viewBox=\"0 0 400 200\">", 100, 100},
             Case{"<svg width=\"100\" height=\"50%\" viewBox=\"0 0 400 200\">", 100, 25},
             Case{"<svg width=\"50%\" height=\"25%\" viewBox=\"0 0 400 200\">", 200, 50},
             Case{"<svg viewBox=\"0 0 30 40\">", 30, 40},
             Case{"<svg width=\"2in\" height=\"10mm\">", 180, 35},
             Case{"<svg width=\"10.5\" height=\"1\">", 10, 1}, // whole pixels, truncated
             Case{"<svg>", 11, 5}, // the shapes' right and bottom, raised to whole pixels
         }) {
        clsVector v;
        ASSERT_TRUE(load(v, doc(body, c.root))) << c.root;
        EXPECT_EQ(v.Width(), c.width) << c.root;
        EXPECT_EQ(v.height(), c.height) << c.root;
    }
    clsVector v;
    // With a percentage and no view box there is no aspect to scale by, and the failed load leaves
    // no vector behind.
    EXPECT_FALSE(load(v, doc(body, "<svg width=\"50%\" height=\"100\">"))); // divisor 0
    EXPECT_EQ(v.inVector(), nullptr);
}

TEST(SvgDocument, ViewBoxMapsUniformlyAndCentred) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>",
                            "<svg width=\"200\" height=\"100\" viewBox=\"0 0 100 100\">")));
    // Both axes use the smaller scale, 1, and the 100-wide box sits centred in the 200-wide root.
    // That gives 50 pixels of margin, 1000 twips, so the rect runs from 1000 to 3000 across and 0
    // to 2000 down, closed by repeating its first point.
    EXPECT_EQ(points(shape(v, 1)),
              (std::vector<POINT>{{1000, 0}, {3000, 0}, {3000, 2000}, {1000, 2000}, {1000, 0}}));
    ASSERT_TRUE(load(v, doc("<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\"/>",
                            "<svg width=\"40\" height=\"40\" viewBox=\"10 10 20 20\">")));
    // The view box origin (10,10) maps to the root's corner and the scale is 40 / 20 = 2, so the
    // rect's far corner (20,20) lands at 20 pixels, 400 twips.
    EXPECT_EQ(points(shape(v, 1))[0], (POINT{0, 0}));
    EXPECT_EQ(points(shape(v, 1))[2], (POINT{400, 400}));
    // A view box with zero width fails the load.
    EXPECT_FALSE(load(v, doc("<rect width=\"1\" height=\"1\"/>",
                             "<svg width=\"10\" height=\"10\" viewBox=\"0 0 0 10\">")));
}

TEST(SvgDocument, GroupsInheritAndTransformsNest) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<g fill=\"red\" transform=\"translate(10,0)\">"
                            "<g fill-opacity=\"0.5\" transform=\"scale(2)\">"
                            "<rect width=\"1\" height=\"1\"/></g>"
                            "<rect width=\"1\" height=\"1\"/></g>"
                            "<rect width=\"1\" height=\"1\"/>")));
    ASSERT_EQ(shapes(v), 3);
    // The inner rect's corner (1,1) is scaled by 2 first and then moved by 10, giving (12,2)
    // pixels, which is (240,40) twips. Colours hold alpha, blue, green and red from the top byte
    // down: red is 0xFF0000FF and an unset fill is opaque black. This rect keeps the outer red and
    // takes the inner half opacity, alpha 0x80.
    EXPECT_EQ(points(shape(v, 1))[2], (POINT{240, 40}));
    EXPECT_EQ(fillColour(shape(v, 1)), 0x800000FFu);
    EXPECT_EQ(points(shape(v, 2))[2], (POINT{220, 20}));
    EXPECT_EQ(fillColour(shape(v, 2)), 0xFF0000FFu);
    // Outside the groups nothing is inherited, so the rect is unmoved and black.
    EXPECT_EQ(points(shape(v, 3))[2], (POINT{20, 20}));
    EXPECT_EQ(fillColour(shape(v, 3)), 0xFF000000u);
}

TEST(SvgDocument, UseDrawsItsTargetMovedBeforeItsTransform) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<use xlink:href=\"#g\" x=\"10\" y=\"20\" transform=\"scale(2)\"/>"
                            "<g id=\"g\"><rect width=\"1\" height=\"1\"/></g>")));
    ASSERT_EQ(shapes(v), 2); // forward reference, then the group where it stands
    // The use's x and y move the target before its scale: (0,0) goes to (10,20), then to (20,40)
    // pixels, which is (400,800) twips.
    EXPECT_EQ(points(shape(v, 1))[0], (POINT{400, 800}));
    EXPECT_EQ(points(shape(v, 2))[0], (POINT{0, 0}));
}

TEST(SvgDocument, SymbolsCommentsSwitchAndSkippedElements) {
    struct Case {
        const char* body;
        std::int32_t shapes;
    };
    // A symbol draws nothing on its own, even outside defs, and draws once per use. Commented
    // markup is not read, and a switch draws every child. Circles, ellipses and text are skipped
    // along with any content under them, as is a nested svg. A use with no target is passed over,
    // and a zero-sized rect draws nothing.
    for (const auto& c : {
             Case{"<defs><symbol id=\"s\"><rect width=\"1\" height=\"1\"/></symbol></defs>", 0},
             Case{"<defs><symbol id=\"s\"><rect width=\"1\" height=\"1\"/></symbol></defs>"
                  "<use xlink:href=\"#s\"/><use xlink:href=\"#s\"/>",
                  2},
             Case{"<symbol id=\"s\"><rect width=\"1\" height=\"1\"/></symbol><use "
                  "xlink:href=\"#s\"/>",
                  2},
             Case{"<!-- <rect width=\"1\" height=\"1\"/> --><line x2=\"1\"/>", 1},
             Case{"<switch><rect width=\"1\" height=\"1\"/><rect width=\"2\" "
                  "height=\"2\"/></switch>",
                  2},
             Case{"<circle r=\"5\"><rect width=\"1\" height=\"1\"/></circle><ellipse/>"
                  "<text>t<tspan>u</tspan></text><rect width=\"1\" height=\"1\"/>",
                  1},
             Case{"<a href=\"#x\"><rect width=\"1\" height=\"1\"/></a>", 1},
             Case{"<svg><rect width=\"1\" height=\"1\"/></svg><rect width=\"1\" height=\"1\"/>", 1},
             Case{"<use xlink:href=\"#missing\"/><rect width=\"1\" height=\"1\"/>", 1},
             Case{"<rect width=\"0\" height=\"0\"/>", 0},
         }) {
        clsVector v;
        // The load reports success exactly when at least one shape was drawn, which each case's
        // expected count ties together.
        EXPECT_EQ(load(v, doc(c.body)), c.shapes > 0) << c.body;
        EXPECT_EQ(shapes(v), c.shapes) << c.body;
    }
}

TEST(SvgDocument, SymbolViewBoxFitsTheUseSize) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<defs><symbol id=\"s\" viewBox=\"0 0 10 10\">"
                            "<rect width=\"10\" height=\"10\"/></symbol></defs>"
                            "<use xlink:href=\"#s\" width=\"40\" height=\"20\"/>")));
    // The 10 by 10 view box fits the 40 by 20 use at the smaller scale, 2, and is centred across.
    // That leaves 10 pixels of margin, 200 twips, and gives 20 pixels, 400 twips, of extent.
    EXPECT_EQ(points(shape(v, 1)),
              (std::vector<POINT>{{200, 0}, {600, 0}, {600, 400}, {200, 400}, {200, 0}}));
    EXPECT_EQ(v.Width(), 200); // the use's size lasts only while its content is read
}

TEST(SvgDocument, DuplicateIdsEndTheLoad) {
    // A repeated id ends the load whether the elements are siblings or nested, and no vector is
    // left behind.
    for (const char* body : {
             "<rect id=\"a\" width=\"1\" height=\"1\"/><g id=\"a\"></g>",
             "<g id=\"a\"><rect id=\"a\" width=\"1\" height=\"1\"/></g>",
         }) {
        clsVector v;
        EXPECT_FALSE(load(v, doc(body))) << body;
        EXPECT_EQ(v.inVector(), nullptr);
    }
    clsVector v;
    // Ids are compared case-sensitively. An entity name shares their space, so an entity "a" and
    // an element id "a" end the load as two elements would.
    EXPECT_TRUE(load(v, doc("<rect id=\"a\" width=\"1\" height=\"1\"/><g id=\"A\"></g>")));
    EXPECT_FALSE(load(v, QByteArray("<!DOCTYPE svg [<!ENTITY a \"fill:red\">]>") +
                             doc("<rect id=\"a\" width=\"1\" height=\"1\"/>")));
}

TEST(SvgDocument, EntityStyles) {
    clsVector v;
    ASSERT_TRUE(load(v, QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C\" "
                                   "\"x.dtd\" [\n<!ENTITY st \"stroke:#ff0000;stroke-width:3\">\n"
                                   "<!ENTITY other \"x\">]>\n") +
                            doc("<rect style=\"&st;ignored\" width=\"10\" height=\"10\"/>"
                                "<rect style=\"&none;\" width=\"10\" height=\"10\"/>")));
    ASSERT_EQ(shapes(v), 2);
    // The entity's text replaces the reference, giving a red stroke 3 pixels wide, 60 twips, and
    // the text after the reference does not change that width. An undefined entity adds no stroke.
    ASSERT_EQ(shape(v, 1).colLineStyles()->Count(), 1);
    EXPECT_EQ(svgfixture::line(shape(v, 1)).Color(), static_cast<std::int32_t>(0xFF0000FFu));
    EXPECT_EQ(svgfixture::line(shape(v, 1)).Width(), 60);
    EXPECT_EQ(shape(v, 2).colLineStyles()->Count(), 0);
}

TEST(SvgDocument, EncodingDeclarations) {
    // A full-width space separates the tag's name from its attributes only in the encoding the
    // document is read in.
    const QByteArray utf8Space("\xE3\x80\x80"), cp932Space("\x81\x40");
    struct Case {
        QByteArray declaration;
        QByteArray space;
        bool read;
    };
    // Only a double-quoted declaration is read, and its name selects UTF-8 in any letter case. A
    // single-quoted declaration, no declaration or Shift_JIS leaves the document in the other
    // encoding, where only the two-byte space separates the name.
    for (const auto& c : {
             Case{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8Space, true},
             Case{"<?xml version=\"1.0\" encoding=\"utf-8\" ?>", utf8Space, true},
             Case{"<?xml version=\"1.0\" encoding=\"Utf-8\"?>", cp932Space, false},
             Case{"<?xml version='1.0' encoding='UTF-8'?>", utf8Space, false},
             Case{"<?xml version='1.0' encoding='UTF-8'?>", cp932Space, true},
             Case{"", cp932Space, true},
             Case{"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", utf8Space, false},
         }) {
        clsVector v;
        EXPECT_EQ(load(v, c.declaration +
                              doc(("<rect" + c.space + "width=\"1\" height=\"1\"/>").constData())),
                  c.read)
            << c.declaration.constData();
    }
}

QByteArray zlibStream(const QByteArray& bytes) {
    // qCompress puts a four-byte length before the zlib stream; dropping it leaves the raw stream
    // for the file.
    return qCompress(bytes).mid(4); // without Qt's length prefix
}

TEST(SvgDocument, CompressedDocuments) {
    const QByteArray text = doc("<rect width=\"1\" height=\"1\"/>");
    TempDir dir;
    clsVector v;
    // Both a raw zlib stream and a gzip file load. A file that starts with the zlib header byte
    // but holds garbage fails, as do a one-byte file, a missing file and a document with no svg
    // root.
    EXPECT_TRUE(v.LoadFromFile(svgfixture::write(dir, "z.svgz", zlibStream(text))));
    const QString gz = dir.file("g.svgz");
    gzFile out = gzopen(QFile::encodeName(gz).constData(), "wb");
    // gzwrite takes an unsigned length, and the document is far below its range.
    gzwrite(out, text.constData(), static_cast<unsigned>(text.size()));
    gzclose(out);
    EXPECT_TRUE(v.LoadFromFile(gz));
    EXPECT_TRUE(v.LoadFromFile(svgfixture::write(dir, "plain.svgz", text))); // gzip passes it
    EXPECT_FALSE(v.LoadFromFile(svgfixture::write(dir, "bad.svgz", "x\x9c garbage")));
    EXPECT_FALSE(v.LoadFromFile(svgfixture::write(dir, "one.svgz", "x")));
    EXPECT_FALSE(v.LoadFromFile(dir.file("missing.svg")));
    EXPECT_FALSE(v.LoadFromFile(svgfixture::write(dir, "nosvg.svg", "<html></html>")));
}

// Progress is drawn only when its share moves visibly.
TEST(SvgDocument, ProgressIsDrawnPerVisibleStep) {
    struct Counting : progress::Progress {
        int shows = 0, hides = 0, draws = 0;
        QString text;
        void StatusText(const QString& t) override { text = t; }
        void ShowEx() override { ++shows; }
        void HideEx() override { ++hides; }
        void Disp(std::int64_t, std::int64_t) override { ++draws; }
    } window;
    // Installing the counting window routes the loader's progress calls to it. It is removed
    // before the checks so that no later load draws into this local object.
    progress::Install(&window);
    QByteArray body;
    // The 20000 shapes give many more steps than the draw bounds allow: more than 100 draws and at
    // most 1001.
    for (int i = 0; i < 20000; ++i)
        body += "<rect width=\"1\" height=\"1\"/>";
    clsVector v;
    TempDir dir;
    EXPECT_TRUE(v.LoadFromFile(svgfixture::write(dir, "many.svg", doc(body.constData()))));
    progress::Install(nullptr);
    // The status text carries the name of the file being read.
    EXPECT_EQ(window.text, QStringLiteral("ベクタファイル読込中...[many.svg]"));
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.hides, 1);
    EXPECT_GT(window.draws, 100);
    EXPECT_LE(window.draws, 1001);
}

// ---- line and rect ----

struct StyleCase {
    const char* element;
    // Only version 4 carries caps, join and miter, so those fields are checked only then.
    std::int32_t ver;
    std::int32_t width; // of the line style, twips
    // Caps read 0 for round, 1 by default and 2 for square. Joins read 0 for round, 1 for bevel
    // and 2 for miter. The factor counts 256ths, so a limit of 2 reads 512.
    std::int32_t startCap, join, endCap, miter;
};

TEST(SvgShapes, LineStyles) {
    // Rounded corners from rx 5 make the join round with factor 1024, while rx 0.4 keeps the miter
    // join. Round caps with a round join give version 3. Under scale(2,1) the width is 20 * 1.5 =
    // 30 and the factor is 30 * 1.414, rounded to 42. A zero-width rect uses only its height's
    // scale, 3, giving 60 and 84.8 rounded to 85.
    for (const auto& c : {
             // Inherited defaults: caps 1, miter join, miter factor from the width (20 * 1.414).
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\"/>", 4, 20, 1, 2, 1, 28},
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\" rx=\"5\"/>", 4, 20, 1, 0, 1,
                       1024},
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\" rx=\"0.4\"/>", 4, 20, 1, 2,
                       1, 28},
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\" ry=\"2\" "
                       "stroke-linecap=\"round\"/>",
                       3, 20, 0, 0, 0, 0},
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\" stroke-linejoin=\"bevel\" "
                       "stroke-miterlimit=\"2\"/>",
                       4, 20, 1, 1, 1, 512},
             StyleCase{"<rect width=\"10\" height=\"10\" stroke=\"red\" transform=\"scale(2,1)\"/>",
                       4, 30, 1, 2, 1, 42},
             StyleCase{"<rect width=\"0\" height=\"10\" stroke=\"red\" transform=\"scale(1,3)\"/>",
                       4, 60, 1, 2, 1, 85},
             StyleCase{"<line x2=\"10\" stroke=\"red\" stroke-width=\"1\" transform=\"scale(2)\"/>",
                       4, 40, 1, 2, 1, 1024},
             StyleCase{"<line stroke=\"red\" stroke-width=\"3\" transform=\"scale(2)\"/>", 4, 60, 1,
                       2, 1, 1024},
             StyleCase{"<line x2=\"10\" stroke=\"red\" stroke-linecap=\"square\" "
                       "stroke-linejoin=\"round\"/>",
                       4, 20, 2, 2, 2, 1024}, // a line does not read its join
             StyleCase{"<line x2=\"10\" stroke=\"red\" style=\"stroke-linecap:round;"
                       "stroke-linejoin:round\"/>",
                       3, 20, 0, 0, 0, 0},
         }) {
        clsVector v;
        ASSERT_TRUE(load(v, doc(c.element))) << c.element;
        const auto& s = shape(v, 1);
        EXPECT_EQ(s.Ver(), c.ver) << c.element;
        ASSERT_EQ(s.colLineStyles()->Count(), 1) << c.element;
        const auto& l = svgfixture::line(s);
        EXPECT_EQ(l.Width(), c.width) << c.element;
        if (c.ver == 4) {
            EXPECT_EQ(l.StartCapStyle(), c.startCap) << c.element;
            EXPECT_EQ(l.JoinStyle(), c.join) << c.element;
            EXPECT_EQ(l.EndCapStyle(), c.endCap) << c.element;
            EXPECT_EQ(l.MiterLimitFactor(), c.miter) << c.element;
        }
        // The shape's opening record selects line style 1, the only one.
        EXPECT_EQ(svgfixture::opening(s).LineStyle(), 1) << c.element;
    }
}

TEST(SvgShapes, FillsAndAlphas) {
    struct Case {
        const char* element;
        std::int32_t fills;
        std::uint32_t colour;
    };
    // Opacities multiply: 0.5 and 0.5 each give 128, and 128 * 128 / 255 = 64, alpha 0x40. A style
    // property beats the fill attribute in either order. An unresolved url inherits the fill above
    // it: black at the root, none under a group with none. Set on the element with a stroke, it
    // draws no fill.
    for (const auto& c : {
             Case{"<rect width=\"1\" height=\"1\"/>", 1, 0xFF000000u},
             Case{"<rect width=\"1\" height=\"1\" fill=\"none\"/>", 0, 0},
             Case{"<rect width=\"1\" height=\"1\" fill=\"url(#nowhere)\" stroke=\"red\"/>", 0, 0},
             Case{"<rect width=\"1\" height=\"1\" fill=\"#0000ff\" fill-opacity=\"0.5\" "
                  "opacity=\"0.5\"/>",
                  1, 0x40FF0000u}, // 128 * 128 / 255 = 64
             Case{"<rect width=\"1\" height=\"1\" style=\"fill:lime\" fill=\"red\"/>", 1,
                  0xFF0000FFu},
             Case{"<rect width=\"1\" height=\"1\" fill=\"red\" style=\"fill:lime\"/>", 1,
                  0xFF00FF00u},
             Case{"<g fill=\"url(#g)\"><rect width=\"1\" height=\"1\"/></g>", 1, 0xFF000000u},
             Case{"<g fill=\"none\"><g fill=\"url(#g)\"><rect width=\"1\" height=\"1\"/></g></g>",
                  0, 0},
             // Opacities past 1 draw opaque instead of wrapping the alpha byte.
             Case{"<rect width=\"1\" height=\"1\" fill=\"red\" opacity=\"1.5\"/>", 1, 0xFF0000FFu},
             Case{"<rect width=\"1\" height=\"1\" fill=\"red\" fill-opacity=\"2\" "
                  "opacity=\"0.5\"/>",
                  1, 0x800000FFu},
             Case{"<rect width=\"1\" height=\"1\" fill=\"red\" fill-opacity=\"-1\"/>", 1,
                  0x000000FFu},
         }) {
        clsVector v;
        ASSERT_TRUE(load(v, doc(c.element))) << c.element;
        const auto& s = shape(v, 1);
        ASSERT_EQ(s.colFillStyles()->Count(), c.fills) << c.element;
        // The opening record names fill style 1 when there is a fill and 0 when there is none,
        // matching the count.
        EXPECT_EQ(svgfixture::opening(s).FillStyle0(), c.fills) << c.element;
        if (c.fills) {
            EXPECT_EQ(fillColour(s), c.colour) << c.element;
        }
    }
}

TEST(SvgShapes, OutlinesAndBounds) {
    clsVector v;
    ASSERT_TRUE(load(v, doc("<rect x=\"1\" y=\"2\" width=\"-3\" height=\"4\" stroke=\"red\"/>"
                            "<line x1=\"1\" y1=\"1\" x2=\"5\" y2=\"1\"/>"
                            "<rect width=\"0\" height=\"10\"/>")));
    ASSERT_EQ(shapes(v), 3);
    // A negative width runs the rect left from x: 1 pixel to -2 pixels, 20 to -40 twips. The
    // outline starts at x and closes on its first point.
    EXPECT_EQ(points(shape(v, 1)),
              (std::vector<POINT>{{20, 40}, {-40, 40}, {-40, 120}, {20, 120}, {20, 40}}));
    // Bounds grow by half the stroke width, 20 / 2 = 10 twips, so -40 becomes -50 and 120 becomes
    // 130.
    const auto& r = *shape(v, 1).inSWFTShapeRecords();
    EXPECT_EQ(r.XMin(), -50); // half the stroke on every side
    EXPECT_EQ(r.YMax(), 130);
    const auto& l = *shape(v, 2).inSWFTShapeRecords();
    // A line keeps just its two points and gets no fill, though a rect with no fill attribute gets
    // black.
    EXPECT_EQ(points(shape(v, 2)), (std::vector<POINT>{{20, 20}, {100, 20}}));
    EXPECT_EQ(l.YMin(), 20); // no stroke: no margin
    EXPECT_EQ(shape(v, 2).colLineStyles()->Count(), 0);
    EXPECT_EQ(shape(v, 2).colFillStyles()->Count(), 0);
    // A zero-width rect with height still has its five outline points.
    EXPECT_EQ(points(shape(v, 3)).size(), 5u);
}

TEST(SvgShapes, ConversionErrorsEndTheLoad) {
    // Each of these ends the whole load: a unit on rx, a bad hex colour, a non-numeric opacity, an
    // empty scale, and a rect whose right edge, 4000000000 pixels, passes the 32-bit range.
    for (const char* body :
         {"<rect width=\"1\" height=\"1\" rx=\"5px\"/>",
          "<rect width=\"1\" height=\"1\" fill=\"#zz0000\"/>",
          "<rect width=\"1\" height=\"1\" opacity=\"half\"/>", "<line transform=\"scale()\"/>",
          "<rect width=\"2000000000\" x=\"2000000000\" height=\"1\"/>"}) {
        clsVector v;
        EXPECT_FALSE(load(v, doc(body))) << body;
        EXPECT_EQ(v.inVector(), nullptr) << body;
    }
    // Inside a use only the use's fragment ends.
    clsVector v;
    ASSERT_TRUE(load(v, doc("<defs><g id=\"g\"><rect width=\"1\" height=\"1\"/>"
                            "<rect width=\"1\" height=\"1\" rx=\"x\"/>"
                            "<rect width=\"1\" height=\"1\"/></g></defs>"
                            "<use xlink:href=\"#g\"/><rect width=\"1\" height=\"1\"/>")));
    // The group in defs draws nothing itself. The use draws its first rect and stops at the bad
    // rx, so its third rect is lost, while the rect after the use still loads: 1 + 1 shapes.
    EXPECT_EQ(shapes(v), 2);
}

TEST(SvgShapes, ScaleStrokeWidthAndBounds) {
    std::int32_t r = 0;
    // The arguments read as the width, then the scaled and original sizes. The width scales by the
    // mean of the axis ratios: 400/200 = 2 and 200/200 = 1 give 1.5, and 20 * 1.5 = 30.
    clsVector::ScaleStrokeWidth(20, 400, 200, 200, 200, r);
    EXPECT_EQ(r, 30);
    clsVector::ScaleStrokeWidth(21, 200, 200, 200, 200, r);
    EXPECT_EQ(r, 21 / 1); // round(42) / 2
    // An axis whose sizes are zero drops out, so only the other ratio counts. With both axes zero
    // the width is unchanged.
    clsVector::ScaleStrokeWidth(20, 400, 0, 200, 0, r);
    EXPECT_EQ(r, 40);
    clsVector::ScaleStrokeWidth(20, 0, 600, 0, 200, r);
    EXPECT_EQ(r, 60);
    clsVector::ScaleStrokeWidth(20, 0, 0, 0, 0, r);
    EXPECT_EQ(r, 20);
    // The box starts inverted at the 32-bit extremes as min x, min y, max x and max y, so the
    // first point sets all four. p ends holding the last point added.
    std::array<std::int32_t, 4> box{2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
    POINT p{};
    clsVector::AddBoundsPoint(box, p, 5, -3);
    clsVector::AddBoundsPoint(box, p, -1, 7);
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{-1, -3, 5, 7}));
    EXPECT_EQ(p, (POINT{-1, 7}));
}

} // namespace
