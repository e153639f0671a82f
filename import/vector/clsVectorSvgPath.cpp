// SVG path data and point lists as outlines in transformed twips.
#include "core/mdlCType.h"
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/SvgText.h"
#include "import/vector/clsVector.h"
#include "swf/clsSWFTShapeRecords.h"

#include <limits>

using svgtext::At;
using svgtext::Len;

namespace {

// The min fields start at the largest int and the max fields at the smallest, so the first
// AddBoundsPoint sets all four; the order is left, top, right, bottom.
constexpr std::array<std::int32_t, 4> kEmptyBox = {
    std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

// Range check on a 64-bit result: anything outside int32 raises Overflow under the name
// ParsePathData.
std::int32_t checked(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow, QStringLiteral("ParsePathData"));
    return static_cast<std::int32_t>(value);
}

// Numbers that do not make whole groups of a command (or none at all) are an error.
void requireGroups(const std::vector<std::int32_t>& numbers, size_t size) {
    // For example, three numbers after M or five after L raise, and an S needs groups of 4.
    if (numbers.empty() || numbers.size() % size != 0)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("ParsePathData"));
}

// The pen and the box of one outline being drawn.
struct Outline {
    // box is the caller's array, filled in as points are visited; each Outline makes its own new
    // records.
    std::array<std::int32_t, 4>& box;
    const SvgMatrixList& elementList;
    const SvgMatrixList& parentList;
    std::shared_ptr<clsSWFTShapeRecords> records = std::make_shared<clsSWFTShapeRecords>();
    POINT P{0, 0}; // the current point, untransformed

    // Sets P to (x, y) and grows box, both in untransformed coordinates.
    void visit(std::int32_t x, std::int32_t y) { clsVector::AddBoundsPoint(box, P, x, y); }
    // Gives a transformed copy of a point through the element's list and its parents' list; P
    // itself stays untransformed.
    POINT T(POINT q) const {
        clsVector::TransformPointInt(q.x, q.y, elementList, parentList);
        return q;
    }
    // Compares against the records' pen, which is in transformed coordinates, so callers pass
    // transformed points.
    bool penAt(POINT t) const { return records->CurrentX() == t.x && records->CurrentY() == t.y; }
    POINT pen() const { return {records->CurrentX(), records->CurrentY()}; }
    void lineTo(POINT t) { records->DrawLineTo(t.x, t.y); }
    void curveTo(POINT c, POINT a) { records->DrawCurveTo(c.x, c.y, a.x, a.y); }
    // The cubic from the pen as four quadratic curves, split after the transform.
    void cubicTo(POINT c1, POINT c2, POINT a) {
        // The pen is the cubic's start. The first eight points from CubicToQuadBeziers are read as
        // four control/anchor pairs, each rounded by CLng.
        float x = 0, y = 0;
        records->GetCurrentXY(x, y);
        const auto q = mdlMain::CubicToQuadBeziers(mdlCType::MakePointF(x, y),
                                                   mdlCType::MakePointF(float(c1.x), float(c1.y)),
                                                   mdlCType::MakePointF(float(c2.x), float(c2.y)),
                                                   mdlCType::MakePointF(float(a.x), float(a.y)));
        for (size_t j = 0; j < 8; j += 2)
            records->DrawCurveTo(vb::CLng(q[j].x), vb::CLng(q[j].y), vb::CLng(q[j + 1].x),
                                 vb::CLng(q[j + 1].y));
    }
};

// Whitespace between commands; commas are not in this set, so they fall to the default case.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\u3000' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

std::shared_ptr<clsSWFTShapeRecords>
clsVector::ParsePathData(QStringView data, std::array<std::int32_t, 4>& box, std::int32_t closeFill,
                         std::int32_t lineIndex, std::int32_t strokeWidth,
                         const SvgMatrixList& elementList, const SvgMatrixList& parentList) {
    box = kEmptyBox;
    Outline o{box, elementList, parentList};
    // The records carry half the stroke width; closing switches it off and back on together with
    // the line style.
    const std::int32_t halfWidth = strokeWidth / 2;
    o.records->LineWidth(halfWidth);
    // S is the subpath's start untransformed, T0 is the pen there after the move, and K is the
    // last control point, kept for reflection.
    POINT S{0, 0}, T0{0, 0}, K{0, 0};
    // m is the previous command; starting it at z means the first move closes nothing.
    char16_t m = u'z';
    std::vector<std::int32_t> n;

    // Closes the open subpath for the fill, without the stroke along the closing edge.
    const auto closing = [&](bool beforeMove) {
        // A subpath that is already closed needs no extra edge.
        if (o.penAt(T0))
            return;
        if (lineIndex != 0) {
            o.records->SetLine(0);
            o.records->LineWidth(0);
        }
        o.lineTo(T0);
        // Before a further move the stroke comes back for the next subpath; at the end of the path
        // it stays off.
        if (beforeMove && lineIndex != 0) {
            o.records->SetLine(lineIndex);
            o.records->LineWidth(halfWidth);
        }
    };
    // A subpath is open for the fill when a fill is predicted and the last command was not z or Z.
    const auto closes = [&] { return closeFill != 0 && m != u'z' && m != u'Z'; };
    const auto add = [](std::int32_t a, std::int32_t b) { return checked(std::int64_t{a} + b); };
    // Reflects k through p, with overflow checks: p (10,10) and k (4,6) give (16,14).
    const auto reflect = [&](POINT p, POINT k) {
        return POINT{checked(2 * std::int64_t{p.x} - k.x), checked(2 * std::int64_t{p.y} - k.y)};
    };
    // Reads the points of a curve command, in groups of `size` numbers (two fewer when smooth).
    // A smooth curve that follows no curve of its kind takes the current point as the control
    // point it reflects.
    const auto readCurves = [&](std::int32_t& pos, char16_t curve, char16_t smoothCurve,
                                bool smooth, size_t size) {
        // Turns an upper-case letter into its lower-case one, so C becomes c.
        const auto lower = [](char16_t l) { return static_cast<char16_t>(l - u'A' + u'a'); };
        if (smooth && m != curve && m != lower(curve) && m != smoothCurve &&
            m != lower(smoothCurve))
            K = o.P;
        ReadPointList(data, pos, n);
        // Numbers per segment: S takes 4, T 2, C 6 and Q 4.
        const size_t groupSize = smooth ? size - 2 : size;
        requireGroups(n, groupSize);
        return groupSize;
    };

    // pos runs over 1..Len(data), the positions At reads; ReadPointList moves pos on through the
    // numbers it reads.
    for (std::int32_t pos = 1; pos <= Len(data); ++pos) {
        char16_t c = At(data, pos);
        if (isBlank(c)) {
            // Blanks keep m as the previous command, so a smooth curve written after them still
            // sees the curve before.
            m = c = m;
            continue;
        }
        // Lower-case letters are relative to the current point P, which is taken afresh for each
        // group.
        const bool rel = c >= u'a' && c <= u'z';
        switch (c) {
        case u'M':
        case u'm':
            ReadPointList(data, pos, n);
            requireGroups(n, 2);
            for (size_t g = 0; g < n.size(); g += 2) {
                const POINT start = o.P;
                const std::int32_t x = rel ? add(n[g], start.x) : n[g];
                const std::int32_t y = rel ? add(n[g + 1], start.y) : n[g + 1];
                // Only the first pair moves the pen; later pairs draw lines, as SVG reads them.
                if (g == 0) {
                    // An open subpath gets its fill edge before the pen jumps.
                    if (closes())
                        closing(true);
                    o.visit(x, y);
                    S = o.P;
                    const POINT t = o.T(o.P);
                    o.records->MovePenTo(t.x, t.y);
                    // T0 is read back from the pen, so later comparisons use the records' own
                    // coordinates.
                    T0 = o.pen();
                } else {
                    o.visit(x, y);
                    o.lineTo(o.T(o.P));
                }
            }
            break;
        case u'Z':
        case u'z':
            // Only when the pen is away from the start: a line back to T0, and P back to S.
            if (!o.penAt(T0)) {
                o.lineTo(T0);
                o.P = S;
            }
            break;
        case u'L':
        case u'l':
        case u'H':
        case u'h':
        case u'V':
        case u'v': {
            // H and V change one coordinate and keep the other from P: at (100, 50), h 20 goes to
            // (120, 50) and V 10 goes to (100, 10).
            const bool h = c == u'H' || c == u'h', v = c == u'V' || c == u'v';
            ReadPointList(data, pos, n);
            const size_t size = h || v ? 1 : 2;
            requireGroups(n, size);
            for (size_t g = 0; g < n.size(); g += size) {
                const POINT start = o.P;
                std::int32_t x = start.x, y = start.y;
                if (h)
                    x = rel ? add(n[g], start.x) : n[g];
                else if (v)
                    y = rel ? add(n[g], start.y) : n[g];
                else {
                    x = rel ? add(n[g], start.x) : n[g];
                    y = rel ? add(n[g + 1], start.y) : n[g + 1];
                }
                o.visit(x, y);
                o.lineTo(o.T(o.P));
            }
            break;
        }
        case u'C':
        case u'c':
        case u'S':
        case u's': {
            const bool smooth = c == u'S' || c == u's';
            const size_t size = readCurves(pos, u'C', u'S', smooth, 6);
            for (size_t g = 0; g < n.size(); g += size) {
                const POINT start = o.P;
                POINT pts[3];
                // C reads three points and S reads two; relative points all count from the
                // segment's start, not from one another.
                for (size_t i = 0; i < size / 2; ++i)
                    pts[i] = rel ? POINT{add(n[g + 2 * i], start.x), add(n[g + 2 * i + 1], start.y)}
                                 : POINT{n[g + 2 * i], n[g + 2 * i + 1]};
                POINT c1, c2, a;
                if (smooth) {
                    // The first control point of an S mirrors the previous second control point
                    // through the start.
                    c1 = reflect(start, K);
                    K = c1;
                    c2 = pts[0];
                    a = pts[1];
                } else {
                    c1 = pts[0];
                    c2 = pts[1];
                    a = pts[2];
                }
                // Control points enter the box too, so the box can be larger than the drawn curve.
                o.visit(c1.x, c1.y);
                o.visit(c2.x, c2.y);
                // K ends as the second control point, which the next S mirrors.
                K = c2;
                o.visit(a.x, a.y);
                // Points are transformed before splitting, so the split follows the curve as
                // drawn.
                o.cubicTo(o.T(c1), o.T(c2), o.T(a));
            }
            break;
        }
        case u'Q':
        case u'q':
        case u'T':
        case u't': {
            const bool smooth = c == u'T' || c == u't';
            const size_t size = readCurves(pos, u'Q', u'T', smooth, 4);
            for (size_t g = 0; g < n.size(); g += size) {
                const POINT start = o.P;
                const auto at = [&](size_t i) {
                    return rel ? POINT{add(n[g + i], start.x), add(n[g + i + 1], start.y)}
                               : POINT{n[g + i], n[g + i + 1]};
                };
                // T mirrors the last quadratic control point, and its single pair is the anchor.
                const POINT control = smooth ? reflect(start, K) : at(0);
                const POINT anchor = smooth ? at(0) : at(2);
                o.visit(control.x, control.y);
                // K keeps this control point for a following T.
                K = control;
                o.visit(anchor.x, anchor.y);
                o.curveTo(o.T(control), o.T(anchor));
            }
            break;
        }
        case u'A':
        case u'a':
            ReadPointList(data, pos, n); // read and ignored
            break;
        default:
            break;
        }
        // Every non-blank character, command or not, becomes m, which the smooth-curve and closing
        // checks read.
        m = c;
    }
    // The last open subpath is closed for the fill, and the stroke is left off.
    if (closes())
        closing(false);
    return o.records;
}

std::shared_ptr<clsSWFTShapeRecords>
clsVector::ParsePointList(QStringView data, std::array<std::int32_t, 4>& box, bool polyline,
                          std::int32_t closeFill, std::int32_t lineIndex, std::int32_t strokeWidth,
                          const SvgMatrixList& elementList, const SvgMatrixList& parentList) {
    box = kEmptyBox;
    Outline o{box, elementList, parentList};
    // Half the stroke width, as in ParsePathData.
    o.records->LineWidth(strokeWidth / 2);
    std::vector<std::int32_t> n;
    std::int32_t pos = 0;
    ReadPointList(data, pos, n);
    // There must be at least one pair, and only whole pairs.
    requireGroups(n, 2);
    o.visit(n[0], n[1]);
    const POINT first = o.T(o.P);
    o.records->MovePenTo(first.x, first.y);
    // F is the pen after the move, which is compared with the pen at the end.
    const POINT F = o.pen();
    for (size_t g = 2; g < n.size(); g += 2) {
        o.visit(n[g], n[g + 1]);
        o.lineTo(o.T(o.P));
    }
    // A filled polygon closes with its stroke, a filled polyline without.
    if (closeFill != 0 && !o.penAt(F)) {
        // Nothing follows the closing edge, so the line style is not restored afterwards.
        if (polyline && lineIndex != 0) {
            o.records->SetLine(0);
            o.records->LineWidth(0);
        }
        o.lineTo(F);
    }
    return o.records;
}
