// Path data, point lists and the path element's rules.
#include "SvgFixtures.h"
#include "core/vb/VbError.h"
#include "swf/clsSWFTShapeCurveEdge.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using svgfixture::load;

// The records as text: "M x,y" a move, "L x,y" a straight edge, "Q cx,cy x,y" a curve, "line=n"
// a line style change.
QString describe(const clsSWFTShapeRecords& records) {
    // Records are read in order. A style change can yield both a line entry and a move, line
    // first, so a closing edge drawn without a stroke reads "line=0; L ...".
    QStringList out;
    for (const auto& r : records.colShapeRecords()) {
        if (r->RecordType() == SWFShapeRecord::kStyleChange) {
            const auto& s = static_cast<const clsSWFTShapeStyleChange&>(*r);
            if (s.StateLineStyle())
                out << QStringLiteral("line=%1").arg(s.LineStyle());
            if (s.StateMoveTo())
                out << QStringLiteral("M %1,%2").arg(s.MoveX()).arg(s.MoveY());
        } else if (r->RecordType() == SWFShapeRecord::kStraightEdge) {
            const auto& e = static_cast<const clsSWFTShapeStraightEdge&>(*r);
            out << QStringLiteral("L %1,%2").arg(e.DrawX()).arg(e.DrawY());
        } else {
            // Any record that is neither a style change nor a straight edge is taken to be a curve
            // edge.
            const auto& e = static_cast<const clsSWFTShapeCurveEdge&>(*r);
            out << QStringLiteral("Q %1,%2 %3,%4")
                       .arg(e.ControlX())
                       .arg(e.ControlY())
                       .arg(e.AnchorX())
                       .arg(e.AnchorY());
        }
    }
    return out.join(QStringLiteral("; "));
}

// Calls ParsePathData directly with 20 twips per unit and empty matrix lists, so coordinates come
// out as the numbers times 20. When box is given, the parser writes the bounds there as min x, min
// y, max x, max y. Otherwise it writes them into a local that is dropped.
QString path(const char* data, std::int32_t fill = 1, std::int32_t line = 1,
             std::array<std::int32_t, 4>* box = nullptr) {
    std::array<std::int32_t, 4> b{};
    const auto records = clsVector::ParsePathData(QString::fromUtf8(data), box ? *box : b, fill,
                                                  line, 20, SvgMatrixList(), SvgMatrixList());
    return describe(*records);
}

TEST(SvgPathData, Commands) {
    struct Case {
        const char* data;
        std::int32_t fill;
        const char* records;
    };
    for (const auto& c : {
             // With fill 1, an open subpath gets a closing edge under line style 0, so the fill
             // closes but no stroke is drawn; a second subpath first restores line=1. Tracing the
             // relative case: m 10 20 is absolute for its first pair (200,400). Then 30 40 adds to
             // give (40,60), or 800,1200. Then l 1 1, h 2 and v -3 move to (41,61), (43,61) and
             // (43,58).
             Case{"M 0 0 L 100 0 100 100", 1,
                  "M 0,0; L 2000,0; L 2000,2000; line=0; L 0,0"}, // closed for the fill only
             Case{"M 0 0 L 100 0 100 100", 0, "M 0,0; L 2000,0; L 2000,2000"},
             Case{"M 0 0 L 100 0 100 100 Z", 1, "M 0,0; L 2000,0; L 2000,2000; L 0,0"},
             Case{"M10,20L30,40", 0, "M 200,400; L 600,800"},
             Case{"M 10 20 L 30 40", 0, "M 200,400; L 600,800"},
             Case{"M 10 20 30 40", 0, "M 200,400; L 600,800"},
             Case{"m 10 20 30 40 l 1 1 h 2 v -3 H 0 V 0", 0,
                  "M 200,400; L 800,1200; L 820,1220; L 860,1220; L 860,1160; L 0,1160; L 0,0"},
             Case{"M 0 0 L 10 0 M 20 0 L 30 0", 1,
                  "M 0,0; L 200,0; line=0; L 0,0; line=1; M 400,0; L 600,0; line=0; L 400,0"},
             Case{"M 0 0 L 10 0 z m 5 5 l 1 0 Z", 1,
                  "M 0,0; L 200,0; L 0,0; M 100,100; L 120,100; L 100,100"},
             Case{"M 0 0 Q 0 0 10 0 t 10 0", 0, "M 0,0; Q 0,0 200,0; Q 400,0 400,0"},
             Case{"M 0 0 Q 5 5 10 0 T 20 0", 0, "M 0,0; Q 100,100 200,0; Q 300,-100 400,0"},
             Case{"M 0 0 L 10 0 T 20 0", 0, "M 0,0; L 200,0; Q 200,0 400,0"},
             Case{"M 0 0 A 5 5 0 0 1 10 10 L 20 0", 0, "M 0,0; L 400,0"},
             Case{"M 0 0 L 10 0 X 5 L 20 0", 0, "M 0,0; L 200,0; L 400,0"}, // unknown letters
         }) {
        // t after Q reflects the control (0,0) through (10,0) to (20,0), which is 400,0. T after L
        // takes the current point (10,0) as its control. The arc adds no record, and the unknown X
        // is skipped together with its number.
        EXPECT_EQ(path(c.data, c.fill), QString::fromUtf8(c.records)) << c.data;
    }
}

TEST(SvgPathData, CubicsBecomeFourQuadratics) {
    std::array<std::int32_t, 4> box{};
    // One cubic splits into four quadratics after the move, giving five records. The box takes in
    // the control points' y values of -10 and 30, which become -200 and 600.
    const QString r = path("M 0 0 C 0 -10 20 30 20 0", 0, 0, &box);
    const QStringList parts = r.split(QStringLiteral("; "));
    ASSERT_EQ(parts.size(), 5) << r.toStdString();
    EXPECT_TRUE(parts[4].endsWith(QStringLiteral(" 400,0"))) << r.toStdString();
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, -200, 400, 600})); // control points included
    // A smooth cubic reflects the previous second control point, after a line it starts at P.
    std::array<std::int32_t, 4> smooth{};
    path("M 0 0 C 0 0 10 10 20 0 S 40 0 40 0", 0, 0, &smooth);
    EXPECT_EQ(smooth[1], -200); // the reflection of (10, 10) through (20, 0) is (30, -10)
    std::array<std::int32_t, 4> afterLine{};
    path("M 0 0 L 20 0 S 40 0 40 0", 0, 0, &afterLine);
    EXPECT_EQ(afterLine[1], 0);
    // A comma before the command letter becomes the previous command: no reflection.
    std::array<std::int32_t, 4> comma{};
    path("M 0 0 C 0 0 1 1 2 2, S 3 3 4 4", 0, 0, &comma);
    EXPECT_EQ(comma, (std::array<std::int32_t, 4>{0, 0, 80, 80}));
}

TEST(SvgPathData, Errors) {
    // Each of these throws VbError out of ParsePathData instead of returning records.
    for (const char* data : {"M 0 0 L 1", "M", "M 0 0 C 1 2 3 4", "M 0 0 L 1.5.5 2"})
        EXPECT_THROW(path(data), vb::VbError) << data;
}

TEST(SvgPathElements, Rules) {
    struct Case {
        const char* body;
        std::int32_t shapes;
        const char* records; // of shape 1, after its first style change
    };
    for (const auto& c : {
             // fill="none" set on the polygon itself still gives a stroked closing edge, while the
             // same fill inherited from a group leaves none. A polyline is closed for the fill
             // only. A path with only a move, or with no data, yields no shape, and the load
             // fails. A polygon reads points and ignores d, and a path does the reverse.
             Case{"<polygon points=\"0,0 10,0 10,10\" fill=\"none\" stroke=\"red\"/>", 1,
                  "M 0,0; L 200,0; L 200,200; L 0,0"},
             Case{"<g fill=\"none\"><polygon points=\"0,0 10,0 10,10\" stroke=\"red\"/></g>", 1,
                  "M 0,0; L 200,0; L 200,200"},
             Case{"<polyline points=\"0,0 10,0 10,10\" stroke=\"red\"/>", 1,
                  "M 0,0; L 200,0; L 200,200; line=0; L 0,0"},
             Case{"<path d=\"M 5 5\"/>", 0, ""},
             Case{"<path/><path d=\"\"/>", 0, ""},
             Case{"<polygon d=\"M 0 0\" points=\"0 0 1 1\"/>", 1, "M 0,0; L 20,20; L 0,0"},
             Case{"<path points=\"1 1\" d=\"M 0 0 H 3\"/>", 1, "M 0,0; L 60,0; L 0,0"},
         }) {
        clsVector v;
        EXPECT_EQ(load(v, QByteArray("<svg>") + c.body + "</svg>"), c.shapes > 0) << c.body;
        if (c.shapes == 0)
            continue;
        ASSERT_EQ(v.inVector()->colShapeData()->Count(), c.shapes) << c.body;
        // Only the end is compared, because the records open with a style change whose content is
        // not checked here.
        const QString all = describe(*v.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords());
        EXPECT_TRUE(all.endsWith(QString::fromUtf8(c.records)))
            << c.body << ": " << all.toStdString();
    }
    // Each of these loads as false: a path that starts with a line, a path whose only segment is
    // an arc, a point list of odd length, and a point list of a single number.
    for (const char* body : {"<path d=\"L 10 10\"/>", "<path d=\"M 0 0 A 1 1 0 0 1 5 5\"/>",
                             "<polyline points=\"1 2 3\"/>", "<polygon points=\"1\"/>"}) {
        clsVector v;
        EXPECT_FALSE(load(v, QByteArray("<svg>") + body + "</svg>")) << body;
    }
}

TEST(SvgPathElements, StylesAndFills) {
    clsVector v;
    ASSERT_TRUE(load(v, "<svg><path d=\"M 0 0 H 10 V 10\" stroke=\"red\" transform=\"scale(2,1)\"/>"
                        "<path d=\"M 0 0 H 10 V 10\" fill=\"url(#none)\" fill-opacity=\"0.5\"/>"
                        "<path d=\"M 0 0 H 10 V 10\" stroke=\"red\" stroke-linecap=\"round\" "
                        "stroke-linejoin=\"round\" style=\"fill:none\"/></svg>"));
    ASSERT_EQ(v.inVector()->colShapeData()->Count(), 3);
    // Shape 1 keeps the default black fill and takes its line width from the scaled stroke. Its
    // default caps and joins give Ver 4, while shape 3's round caps and joins give Ver 3.
    const auto& scaled = *v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(svgfixture::line(scaled).Width(), 30); // round(20 * (2 + 1)) / 2
    EXPECT_EQ(svgfixture::line(scaled).MiterLimitFactor(), 1024);
    EXPECT_EQ(scaled.Ver(), 4);
    EXPECT_EQ(svgfixture::fillColour(scaled), 0xFF000000u);
    // An unknown gradient falls back to black, and fill-opacity 0.5 makes its alpha 0x80.
    EXPECT_EQ(svgfixture::fillColour(*v.inVector()->ShapeDataTbl(2)), 0x80000000u);
    const auto& round = *v.inVector()->ShapeDataTbl(3);
    EXPECT_EQ(round.Ver(), 3);
    // fill:none in style leaves the sub-shape with no fill styles at all.
    EXPECT_EQ(round.colFillStyles()->Count(), 0);
}

} // namespace
