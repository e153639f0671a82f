// Outlines against FreeType's own scaling of the same glyphs: the contours we build (font units
// scaled to the cell, y flipped, splines and cubic approximations) must trace the font's outline
// within one unit.
#include "platform/fonts/GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using fonts::FontRequest;
using fonts::GlyphOutline;

struct P {
    double x, y;
};
using Polyline = std::vector<P>;

// Evaluates the quadratic Bézier from a through control c to b at parameter t, so t = 0 gives a, t
// = 1 gives b, and t = 0.5 gives a/4 + c/2 + b/4.
P quad(P a, P c, P b, double t) {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x,
            u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// Samples per quadratic piece, used both for our splines and for FreeType's conics so the two
// sides are flattened alike; the reference samples cubics 4 * kSteps = 96 times.
constexpr int kSteps = 24;

// Our contours as dense polylines.
std::vector<Polyline> flatten(const GlyphOutline& g) {
    // Type 1 curves add their points as straight segments; any other curve is read as a quadratic
    // spline whose points are off-curve controls except the last, with an implied on-curve point
    // midway between consecutive controls.
    std::vector<Polyline> result;
    for (const auto& poly : g.polygons) {
        Polyline line{{double(poly.start.x), double(poly.start.y)}};
        for (const auto& curve : poly.curves) {
            if (curve.type == 1) {
                for (const auto& p : curve.points)
                    line.push_back({double(p.x), double(p.y)});
                continue;
            }
            const auto& pts = curve.points;
            // For points {c0, c1, e}: the first piece runs from the pen through c0 to the midpoint
            // of c0 and c1, the second from that midpoint through c1 to e.
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                // The previous piece's end (a midpoint or the contour start) is the start of this
                // piece, so each sampled piece joins the last.
                const P from = line.back();
                const P control{double(pts[k].x), double(pts[k].y)};
                const P to = k + 2 == pts.size() ? P{double(pts[k + 1].x), double(pts[k + 1].y)}
                                                 : P{(pts[k].x + pts[k + 1].x) / 2.0,
                                                     (pts[k].y + pts[k + 1].y) / 2.0};
                for (int s = 1; s <= kSteps; ++s)
                    line.push_back(quad(from, control, to, double(s) / kSteps));
            }
        }
        // Closing the polyline back to its start makes the closing edge a segment that farthest
        // can measure against.
        line.push_back(line.front());
        result.push_back(line);
    }
    return result;
}

// FreeType's own rendering of the glyph's outline at the cell's scale, flattened.
struct Reference {
    // One polyline per move_to, so its size counts contours and is compared with the number of our
    // polygons.
    std::vector<Polyline> lines;
    // Rounded to a whole unit, because it is compared exactly with the outline's own ascent.
    double ascent = 0;
    double advance = 0;
    // Current point between callbacks: conic_to and cubic_to receive only controls and the
    // endpoint, so the start comes from here.
    P pen{};
};

// Converts 26.6 fixed point to units by dividing by 64 and flips y so it grows downward from the
// ascent line; a point on the baseline (y = 0) maps to y = ascent.
P cellPoint(const FT_Vector* v, const Reference& r) {
    return {v->x / 64.0, r.ascent - v->y / 64.0};
}

// If the file cannot be opened, an empty Reference is returned, which the test stops on with
// ASSERT_FALSE on an empty line list.
Reference reference(const QString& file, char32_t c) {
    Reference r;
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.toLocal8Bit().constData(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return r;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The cell is the Windows ascent plus descent from the OS/2 table, and the face is scaled so
    // that this cell spans 1024 units.
    const double cell = os2->usWinAscent + os2->usWinDescent;
    // For example, 2048 units per em and a cell of 2500 units give ppem = 1024 * 2048 / 2500 ≈
    // 838.9.
    const double ppem = 1024.0 * face->units_per_EM / cell;
    // The size is given in 26.6 points at 72 dpi, where one point is one pixel, so the outline
    // comes back in cell units times 64.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
    // No hinting, so the outline is the plain scaled design and can be compared with ours to
    // within one unit.
    FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    r.ascent = std::nearbyint(os2->usWinAscent * 1024.0 / cell);
    r.advance = face->glyph->metrics.horiAdvance / 64.0;
    // Value-initialised, so shift and delta are zero and coordinates reach the callbacks
    // unchanged; &r is passed as their user pointer, and returning 0 lets decomposition continue.
    FT_Outline_Funcs f{};
    f.move_to = [](const FT_Vector* to, void* u) {
        auto& ref = *static_cast<Reference*>(u);
        ref.pen = cellPoint(to, ref);
        ref.lines.push_back({ref.pen});
        return 0;
    };
    f.line_to = [](const FT_Vector* to, void* u) {
        auto& ref = *static_cast<Reference*>(u);
        ref.pen = cellPoint(to, ref);
        ref.lines.back().push_back(ref.pen);
        return 0;
    };
    f.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
        auto& ref = *static_cast<Reference*>(u);
        const P a = ref.pen, b = cellPoint(c, ref), e = cellPoint(to, ref);
        for (int s = 1; s <= kSteps; ++s)
            ref.lines.back().push_back(quad(a, b, e, double(s) / kSteps));
        ref.pen = e;
        return 0;
    };
    f.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
        auto& ref = *static_cast<Reference*>(u);
        const P a = ref.pen, b = cellPoint(c1, ref), c = cellPoint(c2, ref), e = cellPoint(to, ref);
        // Cubics get four times the samples, since on our side they are approximated by quadratic
        // pieces and the reference must stay the finer curve.
        for (int s = 1; s <= 4 * kSteps; ++s) {
            const double t = double(s) / (4 * kSteps), v = 1 - t;
            ref.lines.back().push_back(
                {v * v * v * a.x + 3 * v * v * t * b.x + 3 * v * t * t * c.x + t * t * t * e.x,
                 v * v * v * a.y + 3 * v * v * t * b.y + 3 * v * t * t * c.y + t * t * t * e.y});
        }
        ref.pen = e;
        return 0;
    };
    FT_Outline_Decompose(&face->glyph->outline, &f, &r);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return r;
}

// Projects p onto ab and clamps t to [0, 1] so the nearest point stays on the segment; a
// zero-length segment falls back to a. For p = (1, 1), a = (0, 0), b = (2, 0): t = 0.5 and the
// distance is 1.
double distanceToSegment(P p, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The largest distance from a point of `from` to the nearest segment of `to`.
double farthest(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
    // A directed distance; calling it in both directions makes the comparison symmetric, so
    // neither extra nor missing contour parts can hide.
    double worst = 0;
    for (const auto& line : from)
        for (const P& p : line) {
            // If `to` has no segments, 1e9 is returned, which fails any one-unit bound.
            double best = 1e9;
            for (const auto& other : to)
                for (size_t i = 0; i + 1 < other.size(); ++i)
                    best = std::min(best, distanceToSegment(p, other[i], other[i + 1]));
            worst = std::max(worst, best);
        }
    return worst;
}

// The longest point list among type 2 curves, or 0 if the glyph has none.
int splinePoints(const GlyphOutline& g) {
    int most = 0;
    for (const auto& poly : g.polygons)
        for (const auto& curve : poly.curves)
            if (curve.type == 2)
                most = std::max<int>(most, curve.points.size());
    return most;
}

TEST(GlyphOutline, TracesTheFontOutlineWithinOneUnit) {
    struct Case {
        const char* face;
        char32_t c;
        int splinePoints; // longest spline: 2 for a CFF face, whose cubics become single pieces
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", U'あ', 2}, {"ＭＳ ゴシック", U'A', 0}, {"Arial", U'O', 3},
        {"Arial", U'g', 3},          {"Cantarell", U'O', 2},     {"Cantarell", U'S', 2},
        {"Cantarell", U'e', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + QString::fromUcs4(&c.c, 1).toStdString());
        // A height of 1024 matches the 1024-unit cell that reference scales FreeType to.
        const FontRequest request{QString::fromUtf8(c.face), 1024, false, false};
        const GlyphOutline g = fonts::GetGlyphOutline(request, c.c);
        ASSERT_TRUE(g.found);
        const Reference ref = reference(fonts::MatchedFontFile(request), c.c);
        ASSERT_FALSE(ref.lines.empty());
        EXPECT_EQ(g.polygons.size(), ref.lines.size());
        EXPECT_EQ(g.ascent, ref.ascent);
        EXPECT_NEAR(g.cellIncX, ref.advance, 1.0);
        const auto ours = flatten(g);
        EXPECT_LE(farthest(ours, ref.lines), 1.0);
        EXPECT_LE(farthest(ref.lines, ours), 1.0);
        // Splines of several off-curve points stay whole, as the font stores them.
        EXPECT_GE(splinePoints(g), c.splinePoints);
        // For these cases 2 is also an upper bound; otherwise the expected count is only a
        // minimum.
        if (c.splinePoints == 2) {
            EXPECT_EQ(splinePoints(g), 2);
        }
    }
}

TEST(GlyphOutline, CellFrame) {
    // A capital stands on the baseline (y = ascent) and reaches up from below the ascent line.
    const GlyphOutline box = fonts::GetGlyphOutline({QStringLiteral("Arial"), 1024}, U'I');
    ASSERT_TRUE(box.found);
    // The sentinels are ±2^30, so any real point replaces them; since y grows downward, top is the
    // smallest y and bottom the largest.
    int top = 1 << 30, bottom = -(1 << 30);
    for (const auto& poly : box.polygons) {
        top = std::min(top, poly.start.y);
        bottom = std::max(bottom, poly.start.y);
        for (const auto& curve : poly.curves)
            for (const auto& p : curve.points)
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    EXPECT_GT(top, 0) << "capitals start below the ascent line";
    EXPECT_NEAR(bottom, box.ascent, 1) << "and stand on the baseline";
    // The ascent lies strictly between half and the whole of the 1024-unit cell.
    EXPECT_GT(box.ascent, 512);
    EXPECT_LT(box.ascent, 1024);
    // The em square is the cell less the room above and below the font's design.
    EXPECT_GT(box.em, box.ascent);
    EXPECT_LT(box.em, 1024);

    // A space has an advance and no contour; a height of 1 or less gives nothing.
    const GlyphOutline space = fonts::GetGlyphOutline({QStringLiteral("Arial"), 1024}, U' ');
    EXPECT_TRUE(space.polygons.empty());
    EXPECT_GT(space.cellIncX, 100);
    const GlyphOutline none = fonts::GetGlyphOutline({QStringLiteral("Arial"), 1}, U'A');
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.cellIncX, 0);

    // Half the height halves the frame.
    const GlyphOutline half = fonts::GetGlyphOutline({QStringLiteral("Arial"), 512}, U'I');
    // One unit of slack on each check allows for rounding at both heights.
    EXPECT_NEAR(half.ascent * 2, box.ascent, 1);
    EXPECT_NEAR(half.cellIncX * 2, box.cellIncX, 1);
    EXPECT_NEAR(half.em * 2, box.em, 1);
}

TEST(GlyphOutline, SyntheticStyles) {
    // IPAGothic has no bold or italic face: both are made from the regular outline.
    const FontRequest plain{QStringLiteral("IPAGothic"), 1024, false, false};
    const GlyphOutline regular = fonts::GetGlyphOutline(plain, U'I');
    const GlyphOutline bold = fonts::GetGlyphOutline({plain.faceName, 1024, true, false}, U'I');
    const GlyphOutline italic = fonts::GetGlyphOutline({plain.faceName, 1024, false, true}, U'I');
    // Finds the extreme y among curve points, smallest if atTop and largest otherwise, then the x
    // range of the points at exactly that y; polygon start points are not looked at.
    auto width = [](const GlyphOutline& g, bool atTop) {
        int lo = 1 << 30, hi = -(1 << 30), ySel = atTop ? (1 << 30) : -(1 << 30);
        for (const auto& poly : g.polygons)
            for (const auto& curve : poly.curves)
                for (const auto& p : curve.points)
                    ySel = atTop ? std::min(ySel, p.y) : std::max(ySel, p.y);
        for (const auto& poly : g.polygons)
            for (const auto& curve : poly.curves)
                for (const auto& p : curve.points)
                    if (p.y == ySel)
                        lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        return std::pair{lo, hi};
    };
    // A synthetic bold comes from the same file as the regular face.
    EXPECT_EQ(fonts::MatchedFontFile(plain), fonts::MatchedFontFile({plain.faceName, 1024, true}));
    EXPECT_GT(bold.cellIncX, regular.cellIncX);
    EXPECT_GT(width(bold, true).second - width(bold, true).first,
              width(regular, true).second - width(regular, true).first);
    // Slanted: the top of the I moves right of its foot.
    EXPECT_GT(width(italic, true).first, width(italic, false).first + 50);
    EXPECT_EQ(width(regular, true).first, width(regular, false).first);
    // Slanting leaves the advance as it is.
    EXPECT_EQ(italic.cellIncX, regular.cellIncX);

    // Liberation Sans has a real bold face: it is used as it is.
    const FontRequest arialBold{QStringLiteral("Arial"), 1024, true, false};
    EXPECT_NE(fonts::MatchedFontFile(arialBold),
              fonts::MatchedFontFile({QStringLiteral("Arial"), 1024, false, false}));
}

} // namespace
