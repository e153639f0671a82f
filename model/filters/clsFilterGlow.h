#pragma once

#include "model/filters/ShadowFilter.h"

#include <QString>

#include <cstdint>
#include <span>

// The glow: a blurred halo of one colour around (or inside) the element's outline. BlurX and
// BlurY keep -32768..32767.99 and Strength 0..255.99, each rounded to four decimals by its
// setter; Load stores cells unlimited. The neutral filter keeps colour, blur, Passes and flags
// and sets opacity and Strength to 0.
class clsFilterGlow : public ShadowFilter<clsFilterGlow> {
public:
    // RGB value, red in the lowest byte.
    std::int32_t GlowColor() const { return color_.RGB(); }
    void GlowColor(std::int32_t value) { color_.RGB(value); }
    QString GlowColorText() const { return color_.Text(); }
    // Opacity of the colour in percent (0..100 by use).
    std::uint8_t GlowColorA() const { return colorA_; }
    void GlowColorA(std::uint8_t value) { colorA_ = value; }
    float BlurX() const { return blurX_; }
    void BlurX(float value) { blurX_ = LimitFilterCoordinate(value); }
    float BlurY() const { return blurY_; }
    void BlurY(float value) { blurY_ = LimitFilterCoordinate(value); }
    float Strength() const { return strength_; }
    void Strength(float value) { strength_ = LimitFilterStrength(value); }
    bool blInner() const { return inner_; }
    void blInner(bool value) { inner_ = value; }
    bool blKnockout() const { return knockout_; }
    void blKnockout(bool value) { knockout_ = value; }
    bool blCompositeSource() const { return compositeSource_; }
    void blCompositeSource(bool value) { compositeSource_ = value; }
    // Number of blur passes, the filter's quality.
    std::int32_t Passes() const { return passes_; }
    void Passes(std::int32_t value) { passes_ = value; }

private:
    friend class ShadowFilter<clsFilterGlow>;
    // The fields in cell order, with their setters' limits and their part in the neutral filter.
    static std::span<const ShadowField<clsFilterGlow>> Fields();

    FilterColor color_{.B = 0, .G = 255, .R = 255};
    std::uint8_t colorA_ = 100;
    float blurX_ = 10;
    float blurY_ = 10;
    float strength_ = 1;
    bool inner_ = false;
    bool knockout_ = false;
    bool compositeSource_ = true;
    std::int32_t passes_ = 2;
};

extern template class ShadowFilter<clsFilterGlow>;
