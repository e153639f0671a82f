/*
 * Turns shape records into drawable paths. BuildGeometry walks the records with a pen, files each
 * edge under fill1 as written and under fill0 reversed, appends it to its line style's stroke
 * path, and at each new style group and at the end joins each fill's edges into closed contours
 * with JoinContours and emits them as layers. FilledOutline reuses BuildGeometry with no line
 * styles. MorphAt interpolates a morph shape's styles, edges and bounds at t into a plain Shape
 * that goes through the same path.
 */
#include "platform/player/ShapeGeometry.h"

#include <algorithm>
#include <utility>

namespace player {
namespace {

struct Point {
    std::int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// x fills the high 32 bits and y the low 32, so comparing keys compares points exactly; the casts
// keep negative coordinates distinct, e.g. (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t Key(Point p) {
    return (std::uint64_t(std::uint32_t(p.x)) << 32) | std::uint32_t(p.y);
}

struct Edge {
    Point from, control, to;
    bool curve = false;

    // A quadratic curve walked backwards keeps the same control point.
    Edge Reversed() const { return {to, control, from, curve}; }
};

void AddEdge(QPainterPath& path, const Edge& e) {
    if (e.curve)
        path.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
    else
        path.lineTo(e.to.x, e.to.y);
}

// Joins the edges of one fill into contours: from an unused edge, follow an unused edge that
// starts where the last one ended until the contour closes or no edge continues it. Where several
// edges start at one point the earliest written is taken, so a fill whose edges do not close is
// joined the same way every time.
QPainterPath JoinContours(const std::vector<Edge>& edges) {
    QPainterPath path;
    // Odd-even, so a contour of a fill inside another contour of the same fill leaves a hole
    // whichever way either winds.
    path.setFillRule(Qt::OddEvenFill);
    // (start point, edge index), sorted: the edges starting at a point in their written order.
    std::vector<std::pair<std::uint64_t, std::size_t>> byStart;
    byStart.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        byStart.emplace_back(Key(edges[i].from), i);
    // Pairs sort by key, then by index, so edges starting at one point stay in written order and a
    // lower_bound with index 0 finds the earliest.
    std::sort(byStart.begin(), byStart.end());
    std::vector<bool> used(edges.size(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        const Point start = edges[i].from;
        path.moveTo(start.x, start.y);
        AddEdge(path, edges[i]);
        Point at = edges[i].to;
        // Edges in their written order first: a following edge usually continues the contour.
        std::size_t next = i + 1;
        // A contour that never returns to its start ends when no unused edge begins at `at`;
        // closeSubpath then closes it with a straight line.
        while (!(at == start)) {
            std::size_t found = SIZE_MAX;
            if (next < edges.size() && !used[next] && edges[next].from == at) {
                found = next;
            } else {
                const std::uint64_t key = Key(at);
                // Scans every edge starting at `at`, skipping used ones, and takes the first
                // unused.
                for (auto it = std::lower_bound(byStart.begin(), byStart.end(),
                                                std::pair{key, std::size_t{0}});
                     it != byStart.end() && it->first == key; ++it)
                    if (!used[it->second]) {
                        found = it->second;
                        break;
                    }
            }
            if (found == SIZE_MAX)
                break;
            used[found] = true;
            AddEdge(path, edges[found]);
            at = edges[found].to;
            // The edge written right after the one just taken is tried first next time.
            next = found + 1;
        }
        path.closeSubpath();
    }
    return path;
}

struct Group {
    std::vector<std::vector<Edge>> fills; // by 0-based fill index
    std::vector<QPainterPath> lines;      // by 0-based line index
    // The end of each line path's last edge, so an edge that continues it extends the same subpath
    // instead of starting a new one.
    std::vector<Point> lineEnds;          // where each line path ends now
};

} // namespace

ShapeGeometry BuildGeometry(const std::vector<ShapeRecord>& records, std::size_t fillCount,
                            std::size_t lineCount) {
    ShapeGeometry out;
    Group g;
    g.fills.resize(fillCount);
    g.lines.resize(lineCount);
    g.lineEnds.resize(lineCount);
    // Without this flag a line's first edge starting at (0,0), the default end, would skip its
    // moveTo.
    std::vector<bool> lineStarted(lineCount, false);
    // Emits each non-empty fill and then each non-empty line in index order and empties them, so
    // the next style group starts with nothing carried over.
    const auto flush = [&] {
        for (std::size_t i = 0; i < g.fills.size(); ++i)
            if (!g.fills[i].empty()) {
                out.layers.push_back({ShapeLayer::Fill, std::int32_t(i), JoinContours(g.fills[i])});
                g.fills[i].clear();
            }
        for (std::size_t i = 0; i < g.lines.size(); ++i)
            if (!g.lines[i].isEmpty()) {
                out.layers.push_back({ShapeLayer::Stroke, std::int32_t(i), g.lines[i]});
                g.lines[i] = QPainterPath();
                lineStarted[i] = false;
            }
    };
    // Style numbers in records are 1-based, 0 meaning none; they reset at each new group.
    std::int32_t fill0 = 0, fill1 = 0, line = 0;
    Point pen;
    for (const ShapeRecord& r : records) {
        switch (r.kind) {
        case ShapeRecord::NewGroup:
            flush();
            fill0 = fill1 = line = 0;
            break;
        case ShapeRecord::Style:
            if (r.moveTo)
                pen = {r.x, r.y};
            if (r.setFill0)
                fill0 = r.fill0;
            if (r.setFill1)
                fill1 = r.fill1;
            if (r.setLine)
                line = r.line;
            break;
        case ShapeRecord::Line:
        case ShapeRecord::Curve: {
            const Edge e{pen, {r.cx, r.cy}, {r.x, r.y}, r.kind == ShapeRecord::Curve};
            // Numbers outside 1..fillCount are ignored; fill1 = 3 files the edge into g.fills[2].
            if (fill1 > 0 && std::size_t(fill1) <= fillCount)
                g.fills[std::size_t(fill1 - 1)].push_back(e);
            // An edge with the same fill on both sides is filed once, as written, not also
            // reversed.
            if (fill0 > 0 && std::size_t(fill0) <= fillCount && fill0 != fill1)
                g.fills[std::size_t(fill0 - 1)].push_back(e.Reversed());
            if (line > 0 && std::size_t(line) <= lineCount) {
                const std::size_t l = std::size_t(line - 1);
                // A moveTo is needed for a line's first edge or when the pen has jumped since its
                // last edge ended.
                if (!lineStarted[l] || !(g.lineEnds[l] == pen))
                    g.lines[l].moveTo(pen.x, pen.y);
                lineStarted[l] = true;
                AddEdge(g.lines[l], e);
                g.lineEnds[l] = e.to;
            }
            // The pen moves even when no style takes the edge, so the next edge starts where this
            // one ended.
            pen = e.to;
            break;
        }
        }
    }
    flush();
    return out;
}

// The highest fill number in any record sizes the fill table, so no referenced fill is dropped; a
// line count of 0 leaves out every stroke.
QPainterPath FilledOutline(const std::vector<ShapeRecord>& records) {
    std::int32_t most = 0;
    for (const ShapeRecord& r : records)
        most = std::max({most, r.fill0, r.fill1});
    const ShapeGeometry g = BuildGeometry(records, std::size_t(most), 0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const ShapeLayer& l : g.layers) {
        QPainterPath p = l.path;
        // Each layer is switched to winding before it is added, so the whole result fills by
        // winding.
        p.setFillRule(Qt::WindingFill);
        path.addPath(p);
    }
    return path;
}

namespace {

double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Rounds to nearest: MixI(0, 5, 0.5) = lround(2.5) = 3.
std::int32_t MixI(std::int32_t a, std::int32_t b, double t) {
    return std::int32_t(std::lround(Mix(a, b, t)));
}

QRgb MixColor(QRgb a, QRgb b, double t) {
    return qRgba(MixI(qRed(a), qRed(b), t), MixI(qGreen(a), qGreen(b), t),
                 MixI(qBlue(a), qBlue(b), t), MixI(qAlpha(a), qAlpha(b), t));
}

QTransform MixMatrix(const QTransform& a, const QTransform& b, double t) {
    return QTransform(Mix(a.m11(), b.m11(), t), Mix(a.m12(), b.m12(), t), Mix(a.m21(), b.m21(), t),
                      Mix(a.m22(), b.m22(), t), Mix(a.dx(), b.dx(), t), Mix(a.dy(), b.dy(), t));
}

// The copy of `a` keeps its kind and any other fields; only colour, matrix, focal point and the
// stops both sides have are mixed, and stops past the shorter list keep a's values.
FillStyle MixFill(const FillStyle& a, const FillStyle& b, double t) {
    FillStyle f = a;
    f.color = MixColor(a.color, b.color, t);
    f.matrix = MixMatrix(a.matrix, b.matrix, t);
    f.focal = Mix(a.focal, b.focal, t);
    for (std::size_t i = 0; i < f.stops.size() && i < b.stops.size(); ++i) {
        f.stops[i].ratio = Mix(a.stops[i].ratio, b.stops[i].ratio, t);
        f.stops[i].color = MixColor(a.stops[i].color, b.stops[i].color, t);
    }
    return f;
}

} // namespace

Shape MorphAt(const MorphShape& m, double t) {
    Shape s;
    for (std::size_t i = 0; i < m.startFills.size(); ++i)
        s.fills.push_back(MixFill(m.startFills[i], m.endFills[i], t));
    for (std::size_t i = 0; i < m.startLines.size(); ++i) {
        LineStyle l = m.startLines[i];
        const LineStyle& e = m.endLines[i];
        l.width = std::uint16_t(MixI(l.width, e.width, t));
        l.color = MixColor(l.color, e.color, t);
        if (l.fill && e.fill)
            l.fill = MixFill(*l.fill, *e.fill, t);
        s.lines.push_back(l);
    }
    // The end edges pair with the start's edges in order; the end's style changes only move.
    std::size_t j = 0;
    // Each side's pen before the current edge, needed for the midpoint control of a straight edge
    // paired with a curve.
    Point endPen, startPen;
    for (const ShapeRecord& a : m.startRecords) {
        ShapeRecord r = a;
        if (a.kind == ShapeRecord::Style) {
            if (a.moveTo) {
                // The end's matching move, when it has one here.
                while (j < m.endRecords.size() && m.endRecords[j].kind == ShapeRecord::Style) {
                    if (m.endRecords[j].moveTo)
                        endPen = {m.endRecords[j].x, m.endRecords[j].y};
                    ++j;
                }
                startPen = {a.x, a.y};
                // Only the move's position is mixed; the fill and line choices are the start's.
                r.x = MixI(a.x, endPen.x, t);
                r.y = MixI(a.y, endPen.y, t);
            }
            s.records.push_back(r);
            continue;
        }
        if (a.kind != ShapeRecord::Line && a.kind != ShapeRecord::Curve)
            continue;
        // The end's style records before its paired edge only move its pen.
        while (j < m.endRecords.size() && m.endRecords[j].kind == ShapeRecord::Style) {
            if (m.endRecords[j].moveTo)
                endPen = {m.endRecords[j].x, m.endRecords[j].y};
            ++j;
        }
        if (j >= m.endRecords.size())
            break; // the end has fewer edges: the rest cannot be paired
        const ShapeRecord& b = m.endRecords[j++];
        // A straight edge paired with a curve is the curve with its control at the middle.
        const auto control = [](const ShapeRecord& e, Point from) {
            if (e.kind == ShapeRecord::Curve)
                return Point{e.cx, e.cy};
            // The sum is taken in 64 bits so large coordinates cannot overflow; from (0,0) to
            // (10,4) gives the control (5,2).
            return Point{std::int32_t((std::int64_t(from.x) + e.x) / 2),
                         std::int32_t((std::int64_t(from.y) + e.y) / 2)};
        };
        // If either side is a curve both are treated as curves; two straight edges stay a straight
        // edge.
        if (a.kind == ShapeRecord::Curve || b.kind == ShapeRecord::Curve) {
            const Point ca = control(a, startPen), cb = control(b, endPen);
            r.kind = ShapeRecord::Curve;
            r.cx = MixI(ca.x, cb.x, t);
            r.cy = MixI(ca.y, cb.y, t);
        }
        r.x = MixI(a.x, b.x, t);
        r.y = MixI(a.y, b.y, t);
        // Updated only after the control points above have used the pens from before this edge.
        startPen = {a.x, a.y};
        endPen = {b.x, b.y};
        s.records.push_back(r);
    }
    // The bounds are mixed corner by corner, like the edges.
    s.bounds.xMin = MixI(m.startBounds.xMin, m.endBounds.xMin, t);
    s.bounds.xMax = MixI(m.startBounds.xMax, m.endBounds.xMax, t);
    s.bounds.yMin = MixI(m.startBounds.yMin, m.endBounds.yMin, t);
    s.bounds.yMax = MixI(m.startBounds.yMax, m.endBounds.yMax, t);
    return s;
}

} // namespace player
