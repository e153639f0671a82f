// SVG gradients: read in the id pass, turned into SWF gradient fills of the shapes that name
// them.
#include "core/mdlCType.h"
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/SvgIdList.h"
#include "import/vector/SvgText.h"
#include "import/vector/clsSvgGradientData.h"
#include "import/vector/clsVector.h"
#include "import/vector/mdlSvg.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTagDefineShape.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the skew angle's degrees into radians for std::tan in the radial fill.
constexpr double kPi = 3.14159265358979;

// One stop tag's attributes; pos is left on its closing sequence.
void parseGradientStop(QStringView text, std::int32_t& pos, std::int32_t& colour,
                       std::int32_t& opacity, std::int32_t& offset) {
    // value holds the current attribute's text, and item holds the value of the current style
    // entry.
    QString value, item;
    std::int32_t endPos = 0;
    // Reads attribute after attribute until NextSvgAttribute gives an empty name (the text ran
    // out) or BackToTagEnd decides the tag has ended.
    for (;;) {
        const QString name = clsVector::NextSvgAttribute(text, pos, value);
        if (name.isEmpty())
            return;
        if (clsVector::BackToTagEnd(name, pos))
            return;
        if (name == u"stop-color") {
            colour = mdlSvg::GetSvgColor(value);
        } else if (name == u"stop-opacity") {
            // Fractions become bytes: a stop-opacity of 0.2 gives CLng(51) = 51, and an offset of
            // 1 gives 255.
            opacity = vb::CLng(double{clsVector::GetSvgNumber(value, endPos)} * 255);
        } else if (name == u"offset") {
            // The caller keeps offset from stop to stop, so a stop without an offset attribute
            // repeats the ratio of the stop before it.
            offset = vb::CLng(double{clsVector::GetSvgNumber(value, endPos)} * 255);
        } else if (name == u"style") {
            // Only colour and opacity are read from a style; an offset given inside the style is
            // not looked at, and the do-while reads one entry even from an empty style.
            std::int32_t at = 1;
            do {
                const QString key = clsVector::NextStyleItem(value, at, item);
                if (key == u"stop-color")
                    colour = mdlSvg::GetSvgColor(item);
                else if (key == u"stop-opacity")
                    opacity = vb::CLng(double{clsVector::GetSvgNumber(item, endPos)} * 255);
            } while (at < value.size());
        }
    }
}

// Euclidean distance, worked in double.
double length(PointF a, PointF b) {
    const double dx = double{b.x} - a.x;
    const double dy = double{b.y} - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Brings a negative angle into 0..360 by whole turns, so -90 gives 270; angles of 360 or more pass
// unchanged.
float normalised(float angle) {
    while (angle < 0)
        angle += 360;
    return angle;
}

} // namespace

// Both element kinds share ParseSvgGradient, which differs between them only in attribute names,
// defaults and the closing tag.
bool clsVector::ParseLinearGradient(QStringView text, std::int32_t& pos) {
    return ParseSvgGradient(text, pos, false);
}

bool clsVector::ParseRadialGradient(QStringView text, std::int32_t& pos) {
    return ParseSvgGradient(text, pos, true);
}

// Returns false and stores nothing when the element has no id, because fills reach a gradient only
// through its id.
bool clsVector::ParseSvgGradient(QStringView text, std::int32_t& pos, bool radial) {
    const QString id = GetElementId(text, pos);
    if (id.isEmpty())
        return false;
    auto g = std::make_shared<clsSvgGradientData>();
    // GradName is what addFill later tests: anything but Linear is drawn as a radial fill.
    g->GradName = radial ? QStringLiteral("Radial") : QStringLiteral("Linear");
    SvgMatrixList transforms;

    // Attributes up to the tag's end (or the text's).
    float x1 = radial ? 0.5f : 0, y1 = radial ? 0.5f : 0, x2 = radial ? 0.5f : 1,
          y2 = radial ? 0.5f : 0;
    QString value;
    std::int32_t endPos = 0;
    // The defaults above are SVG's: a linear gradient runs left to right across its box, and a
    // radial one is centred with its focus at the centre.
    for (;;) {
        const QString name = NextSvgAttribute(text, pos, value);
        if (name.isEmpty() || BackToTagEnd(name, pos))
            break;
        // Each coordinate sets blRatio from its own text, so the last coordinate read decides for
        // the whole gradient whether it ended in %.
        const auto coordinate = [&](float& target) {
            target = GetSvgNumber(value, endPos);
            g->blRatio = value.endsWith(u'%');
        };
        // For a radial gradient, Point1 holds the centre and Point2 the focus, and r goes straight
        // into the gradient; xlink:href drops its first character; spreadMethod maps reflect to 1,
        // repeat to 2 and anything else to 0; gradientUnits counts only an exact userSpaceOnUse.
        if (!radial && name == u"x1")
            coordinate(x1);
        else if (!radial && name == u"y1")
            coordinate(y1);
        else if (!radial && name == u"x2")
            coordinate(x2);
        else if (!radial && name == u"y2")
            coordinate(y2);
        else if (radial && name == u"cx")
            coordinate(x1);
        else if (radial && name == u"cy")
            coordinate(y1);
        else if (radial && name == u"r")
            coordinate(g->r);
        else if (radial && name == u"fx")
            coordinate(x2);
        else if (radial && name == u"fy")
            coordinate(y2);
        else if (name == u"gradientUnits")
            g->bluserSpaceOnUse = value == u"userSpaceOnUse";
        else if (name == u"xlink:href")
            g->linkName = value.mid(1);
        else if (name == u"spreadMethod")
            g->spreadMode = value == u"reflect" ? 1 : value == u"repeat" ? 2 : 0;
        else if (name == u"gradientTransform")
            ParseTransform(value, transforms);
    }
    // Point1 and Point2 keep the attribute numbers as read; GradientPoint places them in the box
    // or in user space later.
    g->Point1 = mdlCType::MakePointF(x1, y1);
    g->Point2 = mdlCType::MakePointF(x2, y2);

    // A linked gradient gets its stop tables from its target when it is first used in a fill, in
    // ResolveGradientLink.
    if (!g->linkName.isEmpty()) {
        // Its own stops are not read: the element is passed over whole.
        const QString tag =
            radial ? QStringLiteral("radialGradient") : QStringLiteral("linearGradient");
        SkipSvgElement(text, pos, tag);
    } else {
        const QString endTag =
            radial ? QStringLiteral("/radialGradient") : QStringLiteral("/linearGradient");
        // offset lives across the loop, so a stop with no offset repeats the previous ratio, and
        // the first such stop gets 0.
        std::int32_t offset = 0;
        for (;;) {
            const QString tag = NextSvgTag(text, pos);
            if (tag.isEmpty() || tag == endTag)
                break;
            if (tag == u"stop") {
                // Colour and opacity start as black and opaque for each stop.
                std::int32_t colour = 0, opacity = 255;
                parseGradientStop(text, pos, colour, opacity, offset);
                g->ColorTbl.push_back(colour);
                g->OpacityTbl.push_back(opacity);
                g->ColorPosTbl.push_back(offset);
            } else if (!SkipSvgElement(text, pos, tag)) {
                break;
            }
        }
        // An unlinked gradient with no stops raises at this point, before it is added.
        if (g->ColorTbl.empty())
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("ParseGradientStops"));
    }
    g->colGradientMatrix = std::move(transforms);
    // The gradient is stored in colSvgID_, where FindSvgGradient and the links of other gradients
    // look it up.
    colSvgID_->Add(id, std::move(g));
    return true;
}

// GetUrlID takes the id out of the fill text. An id that is missing gives nullptr, as does one
// that names an entry of another kind in the variant, or a list not yet made.
std::shared_ptr<clsSvgGradientData> clsVector::FindSvgGradient(QStringView fillText) const {
    if (!colSvgID_)
        return nullptr;
    const SvgIdList::Entry* entry = colSvgID_->Find(GetUrlID(fillText));
    const auto* gradient =
        entry ? std::get_if<std::shared_ptr<clsSvgGradientData>>(entry) : nullptr;
    return gradient ? *gradient : nullptr;
}

// Callers pass the stored gradient itself, so the copy happens once: clearing linkName makes every
// later fill skip it.
bool clsVector::ResolveGradientLink(clsSvgGradientData& g) const {
    if (!g.linkName.isEmpty()) {
        const SvgIdList::Entry* entry = colSvgID_ ? colSvgID_->Find(g.linkName) : nullptr;
        const auto* source =
            entry ? std::get_if<std::shared_ptr<clsSvgGradientData>>(entry) : nullptr;
        // A link to an unknown id, or to something that is not a gradient, returns false, and the
        // fill code then adds no fill (index 0).
        if (!source)
            return false;
        // Only the three stop tables come from the target; the linking gradient keeps its own
        // points, units, spread and transform.
        g.ColorTbl = (*source)->ColorTbl;
        g.ColorPosTbl = (*source)->ColorPosTbl;
        g.OpacityTbl = (*source)->OpacityTbl;
        g.linkName.clear();
    }
    // A chain whose middle gradient was never used by a fill has no stops yet.
    if (g.ColorTbl.empty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GradientFill"));
    return true;
}

PointF clsVector::GradientPoint(const clsSvgGradientData& g, PointF p, PointF offset,
                                const SvgMatrixList& elementList, const SvgMatrixList& parentList,
                                std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height, float scale) const {
    // There are three unit cases: bounding-box units scale by the box, userSpaceOnUse percentages
    // scale by Width_ and height_ times scale, and plain user units take 20 twips each. For
    // example, (0.5, 0.25) in a box at left 100 and top 200, 400 wide and 800 high, gives (300,
    // 400).
    float x = 0, y = 0;
    if (!g.bluserSpaceOnUse) {
        x = static_cast<float>(double{p.x} * width + left);
        y = static_cast<float>(double{p.y} * height + top);
    } else if (g.blRatio) {
        x = static_cast<float>(double{p.x} * Width_ * scale);
        y = static_cast<float>(double{p.y} * height_ * scale);
    } else {
        x = static_cast<float>(double{p.x} * 20);
        y = static_cast<float>(double{p.y} * 20);
    }
    // offset is added before any matrix, so a radius offset turns and shears together with the
    // gradient and the element.
    x += offset.x;
    y += offset.y;
    // The gradient's own transform applies first, then the element's list and its parents' list.
    ApplyMatrixList(x, y, g.colGradientMatrix);
    ApplyTransforms(x, y, elementList, parentList);
    return mdlCType::MakePointF(x, y);
}

namespace {

// The stop colours with the stops' opacities times the shape's alpha in the high byte, and the
// ratios; both become bytes of the fill, so both are clamped to 0..255 (the gradient keeps its
// values as read).
void fillTables(const clsSvgGradientData& g, std::int32_t alpha, std::vector<std::int32_t>& colours,
                std::vector<std::int32_t>& ratios) {
    colours.clear();
    ratios.clear();
    for (size_t i = 0; i < g.ColorTbl.size(); ++i) {
        // The two bytes are multiplied in 64 bits and divided by 255: opacity 128 with alpha 255
        // gives 128, opacity 255 with alpha 128 gives 128, and either at 0 gives 0.
        const std::int64_t a =
            std::int64_t{std::clamp(g.OpacityValue(i), 0, 255)} * std::clamp(alpha, 0, 255) / 255;
        // The stop colour loses any high byte so the alpha can take that byte; the shift is done
        // unsigned so 255 << 24 stays defined.
        colours.push_back(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(g.ColorTbl[i] & 0xFFFFFF) |
                                      static_cast<std::uint32_t>(a) << 24));
        ratios.push_back(std::clamp(g.ColorPosTbl[i], 0, 255));
    }
}

} // namespace

bool clsVector::GradientTables(clsSvgGradientData& g, std::int32_t alpha,
                               std::vector<std::int32_t>& colours,
                               std::vector<std::int32_t>& ratios) const {
    // Returns false only when the link cannot be resolved; an empty stop table raises inside
    // ResolveGradientLink instead.
    if (!ResolveGradientLink(g))
        return false;
    fillTables(g, alpha, colours, ratios);
    return true;
}

std::int32_t clsVector::LinearGradientFill(clsSWFTagDefineShape& shape, clsSvgGradientData& g,
                                           std::int32_t alpha, const SvgMatrixList& elementList,
                                           const SvgMatrixList& parentList, std::int32_t left,
                                           std::int32_t top, std::int32_t width,
                                           std::int32_t height, float scale) {
    std::vector<std::int32_t> colours, ratios;
    if (!GradientTables(g, alpha, colours, ratios))
        return 0;
    const PointF a = g.Point1, b = g.Point2;
    // third is b's offset from a turned a quarter turn about a, so a (0,0) and b (1,0) give
    // (0,-1). In gradient space it lies on a's line of equal colour, and after the transforms it
    // shows where that line went.
    const PointF third = mdlCType::MakePointF(a.x + (b.y - a.y), a.y - (b.x - a.x));
    const auto place = [&](PointF p) {
        return GradientPoint(g, p, PointF{}, elementList, parentList, left, top, width, height,
                             scale);
    };
    // All three points go through the same transforms, so any rotation or shear shows up in them.
    const PointF p1 = place(a), p2 = place(b), p3 = place(third);
    float angle = 0;
    double L = 0;
    // userSpaceOnUse with percent coordinates takes the direction and length straight from p1 to
    // p2; every other case measures L across the transformed line of equal colour.
    if (g.bluserSpaceOnUse && g.blRatio) {
        angle = mdlMain::GetAngle(p2, p1) - 90;
        L = length(p1, p2);
    } else {
        // The direction across the lines of equal colour, turned to run from p1 toward p2.
        angle = mdlMain::GetAngle(p3, p1);
        // GetDistanceToLine takes p2's offset from p1, with y negated, and angle + 90; the
        // absolute value of its result is the gradient's length in twips.
        L = std::fabs(mdlMain::GetDistanceToLine(p2.x - p1.x, p1.y - p2.y, angle + 90));
        // When p2 lies more than half a turn from the angle, the angle turns by 180 so the colours
        // run from p1 to p2; for example, 30 becomes 210 and 250 becomes 70.
        if (normalised(mdlMain::GetAngle(p2, p1) - angle) > 180)
            angle = angle > 180 ? angle - 180 : angle + 180;
    }
    // The centre is the midpoint, with each sum rounded by CLng before the integer halving (0 and
    // 101 give 50). The SWF gradient square is 32768 units across, so L / 32768 stretches it to L
    // twips.
    return AddGradientFill(shape, 1, colours, ratios, g.spreadMode,
                           vb::CLng(double{p1.x} + p2.x) / 2, vb::CLng(double{p1.y} + p2.y) / 2,
                           vb::CLng(angle), vb::CSng(L / 32768),
                           vb::CSng(std::fabs(double{p2.y} - p1.y) / 32768), 0, 0);
}

std::int32_t clsVector::RadialGradientFill(clsSWFTagDefineShape& shape, clsSvgGradientData& g,
                                           std::int32_t alpha, const SvgMatrixList& elementList,
                                           const SvgMatrixList& parentList, std::int32_t left,
                                           std::int32_t top, std::int32_t width,
                                           std::int32_t height, float scale) {
    std::vector<std::int32_t> colours, ratios;
    if (!GradientTables(g, alpha, colours, ratios))
        return 0;
    double offX = 0, offY = 0;
    if (!g.bluserSpaceOnUse) {
        // The radius in twips along x and along y follows the same three unit cases as
        // GradientPoint: in a box 400 by 200, an r of 0.5 gives 200 and 100.
        offX = double{g.r} * width;
        offY = double{g.r} * height;
    } else if (g.blRatio) {
        offX = double{g.r} * Width_ * scale;
        offY = double{g.r} * height_ * scale;
    } else {
        offX = offY = double{g.r} * 20;
    }
    const auto place = [&](PointF offset) {
        return GradientPoint(g, g.Point1, offset, elementList, parentList, left, top, width, height,
                             scale);
    };
    // c is the centre, and pr and pr2 are the ends of the x and y radii, each carried through the
    // same transforms.
    const PointF c = place(PointF{});
    const PointF pr = place(mdlCType::MakePointF(static_cast<float>(offX), 0));
    const PointF pr2 = place(mdlCType::MakePointF(0, static_cast<float>(offY)));
    const float A1 = mdlMain::GetAngle(pr, c);
    const float A2 = mdlMain::GetAngle(pr2, c);
    const float I = normalised(A2 - A1);
    const double S = I > 180 ? 270 - I : 90 - I;
    // rx is the full transformed length of the x radius; ry is the y radius as GetDistanceToLine
    // measures it against A1 - 90.
    double rx = length(c, pr);
    double ry = std::fabs(mdlMain::GetDistanceToLine(pr2.x - c.x, c.y - pr2.y, A1 - 90));
    const double t = std::tan(S * kPi / 180);
    double skew = t;
    // userSpaceOnUse percentages draw a circle of the mean radius and keep the skew at tan(S) as
    // is. Otherwise the skew is scaled by ry / rx, so S 45 with rx 200 and ry 100 gives 0.5.
    if (g.bluserSpaceOnUse && g.blRatio) {
        rx = ry = (rx + ry) / 2;
    } else {
        // A radius that the transforms flatten to nothing has no skew to give.
        if (rx == 0)
            vb::raise(vb::err::DivisionByZero, QStringLiteral("RadialGradientFill"));
        skew = t * ry / rx;
    }
    // The square's half-width is 16384, so rx / 16384 puts its edge on the radius; the fill angle
    // is the x radius's direction turned back by 90.
    return AddGradientFill(shape, 2, colours, ratios, g.spreadMode, vb::CLng(c.x), vb::CLng(c.y),
                           vb::CLng(A1 - 90), vb::CSng(rx / 16384), vb::CSng(ry / 16384),
                           vb::CSng(skew), 0);
}

std::int32_t clsVector::AddGradientFill(clsSWFTagDefineShape& holder, std::int32_t mode,
                                        const std::vector<std::int32_t>& colours,
                                        const std::vector<std::int32_t>& ratios,
                                        std::int32_t spreadMode, std::int32_t centreX,
                                        std::int32_t centreY, std::int32_t angle, float scaleX,
                                        float scaleY, float skewX, float skewY) {
    // Each scale is kept at 20 twips or more over the 32768-unit square, so a gradient of zero
    // length or one flattened to nothing still gets a non-zero matrix.
    constexpr float kMinScale = 0.0006103515625f; // 20 / 32768
    auto fill = std::make_shared<clsSWFTFillStyle>();
    // The mode is set first and the body is then read through StyleObject; the static_cast takes
    // that body to be the linear/radial kind.
    fill->FillMode(mode);
    auto& body = static_cast<clsSWFTFillLinearRadial&>(*fill->StyleObject());
    body.spreadMode(spreadMode);
    body.CopyColorTbl(colours);
    body.CopyColorPosTbl(ratios);
    fill->GradCenterX(centreX);
    fill->GradCenterY(centreY);
    fill->GradAngle(static_cast<float>(angle));
    fill->GradScaleX(std::max(scaleX, kMinScale));
    fill->GradScaleY(std::max(scaleY, kMinScale));
    body.skewX2(skewX);
    body.skewY2(skewY);
    // Returns the index that AddNewFillStyle gives the new style.
    return holder.AddNewFillStyle(fill);
}
