// Texts along a path: the letters of a static text set one by one along a vector's outline.
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/FitShapeSource.h"
#include "swf/SWFCodePoints.h"
#include "swf/SWFShapeSource.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/mdlSWFTag.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace {

// At most this many distinct characters are fitted in one text.
constexpr size_t kMaxFitCharacters = 512;

// Pixels to twips, 20 per pixel.
PointF twips(PointF px) {
    return {px.x * 20.0f, px.y * 20.0f};
}

PointF midpoint(PointF a, PointF b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// The segments in twips from the start through the points to the end point.
TweenPath segments(const FitPath& path, PointF end) {
    TweenPath out;
    PointF from = twips(path.start);
    bool pending = false; // a control point waits for its curve's end
    PointF control;
    auto add = [&](PointF to) {
        // Total is the running length up to the end of each segment: segments of 100 and 50 twips
        // get Totals 100 and 150.
        const float before = out.empty() ? 0 : out.back().Total;
        out.push_back(pending ? CurveSegment(from, control, to) : StraightSegment(from, to));
        out.back().Total = before + out.back().Length;
        from = to;
        pending = false;
    };
    // Type 1 points are curve controls and every other type is an on-curve point.
    for (const FitPath::Point& point : path.points) {
        const PointF xy = twips(point.xy);
        if (point.type == 1) {
            if (pending) // two controls in a row imply the point between them
                add(midpoint(control, xy));
            control = xy;
            pending = true;
        } else {
            add(xy);
        }
    }
    // The end is added last, so a control still pending turns the final segment into a curve
    // ending there.
    add(twips(end));
    return out;
}

// The letter angle: the tangent's direction, clockwise from the x axis with y downwards.
float tangentAngle(double tx, double ty) {
    if (tx == 0) // a vertical tangent: down is 90, up -90
        return ty > 0 ? 90.0f : ty < 0 ? -90.0f : 0.0f;
    return mdlMain::GetAngle(PointF{static_cast<float>(tx), static_cast<float>(ty)}, PointF{0, 0}) -
           90.0f;
}

} // namespace

FitPath clsSWFAdmin::MkFitPath(const clsSWFTShapeRecords& records, float scaleX, float scaleY) {
    FitPath path;
    // v / 20 is integer division, so twips truncate toward zero before scaling: 35 twips at scale
    // 2 give 1 * 2 = 2 px, and -35 gives -2.
    auto px = [&](std::int32_t v, float scale) { return static_cast<float>(v / 20) * scale; };
    for (const auto& record : records.colShapeRecords()) {
        if (const auto* s = dynamic_cast<const clsSWFTShapeStyleChange*>(record.get())) {
            if (s->StateMoveTo())
                path.start = {px(s->MoveX(), scaleX), px(s->MoveY(), scaleY)};
        } else if (const auto* l = dynamic_cast<const clsSWFTShapeStraightEdge*>(record.get())) {
            path.points.push_back({0, {px(l->DrawX(), scaleX), px(l->DrawY(), scaleY)}});
        } else if (const auto* c = dynamic_cast<const clsSWFTShapeCurveEdge*>(record.get())) {
            // A curve adds its control (type 1) and then its anchor (type 0), the pair that
            // segments turns into one curve.
            path.points.push_back({1, {px(c->ControlX(), scaleX), px(c->ControlY(), scaleY)}});
            path.points.push_back({0, {px(c->AnchorX(), scaleX), px(c->AnchorY(), scaleY)}});
        }
    }
    return path;
}

std::vector<FitTextLetter> clsSWFAdmin::GetNewFitLetters(std::int32_t frame,
                                                         const clsPropertyText& text,
                                                         const FitPath& fitPath) {
    const QString source = QStringLiteral("GetNewFitText");
    if (fitPath.points.empty())
        throw vb::VbError::standard(vb::err::InvalidArgument, source);
    FitPath path = fitPath;
    // The last point is removed and passed separately as the end, so a path of a single point
    // becomes one segment from the start to that point.
    const PointF end = path.points.back().xy;
    path.points.pop_back();
    const TweenPath segs = segments(path, end);
    // segments always adds the end segment, so back() exists; L is the whole path length in twips.
    const float L = segs.back().Total;

    std::u32string letters = SWFCodePoints(text.InitialText());
    // Line breaks are dropped so the text is fitted as one line; n counts only what remains.
    std::erase_if(letters, [](char32_t c) { return c == U'\r' || c == U'\n'; });
    const auto n = static_cast<std::int32_t>(letters.size());

    // Being numbered, the measuring text takes an ID and a registry slot, but no frame ever
    // receives it.
    const auto measure = GetNewText(2, text);
    std::int32_t startOffset = 0;
    float position = 0;
    float gap = 0;
    // Even fitting zeroes the character spacing and spreads the unused length over the gaps: L
    // 1000, span 400 and n 4 give a gap of 200 on an open path and 150 on a closed one, whose
    // extra gap links the last letter back to the first. Fewer than two letters leave the gap at
    // 0.
    if (text.blFitEven()) {
        measure->FontCharSpace(0);
        const float span = static_cast<float>(measure->GetWidth4FitMode(startOffset));
        const bool closed = end.x == path.start.x && end.y == path.start.y;
        if (n >= 2)
            gap = (L - span) / static_cast<float>(closed ? n : n - 1);
    } else {
        // Alignment 1 ends the text at the path's end, 2 centres it and any other value starts it
        // at the offset: L 1000, span 400 and offset 10, centred, give 10 + 300 = 310. The gap is
        // the character spacing converted from pixels to twips.
        const float span = static_cast<float>(measure->GetWidth4FitMode(startOffset));
        const auto s0 = static_cast<float>(startOffset);
        position = text.Alignment() == 1   ? L - span + s0
                   : text.Alignment() == 2 ? s0 + (L - span) / 2.0f
                                           : s0;
        gap = text.FontCharSpace() * 20.0f;
    }

    // The template for the one-character texts carries the text's settings without its string or
    // fit shape.
    clsPropertyText base;
    text.CopyTo(base);
    base.InitialText(QString());
    base.FitShapeSymbol(nullptr);

    std::u32string map; // the distinct characters, in order of first use
    std::vector<std::pair<std::shared_ptr<clsPropertyText>, std::int32_t>> symbols;
    std::vector<FitTextLetter> result(static_cast<size_t>(n));
    // The Bezier search state is carried from one letter to the next while they stay on the same
    // segment and is reset when a letter lands on another one.
    std::int32_t lastSegment = -1;
    double searchParam = 0;
    double searchLength = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // With blFitOpposite the letters are laid from the last one, but each result still goes to
        // its place in text order.
        const std::int32_t index = text.blFitOpposite() ? n - 1 - k : k;
        const char32_t c = letters[static_cast<size_t>(index)];
        size_t p = map.find(c);
        if (p == std::u32string::npos) {
            // The 513th distinct character raises the error before anything is defined for it.
            if (map.size() >= kMaxFitCharacters)
                throw vb::VbError::standard(vb::err::InvalidArgument, source);
            map.push_back(c);
            auto props = std::make_shared<clsPropertyText>();
            base.CopyTo(*props);
            props->InitialText(SWFCharText(c));
            // A numbered DefineText2 for this one character. GetNewCSMTextSettings is not
            // numbered, so DefineID_ is still this text's ID when it is used for the settings and
            // stored in symbols.
            const auto t = GetNewText(2, *props);
            RECT bounds;
            t->LayoutText(false, bounds); // the advances of the measuring text, same size
            AddTag(frame, t, true);
            // The width comes from the laid-out tag in twips; OffsetX below halves it and turns it
            // into pixels.
            props->Width(t->Width());
            props->height(t->FontSize());
            if (mdlSWFTag::CurrentSWFVersion >= 8)
                AddTag(frame, GetNewCSMTextSettings(DefineID_, *props), true);
            symbols.emplace_back(props, DefineID_);
            p = map.size() - 1;
        }
        const auto& [props, id] = symbols.at(p);
        // Position advances half a width before and after each letter so it marks the letter's
        // centre; the first letter gets no leading half, so its centre sits at the starting
        // position.
        if (k > 0)
            position += static_cast<float>(props->Width() / 2);

        // The letter falls on the first segment whose Total reaches the position, at distance d
        // into it. With Totals 100 and 150, position 120 gives segment 1 at d 20. A position past
        // the end gives the last segment at its full length, which is the path's end.
        auto i = static_cast<std::int32_t>(segs.size()) - 1;
        float d = segs.back().Length;
        for (std::int32_t s = 0; s < static_cast<std::int32_t>(segs.size()); ++s)
            if (segs[static_cast<size_t>(s)].Total >= position) {
                i = s;
                d = s == 0 ? position : position - segs[static_cast<size_t>(s) - 1].Total;
                break;
            }
        if (i != lastSegment) {
            searchParam = 0;
            searchLength = 0;
            lastSegment = i;
        }
        const TweenSegment& seg = segs[static_cast<size_t>(i)];
        const bool curve = seg.Kind == TweenSegment::Curve;
        // A straight segment as a curve whose control and end coincide.
        const std::array<PointF, 3> ends{seg.Points[0], seg.Points[1], seg.Points.back()};
        const PointF P0 = ends[0], P1 = ends[1], P2 = ends[2];
        // These defaults serve a segment of length 0: the point stays at its start and the tangent
        // points toward P1.
        PointF point = P0;
        double tx = double(P1.x) - P0.x;
        double ty = double(P1.y) - P0.y;
        if (seg.Length != 0 && curve) {
            // u is the curve parameter at arc length d. The point is the quadratic Bezier at u,
            // and (tx, ty) is half its derivative, which has the same direction. At u 0.5 the
            // point is P0/4 + P1/2 + P2/4.
            const double u =
                mdlMain::FindBezierParamByLength(ends, d, searchParam, searchLength, seg.Steps);
            const double v = 1 - u;
            point = {static_cast<float>(v * v * P0.x + 2 * u * v * P1.x + u * u * P2.x),
                     static_cast<float>(v * v * P0.y + 2 * u * v * P1.y + u * u * P2.y)};
            tx = u * (double(P0.x) - 2.0 * P1.x + P2.x) + (double(P1.x) - P0.x);
            ty = u * (double(P0.y) - 2.0 * P1.y + P2.y) + (double(P1.y) - P0.y);
        } else if (seg.Length != 0) {
            // On a straight segment P1 is the end, so u = d / Length interpolates linearly between
            // the two points.
            const double u = double(d) / seg.Length;
            point = {static_cast<float>((1 - u) * P0.x + u * P1.x),
                     static_cast<float>((1 - u) * P0.y + u * P1.y)};
        }

        FitTextLetter& letter = result[static_cast<size_t>(index)];
        letter.character = c;
        letter.DefineID = id;
        letter.props = props;
        // Back to pixels: OffsetX is half the width in twips divided by 20, and OffsetY is half
        // the font size.
        letter.X = point.x / 20.0f;
        letter.Y = point.y / 20.0f;
        letter.OffsetX = static_cast<float>(props->Width()) / 40.0f;
        letter.OffsetY = static_cast<float>(props->FontSize()) / 2.0f;
        if (text.blFitAngle())
            letter.Angle = tangentAngle(tx, ty);
        // Base positions 0 and 2 move the letter by half the font size along its rotated y axis,
        // in opposite directions; other values leave it on the path.
        if (text.eBasePos() == 0 || text.eBasePos() == 2) {
            const float half = static_cast<float>(text.FontSize()) / 2.0f;
            const PointF shift =
                mdlMain::RotatePoint(0, text.eBasePos() == 0 ? half : -half, letter.Angle);
            letter.X += shift.x;
            letter.Y += shift.y;
        }
        // The trailing half width and the gap bring the position to the next letter's leading
        // edge.
        position += static_cast<float>(props->Width() / 2) + gap;
    }
    return result;
}

std::shared_ptr<clsSWFTagDefineSprite>
clsSWFAdmin::GetNewFitText(std::int32_t frame, std::int32_t /*version*/, clsPropertyText& text) {
    // A missing symbol, a property that is not a FitShapeSource, or a vector without a first
    // sub-shape all leave records empty and reach the error.
    const auto& shape = text.FitShapeSymbol();
    const auto& vector = shape ? shape->PropertyData() : nullptr;
    const auto* source = dynamic_cast<const FitShapeSource*>(vector.get());
    const SWFShapeSource* subShape = source ? source->FirstSubShape() : nullptr;
    const auto records = subShape ? subShape->inSWFTShapeRecords() : nullptr;
    if (!records)
        throw vb::VbError::standard(vb::err::InvalidArgument, QStringLiteral("GetNewFitText"));
    const FitPath path = MkFitPath(*records, text.FitShapeScaleX(), text.FitShapeScaleY());
    // The letters' texts are defined in `frame` here, before the sprite that shows them is
    // numbered.
    const std::vector<FitTextLetter> letters = GetNewFitLetters(frame, text, path);

    // The generated sprite lives only in this movie: its property object is all it needs.
    auto spriteData = std::make_shared<clsPropertySprite>();
    // One text symbol per distinct character, shared by its letters.
    std::map<const clsPropertyText*, std::shared_ptr<clsSymbolData>> symbols;
    for (const FitTextLetter& letter : letters) {
        // Letters of the same character share one props object, so keying by its address yields
        // one text symbol per distinct character.
        auto& symbol = symbols[letter.props.get()];
        if (!symbol) {
            symbol = std::make_shared<clsSymbolData>();
            symbol->eType(SymbolType::Text);
            symbol->PropertyData(letter.props);
            symbol->DefineID(letter.DefineID);
        }
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        // Each letter gets its own layer with a single key at frame 0; when the key's object is a
        // clsLayerObjElement, the element takes the letter's place, offset and angle.
        const std::int32_t key = layer->Add(0, nullptr);
        if (auto* element = dynamic_cast<clsLayerObjElement*>(layer->Object(key)->Object().get())) {
            element->X(letter.X);
            element->Y(letter.Y);
            element->OffsetX(letter.OffsetX);
            element->OffsetY(letter.OffsetY);
            element->Angle(letter.Angle);
        }
        spriteData->colLayer()->Add(std::move(layer));
    }
    // The sprite takes the vector's size only when the vector reports a pixel size.
    if (const auto size = vector->PixelSize()) {
        spriteData->Width(size->width());
        spriteData->height(size->height());
    }
    // This builder defines the sprite's timeline itself, so the sprite's ID follows every
    // definition made for its layers.
    auto tag = GetNewSprite(*spriteData, *this);
    text.inSprite(spriteData);
    return tag;
}
