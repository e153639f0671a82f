// The SVG line and rect elements as sub-shapes, and the services the path readers share.
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/SvgIdList.h"
#include "import/vector/SvgText.h"
#include "import/vector/clsSvgGradientData.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "import/vector/mdlSvg.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// a + b in 32 bits; overflow raises 6.
std::int32_t add32(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits so the check sees the true value: 2147483000 + 1000 raises
    // Overflow instead of wrapping.
    const std::int64_t r = std::int64_t{a} + b;
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow, QStringLiteral("ParseRectElement"));
    return static_cast<std::int32_t>(r);
}

// The alpha of two opacities; each is clamped first, so an opacity past 1 draws opaque instead of
// wrapping the alpha byte.
std::int32_t alphaOf(std::int32_t opacity, std::int32_t overall) {
    // For example, 128 and 255 give 128, 255 and 128 give 128, and an opacity of 300 counts as
    // 255.
    return std::clamp(opacity, 0, 255) * std::clamp(overall, 0, 255) / 255;
}

// The alpha in the high byte, to be ORed with a colour.
std::int32_t alphaWord(std::int32_t opacity, std::int32_t overall) {
    // The shift is done unsigned so 255 << 24 stays defined; alpha 128 gives 0x80000000 as a
    // signed int.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(alphaOf(opacity, overall)) << 24);
}

std::int32_t checkedDiff(std::int32_t a, std::int32_t b) {
    // Gives a box's width or height as right minus left, raising Overflow when the result leaves
    // int32.
    const std::int64_t r = std::int64_t{a} - b;
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow, QStringLiteral("ParsePathElement"));
    return static_cast<std::int32_t>(r);
}

double distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Worked in double, so large differences in twips cannot overflow when squared.
    const double dx = double{static_cast<double>(x1)} - x0;
    const double dy = double{static_cast<double>(y1)} - y0;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void clsVector::AddSubShape(const clsSWFTagDefineShape& shape) {
    // The shape's version, styles and records go into a new clsVectorData2, which is appended to
    // inVector_'s shape list.
    auto sub = std::make_shared<clsVectorData2>();
    sub->Ver(shape.Ver());
    sub->colFillStyles(shape.colFillStyles());
    sub->colLineStyles(shape.colLineStyles());
    sub->inSWFTShapeRecords(shape.ShapeRecords());
    inVector_->colShapeData()->Add(std::move(sub));
}

void clsVector::ScaleStrokeWidth(std::int32_t width, std::int32_t lengthX, std::int32_t lengthY,
                                 std::int32_t boxWidth, std::int32_t boxHeight,
                                 std::int32_t& result) {
    // Each ratio is the transformed length over the untransformed size, or 0 when that size is 0.
    const double sx = boxWidth != 0 ? double{static_cast<double>(lengthX)} / boxWidth : 0;
    const double sy = boxHeight != 0 ? double{static_cast<double>(lengthY)} / boxHeight : 0;
    // With both sides present the ratios are summed and the width is rounded before the integer
    // halving: width 40 with lengths 200 and 50 over a box 100 by 50 gives CLng(120) / 2 = 60. If
    // one side is zero the other's ratio is used; if both are zero the width is kept.
    if (boxWidth != 0 && boxHeight != 0)
        result = vb::CLng(width * (sx + sy)) / 2;
    else if (boxWidth != 0)
        result = vb::CLng(width * sx);
    else if (boxHeight != 0)
        result = vb::CLng(width * sy);
    else
        result = width;
}

void clsVector::AddBoundsPoint(std::array<std::int32_t, 4>& box, POINT& point, std::int32_t x,
                               std::int32_t y) {
    // box holds minX, minY, maxX, maxY; point takes (x, y) as the new current point.
    point.x = x;
    point.y = y;
    box[0] = std::min(box[0], x);
    box[2] = std::max(box[2], x);
    box[1] = std::min(box[1], y);
    box[3] = std::max(box[3], y);
}

namespace {

enum class ShapeKind { Line, Rect, Path };

// What the attributes of a shape element leave.
struct ShapeAttributes {
    // style starts as a copy of the inherited context and then takes the element's own properties.
    explicit ShapeAttributes(const SvgContext& ctx) : style(ctx) {}
    SvgContext style;
    QString fillText;
    QString data; // d or points
    SvgMatrixList transforms;
    std::int32_t g[4] = {0, 0, 0, 0}; // x1 y1 x2 y2, or x y width height
    bool ended = false;               // the text ended inside the tag
};

// The attributes up to the tag's closing sequence, where pos is left. A line reads neither fill,
// join nor fill opacity; only a rect reads rx and ry, only a path d and points.
void readShapeAttributes(const clsVector& self, QStringView text, std::int32_t& pos, ShapeKind kind,
                         ShapeAttributes& a) {
    // Static, so the names are built once; a rect's x, y, width and height fill the same four
    // slots as a line's x1, y1, x2 and y2.
    static const QString lineNames[4] = {QStringLiteral("x1"), QStringLiteral("y1"),
                                         QStringLiteral("x2"), QStringLiteral("y2")};
    static const QString rectNames[4] = {QStringLiteral("x"), QStringLiteral("y"),
                                         QStringLiteral("width"), QStringLiteral("height")};
    const QString* geometry = kind == ShapeKind::Rect ? rectNames : lineNames;
    const bool line = kind == ShapeKind::Line;
    QString value, fill;
    std::int32_t endPos = 0;
    for (;;) {
        const QString name = clsVector::NextSvgAttribute(text, pos, value);
        if (name.isEmpty()) {
            a.ended = true;
            return;
        }
        if (clsVector::BackToTagEnd(name, pos))
            return;
        const auto at = std::find(geometry, geometry + 4, name);
        // A path never reads these names as geometry, so for it x1 and the rest fall through to
        // the later branches.
        if (kind != ShapeKind::Path && at != geometry + 4) {
            a.g[at - geometry] = clsVector::GetLength(value, endPos, true);
        } else if (name == u"style") {
            // The style's fill text is kept apart from the other properties that ParseSvgStyle
            // writes into a.style; a line drops it.
            self.ParseSvgStyle(value, fill, a.style);
            if (!line && !fill.isEmpty())
                a.fillText = fill;
        } else if (name == u"transform") {
            clsVector::ParseTransform(value, a.transforms);
        } else if (line && (name == u"stroke-linejoin" || name == u"fill-opacity")) {
        } else if (!line && name == u"fill") {
            a.fillText = value;
        } else if (kind == ShapeKind::Rect && (name == u"rx" || name == u"ry")) {
            // An rx or ry of at least 1 only makes the join round (0); the four edges stay
            // straight.
            if (vb::CLng(value) >= 1)
                a.style.LineJoin = 0;
        } else if (kind == ShapeKind::Path && (name == u"d" || name == u"points")) {
            a.data = value;
        } else {
            // Every remaining attribute is handed to ApplySvgProperty.
            clsVector::ApplySvgProperty(name, value, a.style);
        }
    }
}

// The fill index of a rect or path from its own fill text; box is left, top, width and height in
// untransformed twips. A url fill that names no gradient leaves a rect without fill and fills a
// path black.
std::int32_t addFill(clsVector& self, clsSWFTagDefineShape& shape, const ShapeAttributes& a,
                     bool path, std::int32_t left, std::int32_t top, std::int32_t width,
                     std::int32_t height) {
    const SvgContext& st = a.style;
    // word is the fill alpha in the high byte, used for solid fills; gradients take the plain
    // alpha further down.
    const std::int32_t word = alphaWord(st.FillOpacity, st.Opacity);
    if (a.fillText.isEmpty())
        return st.FillColor >= 0 ? clsVector::AddSolidFill(shape, st.FillColor | word) : 0;
    if (a.fillText == u"none")
        return 0;
    if (a.fillText.startsWith(u"url")) {
        std::shared_ptr<clsSvgGradientData> gradient;
        // A lookup that raises counts as no gradient.
        try {
            gradient = self.FindSvgGradient(a.fillText);
        } catch (const vb::VbError&) {
        }
        if (!gradient)
            return path ? clsVector::AddSolidFill(shape, 0 | word) : 0;
        // scale is 1 / ViewScale, which only userSpaceOnUse percentages use.
        if (st.ViewScale == 0)
            vb::raise(vb::err::DivisionByZero, QStringLiteral("GradientFill"));
        const std::int32_t alpha = alphaOf(st.FillOpacity, st.Opacity);
        const float scale = 1.0f / st.ViewScale;
        // Any gradient not named Linear gets the radial fill.
        return gradient->GradName == u"Linear"
                   ? self.LinearGradientFill(shape, *gradient, alpha, a.transforms, *st.colMatrix,
                                             left, top, width, height, scale)
                   : self.RadialGradientFill(shape, *gradient, alpha, a.transforms, *st.colMatrix,
                                             left, top, width, height, scale);
    }
    // Any other fill text is parsed as a colour.
    return clsVector::AddSolidFill(shape, mdlSvg::GetSvgColor(a.fillText) | word);
}

// The line style of the (already scaled) stroke width; 0 without a stroke. Round caps with a
// round join make a LINESTYLE, anything else a LINESTYLE2 and a shape of version 4.
std::int32_t addLineStyle(clsSWFTagDefineShape& shape, const SvgContext& st, std::int32_t cap) {
    // The stroke colour takes its own alpha times the overall opacity.
    const std::int32_t colour = st.StrokeColor | alphaWord(st.StrokeOpacity, st.Opacity);
    if (st.LineCap == 0 && st.LineJoin == 0)
        return shape.AddNewLineStyle(st.StrokeWidth, colour);
    // cap serves as both the start and the end cap; the shape is set to version 4 for this style.
    const std::int32_t index =
        shape.AddNewLineStyle2(st.StrokeWidth, colour, cap, st.LineJoin, cap, false, false, false,
                               false, st.MiterLimit, nullptr);
    shape.Ver(4);
    return index;
}

bool stroked(const SvgContext& st) {
    // A stroke needs a colour (a negative value means none) and a width of at least 1.
    return st.StrokeColor >= 0 && st.StrokeWidth >= 1;
}

// The style-change record with the two indices, then the outline (its opening move merges into
// that record); the shape's bounds become the outline's.
void assemble(clsSWFTagDefineShape& shape, std::int32_t fillIndex, std::int32_t lineIndex,
              const clsSWFTShapeRecords& outline) {
    // The fill goes in as fill 0 together with the line index; 0 in either means none.
    auto& records = *shape.ShapeRecords();
    records.SetFill0(fillIndex);
    records.SetLine(lineIndex);
    records.AddRecordCollection(outline.colShapeRecords(), outline.XMin(), outline.YMin(),
                                outline.XMax(), outline.YMax());
}

} // namespace

bool clsVector::ParseLineElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                                 const SvgContext& ctx) {
    ShapeAttributes a(ctx);
    readShapeAttributes(*this, text, pos, ShapeKind::Line, a);
    // If the text ends inside the tag, nothing is drawn and false is returned.
    if (a.ended)
        return false;
    SvgContext& st = a.style;
    const SvgMatrixList& parent = *st.colMatrix;

    clsSWFTShapeRecords outline;
    // The outline gets half the stroke width only when there is a stroke colour.
    if (st.StrokeColor >= 0)
        outline.LineWidth(st.StrokeWidth / 2);
    std::int32_t x1 = a.g[0], y1 = a.g[1], x2 = a.g[2], y2 = a.g[3];
    // Each end is transformed before it is drawn, so the outline is in shape twips.
    TransformPointInt(x1, y1, a.transforms, parent);
    outline.MovePenTo(x1, y1);
    TransformPointInt(x2, y2, a.transforms, parent);
    outline.DrawLineTo(x2, y2);

    std::int32_t lineIndex = 0;
    if (stroked(st)) {
        // The width follows the ratio of the transformed to the untransformed length.
        const double dx = double{static_cast<double>(a.g[2])} - a.g[0];
        const double dy = double{static_cast<double>(a.g[3])} - a.g[1];
        if (dx != 0 || dy != 0) {
            // For example, a line from (0,0) to (300,400) has length 500; scaled by 2, its bounds
            // span 600 by 800 with a diagonal of 1000, so a width of 20 becomes 40. A line of zero
            // length keeps its width.
            const double W = outline.BoundsEWidth();
            const double H = outline.BoundsEHeight();
            st.StrokeWidth =
                vb::CLng(std::sqrt(W * W + H * H) / std::sqrt(dx * dx + dy * dy) * st.StrokeWidth);
        }
        // The element's own cap is used.
        lineIndex = addLineStyle(shape, st, st.LineCap);
    }
    assemble(shape, 0, lineIndex, outline);
    return true;
}

bool clsVector::ParseRectElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                                 const SvgContext& ctx) {
    ShapeAttributes a(ctx);
    readShapeAttributes(*this, text, pos, ShapeKind::Rect, a);
    const std::int32_t x = a.g[0], y = a.g[1], width = a.g[2], height = a.g[3];
    // A rect with both sides zero draws nothing; with only one side zero it still draws a flat
    // outline.
    if (a.ended || (width == 0 && height == 0))
        return false;
    SvgContext& st = a.style;
    const SvgMatrixList& parent = *st.colMatrix;

    clsSWFTShapeRecords outline;
    if (st.StrokeColor >= 0)
        outline.LineWidth(st.StrokeWidth / 2);
    // Corners go clockwise from (x, y), and the sums are overflow-checked.
    POINT p[4] = {
        {x, y}, {add32(x, width), y}, {add32(x, width), add32(y, height)}, {x, add32(y, height)}};
    for (auto& corner : p)
        TransformPointInt(corner.x, corner.y, a.transforms, parent);
    outline.MovePenTo(p[0].x, p[0].y);
    outline.DrawLineTo(p[1].x, p[1].y);
    // L1 and L2 are the transformed top and left edges, the lengths that ScaleStrokeWidth compares
    // with width and height.
    const std::int32_t L1 = vb::CLng(distance(p[0].x, p[0].y, p[1].x, p[1].y));
    outline.DrawLineTo(p[2].x, p[2].y);
    outline.DrawLineTo(p[3].x, p[3].y);
    const std::int32_t L2 = vb::CLng(distance(p[0].x, p[0].y, p[3].x, p[3].y));
    outline.DrawLineTo(p[0].x, p[0].y);

    // The fill box is the untransformed x, y, width and height, which bounding-box gradients scale
    // by.
    const std::int32_t fillIndex = addFill(*this, shape, a, false, x, y, width, height);
    std::int32_t lineIndex = 0;
    if (stroked(st)) {
        // The scaled width also sets the miter limit: 40 gives CLng(56.57) = 57.
        ScaleStrokeWidth(st.StrokeWidth, L1, L2, width, height, st.StrokeWidth);
        // A mitred rectangle takes its miter limit from its width (in twips, not 8.8).
        if (st.LineJoin == 2)
            st.MiterLimit = vb::CLng(st.StrokeWidth * 1.41421356);
        // A rect always gets cap 1.
        lineIndex = addLineStyle(shape, st, 1);
    }
    assemble(shape, fillIndex, lineIndex, outline);
    return true;
}

bool clsVector::ParsePathElement(QStringView text, std::int32_t& pos, clsSWFTagDefineShape& shape,
                                 const SvgContext& ctx, const QString& name) {
    ShapeAttributes a(ctx);
    readShapeAttributes(*this, text, pos, ShapeKind::Path, a);
    // Without d or points nothing is drawn.
    if (a.ended || a.data.isEmpty())
        return false;
    SvgContext& st = a.style;
    const SvgMatrixList& parent = *st.colMatrix;
    // These are the indices the fill and line style will get once added. They are counted now
    // because the outline is read first and needs them to switch the stroke off and on while
    // closing.
    const std::int32_t fillPredicted =
        !a.fillText.isEmpty() || st.FillColor >= 0 ? shape.colFillStyles()->Count() + 1 : 0;
    const std::int32_t linePredicted = stroked(st) ? shape.colLineStyles()->Count() + 1 : 0;

    std::array<std::int32_t, 4> box{};
    std::shared_ptr<clsSWFTShapeRecords> outline;
    // path reads d; any other name reads a point list, and polyline tells it to close the fill
    // without a stroke.
    if (name == u"path")
        outline = ParsePathData(a.data, box, fillPredicted, linePredicted, st.StrokeWidth,
                                a.transforms, parent);
    else
        outline = ParsePointList(a.data, box, name == u"polyline", fillPredicted, linePredicted,
                                 st.StrokeWidth, a.transforms, parent);
    // A path whose points all fall on one spot is dropped here, before any fill or line style is
    // added.
    if (box[2] == box[0] && box[3] == box[1])
        return false;

    // The box is untransformed, so gradients in bounding-box units span the path's own extent.
    const std::int32_t fillIndex =
        addFill(*this, shape, a, true, box[0], box[1], checkedDiff(box[2], box[0]),
                checkedDiff(box[3], box[1]));
    std::int32_t lineIndex = 0;
    if (stroked(st)) {
        std::array<float, 2> scale{};
        // The stroke width is multiplied by the mean of the matrix scales: scales 2 and 1 on a
        // width of 30 give CLng(90) / 2 = 45.
        GetMatrixScale(a.transforms, parent, scale);
        st.StrokeWidth = vb::CLng((double{scale[0]} + scale[1]) * st.StrokeWidth) / 2;
        lineIndex = addLineStyle(shape, st, st.LineCap);
    }
    assemble(shape, fillIndex, lineIndex, *outline);
    return true;
}
