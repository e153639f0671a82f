/*
 * Holds one placement of a symbol and writes it as PlaceObject2, or as PlaceObject3 from SWF 8
 * when a blend or a filter is set. Each setter of a part also raises that part's presence flag,
 * and Save builds the flag byte from those flags, so a part is written only once something has set
 * it. Save writes PlaceCnt tags; the i-th one goes at Depth + i and, when there is a character,
 * uses id PlaceID + i. The Ck methods compare two placements part by part. Copy rebuilds a
 * placement through the same setters, so the copy's presence flags follow the source's.
 */
#include "swf/clsSWFTagPlaceObject.h"

#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"
#include "swf/EventScript.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagFilters.h"
#include "swf/mdlSWFTagRecords.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;

// A 32-bit result of a wider product, saturated: the record writers clamp further.
std::int32_t narrow(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// Version 1 is never chosen here. PlaceObject3 is chosen only from SWF 8, and only when a blend or
// at least one filter needs its extra flag byte.
std::int32_t clsSWFTagPlaceObject::Ver() const {
    if (mdlSWFTag::CurrentSWFVersion >= 8 && (blHasBlend_ || FilterCount_ != 0))
        return 3;
    return 2;
}

std::int32_t clsSWFTagPlaceObject::TagNum() const {
    switch (Ver()) {
    case 1:
        return 4;
    case 2:
        return 26;
    case 3:
        return 70;
    default:
        return -1;
    }
}

void clsSWFTagPlaceObject::inFilter(std::shared_ptr<clsFilterData> value) {
    // The count is cleared first, so below SWF 8 or for a null set no filter list is written.
    FilterCount_ = 0;
    if (mdlSWFTag::CurrentSWFVersion < 8)
        return;
    inFilter_ = std::move(value);
    if (!inFilter_)
        return;
    const clsFilterData& f = *inFilter_;
    // Each enabled filter kind adds one, since bools sum as 0 or 1: a set with blur and glow gives
    // 2, the count that SetFilterList receives.
    FilterCount_ = f.blDropShadow() + f.blBlur() + f.blGlow() + f.blBevel() + f.blConvolution() +
                   f.blColorMatrix();
}

void clsSWFTagPlaceObject::Ratio(std::int32_t value) {
    // Any value, 0 included, marks the ratio as written.
    Ratio_ = value;
    blHasRatio_ = true;
}

QByteArray clsSWFTagPlaceObject::MCAction(std::int32_t index) const {
    // An index out of range yields an empty array rather than failing.
    if (index < 0 || index >= static_cast<std::int32_t>(ClipActions_.size()))
        return {};
    return ClipActions_[static_cast<size_t>(index)].Actions;
}

void clsSWFTagPlaceObject::MCAction(std::int32_t eventFlags, const QByteArray& actions) {
    // Appends a clip action with key code 0; a second action with the same flags is kept as a
    // separate record.
    ClipActions_.push_back({eventFlags, 0, actions});
}

void clsSWFTagPlaceObject::blMatrixMorphing(bool value) {
    // Turning morphing on also marks the matrix as written. Turning it off clears that mark even
    // if SetMatrix set it.
    blMatrixMorphing_ = value;
    blHasMatrix_ = value;
}

void clsSWFTagPlaceObject::blColorMorphing(bool value) {
    // As with the matrix, turning this off also drops a colour transform set earlier.
    blColorMorphing_ = value;
    blHasColorTransform_ = value;
}

void clsSWFTagPlaceObject::eBlend(std::int32_t value) {
    eBlend_ = value;
    blHasBlend_ = true;
}

bool clsSWFTagPlaceObject::SetAnction(const QString& script) {
    return EventScript::Compile(script, 2, ClipActions_);
}

void clsSWFTagPlaceObject::SetMatrix(float scaleX, float scaleY, float rotate,
                                     std::int32_t translateX, std::int32_t translateY,
                                     std::int32_t ctrlX, std::int32_t ctrlY, float skewX,
                                     float skewY) {
    // Skews are kept in degrees; saveOne turns them into slopes.
    ScaleX_ = scaleX;
    ScaleY_ = scaleY;
    Rotate_ = rotate;
    TranslateX_ = translateX;
    TranslateY_ = translateY;
    CtrlX_ = ctrlX;
    CtrlY_ = ctrlY;
    SkewX_ = skewX;
    SkewY_ = skewY;
    blHasMatrix_ = true;
}

void clsSWFTagPlaceObject::InitColorTransform() {
    // Resets to the identity: multipliers of 256, which is 100%, and adds of 0. The transform is
    // not marked present, so a later setter decides whether it is written.
    MultRed_ = MultGreen_ = MultBlue_ = MultAlpha_ = 256;
    AddRed_ = AddGreen_ = AddBlue_ = AddAlpha_ = 0;
}

void clsSWFTagPlaceObject::SetColorAddTerm(std::int32_t value) {
    // The alpha add term is left unchanged.
    AddRed_ = AddGreen_ = AddBlue_ = value;
    blHasColorTransform_ = true;
}

void clsSWFTagPlaceObject::SetColorAlpha(std::int32_t value) {
    MultAlpha_ = value;
    blHasColorTransform_ = true;
}

void clsSWFTagPlaceObject::SetEditColorFilter(const clsFilterEditColor& filter, std::int32_t bright,
                                              std::int32_t toumei) {
    // bright is a percent of 255: 40 gives 40*255/100 = 102. A filter add of 200 then becomes
    // min(302, 255) = 255, while -300 becomes -198.
    const std::int64_t b = static_cast<std::int64_t>(bright) * 255 / 100;
    auto mult = [](std::int32_t percent) {
        return narrow(static_cast<std::int64_t>(percent) * 256 / 100);
    };
    // The brightness lifts the colour add terms, capped at 255 but without a floor.
    auto add = [b](std::int32_t term) { return narrow(std::min<std::int64_t>(b + term, 255)); };
    // Percent to multiplier: 100 gives 256 and 50 gives 128.
    MultRed_ = mult(filter.MultR());
    MultGreen_ = mult(filter.MultG());
    MultBlue_ = mult(filter.MultB());
    // Alpha multiplies two percents: MultA 80 with toumei 50 gives 80*50*256/10000 = 102, about
    // 40%.
    MultAlpha_ = narrow(static_cast<std::int64_t>(filter.MultA()) * toumei * 256 / 10000);
    AddRed_ = add(filter.AddR());
    AddGreen_ = add(filter.AddG());
    AddBlue_ = add(filter.AddB());
    // The alpha add gets no brightness lift.
    AddAlpha_ = filter.AddA();
    blHasColorTransform_ = true;
}

void clsSWFTagPlaceObject::SetColorTransform(std::int32_t multRed, std::int32_t multGreen,
                                             std::int32_t multBlue, std::int32_t addRed,
                                             std::int32_t addGreen, std::int32_t addBlue,
                                             std::int32_t multAlpha, std::int32_t addAlpha) {
    MultRed_ = multRed;
    MultGreen_ = multGreen;
    MultBlue_ = multBlue;
    AddRed_ = addRed;
    AddGreen_ = addGreen;
    AddBlue_ = addBlue;
    MultAlpha_ = multAlpha;
    AddAlpha_ = addAlpha;
    blHasColorTransform_ = true;
}

bool clsSWFTagPlaceObject::CkMatrixDefault() const {
    // The floats are compared exactly, so only values that are exactly the identity count as the
    // default.
    return ScaleX_ == 1.0f && ScaleY_ == 1.0f && Rotate_ == 0 && SkewX_ == 0 && SkewY_ == 0 &&
           TranslateX_ == 0 && TranslateY_ == 0 && CtrlX_ == 0 && CtrlY_ == 0;
}

bool clsSWFTagPlaceObject::CkColorDefault() const {
    return MultRed_ == 256 && MultGreen_ == 256 && MultBlue_ == 256 && MultAlpha_ == 256 &&
           AddRed_ == 0 && AddGreen_ == 0 && AddBlue_ == 0 && AddAlpha_ == 0;
}

bool clsSWFTagPlaceObject::CkMatrixMorphing(const clsSWFTagPlaceObject& o) const {
    // True when any matrix part differs, compared exactly. Presence flags are not compared, so two
    // unset matrices with equal stored values count as equal.
    return ScaleX_ != o.ScaleX_ || ScaleY_ != o.ScaleY_ || Rotate_ != o.Rotate_ ||
           SkewX_ != o.SkewX_ || SkewY_ != o.SkewY_ || TranslateX_ != o.TranslateX_ ||
           TranslateY_ != o.TranslateY_ || CtrlX_ != o.CtrlX_ || CtrlY_ != o.CtrlY_;
}

bool clsSWFTagPlaceObject::CkColorMorphing(const clsSWFTagPlaceObject& o) const {
    // Compares the stored terms only, not whether either transform is present.
    return MultRed_ != o.MultRed_ || MultGreen_ != o.MultGreen_ || MultBlue_ != o.MultBlue_ ||
           MultAlpha_ != o.MultAlpha_ || AddRed_ != o.AddRed_ || AddGreen_ != o.AddGreen_ ||
           AddBlue_ != o.AddBlue_ || AddAlpha_ != o.AddAlpha_;
}

bool clsSWFTagPlaceObject::CkFilterMorphing(const clsSWFTagPlaceObject& other) const {
    // Below SWF 8 neither side keeps a set: nothing to morph.
    if (!inFilter_ || !other.inFilter_)
        return false;
    const clsFilterData& a = *inFilter_;
    const clsFilterData& b = *other.inFilter_;
    // Only the kinds enabled on this side are compared, and the first kind that differs ends the
    // check.
    return (a.blDropShadow() && a.fltDropShadow()->CkMorphing(*b.fltDropShadow())) ||
           (a.blBlur() && a.fltBlur()->CkMorphing(*b.fltBlur())) ||
           (a.blGlow() && a.fltGlow()->CkMorphing(*b.fltGlow())) ||
           (a.blBevel() && a.fltBevel()->CkMorphing(*b.fltBevel())) ||
           (a.blConvolution() && a.fltConvolution()->CkMorphing(*b.fltConvolution())) ||
           (a.blColorMatrix() && a.fltColorMatrix()->CkMorphing(*b.fltColorMatrix()));
}

std::shared_ptr<clsSWFTagPlaceObject> clsSWFTagPlaceObject::Copy() const {
    // Clip actions and the morphing flags are not copied, only the placement's parts.
    auto copy = std::make_shared<clsSWFTagPlaceObject>();
    copy->PlaceID_ = PlaceID_;
    copy->Depth_ = Depth_;
    copy->PlaceCnt_ = PlaceCnt_;
    if (blHasMatrix_)
        copy->SetMatrix(ScaleX_, ScaleY_, Rotate_, TranslateX_, TranslateY_, CtrlX_, CtrlY_, SkewX_,
                        SkewY_);
    if (blHasColorTransform_)
        copy->SetColorTransform(MultRed_, MultGreen_, MultBlue_, AddRed_, AddGreen_, AddBlue_,
                                MultAlpha_, AddAlpha_);
    copy->ClippingDepth_ = ClippingDepth_;
    copy->Name_ = Name_;
    if (blHasRatio_)
        copy->Ratio(Ratio_);
    // Blend and filters matter only to PlaceObject3, so they are copied only when this placement
    // would write PlaceObject3.
    if (Ver() == 3) {
        if (blHasBlend_)
            copy->eBlend(eBlend_);
        if (FilterCount_ != 0)
            copy->inFilter(inFilter_);
    }
    return copy;
}

std::int32_t clsSWFTagPlaceObject::GetClipEventFlags() const {
    // The union of every action's flags, left unmasked, unlike the 16-bit mask that
    // writtenClipActions applies below SWF 6.
    std::int32_t flags = 0;
    for (const auto& action : ClipActions_)
        flags |= action.Flags;
    return flags;
}

std::vector<const clsSWFTagPlaceObject::ClipAction*>
clsSWFTagPlaceObject::writtenClipActions() const {
    // Below SWF 6 event flags are 16 bits wide. An action whose flags lie only in the upper half,
    // such as 0x10000, is dropped, while 0x10001 is kept and masked in saveOne.
    const std::int32_t mask = mdlSWFTag::CurrentSWFVersion < 6 ? 0xFFFF : -1;
    std::vector<const ClipAction*> actions;
    for (const auto& action : ClipActions_)
        if (action.Flags & mask)
            actions.push_back(&action);
    return actions;
}

void clsSWFTagPlaceObject::Save() {
    // The filtered action list is computed once and shared by every copy; a PlaceCnt of 0 writes
    // nothing.
    const auto actions = writtenClipActions();
    for (std::int32_t i = 0; i < PlaceCnt_; ++i)
        saveOne(i, actions);
}

void clsSWFTagPlaceObject::saveOne(std::int32_t i, const std::vector<const ClipAction*>& actions) {
    using namespace mdlSWFTag;
    const std::int32_t code = TagNum();
    const std::int32_t body = StartLongTag(code);
    const std::int32_t v = Ver();
    // From SWF 6 the clip event flags take 4 bytes, before that 2.
    const bool wide = CurrentSWFVersion >= 6;
    std::int32_t eventFlags = 0;
    for (const auto* action : actions)
        eventFlags |= action->Flags;
    if (!wide)
        eventFlags &= 0xFFFF;
    // A clipping layer gets no colour transform: with a clip depth the transform is left out even
    // when set.
    const bool hasColor = blHasColorTransform_ && ClippingDepth_ == 0;

    // From the high bit down the flags are clip actions, clip depth, name, ratio, colour and
    // matrix, then the character bit (0x02) or the move bit (0x01). For example, a new character
    // with a name and a matrix gives 0x26.
    std::int32_t flags = 0;
    if (eventFlags != 0)
        flags |= 0x80;
    if (ClippingDepth_ != 0)
        flags |= 0x40;
    if (!Name_.isEmpty())
        flags |= 0x20;
    if (blHasRatio_)
        flags |= 0x10;
    if (hasColor)
        flags |= 0x08;
    if (blHasMatrix_)
        flags |= 0x04;
    flags |= PlaceID_ != 0 ? 0x02 : 0x01;
    SetBytes(1, flags);
    if (v == 3)
        SetBytes(1, (blHasBlend_ ? 0x02 : 0) | (FilterCount_ != 0 ? 0x01 : 0));
    // The i-th copy sits i depths above the first and uses the character i ids later: Depth 10,
    // PlaceID 5 and i 2 give depth 12 and id 7.
    SetBytes(2, Depth_ + i);
    if (PlaceID_ != 0)
        SetBytes(2, PlaceID_ + i);
    if (blHasMatrix_) {
        // Skews are stored in degrees and written as slopes: 45 degrees gives tan of 45 degrees,
        // about 1.0.
        const auto slope = [](float degrees) {
            return degrees == 0
                       ? degrees
                       : static_cast<float>(std::tan(static_cast<double>(degrees) * kPi / 180.0));
        };
        const float kx = slope(SkewX_);
        const float ky = slope(SkewY_);
        SetMatrixEx(ScaleX_, ScaleY_, Rotate_, POINT{TranslateX_, TranslateY_},
                    POINT{CtrlX_, CtrlY_}, kx, ky);
    }
    if (hasColor)
        SetCXFormWithAlpha(
            {MultRed_, MultGreen_, MultBlue_, MultAlpha_, AddRed_, AddGreen_, AddBlue_, AddAlpha_});
    // The matrix and colour records are bit-packed, so the byte fields after them need byte
    // alignment.
    AlignByte(true);
    if (blHasRatio_)
        SetBytes(2, Ratio_);
    // Scripts reach the clip by this name: from SWF 6 the player reads it as UTF-8.
    if (!Name_.isEmpty())
        SetString(Name_, true, true);
    if (ClippingDepth_ != 0)
        SetBytes(2, ClippingDepth_ + Depth_);
    if (v == 3) {
        // Filters are written before the blend byte, the reverse of their bits in the second flag
        // byte.
        if (FilterCount_ != 0)
            SetFilterList(*inFilter_, FilterCount_);
        if (blHasBlend_)
            SetBytes(1, eBlend_);
    }
    if (eventFlags != 0) {
        // The clip actions are written as a reserved 2-byte zero, then the union of the flags,
        // then each record, then a zero of the flag width that ends the list.
        const std::int32_t width = wide ? 4 : 2;
        SetBytes(2, 0);
        SetBytes(width, eventFlags);
        for (const auto* action : actions)
            SetClipActionRecord(action->Flags, action->Actions, action->KeyCode);
        SetBytes(width, 0);
    }
    FinishTag(code, body);
}
