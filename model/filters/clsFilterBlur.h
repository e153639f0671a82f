#pragma once

#include "model/filters/ShadowFilter.h"

#include <cstdint>
#include <span>

// The blur: a box blur of BlurX by BlurY pixels, repeated Passes times. BlurX and BlurY keep
// -32768..32767.99, rounded to four decimals by their setters; Load stores cells unlimited.
// The neutral filter is a blur of 0 by 0 with the reference's Passes.
class clsFilterBlur : public ShadowFilter<clsFilterBlur> {
public:
    float BlurX() const { return blurX_; }
    void BlurX(float value) { blurX_ = LimitFilterCoordinate(value); }
    float BlurY() const { return blurY_; }
    void BlurY(float value) { blurY_ = LimitFilterCoordinate(value); }
    // Number of blur passes, the filter's quality.
    std::int32_t Passes() const { return passes_; }
    void Passes(std::int32_t value) { passes_ = value; }

private:
    friend class ShadowFilter<clsFilterBlur>;
    // The fields in cell order, with their setters' limits and their part in the neutral filter.
    static std::span<const ShadowField<clsFilterBlur>> Fields();

    float blurX_ = 4;
    float blurY_ = 4;
    std::int32_t passes_ = 2;
};

extern template class ShadowFilter<clsFilterBlur>;
