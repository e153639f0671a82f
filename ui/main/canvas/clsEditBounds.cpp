/*
 * Edit handles over the canvas, built on a working copy of the edited layer's selected key-frame
 * element. They are drawn as a frame with corner and side handles, a rotate handle, a control
 * point and, for a tweened key frame, its motion path. Show computes every handle position in
 * canvas pixels, stores it and draws it. CkBounds hit-tests a mouse position against those stored
 * positions and records the hit code in LocalStatus_. A drag runs InitDragPoint to take a
 * snapshot, then MoveDragPoint on each move, and CkUpDate tells whether anything changed.
 * ElementCopyTo writes the copy back.
 */
#include "ui/main/canvas/clsEditBounds.h"

#include "core/mdlMainGeometry.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "core/vb/text.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/canvas/EditCursors.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/PictureBoxCanvas.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The key frame at a 1-based position, none outside the layer's key frames (the selection index
// is stored unchecked and a layer may hold no key frame at all).
clsLayer::KeyFrame keyAt(const clsLayer& layer, std::int32_t index) {
    if (index < 1 || index > layer.ObjectCount())
        return nullptr;
    return layer.Object(index);
}

std::shared_ptr<clsLayerObjElement> elementAt(const clsLayer& layer, std::int32_t index) {
    const auto key = keyAt(layer, index);
    return key ? key->Element() : nullptr;
}

// Yields only when the symbol is a sprite whose property is a sprite property; anything else gives
// none.
const clsPropertySprite* spriteOf(const std::shared_ptr<clsSymbolData>& symbol) {
    if (!symbol || symbol->eType() != SymbolType::Sprite)
        return nullptr;
    return dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get());
}

// Within 3 whole pixels either way: the difference rounded half to even lies in -3..3.
bool near(double difference) {
    return std::fabs(difference) < 3.5;
}

bool hits(PointF point, std::int32_t x, std::int32_t y) {
    return near(double(point.x) - x) && near(double(point.y) - y);
}

} // namespace

// A button takes its base point from its up-state symbol when that is a sprite. A sprite takes its
// own. Any other kind, or a null symbol, has none.
const clsPropertySprite* clsEditBounds::BaseSprite(const std::shared_ptr<clsSymbolData>& symbol) {
    if (!symbol)
        return nullptr;
    if (symbol->eType() == SymbolType::Button) {
        const auto* button = dynamic_cast<const clsPropertyButton*>(symbol->PropertyData().get());
        return button ? spriteOf(button->UpSymbol()) : nullptr;
    }
    return spriteOf(symbol);
}

// Beep is a replaceable callback; SetScale calls it when a drag position gives no usable scale.
clsEditBounds::clsEditBounds() : Beep([] { QApplication::beep(); }) {}

clsEditBounds::~clsEditBounds() {
    EditLayer_.reset();
}

// Replacing the layer always drops the old working copy, and a null layer leaves none. The copy's
// offsets get the sprite base added, so the handles work from the base point, and ElementCopyTo
// subtracts the same amounts. Example: offset 5 with base 20 is edited as 25 and written back as
// 5.
void clsEditBounds::EditLayer(std::shared_ptr<clsLayer> value) {
    EditLayer_ = std::move(value);
    Element_.reset();
    if (!EditLayer_)
        return;
    // Zeroed before the copy, so a key frame without a sprite base adds nothing here and
    // ElementCopyTo later subtracts nothing.
    nBaseX_ = 0;
    nBaseY_ = 0;
    const auto source = elementAt(*EditLayer_, EditLayer_->SelectIndex());
    if (!source)
        return;
    // An empty target receives a plain element, whatever kind the key frame holds.
    source->CopyTo(Element_, true);
    if (const clsPropertySprite* sprite = BaseSprite(EditLayer_->SymbolData())) {
        nBaseX_ = sprite->baseX();
        nBaseY_ = sprite->baseY();
        Element_->OffsetX(static_cast<float>(double(Element_->OffsetX()) + nBaseX_));
        Element_->OffsetY(static_cast<float>(double(Element_->OffsetY()) + nBaseY_));
    }
}

// Writes back the position, offsets less the sprite base, scale, angle, skew and tween points. Any
// other field of the target stays as it was, and without a working copy nothing is written.
void clsEditBounds::ElementCopyTo(clsLayerObjElement& target) const {
    if (!Element_)
        return;
    const clsLayerObjElement& e = *Element_;
    target.X(e.X());
    target.Y(e.Y());
    target.OffsetX(static_cast<float>(double(e.OffsetX()) - nBaseX_));
    target.OffsetY(static_cast<float>(double(e.OffsetY()) - nBaseY_));
    target.ScaleX(e.ScaleX());
    target.ScaleY(e.ScaleY());
    target.Angle(e.Angle());
    target.SkewX(e.SkewX());
    target.SkewY(e.SkewY());
    e.TPCopyTo(target);
}

// Each accessor pair below reads 0, or the zero point, and ignores writes while there is no
// working copy.
float clsEditBounds::Angle() const {
    return Element_ ? Element_->Angle() : 0;
}
void clsEditBounds::Angle(float value) {
    if (Element_)
        Element_->Angle(value);
}
float clsEditBounds::OffsetX() const {
    return Element_ ? Element_->OffsetX() : 0;
}
void clsEditBounds::OffsetX(float value) {
    if (Element_)
        Element_->OffsetX(value);
}
float clsEditBounds::OffsetY() const {
    return Element_ ? Element_->OffsetY() : 0;
}
void clsEditBounds::OffsetY(float value) {
    if (Element_)
        Element_->OffsetY(value);
}
float clsEditBounds::ScaleX() const {
    return Element_ ? Element_->ScaleX() : 0;
}
void clsEditBounds::ScaleX(float value) {
    if (Element_)
        Element_->ScaleX(value);
}
float clsEditBounds::ScaleY() const {
    return Element_ ? Element_->ScaleY() : 0;
}
void clsEditBounds::ScaleY(float value) {
    if (Element_)
        Element_->ScaleY(value);
}
float clsEditBounds::X() const {
    return Element_ ? Element_->X() : 0;
}
void clsEditBounds::X(float value) {
    if (Element_)
        Element_->X(value);
}
float clsEditBounds::Y() const {
    return Element_ ? Element_->Y() : 0;
}
void clsEditBounds::Y(float value) {
    if (Element_)
        Element_->Y(value);
}

PointF clsEditBounds::Point() const {
    return Element_ ? Element_->Point() : PointF{};
}
void clsEditBounds::Point(PointF value) {
    if (Element_)
        Element_->Point(value);
}
PointF clsEditBounds::Offset() const {
    return Element_ ? Element_->Offset() : PointF{};
}
void clsEditBounds::Offset(PointF value) {
    if (Element_)
        Element_->Offset(value);
}

// The flag is kept even without a working copy, since SetScale and MoveDragPoint read it; the
// element's own flag is set only when there is one.
void clsEditBounds::blFixedRatio(bool value) {
    blFixedRatio_ = value;
    if (Element_)
        Element_->chkFixedRatio(value);
}

std::int32_t clsEditBounds::MousePointer(std::int32_t code) const {
    return MousePointer(code, nullptr);
}

// The hit codes come from CkBounds: 1 the body, 2 to 5 corners 0 to 3, 6 to 9 the sides, 10 the
// control point, 11 the rotate handle, 12 and 13 the path. 14 shares the move cursor. Codes 10 to
// 13 set a custom cursor on `canvas` when one is given and report CursorCustom.
std::int32_t clsEditBounds::MousePointer(std::int32_t code, QWidget* canvas) const {
    switch (code) {
    case 0:
        return CursorDefault;
    case 1:
    case 14:
        return CursorSizeAll;
    case 10:
    case 11:
    case 12:
    case 13: {
        // Indexed by code minus 10: control point, rotate, path point, add path point.
        static constexpr std::int32_t resources[] = {CursorControlPoint, CursorRotate,
                                                     CursorPathPoint, CursorAddPathPoint};
        if (canvas)
            canvas->setCursor(EditCursor(resources[code - 10]));
        return CursorCustom;
    }
    default:
        break;
    }
    if (code < 2 || code > 9)
        return CursorDefault;
    // The sizing cursor across the handle's side, turned with the element in steps of 45
    // degrees; a mirrored element swaps the diagonals.
    const float s = ScaleX() * ScaleY();
    std::int32_t b = 0;
    // The sector for an unturned element: 0 is up-down, 2 is left-right, 1 and 3 are the
    // diagonals. Sides 6 and 8 keep 0, sides 7 and 9 take 2, and the corners take a diagonal
    // chosen by the mirroring.
    switch (code) {
    case 2:
    case 4:
        b = s >= 0 ? 3 : 1;
        break;
    case 3:
    case 5:
        b = s >= 0 ? 1 : 3;
        break;
    case 7:
    case 9:
        b = 2;
        break;
    default:
        break;
    }
    const float angle = Angle();
    // The rounded angle is folded into 0 to 180; fmod keeps the sign, so a negative angle adds
    // 180. Each 45-degree sector past 22.5 advances one step. Example: corner code 4, unmirrored,
    // at 100 degrees gives b = 3 + 2 = 5, and 5 % 4 = 1.
    double d = std::fmod(vb::RoundHalfEven(angle), 180.0);
    if (angle < 0)
        d += 180;
    if (d > 22.5 && d <= 67.5)
        b += 1;
    else if (d > 67.5 && d <= 112.5)
        b += 2;
    else if (d > 112.5 && d <= 157.5)
        b += 3;
    static constexpr std::int32_t bySector[] = {CursorSizeNS, CursorSizeNESW, CursorSizeWE,
                                                CursorSizeNWSE};
    return bySector[b % 4];
}

// Needs EditLayer_ and a tweened selected key frame. ptTween_ holds the positions Show stored
// last: the element, its tween points, then the next key frame. Points are tested before segments,
// so a click near a point picks the point. A point gives 12 with TweenNum its index (0 is the
// element itself). A segment gives 13 with TweenNum its end index, the insert position
// AddTweenPoint uses.
bool clsEditBounds::hitsPath(std::int32_t x, std::int32_t y) {
    const auto key = keyAt(*EditLayer_, EditLayer_->SelectIndex());
    if (!key || !key->blTween())
        return false;
    // The last entry is the next key frame's position: not a point of this path.
    for (std::size_t i = 0; i + 1 < ptTween_.size(); ++i) {
        if (hits(ptTween_[i], x, y)) {
            TweenNum_ = static_cast<std::int32_t>(i);
            LocalStatus_ = 12;
            return true;
        }
    }
    // Segments are the straight lines between the stored positions, even where the drawn path
    // is curved.
    for (std::size_t i = 1; i < ptTween_.size(); ++i) {
        const PointF a = ptTween_[i - 1];
        const PointF b = ptTween_[i];
        // A cheap box test first: only segments whose bounding box, widened by 2 pixels, holds the
        // mouse get the distance test.
        if (x < double(std::fmin(a.x, b.x)) - 2 || x > double(std::fmax(a.x, b.x)) + 2 ||
            y < double(std::fmin(a.y, b.y)) - 2 || y > double(std::fmax(a.y, b.y)) + 2)
            continue;
        const double run = double(b.x) - a.x;
        // The segment's slope angle in degrees with y flipped; a vertical segment gets 90.
        // GetDistanceToLine receives a's offset from the mouse and this angle, and a result within
        // 3 pixels counts as a hit.
        const float angle =
            run != 0 ? static_cast<float>(std::atan((double(a.y) - b.y) / run) * 180 / mdlMain::Pi)
                     : 90.0f;
        const float distance = std::fabs(mdlMain::GetDistanceToLine(
            static_cast<float>(double(a.x) - x), static_cast<float>(double(a.y) - y), angle));
        if (distance <= 3) {
            TweenNum_ = static_cast<std::int32_t>(i);
            LocalStatus_ = 13;
            return true;
        }
    }
    return false;
}

// The first hit wins, in this order: the path in tween-point mode, then corner 0 of an unsized
// frame, the control point, the rotate handle, the corners, the sides, and last the inside of the
// frame. So any handle beats moving the body. The code is stored in LocalStatus_ and returned.
// HitPoint_ keeps the mouse position for AddTweenPoint.
std::int32_t clsEditBounds::CkBounds(std::int32_t x, std::int32_t y) {
    HitPoint_ = POINT{x, y};
    const auto result = [&](std::int32_t code) {
        LocalStatus_ = code;
        return code;
    };
    if (mode_ == 1 && EditLayer_ && hitsPath(x, y))
        return LocalStatus_;
    if (!Element_)
        return result(0);
    const bool sized = Width_ != 0 && height_ != 0;
    // A frame with zero width or height has nothing to size, so its corner 0 acts as a move
    // handle.
    if (!sized && hits(ptCorner_[0], x, y))
        return result(1);
    // With both scales 0 the frame collapses to a point, so the control point there moves the
    // element rather than its offsets.
    const bool collapsed = Element_->ScaleX() == 0 && Element_->ScaleY() == 0;
    if (hits(ptCtrl_, x, y)) {
        if (collapsed)
            return result(1);
        // In tween-point mode the control point stands for the element's own position: code 12
        // with point 0.
        if (mode_ == 1) {
            TweenNum_ = 0;
            return result(12);
        }
        return result(10);
    }
    // Tween-point mode offers no rotate, corner or side handles.
    if (mode_ == 1)
        return result(0);
    if (hits(ptRotate_, x, y))
        return result(11);
    if (!sized)
        return result(0);
    for (std::int32_t i = 0; i < 4; ++i) {
        if (hits(ptCorner_[i], x, y)) {
            // With ScaleY 0 the top and bottom corners coincide: the right pair answers as
            // bottom-right.
            if (i == 1 && Element_->ScaleY() == 0)
                return result(4);
            return result(i + 2);
        }
    }
    for (std::int32_t i = 0; i < 4; ++i)
        if (hits(ptSide_[i], x, y))
            return result(i + 6);
    if (mdlMain::IsPointInQuad(ptCorner_, static_cast<float>(x), static_cast<float>(y), !collapsed))
        return result(1);
    return result(0);
}

// Stage coordinates to canvas pixels. Example: zoom 2 with Left_ 100 maps x 30 to 160.
PointF clsEditBounds::canvasOf(float x, float y, float zoom) const {
    return PointF{static_cast<float>(float(Left_) + double(zoom) * x),
                  static_cast<float>(float(Top_) + double(zoom) * y)};
}

namespace {

// Red in the low byte and blue in the third, so rgb(255, 0, 0) is 0xFF.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// A canvas position to whole pixels (halves to even); false when it does not fit a pixel
// integer, and the drawing call that needs it is skipped.
bool pixelOf(double x, double y, POINT& point) {
    const double rx = vb::RoundHalfEven(x);
    const double ry = vb::RoundHalfEven(y);
    // The limits of a 32-bit pixel integer. NaN fails every comparison, so it is refused too.
    constexpr double low = -2147483648.0, high = 2147483647.0;
    if (!(rx >= low && rx <= high && ry >= low && ry <= high))
        return false;
    point = POINT{std::int32_t(rx), std::int32_t(ry)};
    return true;
}

bool pixelOf(PointF p, POINT& point) {
    return pixelOf(p.x, p.y, point);
}

// Cuts the segment a-b to the square of +-2^30 pixels (Liang-Barsky), far beyond any canvas, so
// that a line whose ends lie beyond pixel integers still draws its visible part.
bool clipToReach(PointF& a, PointF& b) {
    // Each edge call narrows [t0, t1] to the part of the segment inside one side. A p of 0 means
    // the segment runs parallel to that side, and it is kept only when a lies inside. t0 > t1
    // means the segment misses the square. Example: a.x = -2^31, b.x = 0 gives t0 = 0.5, so a
    // moves to -2^30.
    constexpr double reach = 1073741824.0;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 <= t1;
    };
    if (!(edge(-dx, a.x + reach) && edge(dx, reach - a.x) && edge(-dy, a.y + reach) &&
          edge(dy, reach - a.y)))
        return false;
    // The old start is kept, since both new ends are computed from it.
    const PointF from = a;
    a = PointF{float(from.x + t0 * dx), float(from.y + t0 * dy)};
    b = PointF{float(from.x + t1 * dx), float(from.y + t1 * dy)};
    return true;
}

// The pen of a path: where the canvas's current position stands, so that a skipped or cut piece
// makes the next one move there first.
struct PathPen {
    PictureCanvas& canvas;
    // Empty when unknown, such as after a skipped piece, so the next piece always moves to its own
    // start first.
    std::optional<POINT> at;

    void moveTo(PointF p) {
        POINT pixel;
        // A position beyond pixel integers is not moved to; clearing `at` makes the next line move
        // to its own start.
        if (pixelOf(p, pixel)) {
            canvas.MoveTo(pixel);
            at = pixel;
        } else {
            at.reset();
        }
    }
    void lineTo(PointF from, PointF to) {
        PointF a = from, b = to;
        POINT start, end;
        // Clipped first, so a line with far-off ends still draws its visible part.
        if (!clipToReach(a, b) || !pixelOf(a, start) || !pixelOf(b, end)) {
            at.reset();
            return;
        }
        // MoveTo only when the pen is not already at the start, which keeps consecutive pieces
        // joined as one path.
        if (at != start)
            canvas.MoveTo(start);
        canvas.LineTo(end);
        at = end;
    }
    // The quadratic curve from p0 through q to p2 as the cubic with the same shape.
    void quadTo(PointF p0, PointF q, PointF p2) {
        std::array<POINT, 3> points;
        POINT start;
        // The cubic's control points lie two thirds of the way from each end toward q. For p0
        // (0,0), q (3,0), p2 (3,3) they are (2,0) and (3,1). Curves are not clipped: one with any
        // point beyond pixel integers is skipped whole.
        if (!pixelOf(p0, start) ||
            !pixelOf((double(p0.x) + 2.0 * q.x) / 3, (double(p0.y) + 2.0 * q.y) / 3, points[0]) ||
            !pixelOf((2.0 * q.x + p2.x) / 3, (2.0 * q.y + p2.y) / 3, points[1]) ||
            !pixelOf(p2, points[2])) {
            at.reset();
            return;
        }
        if (at != start)
            canvas.MoveTo(start);
        canvas.PolyBezierTo(points);
        at = points[2];
    }
};

PointF midpoint(PointF a, PointF b) {
    return PointF{static_cast<float>((double(a.x) + b.x) / 2),
                  static_cast<float>((double(a.y) + b.y) / 2)};
}

// A box of the given reach around a pixel: (x - before, y - before) to (x + after, y + after).
RECT boxAround(POINT p, int before, int after) {
    return RECT{p.x - before, p.y - before, p.x + after, p.y + after};
}

// Leaves a few pixels of room, so boxAround's reach of up to 4 cannot overflow a 32-bit
// coordinate.
bool fitsBox(POINT p) {
    return p.x > -2147483640 && p.x < 2147483640 && p.y > -2147483640 && p.y < 2147483640;
}

} // namespace

// Draws one key frame's path from `current` (canvas pixels) to `end` (stage coordinates). A
// straight point ends a line. Control points shape quadratic curves, and two control points in a
// row meet at their midpoint. For points C1, C2 then the end, the curves are current to the C1-C2
// midpoint, then on to the end through C2. On return `current` is the end in canvas pixels.
void clsEditBounds::DrawTweenCurve(PictureCanvas& canvas, float zoom,
                                   const clsLayerObjElement& element, PointF& current,
                                   PointF end) const {
    PathPen pen{canvas, std::nullopt};
    POINT start;
    // The pen starts where the caller's last piece ended, so joined pieces need no extra MoveTo.
    if (pixelOf(current, start))
        pen.at = start;
    bool previousCurve = false;
    PointF q;
    const auto points = element.colTweenPoint();
    for (const auto& t : *points) {
        const PointF p = canvasOf(t->X(), t->Y(), zoom);
        if (t->PointType() == clsTweenPointData::Control) {
            if (previousCurve) {
                const PointF m = midpoint(q, p);
                pen.quadTo(current, q, m);
                current = m;
            }
            q = p;
            previousCurve = true;
        } else {
            if (previousCurve)
                pen.quadTo(current, q, p);
            else
                pen.lineTo(current, p);
            current = p;
            previousCurve = false;
        }
    }
    const PointF p = canvasOf(end.x, end.y, zoom);
    if (previousCurve)
        pen.quadTo(current, q, p);
    else
        pen.lineTo(current, p);
    current = p;
}

// Draws the motion path around the selected key frame. With blDrawAllLine_ the dash-dot paths of
// the preceding tweened run come first. Then the dotted path to the next key frame, then, with
// blDrawAllLine_, the following tweened run. In tween-point mode it marks the tween points and
// rebuilds ptTween_ for hitsPath. ptTween_ shrinks to the element's position alone when there is
// no path forward.
void clsEditBounds::drawTweenLines(PictureBox& box, PictureBoxCanvas& canvas, float zoom) {
    const clsLayerObjElement& e = *Element_;
    const PointF position = canvasOf(e.X(), e.Y(), zoom);
    box.ForeColor(rgb(102, 102, 102));
    canvas.Hollow(false);
    box.XorMode(true);
    canvas.Pen(GdiDraw::Scanlines::PenStyle::DashDot);

    const clsLayer& layer = *EditLayer_;
    const std::int32_t selected = layer.SelectIndex();
    std::int32_t b = selected;
    // Walks back to the first key frame of the tweened run ending at the selected one. Example:
    // selected 5, key frames 3 and 4 tween, 2 does not: b stops at 2 and becomes 3.
    if (blDrawAllLine_) {
        b = selected - 1;
        while (b >= 1 && keyAt(layer, b)->blTween())
            --b;
        b = std::max(b + 1, 1);
    }
    PointF current = position;
    const auto positionAt = [&](std::int32_t i, PointF& stage) {
        const auto element = elementAt(layer, i);
        if (element)
            stage = element->Point();
        return element != nullptr;
    };
    PathPen pen{canvas, std::nullopt};
    PointF start;
    // Each earlier path ends at the next key frame's position, except the last, which ends at the
    // working copy's position. So the drawn path follows the handles during a drag.
    if (b < selected && positionAt(b, start)) {
        current = canvasOf(start.x, start.y, zoom);
        pen.moveTo(current);
        for (std::int32_t i = b + 1; i <= selected; ++i) {
            const auto from = elementAt(layer, i - 1);
            PointF end = Element_->Point();
            if (!from || (i < selected && !positionAt(i, end)))
                break;
            DrawTweenCurve(canvas, zoom, *from, current, end);
        }
        // The selected key frame's own path starts from the working copy's position, not from the
        // end of the earlier paths.
        current = position;
    } else {
        pen.moveTo(current);
    }

    const auto key = keyAt(layer, selected);
    PointF next;
    // No path forward when there is no selected key frame, it does not tween, or there is no next
    // key frame.
    if (!key || !key->blTween() || !positionAt(selected + 1, next)) {
        ptTween_.assign(1, position);
        return;
    }
    canvas.Pen(GdiDraw::Scanlines::PenStyle::Dot);
    DrawTweenCurve(canvas, zoom, e, current, next);
    // The selected path's end in canvas pixels; it gets the grey end marker and the last ptTween_
    // entry.
    const PointF endPoint = current;

    const auto nextKey = keyAt(layer, selected + 1);
    if (blDrawAllLine_ && nextKey && nextKey->blTween()) {
        canvas.Pen(GdiDraw::Scanlines::PenStyle::DashDot);
        for (std::int32_t i = selected + 2; i <= layer.ObjectCount(); ++i) {
            const auto from = elementAt(layer, i - 1);
            PointF end;
            if (!from || !positionAt(i, end))
                break;
            DrawTweenCurve(canvas, zoom, *from, current, end);
            // Stops after the first key frame that does not tween; its position ends the last path
            // drawn.
            if (!keyAt(layer, i)->blTween())
                break;
        }
    }
    canvas.Pen(GdiDraw::Scanlines::PenStyle::Solid);

    // A hit segment (code 13) is redrawn in lighter grey. ptTween_ still holds the previous Show's
    // positions here, the same ones hitsPath tested.
    if (LocalStatus_ == 13 && TweenNum_ >= 1 && std::size_t(TweenNum_) < ptTween_.size()) {
        box.ForeColor(rgb(153, 153, 153));
        PathPen segment{canvas, std::nullopt};
        segment.lineTo(ptTween_[std::size_t(TweenNum_) - 1], ptTween_[std::size_t(TweenNum_)]);
    }
    box.XorMode(false);

    if (mode_ == 1) {
        box.ForeColor(rgb(0, 0, 0));
        canvas.FillColor(rgb(255, 255, 255));
        const std::int32_t n = e.tpCount();
        // n + 2 entries: 0 the element's position, 1 to n the tween points, and the last the
        // path's end.
        ptTween_.assign(std::size_t(n) + 2, position);
        // Control points are marked with a circle and straight points with a square. Points beyond
        // pixel integers get no mark.
        const auto symbol = [&](std::int32_t i, int before, int after) {
            POINT p;
            if (!pixelOf(ptTween_[std::size_t(i)], p) || !fitsBox(p))
                return;
            const RECT r = boxAround(p, before, after);
            if (e.TweenPoint(i)->PointType() == clsTweenPointData::Control)
                canvas.Ellipse(r);
            else
                canvas.Rectangle(r);
        };
        for (std::int32_t i = 1; i <= n; ++i) {
            const auto point = e.TweenPoint(i);
            ptTween_[std::size_t(i)] = canvasOf(point->X(), point->Y(), zoom);
            symbol(i, 2, 3);
        }
        ptTween_.back() = endPoint;
        // The hit point is marked again, hollow and one pixel larger each way.
        if (LocalStatus_ == 12 && TweenNum_ >= 1 && TweenNum_ <= n) {
            canvas.Hollow(true);
            symbol(TweenNum_, 3, 4);
            canvas.Hollow(false);
        }
    }

    box.ForeColor(rgb(255, 255, 255));
    canvas.FillColor(rgb(128, 128, 128));
    POINT end;
    // The grey circle marks where the selected key frame's path ends.
    if (pixelOf(endPoint, end) && fitsBox(end))
        canvas.Ellipse(boxAround(end, 3, 4));
}

// Lightens the label's area directly in the image, each channel to a third plus 170 (0 becomes 170
// and 255 stays 255), limited to the image's pixels. Then it outlines the area with a hollow
// rectangle.
void clsEditBounds::DrawLabelFrame(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t left,
                                   std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) const {
    QImage& image = box.Image();
    const int x0 = std::max(left, 0), x1 = std::min(right, image.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, image.height());
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const QRgb v = line[x];
            line[x] = qRgb(qRed(v) / 3 + 170, qGreen(v) / 3 + 170, qBlue(v) / 3 + 170);
        }
    }
    canvas.Hollow(true);
    canvas.Rectangle(RECT{left, top, right, bottom});
}

namespace {

// A label's box kept inside the canvas: one starting left of or above it starts at 0, one
// ending beyond it is moved back to end there.
std::int64_t keepInside(std::int64_t start, std::int64_t size, int extent) {
    // Example: extent 400, size 100, start 350 gives 300.
    if (start < 0)
        return 0;
    if (start > extent - size)
        return std::int64_t(vb::RoundHalfEven(double(extent) - double(size)));
    return start;
}

std::int64_t roundOf(double value) {
    return std::int64_t(vb::RoundHalfEven(value));
}

} // namespace

// Sizes the label from the extent of "A". The width is one character more than the longest line,
// and the height is rows plus half a line. The box starts half a character right of x, its bottom
// half a line above y, and is then kept inside the canvas. Example: 2 lines with "A" 16 high give
// h 40 and top y - 48.
void clsEditBounds::drawLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x,
                              std::int32_t y, const QStringList& lines) const {
    const QSize a = box.TextExtent(QStringLiteral("A"));
    const double tw = a.width(), th = a.height();
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const double rows = double(lines.size());
    const std::int64_t w = roundOf(tw * double(longest + 1));
    const std::int64_t h = roundOf((2 * rows + 1) * th) / 2;
    const std::int64_t left = keepInside(std::int64_t(x) + roundOf(tw) / 2, w, box.Image().width());
    const std::int64_t top =
        keepInside(roundOf(double(y) - (rows + 1) * th), h, box.Image().height());
    // Inside the canvas now, unless the label is larger than the canvas; its frame and text
    // touch only the canvas's pixels either way.
    const auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, -1000000, 1000000));
    };
    DrawLabelFrame(box, canvas, clamp(left), clamp(top), clamp(left + w), clamp(top + h));
    // Each line starts half a character in from the box's left, and rows start a quarter line
    // below its top.
    const std::int64_t textX = left + roundOf(tw) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::int64_t textY = roundOf(double(i) * th + double(top) + double(roundOf(th) / 4));
        box.TextOut(clamp(textX), clamp(textY), lines[i], box.ForeColor());
    }
}

// Pads the shorter integer part with spaces so the two values line up: X 5.5 and Y 123 give "X:
// 5.5" and "Y:123". Adding 0.0f turns the negative zero that trunc gives for -0.5 into a positive
// zero.
QStringList clsEditBounds::XYLabelLines(float valueX, float valueY, const QString& word) {
    // The integer parts end in the same column.
    const auto integerLength = [](float v) { return vb::CStr(std::trunc(v) + 0.0f).size(); };
    const qsizetype lx = integerLength(valueX), ly = integerLength(valueY);
    const QString padX(std::max<qsizetype>(ly - lx, 0), QLatin1Char(' '));
    const QString padY(std::max<qsizetype>(lx - ly, 0), QLatin1Char(' '));
    return {word + QStringLiteral("X:") + padX + vb::CStr(valueX),
            word + QStringLiteral("Y:") + padY + vb::CStr(valueY)};
}

void clsEditBounds::DrawXYLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x,
                                std::int32_t y, float valueX, float valueY,
                                const QString& word) const {
    drawLabel(box, canvas, x, y, XYLabelLines(valueX, valueY, word));
}

void clsEditBounds::DrawTextLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x,
                                  std::int32_t y, const QString& text) const {
    drawLabel(box, canvas, x, y, {text});
}

// Shows the values being edited next to the handle named by LocalStatus_: a hit tween point its
// coordinates, the body its position, corners and sides the scales, the control point the offsets,
// the rotate handle the angle. Only when none of these applies does DragStatus_ 14 show the drag's
// distance from its start.
void clsEditBounds::drawValueLabel(PictureBox& box, PictureBoxCanvas& canvas) {
    const clsLayerObjElement& e = *Element_;
    const auto xyAt = [&](PointF at, float vx, float vy, const QString& word) {
        POINT p;
        if (pixelOf(at, p))
            DrawXYLabel(box, canvas, p.x, p.y, vx, vy, word);
    };
    const QString scale = QStringLiteral("Scale");
    const std::int32_t status = LocalStatus_;
    if (status == 12 && TweenNum_ >= 1 && TweenNum_ <= e.tpCount() &&
        std::size_t(TweenNum_) < ptTween_.size()) {
        const auto point = e.TweenPoint(TweenNum_);
        xyAt(ptTween_[std::size_t(TweenNum_)], point->X(), point->Y(), QString());
    } else if (status == 1 || status == 12) {
        // Code 12 with TweenNum 0 is the element's own position, so it is labelled like the body.
        xyAt(ptCtrl_, e.X(), e.Y(), QString());
    } else if (status >= 2 && status <= 5) {
        xyAt(ptCorner_[std::size_t(status - 2)], e.ScaleX(), e.ScaleY(), scale);
    } else if (status >= 6 && status <= 9) {
        xyAt(ptSide_[std::size_t(status - 6)], e.ScaleX(), e.ScaleY(), scale);
    } else if (status == 10) {
        xyAt(ptCtrl_, e.OffsetX(), e.OffsetY(), QStringLiteral("Ctrl"));
    } else if (status == 11) {
        POINT p;
        if (pixelOf(ptRotate_, p))
            DrawTextLabel(box, canvas, p.x, p.y,
                          QStringLiteral("Angle:") + vb::FormatFixed(e.Angle(), 2) + QChar(0xFF9F));
    } else if (DragStatus_ == 14) {
        xyAt(ptDrag_, static_cast<float>(double(ptDrag_.x) - ptDragStart_.x),
             static_cast<float>(double(ptDrag_.y) - ptDragStart_.y), QStringLiteral("Shift"));
    }
}

// Recomputes the corners, control point and rotate handle from the working copy, then the side
// midpoints, and stores them all for CkBounds and the drag methods. Then it draws the path when
// there is a layer, the frame and handles in mode 0, the control-point cross and the value label.
// Nothing happens without a working copy.
void clsEditBounds::Show(PictureBox& box, float zoom) {
    if (!Element_)
        return;
    const clsLayerObjElement& e = *Element_;
    mdlMain::GetTransformedCorners(Width_, height_, e.ScaleX(), e.ScaleY(), e.Angle(), e.SkewX(),
                                   e.SkewY(), e.OffsetX(), e.OffsetY(), e.X(), e.Y(), ptCorner_,
                                   ptCtrl_, ptRotate_, zoom, POINT{Left_, Top_});
    // Side i is the middle of corners i and i+1 (mod 4), matching hit codes 6 to 9.
    ptSide_[0] = midpoint(ptCorner_[1], ptCorner_[0]);
    ptSide_[1] = midpoint(ptCorner_[2], ptCorner_[1]);
    ptSide_[2] = midpoint(ptCorner_[3], ptCorner_[2]);
    ptSide_[3] = midpoint(ptCorner_[0], ptCorner_[3]);

    PictureBoxCanvas canvas(box);
    if (EditLayer_)
        drawTweenLines(box, canvas, zoom);
    canvas.Pen(GdiDraw::Scanlines::PenStyle::Solid);
    PathPen pen{canvas, std::nullopt};
    const auto circle = [&](PointF at) {
        POINT p;
        if (pixelOf(at, p) && fitsBox(p))
            canvas.Ellipse(boxAround(p, 2, 3));
    };
    if (mode_ == 0) {
        box.XorMode(true);
        box.ForeColor(rgb(85, 85, 85));
        pen.lineTo(ptCorner_[0], ptCorner_[3]);
        pen.lineTo(ptCorner_[3], ptCorner_[2]);
        pen.lineTo(ptCorner_[2], ptCorner_[1]);
        pen.lineTo(ptCorner_[1], ptCorner_[0]);
        box.ForeColor(rgb(153, 153, 153));
        // The arm to the rotate handle starts a quarter of the way out from the control point,
        // leaving the cross clear.
        const PointF armStart{
            static_cast<float>(ptCtrl_.x + (double(ptRotate_.x) - ptCtrl_.x) / 4),
            static_cast<float>(ptCtrl_.y + (double(ptRotate_.y) - ptCtrl_.y) / 4)};
        pen.lineTo(armStart, ptRotate_);
        box.ForeColor(rgb(0, 0, 0));
        box.XorMode(false);
        canvas.FillColor(rgb(255, 255, 255));
        canvas.Hollow(false);
        // Corner and side handles are white filled circles; the rotate handle is grey.
        for (std::size_t i = 0; i < 4; ++i) {
            circle(ptCorner_[i]);
            circle(ptSide_[i]);
        }
        canvas.FillColor(rgb(170, 170, 170));
        circle(ptRotate_);
    }

    // Rounded in place, so CkBounds and the value label see the whole-pixel position that is
    // drawn.
    ptCtrl_ = PointF{static_cast<float>(vb::RoundHalfEven(ptCtrl_.x)),
                     static_cast<float>(vb::RoundHalfEven(ptCtrl_.y))};
    POINT c;
    if (pixelOf(ptCtrl_, c) && fitsBox(c)) {
        box.XorMode(true);
        box.ForeColor(rgb(255, 255, 255));
        // A cross 7 pixels wide drawn in XOR mode, then a small filled square at its centre.
        canvas.MoveTo(POINT{c.x - 3, c.y});
        canvas.LineTo(POINT{c.x + 4, c.y});
        canvas.MoveTo(POINT{c.x, c.y - 3});
        canvas.LineTo(POINT{c.x, c.y + 4});
        box.XorMode(false);
        box.ForeColor(rgb(0, 0, 0));
        canvas.FillColor(rgb(255, 255, 255));
        canvas.Hollow(false);
        canvas.Rectangle(boxAround(c, 1, 2));
    }
    box.XorMode(false);
    box.ForeColor(rgb(0, 0, 0));
    drawValueLabel(box, canvas);
}

void clsEditBounds::InitDragPoint(float x, float y) {
    // The snapshot at the press: MoveDragPoint and SetScale compute from it and the start
    // positions, not from the previous move, so rounding does not pile up over moves.
    inStartElement_ = Element_ ? Element_->Copy(true) : nullptr;
    ptDragStart_ = PointF{x, y};
    ptStartCorner_ = ptCorner_;
    ptStartCtrl_ = ptCtrl_;
}

bool clsEditBounds::CkUpDate() const {
    if (!Element_ || !inStartElement_)
        return false;
    // Compare leaves the offsets out: a control-point drag can change them alone.
    return !Element_->Compare(*inStartElement_, mode_ == 1) ||
           Element_->Offset() != inStartElement_->Offset();
}

// Rounds to the nearest multiple of step, with halves going up for positive values; a step below 1
// leaves the values alone. Example: step 10 gives 14 to 10 and 15 to 20.
PointF clsEditBounds::SnapToGrid(float x, float y, std::int32_t step) {
    if (step < 1)
        return PointF{x, y};
    const auto snap = [step](float v) {
        const double rounded = vb::RoundHalfEven(double(v) + step / 2);
        // Beyond 2^53 every double is a multiple of any step that matters here.
        if (!(std::fabs(rounded) < 9007199254740992.0))
            return v;
        return static_cast<float>(double(std::int64_t(rounded) / step * step));
    };
    return PointF{snap(x), snap(y)};
}

namespace {

constexpr double PiValue = 3.14159265358979;

// The corner of the frame that stays put while handle `code` (2 to 9) is dragged, and the
// anchor of the scaling without Alt.
std::size_t anchorCorner(std::int32_t code) {
    // Corners pair with the opposite corner and sides with a corner on the opposite side: code 2,
    // corner 0, anchors corner 2; code 7, the right side, anchors corner 0.
    static constexpr std::size_t corners[] = {2, 3, 0, 1, 3, 0, 0, 1};
    return corners[code - 2];
}

// Corner k of the symbol relative to its registration point, in unscaled symbol pixels.
PointF localCorner(std::size_t k, float w, float h, float ox, float oy) {
    // Example: w 100, h 50 and registration (10, 20) put corner 2 at (90, 30).
    const float right = w - ox, bottom = h - oy;
    switch (k) {
    case 0:
        return {-ox, -oy};
    case 1:
        return {right, -oy};
    case 2:
        return {right, bottom};
    default:
        return {-ox, bottom};
    }
}

} // namespace

// Solves for the scales that put the dragged handle under the mouse. The mouse's offset from the
// anchor is divided by the zoom, turned back by the angle, and divided by the handle's skewed
// distance from the anchor. The anchor is the opposite corner, or the start control point with
// Alt. Sides set one scale and corners both. A position that cannot be solved leaves the scales,
// beeping in some cases.
void clsEditBounds::SetScale(float x, float y, double tx, double ty, float s, std::int32_t shift) {
    if (!Element_ || !inStartElement_ || DragStatus_ < 2 || DragStatus_ > 9)
        return;
    clsLayerObjElement& e = *Element_;
    const clsLayerObjElement& e0 = *inStartElement_;
    const std::int32_t code = DragStatus_;
    const bool alt = shift == 4;
    const float ox0 = e0.OffsetX(), oy0 = e0.OffsetY();
    if (alt) {
        // The dragged side runs through the control point: no scale can move it.
        if (((code == 2 || code == 3 || code == 6) && oy0 == 0) ||
            ((code == 4 || code == 5 || code == 8) && height_ == oy0) ||
            ((code == 2 || code == 5 || code == 9) && ox0 == 0) ||
            ((code == 3 || code == 4 || code == 7) && Width_ == ox0))
            return;
    }
    const PointF anchor = alt ? ptStartCtrl_ : ptStartCorner_[anchorCorner(code)];
    const PointF r =
        mdlMain::RotatePoint(static_cast<float>((double(x) - anchor.x) / s),
                             static_cast<float>((double(y) - anchor.y) / s), -e.Angle());
    const double rx = r.x, ry = r.y;
    const double ox = e.OffsetX(), oy = e.OffsetY();
    const double w = Width_, h = height_;
    const auto refuse = [this] {
        if (Beep)
            Beep();
    };
    switch (code) {
    case 6:
    case 8: {
        const double d = alt ? (code == 6 ? oy : h - oy) : h;
        const double t = static_cast<float>(ty);
        const double k = t * tx + 1;
        if (blFixedRatio_) {
            const double m = code == 6 ? t * tx - k : k - t * tx;
            // The refusal beeps and leaves the scale as it was.
            if (m == 0)
                return refuse();
            e.ScaleY(static_cast<float>((k * ry - t * rx) / (m * d)));
        } else {
            const double k2 = k * e.ScaleX();
            // A zero here returns without a beep.
            if (k2 == 0)
                return;
            const double n = code == 6 ? (d * tx * e.ScaleX() + rx) * t / k2 - d
                                       : (rx - d * tx * e.ScaleX()) * t / k2 + d;
            if (n == 0)
                return refuse();
            e.ScaleY(static_cast<float>(ry / n));
        }
        break;
    }
    case 7:
    case 9: {
        const double d = alt ? (code == 7 ? w - ox : ox) : w;
        const double k = static_cast<float>(tx);
        if (blFixedRatio_) {
            e.ScaleX(static_cast<float>(code == 7 ? (rx - k * ry) / d : (k * ry - rx) / d));
        } else {
            if (e.ScaleY() == 0)
                return;
            const double n = code == 7 ? k * ry / e.ScaleY() + d : k * ry / e.ScaleY() - d;
            if (n == 0)
                return refuse();
            e.ScaleX(static_cast<float>(rx / n));
        }
        break;
    }
    default: {
        // The dragged corner relative to the anchor.
        double ax, ay;
        if (alt) {
            const PointF c = localCorner(std::size_t(code - 2), Width_, height_, ox0, oy0);
            ax = c.x;
            ay = c.y;
        } else {
            ax = (code == 2 || code == 5) ? -w : w;
            ay = (code == 2 || code == 3) ? -h : h;
        }
        // The skew shears the corner: y first by ty, then x by tx from the sheared y, the same
        // order MoveDragPoint uses for the anchor.
        ay = ay + ax * ty;
        ax = ax + ay * tx;
        // A skew that folds the corner onto an axis leaves the scale as it is.
        if (ax == 0 || ay == 0)
            return;
        // Example, no angle or skew: w 100, h 50, code 4, mouse offset (100, 50) after unzooming
        // gives scales 1 and 1.
        e.ScaleX(static_cast<float>(rx / ax));
        e.ScaleY(static_cast<float>(ry / ay));
        break;
    }
    }
}

// Applies one mouse move of drag DragStatus_ to the working copy, measured from the InitDragPoint
// snapshot. 1, or 12 at point 0, moves the element and 12 moves a tween point. 14 moves the
// element with its points, 10 the offsets, 11 the angle, and 2 to 9 scale about an anchor. shift 1
// limits the move to one axis and turns grid snapping off. ptDrag_ is recorded even without a
// snapshot.
void clsEditBounds::MoveDragPoint(float x, float y, float s, std::int32_t shift,
                                  std::int32_t grid) {
    ptDrag_ = PointF{x, y};
    if (!Element_ || !inStartElement_)
        return;
    clsLayerObjElement& e = *Element_;
    const clsLayerObjElement& e0 = *inStartElement_;
    const PointF d0 = ptDragStart_;
    if (shift == 1) {
        // A tie counts as horizontal.
        if (std::fabs(double(y) - d0.y) > std::fabs(double(x) - d0.x))
            x = d0.x;
        else
            y = d0.y;
    }
    const bool snap = grid != 0 && shift != 1;
    const auto moved = [&] {
        return PointF{static_cast<float>((double(x) - d0.x) / s),
                      static_cast<float>((double(y) - d0.y) / s)};
    };
    const std::int32_t code = DragStatus_;
    // The resulting position is snapped, not the move: with grid 10, a move ending at X 14 lands
    // at 10.
    if (code == 1 || (code == 12 && TweenNum_ == 0)) {
        const PointF d = moved();
        PointF p{e0.X() + d.x, e0.Y() + d.y};
        e.X(p.x);
        e.Y(p.y);
        if (snap) {
            p = SnapToGrid(e.X(), e.Y(), grid);
            e.X(p.x);
            e.Y(p.y);
        }
        return;
    }
    if (code == 12) {
        // The point must exist in the copy, in the snapshot and in ptTween_ as a point rather than
        // its end entry.
        if (TweenNum_ < 1 || std::size_t(TweenNum_) + 1 >= ptTween_.size() ||
            TweenNum_ > e.tpCount() || TweenNum_ > e0.tpCount())
            return;
        const PointF d = moved();
        const auto start = e0.TweenPoint(TweenNum_);
        PointF p{start->X() + d.x, start->Y() + d.y};
        if (snap)
            p = SnapToGrid(p.x, p.y, grid);
        e.TweenPoint(TweenNum_)->PointXY(p);
        return;
    }
    if (code == 14) {
        PointF d = moved();
        // The move itself is snapped here, even with shift 1, so the element and its points keep
        // their places relative to each other.
        if (grid != 0)
            d = SnapToGrid(d.x, d.y, grid);
        e.X(e0.X() + d.x);
        e.Y(e0.Y() + d.y);
        const std::int32_t last = std::int32_t(ptTween_.size()) - 1;
        // Only points that have a ptTween_ entry are moved; the last entry is the path's end.
        for (std::int32_t i = 1; i < last && i <= e.tpCount() && i <= e0.tpCount(); ++i) {
            const auto start = e0.TweenPoint(i);
            e.TweenPoint(i)->PointXY(PointF{start->X() + d.x, start->Y() + d.y});
        }
        return;
    }
    if (code < 2 || code > 11)
        return;
    if (snap) {
        // A handle step below one canvas pixel snaps nothing.
        const double g = vb::RoundHalfEven(double(s) * grid);
        if (g >= 1 && g <= 2147483647.0) {
            // Snapped in canvas pixels relative to the stage corner with the zoomed step: zoom 2
            // and grid 10 give a step of 20.
            const PointF p =
                SnapToGrid(static_cast<float>(double(x) - Left_),
                           static_cast<float>(double(y) - Top_), static_cast<std::int32_t>(g));
            x = static_cast<float>(double(p.x) + Left_);
            y = static_cast<float>(double(p.y) + Top_);
        }
    }
    // The skew angles as tangents, used to shear corners and offsets.
    const double tx = std::tan(e.SkewX() * PiValue / 180);
    const double ty = std::tan(e.SkewY() * PiValue / 180);
    // The mouse's offset from the start corner 0, unzoomed, turned back and unscaled, then
    // unsheared, gives the new offsets. The position becomes the mouse's stage position.
    if (code == 10) {
        if (e.ScaleX() == 0 || e.ScaleY() == 0)
            return;
        const PointF c0 = ptStartCorner_[0];
        const PointF p =
            mdlMain::RotatePoint(static_cast<float>((double(x) - c0.x) / s),
                                 static_cast<float>((double(y) - c0.y) / s), -e.Angle());
        const double px = double(p.x) / e.ScaleX(), py = double(p.y) / e.ScaleY();
        e.OffsetX(static_cast<float>(px - py * tx));
        // Unsheared with the OffsetX just set, the inverse of the corner shear order.
        e.OffsetY(static_cast<float>(py - double(e.OffsetX()) * ty));
        e.X(static_cast<float>((double(x) - Left_) / s));
        e.Y(static_cast<float>((double(y) - Top_) / s));
        return;
    }
    // Measured clockwise from straight up around the start control point and rounded to two
    // decimals: the mouse to the right gives 90 and below gives 180. On the point itself the angle
    // is kept.
    if (code == 11) {
        const double dx = double(x) - ptStartCtrl_.x;
        const double dy = double(ptStartCtrl_.y) - y;
        const auto degrees = [](double v) {
            return vb::FormatFixed(std::atan(v) * 180 / PiValue, 2).toDouble();
        };
        double a;
        if (dy > 0) {
            a = degrees(dx / dy);
            if (a < 0)
                a += 360;
        } else if (dy < 0) {
            a = degrees(dx / dy) + 180;
        } else if (dx != 0) {
            a = dx > 0 ? 90 : 270;
        } else {
            return;
        }
        e.Angle(static_cast<float>(a));
        return;
    }

    SetScale(x, y, tx, ty, s, shift);
    // With a fixed ratio the solved scale is copied to the other axis; at a corner the larger
    // signed value wins.
    if (blFixedRatio_) {
        if (code == 6 || code == 8)
            e.ScaleX(e.ScaleY());
        else if (code == 7 || code == 9)
            e.ScaleY(e.ScaleX());
        else if (e.ScaleX() >= e.ScaleY())
            e.ScaleY(e.ScaleX());
        else
            e.ScaleX(e.ScaleY());
    }
    // With Alt the control point stays put, so the position stays at its start.
    if (shift == 4) {
        e.X(e0.X());
        e.Y(e0.Y());
        return;
    }
    // Without Alt the anchor corner is held. The position moves so that the anchor's sheared,
    // rescaled and turned offset from the registration point ends where the anchor started.
    const std::size_t k = anchorCorner(code);
    const PointF a = localCorner(k, Width_, height_, e0.OffsetX(), e0.OffsetY());
    double ay = a.y + a.x * ty;
    double ax = a.x + ay * tx;
    const PointF q = mdlMain::RotatePoint(static_cast<float>(ax * e.ScaleX()),
                                          static_cast<float>(ay * e.ScaleY()), e0.Angle());
    e.X(static_cast<float>((double(ptStartCorner_[k].x) - Left_) / s - q.x));
    e.Y(static_cast<float>((double(ptStartCorner_[k].y) - Top_) / s - q.y));
}
