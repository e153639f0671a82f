#include "ui/main/canvas/clsEditBounds.h"

#include "core/mdlMainGeometry.h"
#include "core/vb/rounding.h"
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

#include <cmath>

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

const clsPropertySprite* spriteOf(const std::shared_ptr<clsSymbolData>& symbol) {
    if (!symbol || symbol->eType() != SymbolType::Sprite)
        return nullptr;
    return dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get());
}

// The sprite whose base point the working copy's offsets include: the layer's own, or the up
// state of a button.
const clsPropertySprite* baseSpriteOf(const clsLayer& layer) {
    const auto& symbol = layer.SymbolData();
    if (!symbol)
        return nullptr;
    if (symbol->eType() == SymbolType::Button) {
        const auto* button = dynamic_cast<const clsPropertyButton*>(symbol->PropertyData().get());
        return button ? spriteOf(button->UpSymbol()) : nullptr;
    }
    return spriteOf(symbol);
}

// Within 3 whole pixels either way: the difference rounded half to even lies in -3..3.
bool near(double difference) {
    return std::fabs(difference) < 3.5;
}

bool hits(PointF point, std::int32_t x, std::int32_t y) {
    return near(double(point.x) - x) && near(double(point.y) - y);
}

} // namespace

clsEditBounds::clsEditBounds() = default;

clsEditBounds::~clsEditBounds() {
    EditLayer_.reset();
}

void clsEditBounds::EditLayer(std::shared_ptr<clsLayer> value) {
    EditLayer_ = std::move(value);
    Element_.reset();
    if (!EditLayer_)
        return;
    nBaseX_ = 0;
    nBaseY_ = 0;
    const auto source = elementAt(*EditLayer_, EditLayer_->SelectIndex());
    if (!source)
        return;
    // An empty target receives a plain element, whatever kind the key frame holds.
    source->CopyTo(Element_, true);
    if (const clsPropertySprite* sprite = baseSpriteOf(*EditLayer_)) {
        nBaseX_ = sprite->baseX();
        nBaseY_ = sprite->baseY();
        Element_->OffsetX(static_cast<float>(double(Element_->OffsetX()) + nBaseX_));
        Element_->OffsetY(static_cast<float>(double(Element_->OffsetY()) + nBaseY_));
    }
}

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

void clsEditBounds::blFixedRatio(bool value) {
    blFixedRatio_ = value;
    if (Element_)
        Element_->chkFixedRatio(value);
}

std::int32_t clsEditBounds::MousePointer(std::int32_t code) const {
    return MousePointer(code, nullptr);
}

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
        if (x < double(std::fmin(a.x, b.x)) - 2 || x > double(std::fmax(a.x, b.x)) + 2 ||
            y < double(std::fmin(a.y, b.y)) - 2 || y > double(std::fmax(a.y, b.y)) + 2)
            continue;
        const double run = double(b.x) - a.x;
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
    if (!sized && hits(ptCorner_[0], x, y))
        return result(1);
    const bool collapsed = Element_->ScaleX() == 0 && Element_->ScaleY() == 0;
    if (hits(ptCtrl_, x, y)) {
        if (collapsed)
            return result(1);
        if (mode_ == 1) {
            TweenNum_ = 0;
            return result(12);
        }
        return result(10);
    }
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

PointF clsEditBounds::canvasOf(float x, float y, float zoom) const {
    return PointF{static_cast<float>(float(Left_) + double(zoom) * x),
                  static_cast<float>(float(Top_) + double(zoom) * y)};
}

void clsEditBounds::placeTweenPoints(float zoom) {
    const clsLayerObjElement& e = *Element_;
    const PointF start = canvasOf(e.X(), e.Y(), zoom);
    const auto key = EditLayer_ ? keyAt(*EditLayer_, EditLayer_->SelectIndex()) : nullptr;
    const auto next =
        key && key->blTween() ? elementAt(*EditLayer_, EditLayer_->SelectIndex() + 1) : nullptr;
    if (!next) {
        ptTween_.assign(1, start);
        return;
    }
    if (mode_ != 1)
        return;
    const std::int32_t n = e.tpCount();
    ptTween_.assign(static_cast<std::size_t>(n) + 2, start);
    for (std::int32_t i = 1; i <= n; ++i) {
        const auto point = e.TweenPoint(i);
        ptTween_[static_cast<std::size_t>(i)] = canvasOf(point->X(), point->Y(), zoom);
    }
    ptTween_.back() = canvasOf(next->X(), next->Y(), zoom);
}

void clsEditBounds::Show(PictureBox& canvas, float zoom) {
    (void)canvas;
    if (!Element_)
        return;
    const clsLayerObjElement& e = *Element_;
    mdlMain::GetTransformedCorners(Width_, height_, e.ScaleX(), e.ScaleY(), e.Angle(), e.SkewX(),
                                   e.SkewY(), e.OffsetX(), e.OffsetY(), e.X(), e.Y(), ptCorner_,
                                   ptCtrl_, ptRotate_, zoom, POINT{Left_, Top_});
    const auto mid = [](PointF a, PointF b) {
        return PointF{static_cast<float>((double(a.x) + b.x) / 2),
                      static_cast<float>((double(a.y) + b.y) / 2)};
    };
    ptSide_[0] = mid(ptCorner_[1], ptCorner_[0]);
    ptSide_[1] = mid(ptCorner_[2], ptCorner_[1]);
    ptSide_[2] = mid(ptCorner_[3], ptCorner_[2]);
    ptSide_[3] = mid(ptCorner_[0], ptCorner_[3]);
    placeTweenPoints(zoom);
    ptCtrl_ = PointF{static_cast<float>(vb::RoundHalfEven(ptCtrl_.x)),
                     static_cast<float>(vb::RoundHalfEven(ptCtrl_.y))};
}
