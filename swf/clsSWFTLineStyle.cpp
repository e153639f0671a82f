/*
 * Builds and writes stroke styles. Create gives round caps and join with a miter limit of 256 (1.0
 * in 8.8), and Create2 and Copy set more fields on top of it. GetLineWidth estimates how far a
 * stroke reaches past its path. save writes width and colour, or for ver 4 and -2 the flag word,
 * the miter limit and an optional fill in place of the colour.
 */
#include "swf/clsSWFTLineStyle.h"

#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

namespace {

constexpr std::int32_t kMiterJoin = 2;
constexpr std::int32_t kSquareCap = 2;

// Rounds half to even: a width of 20 with factor 0.71 gives 14.2, so 14.
std::int32_t scaled(std::int32_t width, double factor) {
    return vb::CLng(vb::RoundHalfEven(width * factor));
}

} // namespace

std::shared_ptr<clsSWFTLineStyle> clsSWFTLineStyle::Create(std::int32_t width, std::int32_t color) {
    auto style = std::make_shared<clsSWFTLineStyle>();
    style->Width_ = width;
    style->Color_ = color;
    return style;
}

std::shared_ptr<clsSWFTLineStyle>
clsSWFTLineStyle::Create2(std::int32_t width, std::int32_t color, std::int32_t startCap,
                          std::int32_t join, std::int32_t endCap, bool pixelHinting, bool noHScale,
                          bool noVScale, bool noClose, std::int32_t miterLimit,
                          std::shared_ptr<clsSWFTFillStyle> fill) {
    auto style = Create(width, color);
    style->StartCapStyle_ = startCap;
    style->JoinStyle_ = join;
    style->EndCapStyle_ = endCap;
    style->blPixelHintingFlag_ = pixelHinting;
    style->blNoHScaleFlag_ = noHScale;
    style->blNoVScaleFlag_ = noVScale;
    style->blNoClose_ = noClose;
    style->MiterLimitFactor_ = miterLimit;
    style->inFillStyle_ = std::move(fill);
    return style;
}

std::int32_t clsSWFTLineStyle::GetLineWidth(std::int32_t ver) const {
    const bool square = StartCapStyle_ == kSquareCap || EndCapStyle_ == kSquareCap;
    const auto miterReach = [&] {
        // The product is taken in 64 bits so a large width times the limit cannot overflow.
        // Dividing by 512 undoes the 8.8 scale and halves the result: width 40 with limit 768
        // (3.0) gives 40 * 768 / 512 = 60.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(Width_) * MiterLimitFactor_ /
                                         512);
    };
    if (ver < 4)
        return Width_ / 2;
    if (JoinStyle_ == kMiterJoin && !square)
        return MiterLimitFactor_ <= 256 ? Width_ / 2 : miterReach();
    // With square caps the reach is at least about 0.71 of the width. 364/512 is also about 0.71,
    // so at limit 364 and width 100 both branches give 71.
    if (JoinStyle_ == kMiterJoin)
        return MiterLimitFactor_ >= 364 ? miterReach() : scaled(Width_, 0.71);
    return square ? scaled(Width_, 0.71) : Width_ / 2;
}

std::shared_ptr<clsSWFTLineStyle> clsSWFTLineStyle::Copy(bool blAll) const {
    if (blAll)
        return Create2(Width_, Color_, StartCapStyle_, JoinStyle_, EndCapStyle_,
                       blPixelHintingFlag_, blNoHScaleFlag_, blNoVScaleFlag_, blNoClose_,
                       MiterLimitFactor_, inFillStyle_);
    // Without blAll, caps, join, miter limit and scaling flags fall back to Create's defaults. The
    // fill object is shared, not copied.
    auto copy = Create(Width_, Color_);
    copy->blNoClose_ = blNoClose_;
    copy->inFillStyle_ = inFillStyle_;
    return copy;
}

void clsSWFTLineStyle::Save(std::int32_t ver) {
    save(ver, nullptr);
}

void clsSWFTLineStyle::Save(std::int32_t ver, const clsSWFTLineStyle& end) {
    save(ver, &end);
}

void clsSWFTLineStyle::save(std::int32_t ver, const clsSWFTLineStyle* end) const {
    using namespace mdlSWFTag;
    SetBytes(2, Width_);
    if (end)
        SetBytes(2, end->Width_);
    if (ver == 4 || ver == -2) {
        // The 16 bits are start cap, join, has-fill, no-H-scale, no-V-scale, pixel hinting, five
        // zero bits, no-close, then end cap.
        SetBits(2, StartCapStyle_);
        SetBits(2, JoinStyle_);
        SetBits(1, inFillStyle_ ? 1 : 0);
        SetBits(1, blNoHScaleFlag_ ? 1 : 0);
        SetBits(1, blNoVScaleFlag_ ? 1 : 0);
        SetBits(1, blPixelHintingFlag_ ? 1 : 0);
        SetBits(5, 0);
        SetBits(1, blNoClose_ ? 1 : 0);
        SetBits(2, EndCapStyle_);
        if (JoinStyle_ == kMiterJoin)
            SetBytes(2, MiterLimitFactor_);
        if (inFillStyle_) {
            // A morph's end fill is the end style's, or this one when the end has none.
            if (end)
                inFillStyle_->Save(ver, end->inFillStyle_ ? *end->inFillStyle_ : *inFillStyle_);
            else
                inFillStyle_->Save(ver);
            // A fill replaces the colour, so the colour writes below are skipped.
            return;
        }
    }
    SetStyleColor(Color_, ver);
    if (end)
        SetStyleColor(end->Color_, ver);
}
