#include "platform/player/SwfRenderer.h"

#include "platform/player/OneThread.h"
#include "platform/player/SwfBlend.h"
#include "platform/player/SwfFilters.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace player {
namespace {

// Sprites inside sprites (and a sprite that places itself) end here.
constexpr int kMaxNesting = 32;
// A layer larger than this many pixels is not made: its object is drawn straight, unfiltered.
constexpr std::int64_t kMaxLayerPixels = std::int64_t{1} << 22;
// Filters that would take more than this many pixel passes over their layer are not applied
// (the object is still drawn and blended): a long list of wide blurs over a far-reaching layer
// must not hold a frame up for seconds.
constexpr double kMaxFilterWork = double(std::int64_t{1} << 25);
// What one frame may take in all: past these, further characters are not drawn, characters
// are taken to reach as far as can be seen, objects are drawn straight instead of through a
// layer, and filters are not applied.
constexpr std::int64_t kMaxFrameVisits = std::int64_t{1} << 18;
constexpr std::int64_t kMaxFrameMeasures = std::int64_t{1} << 18;
constexpr std::int64_t kMaxFrameLayerPixels = std::int64_t{1} << 26;
constexpr double kMaxFrameFilterWork = double(std::int64_t{1} << 25);
// The bounds of a character the frame has no budget left to measure: everything.
const QRectF kUnmeasured(-1e8, -1e8, 2e8, 2e8);

bool DrawnInLayer(const DisplayObject& o) {
    return !o.filters.empty() || BlendsAsLayer(o.blend) || o.cacheAsBitmap;
}

// A premultiplied picture through a colour transform.
void ApplyCxform(QImage& image, const ColorTransform& cx) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] || cx.aa > 0 || cx.ra || cx.ga || cx.ba)
                row[x] = qPremultiply(cx.Apply(qUnpremultiply(row[x])));
    }
}

// The factor a transform scales lengths by (the root of its determinant's size).
double LengthScale(const QTransform& m) {
    return std::sqrt(std::abs(m.m11() * m.m22() - m.m12() * m.m21()));
}

QColor ColorOf(QRgb c, const ColorTransform& cx) {
    return QColor::fromRgba(cx.Apply(c));
}

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Stops that blend in linear light: QPainter blends the sRGB components straight, so each span
// between two stops gets enough stops of its own that the straight blend between them follows
// the curve within a level.
QGradientStops InLinearLight(const QGradientStops& stops) {
    constexpr int kSteps = 32;
    QGradientStops out;
    out.append(stops.front());
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto& [r0, c0] = stops[i - 1];
        const auto& [r1, c1] = stops[i];
        for (int k = 1; k <= kSteps; ++k) {
            const double t = double(k) / kSteps;
            const auto mix = [t](double a, double b) {
                return FromLinear(ToLinear(a) + (ToLinear(b) - ToLinear(a)) * t);
            };
            const QColor c = QColor::fromRgbF(float(mix(c0.redF(), c1.redF())),
                                              float(mix(c0.greenF(), c1.greenF())),
                                              float(mix(c0.blueF(), c1.blueF())),
                                              float(c0.alphaF() + (c1.alphaF() - c0.alphaF()) * t));
            out.append({r0 + (r1 - r0) * t, c});
        }
    }
    return out;
}

// A gradient's stops seen through a colour transform, so that the blend between the new stops is
// each pixel's colour through the transform. The transform clamps every channel, so between two
// stops the transformed colour bends where a channel reaches 0 or 255: each bend gets a stop.
QGradientStops ThroughCxform(const QGradientStops& stops, const ColorTransform& cx) {
    const double mult[4] = {cx.rm, cx.gm, cx.bm, cx.am};
    const double add[4] = {cx.ra, cx.ga, cx.ba, cx.aa};
    const auto channels = [](const QColor& c) {
        return std::array<double, 4>{c.redF() * 255, c.greenF() * 255, c.blueF() * 255,
                                     c.alphaF() * 255};
    };
    QGradientStops out;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (i > 0) {
            const auto& [r0, c0] = stops[i - 1];
            const auto& [r1, c1] = stops[i];
            const std::array<double, 4> from = channels(c0), to = channels(c1);
            std::vector<double> bends;
            for (int k = 0; k < 4; ++k) {
                const double slope = (to[k] - from[k]) * mult[k];
                if (slope == 0)
                    continue;
                for (const double limit : {0.0, 255.0}) {
                    const double t = (limit - from[k] * mult[k] - add[k]) / slope;
                    if (t > 0 && t < 1)
                        bends.push_back(t);
                }
            }
            std::sort(bends.begin(), bends.end());
            for (const double t : bends) {
                const auto mix = [t](double a, double b) { return float((a + (b - a) * t) / 255); };
                const QColor c = QColor::fromRgbF(mix(from[0], to[0]), mix(from[1], to[1]),
                                                  mix(from[2], to[2]), mix(from[3], to[3]));
                out.append({r0 + (r1 - r0) * t, ColorOf(c.rgba(), cx)});
            }
        }
        out.append({stops[i].first, ColorOf(stops[i].second.rgba(), cx)});
    }
    return out;
}

Qt::PenCapStyle QtCap(CapStyle cap) {
    return cap == CapStyle::None     ? Qt::FlatCap
           : cap == CapStyle::Square ? Qt::SquareCap
                                     : Qt::RoundCap;
}

// The cap `cap` of a line `width` wide ending at `at`, going on in the direction `angle` (degrees,
// as QLineF gives them): the part of the outline beyond the line's flat end.
void AddCap(QPainterPath& out, CapStyle cap, QPointF at, double angle, double width) {
    const double h = width / 2;
    if (cap == CapStyle::Round) {
        out.addEllipse(at, h, h);
    } else if (cap == CapStyle::Square) {
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotate(-angle);
        out.addPolygon(t.map(QPolygonF(QRectF(0, -h, h, width))));
        out.closeSubpath();
    }
}

// A line whose two ends have different caps: its outline with flat ends, then each open
// sub-path's start cap and end cap, as one area to fill (overlaps filled once).
QPainterPath CappedStroke(const QPainterPath& path, const QPen& pen, const LineStyle& l) {
    QPainterPathStroker stroker(pen);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath caps;
    caps.setFillRule(Qt::WindingFill);
    const double width = pen.widthF();
    for (int i = 0, n = path.elementCount(); i < n;) {
        int end = i + 1;
        while (end < n && !path.elementAt(end).isMoveTo())
            ++end;
        const QPointF first = path.elementAt(i);
        const QPointF last = path.elementAt(end - 1);
        // Closed sub-paths have no ends; a sub-path of one point draws nothing.
        if (end - i > 1 && first != last) {
            int a = i + 1;
            while (a < end - 1 && QPointF(path.elementAt(a)) == first)
                ++a;
            int b = end - 2;
            while (b > i && QPointF(path.elementAt(b)) == last)
                --b;
            AddCap(caps, l.startCap, first, QLineF(path.elementAt(a), first).angle(), width);
            AddCap(caps, l.endCap, last, QLineF(path.elementAt(b), last).angle(), width);
        }
        i = end;
    }
    QPainterPath outline = stroker.createStroke(path);
    return caps.isEmpty() ? outline : outline.united(caps);
}

} // namespace

SwfRenderer::SwfRenderer(std::shared_ptr<const SwfMovie> movie) : movie_(std::move(movie)) {}

QRgb SwfRenderer::Background(std::uint32_t frame) const {
    return BackgroundAt(movie_->timeline, frame).value_or(qRgb(255, 255, 255));
}

QImage SwfRenderer::Render(QSize size, std::uint32_t frame, const RenderOptions& options) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Render(image, frame, options);
    return image;
}

void SwfRenderer::Render(QImage& target, std::uint32_t frame, const RenderOptions& options) {
    Render(target, frame, frame, options);
}

void SwfRenderer::Render(QImage& target, std::uint32_t frame, std::uint64_t age,
                         const RenderOptions& options) {
    QPainter p(&target);
    Render(p, target.size(), frame, age, options);
}

void SwfRenderer::Render(QPainter& p, QSize size, std::uint32_t frame, std::uint64_t age,
                         const RenderOptions& options) {
    // Only an image may be painted from another thread (not a widget, nor a picture's recording,
    // which takes no time to fill).
    if (p.device() && p.device()->devType() == QInternal::Image)
        DrawOnOneThread([&] { DrawFrame(p, size, frame, age, options); });
    else
        DrawFrame(p, size, frame, age, options);
}

void SwfRenderer::DrawFrame(QPainter& p, QSize size, std::uint32_t frame, std::uint64_t age,
                            const RenderOptions& options) {
    p.save();
    antialias_ = options.antialias;
    stageScale_ = options.scale;
    workShare_ = std::clamp(options.workShare, 0.0, 1.0);
    p.setRenderHint(QPainter::Antialiasing, antialias_);
    const QRect area(QPoint(0, 0), size);
    const QRect clip = options.clip.isEmpty() ? area : options.clip & area;
    p.setClipRect(clip, Qt::IntersectClip);
    if (options.fillBackground) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(clip, QColor::fromRgba(options.background.value_or(Background(frame))));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Stage twips to image pixels.
    const double s = options.scale / 20.0;
    const QTransform m(s, 0, 0, s, -options.offset.x() * options.scale,
                       -options.offset.y() * options.scale);
    const Context ctx{movie_.get(), 0};
    base_ = p.transform();
    work_ = {};
    DrawList(p, DisplayListAt(movie_->timeline, frame), ctx, m, ColorTransform(), age, frame);
    p.restore();
}

void SwfRenderer::DrawList(QPainter& p, const std::vector<DisplayObject>& list, const Context& ctx,
                           const QTransform& m, const ColorTransform& cx, std::uint64_t ownerAge,
                           std::uint32_t frame) {
    // Masks in force: the deepest depth each one masks, innermost last.
    std::vector<std::uint16_t> masks;
    for (const DisplayObject& o : list) {
        while (!masks.empty() && o.depth > masks.back()) {
            p.restore();
            masks.pop_back();
        }
        const Character* c = ctx.movie->Find(o.character);
        if (!c)
            continue;
        const QTransform om = o.matrix * m;
        if (o.clipDepth) {
            QPainterPath outline;
            outline.setFillRule(Qt::WindingFill);
            AddMaskOutline(outline, *c, ctx, om, o.ratio, ChildAge(o, ownerAge, frame));
            p.save();
            p.setTransform(base_);
            p.setClipPath(outline, Qt::IntersectClip);
            masks.push_back(o.clipDepth);
            continue;
        }
        if (DrawnInLayer(o))
            DrawLayered(p, *c, ctx, om, o.cxform.Then(cx), o, ChildAge(o, ownerAge, frame));
        else
            DrawCharacter(p, *c, ctx, om, o.cxform.Then(cx), o.ratio, ChildAge(o, ownerAge, frame));
    }
    while (!masks.empty()) {
        p.restore();
        masks.pop_back();
    }
}

void SwfRenderer::DrawCharacter(QPainter& p, const Character& c, const Context& outer,
                                const QTransform& m, const ColorTransform& cx, std::uint16_t ratio,
                                std::uint64_t age) {
    if (outer.nesting >= kMaxNesting || !visit())
        return;
    const Context ctx{c.source ? c.source.get() : outer.movie, outer.nesting + 1};
    switch (c.kind) {
    case Character::ShapeKind:
        DrawShape(p, *c.shape, Geometry(*c.shape), ctx, m, cx);
        return;
    case Character::MorphKind: {
        auto& kept = morphs_[c.morph.get()];
        if (!kept.second || kept.first != ratio) {
            if (kept.second)
                geometry_.erase(kept.second.get());
            kept.second = std::make_unique<Shape>(MorphAt(*c.morph, ratio / 65535.0));
            kept.first = ratio;
        }
        DrawShape(p, *kept.second, Geometry(*kept.second), ctx, m, cx);
        return;
    }
    case Character::SpriteKind: {
        const Timeline& t = c.sprite->timeline;
        const std::uint32_t frame = LoopedFrame(age, t.frames.size());
        if (c.scalingGrid) {
            DrawScaledSprite(p, *c.sprite, *c.scalingGrid, ctx, m, cx, age);
            return;
        }
        DrawList(p, DisplayListAt(t, frame), ctx, m, cx, age, frame);
        return;
    }
    case Character::ButtonKind: {
        std::vector<DisplayObject> up;
        for (const ButtonRecord& r : c.button->records) {
            if (!r.up)
                continue;
            DisplayObject o;
            o.depth = r.depth;
            o.character = r.character;
            o.matrix = r.matrix;
            o.cxform = r.cxform;
            o.filters = r.filters;
            o.blend = r.blend;
            o.persistent = true;
            up.push_back(o);
        }
        std::stable_sort(up.begin(), up.end(),
                         [](const auto& a, const auto& b) { return a.depth < b.depth; });
        DrawList(p, up, ctx, m, cx, age, 0);
        return;
    }
    case Character::TextKind:
        DrawStaticText(p, *c.text, ctx, m, cx);
        return;
    case Character::EditTextKind:
        DrawEditText(p, *c.editText, ctx, m, cx);
        return;
    case Character::VideoKind:
        DrawVideo(p, c.video, m, cx, ratio);
        return;
    default:
        return; // fonts and bitmaps are not placed; an unresolved import draws nothing
    }
}

void SwfRenderer::DrawLayered(QPainter& p, const Character& c, const Context& ctx,
                              const QTransform& m, const ColorTransform& cx, const DisplayObject& o,
                              std::uint64_t age) {
    // Alpha and erase act on the layer they are drawn into; with none around them there is
    // nothing for them to act on.
    if ((o.blend == BlendMode::Alpha || o.blend == BlendMode::Erase) && groups_ == 0)
        return;
    const QMargins growth = FilterGrowth(o.filters, stageScale_);
    p.save();
    p.setTransform(base_);
    // What can be seen, widened by how far the filters reach into it from outside.
    QRectF visible =
        p.hasClipping() ? p.clipBoundingRect() : base_.inverted().mapRect(QRectF(p.viewport()));
    const QRect area = (Bounds(c, ctx, m, o.ratio, age).toAlignedRect() + growth)
                           .intersected(visible.toAlignedRect() + growth);
    if (area.isEmpty()) {
        p.restore();
        return;
    }
    const std::int64_t pixels = std::int64_t{area.width()} * area.height();
    if (pixels > kMaxLayerPixels * workShare_ ||
        work_.layerPixels + pixels > kMaxFrameLayerPixels * workShare_) {
        DrawCharacter(p, c, ctx, m, cx, o.ratio, age);
        p.restore();
        return;
    }
    work_.layerPixels += pixels;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, antialias_);
        const QTransform outerBase = base_;
        base_ = QTransform::fromTranslate(-area.left(), -area.top());
        lp.setTransform(base_);
        // A cached bitmap stands at whole pixels: its picture moves by less than half a pixel.
        QTransform drawn = m;
        if (o.cacheAsBitmap)
            drawn *= QTransform::fromTranslate(std::floor(m.dx() + 0.5) - m.dx(),
                                               std::floor(m.dy() + 0.5) - m.dy());
        ++groups_;
        DrawCharacter(lp, c, ctx, drawn, ColorTransform(), o.ratio, age);
        --groups_;
        base_ = outerBase;
    }
    const double passes = double(pixels) * FilterWork(o.filters);
    if (passes <= kMaxFilterWork * workShare_ &&
        work_.filterPasses + passes <= kMaxFrameFilterWork * workShare_) {
        work_.filterPasses += passes;
        for (const Filter& f : o.filters)
            ApplyFilter(layer, f, stageScale_);
    }
    // The colour transform colours the filtered picture: a faded object fades with its shadow.
    if (!cx.IsIdentity())
        ApplyCxform(layer, cx);
    CompositeLayer(p, layer, area.topLeft(), o.blend);
    p.restore();
}

bool SwfRenderer::visit() {
    return ++work_.visits <= kMaxFrameVisits * workShare_;
}

bool SwfRenderer::measure() {
    return ++work_.measures <= kMaxFrameMeasures * workShare_;
}

QRectF SwfRenderer::ListBounds(const std::vector<DisplayObject>& list, const Context& ctx,
                               const QTransform& m, std::uint64_t ownerAge, std::uint32_t frame) {
    QRectF out;
    for (const DisplayObject& o : list) {
        if (o.clipDepth)
            continue; // a mask only takes away
        const Character* c = ctx.movie->Find(o.character);
        if (!c)
            continue;
        QRectF b = Bounds(*c, ctx, o.matrix * m, o.ratio, ChildAge(o, ownerAge, frame));
        if (!b.isEmpty())
            out |= b.marginsAdded(QMarginsF(FilterGrowth(o.filters, stageScale_)));
    }
    return out;
}

QRectF SwfRenderer::Bounds(const Character& c, const Context& outer, const QTransform& m,
                           std::uint16_t ratio, std::uint64_t age) {
    if (outer.nesting >= kMaxNesting)
        return QRectF();
    if (!measure())
        return kUnmeasured;
    const Context ctx{c.source ? c.source.get() : outer.movie, outer.nesting + 1};
    const auto rect = [&m](const SwfRect& r) {
        // Two pixels more on every side for anti-aliased edges and hairlines.
        return m.mapRect(QRectF(r.xMin, r.yMin, double(r.Width()), double(r.Height())))
            .adjusted(-2, -2, 2, 2);
    };
    switch (c.kind) {
    case Character::ShapeKind:
        return rect(c.shape->bounds);
    case Character::MorphKind:
        return rect(c.morph->startBounds) | rect(c.morph->endBounds);
    case Character::TextKind:
        return rect(c.text->bounds);
    case Character::EditTextKind:
        return rect(c.editText->bounds);
    case Character::VideoKind:
        return rect(SwfRect{0, c.video->width * 20, 0, c.video->height * 20});
    case Character::SpriteKind: {
        const Timeline& t = c.sprite->timeline;
        const std::uint32_t frame = LoopedFrame(age, t.frames.size());
        return ListBounds(DisplayListAt(t, frame), ctx, m, age, frame);
    }
    case Character::ButtonKind: {
        QRectF out;
        for (const ButtonRecord& r : c.button->records)
            if (r.up)
                if (const Character* child = ctx.movie->Find(r.character))
                    out |= Bounds(*child, ctx, r.matrix * m, 0, age);
        return out;
    }
    default:
        return QRectF();
    }
}

void SwfRenderer::DrawVideo(QPainter& p, const std::shared_ptr<const VideoStream>& video,
                            const QTransform& m, const ColorTransform& cx, std::uint16_t frame) {
    auto& decoder = videos_[video.get()];
    if (!decoder)
        decoder = std::make_unique<VideoDecoder>(video);
    QImage picture = decoder->FrameAt(frame);
    if (picture.isNull() || !m.isInvertible())
        return;
    if (!cx.IsIdentity())
        ApplyCxform(picture, cx);
    p.save();
    p.setTransform(m * base_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, antialias_ && video->smoothing);
    // The picture fills the stream's size, whatever size it was coded at.
    p.drawImage(QRectF(0, 0, video->width * 20.0, video->height * 20.0), picture);
    p.restore();
}

const ShapeGeometry& SwfRenderer::Geometry(const Shape& shape) {
    auto it = geometry_.find(&shape);
    if (it == geometry_.end())
        it = geometry_
                 .emplace(&shape,
                          BuildGeometry(shape.records, shape.fills.size(), shape.lines.size()))
                 .first;
    return it->second;
}

const QImage* SwfRenderer::BitmapImage(const Context& ctx, std::uint16_t id,
                                       const ColorTransform& cx) {
    const Character* c = ctx.movie->Find(id);
    if (!c || c->kind != Character::BitmapKind || c->bitmap->image.isNull())
        return nullptr;
    if (cx.IsIdentity())
        return &c->bitmap->image;
    tinted_ = c->bitmap->image.copy();
    for (int y = 0; y < tinted_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tinted_.scanLine(y));
        for (int x = 0; x < tinted_.width(); ++x)
            row[x] = qPremultiply(cx.Apply(qUnpremultiply(row[x])));
    }
    return &tinted_;
}

QBrush SwfRenderer::MakeBrush(const FillStyle& f, const Context& ctx, const ColorTransform& cx) {
    if (f.type == 0x00)
        return QBrush(ColorOf(f.color, cx));
    if (f.IsBitmap()) {
        const QImage* image = BitmapImage(ctx, f.bitmapId, cx);
        if (!image)
            return QBrush(QColor(255, 0, 0)); // a missing bitmap fills red, as the player does
        QBrush b(*image);
        b.setTransform(f.matrix);
        return b;
    }
    QGradient g;
    if (f.type == 0x10) {
        g = QLinearGradient(-16384, 0, 16384, 0);
    } else {
        g = QRadialGradient(QPointF(0, 0), 16384, QPointF(f.focal * 16384, 0));
    }
    g.setSpread(f.spread == Spread::Reflect  ? QGradient::ReflectSpread
                : f.spread == Spread::Repeat ? QGradient::RepeatSpread
                                             : QGradient::PadSpread);
    QGradientStops stops;
    for (const GradientStop& s : f.stops) {
        // Equal ratios would make the later stop replace the earlier one.
        double r = s.ratio;
        if (!stops.isEmpty() && r <= stops.back().first)
            r = std::min(1.0, stops.back().first + 1e-6);
        stops.append({r, QColor::fromRgba(s.color)});
    }
    if (stops.isEmpty())
        return QBrush(Qt::transparent);
    if (f.linearRgb)
        stops = InLinearLight(stops);
    // The colour transform acts on the blended colours, not on the stops before they blend.
    g.setStops(cx.IsIdentity() ? stops : ThroughCxform(stops, cx));
    // Stops blend by their straight (not premultiplied) components, as the player does: a
    // translucent stop does not darken its neighbour's colour on the way.
    g.setInterpolationMode(QGradient::ComponentInterpolation);
    QBrush b(g);
    b.setTransform(f.matrix);
    return b;
}

QPen SwfRenderer::MakePen(const LineStyle& l, const Context& ctx, const QTransform& m,
                          const ColorTransform& cx) {
    QPen pen(l.fill ? MakeBrush(*l.fill, ctx, cx) : QBrush(ColorOf(l.color, cx)), l.width);
    pen.setCapStyle(QtCap(l.startCap)); // a different end cap is added by CappedStroke
    pen.setJoinStyle(l.join == JoinStyle::Bevel   ? Qt::BevelJoin
                     : l.join == JoinStyle::Miter ? Qt::MiterJoin
                                                  : Qt::RoundJoin);
    pen.setMiterLimit(std::max(1.0, l.miterLimit));
    // A line that keeps its width whatever the scale is as wide as at the stage's scale; any line
    // thinner than a pixel is drawn one pixel wide.
    double pixels = l.width * LengthScale(m);
    if (l.noHScale || l.noVScale)
        pixels = l.width / 20.0 * stageScale_;
    if (pixels < 1 || l.noHScale || l.noVScale) {
        pen.setCosmetic(true);
        pen.setWidthF(std::max(1.0, pixels));
    }
    return pen;
}

void SwfRenderer::DrawShape(QPainter& p, const Shape& shape, const ShapeGeometry& g,
                            const Context& ctx, const QTransform& m, const ColorTransform& cx) {
    if (!m.isInvertible())
        return;
    p.setTransform(m * base_);
    for (const ShapeLayer& layer : g.layers) {
        if (layer.kind == ShapeLayer::Fill) {
            const FillStyle& f = shape.fills[std::size_t(layer.style)];
            p.setRenderHint(QPainter::SmoothPixmapTransform,
                            antialias_ && f.IsBitmap() && f.Smoothed());
            const QImage* image =
                f.IsBitmap() && !f.Repeats() ? BitmapImage(ctx, f.bitmapId, cx) : nullptr;
            if (image)
                FillClippedBitmap(p, layer.path, *image, f.matrix);
            else
                p.fillPath(layer.path, MakeBrush(f, ctx, cx));
        } else {
            const LineStyle& l = shape.lines[std::size_t(layer.style)];
            const QPen pen = MakePen(l, ctx, m, cx);
            if (l.startCap == l.endCap || pen.isCosmetic())
                p.strokePath(layer.path, pen);
            else
                p.fillPath(CappedStroke(layer.path, pen, l), pen.brush());
        }
    }
    p.setTransform(base_);
}

void SwfRenderer::FillClippedBitmap(QPainter& p, const QPainterPath& path, const QImage& image,
                                    const QTransform& matrix) {
    if (!matrix.isInvertible())
        return;
    p.save();
    p.setClipPath(path, Qt::IntersectClip); // the shape's edge, anti-aliased at quality 1
    p.setTransform(matrix * p.transform());
    // The pieces abut at whole bitmap pixels: drawn aliased, each image pixel is covered once.
    p.setRenderHint(QPainter::Antialiasing, false);
    const double w = image.width(), h = image.height();
    // Beyond the bitmap its outermost rows and columns stretch out, as far as the shape reaches.
    const QRectF area = matrix.inverted().mapRect(path.boundingRect()).united(QRectF(0, 0, w, h));
    const double left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    p.drawImage(QRectF(0, 0, w, h), image);
    const auto stretch = [&](QRectF to, QRectF from) {
        // A copy of the edge, so that smoothing takes nothing from the pixels inside it.
        if (to.width() > 0 && to.height() > 0)
            p.drawImage(to, image.copy(from.toRect()));
    };
    stretch(QRectF(left, 0, -left, h), QRectF(0, 0, 1, h));
    stretch(QRectF(w, 0, right - w, h), QRectF(w - 1, 0, 1, h));
    stretch(QRectF(0, top, w, -top), QRectF(0, 0, w, 1));
    stretch(QRectF(0, h, w, bottom - h), QRectF(0, h - 1, w, 1));
    stretch(QRectF(left, top, -left, -top), QRectF(0, 0, 1, 1));
    stretch(QRectF(w, top, right - w, -top), QRectF(w - 1, 0, 1, 1));
    stretch(QRectF(left, h, -left, bottom - h), QRectF(0, h - 1, 1, 1));
    stretch(QRectF(w, h, right - w, bottom - h), QRectF(w - 1, h - 1, 1, 1));
    p.restore();
}

void SwfRenderer::AddMaskOutline(QPainterPath& out, const Character& c, const Context& outer,
                                 const QTransform& m, std::uint16_t ratio, std::uint64_t age) {
    if (outer.nesting >= kMaxNesting || !visit())
        return;
    const Context ctx{c.source ? c.source.get() : outer.movie, outer.nesting + 1};
    const auto addShape = [&](const Shape& shape) {
        const ShapeGeometry& g = Geometry(shape);
        for (const ShapeLayer& l : g.layers)
            if (l.kind == ShapeLayer::Fill)
                out.addPath(m.map(l.path));
    };
    switch (c.kind) {
    case Character::ShapeKind:
        addShape(*c.shape);
        return;
    case Character::MorphKind: {
        const Shape s = MorphAt(*c.morph, ratio / 65535.0);
        for (const ShapeLayer& l : BuildGeometry(s.records, s.fills.size(), s.lines.size()).layers)
            if (l.kind == ShapeLayer::Fill)
                out.addPath(m.map(l.path));
        return;
    }
    case Character::SpriteKind: {
        const Timeline& t = c.sprite->timeline;
        const std::uint32_t frame = LoopedFrame(age, t.frames.size());
        for (const DisplayObject& o : DisplayListAt(t, frame)) {
            if (o.clipDepth)
                continue;
            if (const Character* child = ctx.movie->Find(o.character))
                AddMaskOutline(out, *child, ctx, o.matrix * m, o.ratio, ChildAge(o, age, frame));
        }
        return;
    }
    case Character::TextKind:
        for (const auto& [color, path] : TextRuns(*c.text, ctx))
            out.addPath((c.text->matrix * m).map(path));
        return;
    default:
        return;
    }
}

const QPainterPath& SwfRenderer::GlyphPath(const Font& font, std::uint32_t index) {
    static const QPainterPath none;
    if (index >= font.glyphs.size())
        return none;
    auto& kept = glyphs_[&font];
    if (kept.size() != font.glyphs.size())
        kept.assign(font.glyphs.size(), std::nullopt);
    auto& path = kept[index];
    if (!path)
        path = FilledOutline(font.glyphs[index].records);
    return *path;
}

} // namespace player
