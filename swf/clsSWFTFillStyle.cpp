/*
 * Keeps a fill mode in step with a body of the matching class and forwards placement members to
 * that body. Setting FillMode replaces the body, so placement or stops set before it are lost.
 * Save writes the type byte derived from the mode and lets the body write the rest. Copy rebuilds
 * the body through FillMode and then copies data into it.
 */
#include "swf/clsSWFTFillStyle.h"

#include "core/vb/VbError.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/mdlSWFTag.h"

namespace {

// The run-time error of a member the object does not have.
constexpr std::int32_t kNoSuchMember = 438;

} // namespace

// Maps the mode to the FILLSTYLE type byte, with modes 4 to 7 running on from 0x40: mode 6 gives
// 0x40 + 6 - 4 = 0x42. Any other mode yields 0x00, the solid type.
std::int32_t clsSWFTFillStyle::FillType() const {
    switch (FillMode_) {
    case 1:
        return 0x10;
    case 2:
        return 0x12;
    case 3:
        return 0x13;
    case 4:
    case 5:
    case 6:
    case 7:
        return 0x40 + FillMode_ - 4;
    default:
        return 0x00;
    }
}

void clsSWFTFillStyle::FillMode(std::int32_t value) {
    FillMode_ = value;
    if (value == 0) {
        StyleObject_ = std::make_shared<clsSWFTFillSolid>();
    } else if (value == 3) {
        StyleObject_ = std::make_shared<clsSWFTFillFocalRadial>();
    } else if (value == 1 || value == 2) {
        auto body = std::make_shared<clsSWFTFillLinearRadial>();
        body->FillMode(value);
        StyleObject_ = body;
    } else {
        auto body = std::make_shared<clsSWFTFillBmpClippedTiled>();
        body->FillMode(value);
        StyleObject_ = body;
    }
}

SWFFillPlacement& clsSWFTFillStyle::placement() const {
    // Any body with placement qualifies, the focal radial one included. A solid body, or no body
    // at all, raises 438.
    auto* p = dynamic_cast<SWFFillPlacement*>(StyleObject_.get());
    if (!p)
        vb::raise(kNoSuchMember, QStringLiteral("clsSWFTFillStyle"));
    return *p;
}

std::int32_t clsSWFTFillStyle::GradCenterX() const {
    return placement().GradCenterX();
}
void clsSWFTFillStyle::GradCenterX(std::int32_t value) {
    placement().GradCenterX(value);
}
std::int32_t clsSWFTFillStyle::GradCenterY() const {
    return placement().GradCenterY();
}
void clsSWFTFillStyle::GradCenterY(std::int32_t value) {
    placement().GradCenterY(value);
}
float clsSWFTFillStyle::GradAngle() const {
    return placement().GradAngle();
}
void clsSWFTFillStyle::GradAngle(float value) {
    placement().GradAngle(value);
}
void clsSWFTFillStyle::GradRatio(float value) {
    placement().GradRatio(value);
}
float clsSWFTFillStyle::GradScaleX() const {
    return placement().GradScaleX();
}
void clsSWFTFillStyle::GradScaleX(float value) {
    placement().GradScaleX(value);
}
float clsSWFTFillStyle::GradScaleY() const {
    return placement().GradScaleY();
}
void clsSWFTFillStyle::GradScaleY(float value) {
    placement().GradScaleY(value);
}
bool clsSWFTFillStyle::blMatrix2() const {
    return placement().blMatrix2();
}

bool clsSWFTFillStyle::hasMatrix() const {
    // Mode 3 is left out even though its body has placement, so GradMatrix gives zeros for it.
    return (FillMode_ == 1 || FillMode_ == 2 || (FillMode_ >= 4 && FillMode_ <= 7)) &&
           dynamic_cast<SWFFillPlacement*>(StyleObject_.get());
}

SWFMatrix clsSWFTFillStyle::GradMatrix() const {
    return hasMatrix() ? placement().GradMatrix() : SWFMatrix{0, 0, 0, 0, 0, 0};
}

void clsSWFTFillStyle::GradMatrix(const SWFMatrix& value) {
    if (hasMatrix())
        placement().GradMatrix(value);
}

std::shared_ptr<clsSWFTFillStyle> clsSWFTFillStyle::Copy() const {
    auto copy = std::make_shared<clsSWFTFillStyle>();
    // This builds a fresh body of the mode's class. CopyTo fills it only when the source body has
    // that same class and otherwise leaves it empty.
    copy->FillMode(FillMode_);
    if (StyleObject_)
        StyleObject_->CopyTo(*copy->StyleObject_);
    return copy;
}

void clsSWFTFillStyle::Save(std::int32_t ver) {
    if (!StyleObject_)
        return;
    mdlSWFTag::SetBytes(1, FillType());
    StyleObject_->Save(ver, nullptr);
}

void clsSWFTFillStyle::Save(std::int32_t ver, const SWFFillStyle& end) {
    if (!StyleObject_)
        return;
    mdlSWFTag::SetBytes(1, FillType());
    const auto* other = dynamic_cast<const clsSWFTFillStyle*>(&end);
    // When end is no clsSWFTFillStyle or has no body, this body is passed as its own end, so both
    // halves of the morph carry the same data.
    const SWFFillBody* endBody =
        other && other->StyleObject_ ? other->StyleObject_.get() : StyleObject_.get();
    StyleObject_->Save(ver, endBody);
}
