// Sprites with a scaling grid: the corners keep their size, the edges stretch one way and the
// middle both ways, so a placement's scale changes the sprite's size and not its border.
#include "platform/player/SwfRenderer.h"

#include <cmath>

namespace player {
namespace {

// Maps one axis: [lo, a] keeps its length, [a, b] stretches, [b, hi] keeps its length, so that
// [lo, hi] becomes [outLo, outHi]. When the kept parts are longer than the room, they shrink.
struct AxisMap {
    double lo, a, b, hi, outLo, outHi;

    double operator()(double v) const {
        const double kept = (a - lo) + (hi - b);
        const double room = outHi - outLo;
        if (kept >= room || b <= a) {
            const double k = hi > lo ? room / (hi - lo) : 0;
            if (kept >= room && kept > 0) {
                const double s = room / kept;
                if (v <= a)
                    return outLo + (v - lo) * s;
                if (v >= b)
                    return outHi - (hi - v) * s;
                return outLo + (a - lo) * s;
            }
            return outLo + (v - lo) * k;
        }
        if (v <= a)
            return outLo + (v - lo);
        if (v >= b)
            return outHi - (hi - v);
        return outLo + (a - lo) + (v - a) * (room - kept) / (b - a);
    }
};

QPainterPath MapPath(const QPainterPath& path, const AxisMap& mx, const AxisMap& my) {
    QPainterPath out = path;
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element e = out.elementAt(i);
        out.setElementPositionAt(i, mx(e.x), my(e.y));
    }
    return out;
}

} // namespace

void SwfRenderer::DrawScaledSprite(QPainter& p, const Sprite& sprite, const SwfRect& grid,
                                   const Context& ctx, const QTransform& m,
                                   const ColorTransform& cx, std::uint64_t age) {
    const std::uint32_t frame = LoopedFrame(age, sprite.timeline.frames.size());
    const std::vector<DisplayObject> list = DisplayListAt(sprite.timeline, frame);
    // The sprite's bounds from its shapes, in its own twips.
    QRectF bounds;
    for (const DisplayObject& o : list) {
        const Character* c = ctx.movie->Find(o.character);
        if (c && c->kind == Character::ShapeKind) {
            const SwfRect& b = c->shape->bounds;
            bounds |=
                o.matrix.mapRect(QRectF(b.xMin, b.yMin, double(b.Width()), double(b.Height())));
        }
    }
    if (bounds.isEmpty())
        return;
    // The placement's scale is taken off the sprite and given to the axis maps; what is left
    // (rotation, the stage's scale, the position) applies to the mapped outlines.
    const double sx = std::hypot(m.m11(), m.m12());
    const double sy = std::hypot(m.m21(), m.m22());
    if (sx == 0 || sy == 0)
        return;
    const QTransform rest(m.m11() / sx, m.m12() / sx, m.m21() / sy, m.m22() / sy, m.dx(), m.dy());
    // Lengths that keep their size keep their size on the stage: the stage scale stays in `rest`.
    const double stage = stageScale_ / 20.0;
    const QTransform unscaled = QTransform(stage, 0, 0, stage, 0, 0) * rest;
    const double kx = sx / stage, ky = sy / stage;
    const AxisMap mx{bounds.left(),  double(grid.xMin),  double(grid.xMax),
                     bounds.right(), bounds.left() * kx, bounds.right() * kx};
    const AxisMap my{bounds.top(),    double(grid.yMin), double(grid.yMax),
                     bounds.bottom(), bounds.top() * ky, bounds.bottom() * ky};
    for (const DisplayObject& o : list) {
        const Character* c = ctx.movie->Find(o.character);
        if (!c)
            continue;
        if (c->kind != Character::ShapeKind) {
            DrawCharacter(p, *c, ctx, o.matrix * m, o.cxform.Then(cx), o.ratio,
                          ChildAge(o, age, frame));
            continue;
        }
        const ShapeGeometry& g = Geometry(*c->shape);
        ShapeGeometry mapped;
        for (const ShapeLayer& l : g.layers)
            mapped.layers.push_back({l.kind, l.style, MapPath(o.matrix.map(l.path), mx, my)});
        DrawShape(p, *c->shape, mapped, ctx, unscaled, o.cxform.Then(cx));
    }
}

} // namespace player
