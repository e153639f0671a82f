#pragma once

#include "model/filters/ShadowFilter.h"

#include <QString>

#include <cstdint>
#include <span>

// The bevel: a shadow colour and a highlight colour along the element's edges, offset by
// Distance pixels in the direction Angle (degrees). BlurX, BlurY, Angle and Distance keep
// -32768..32767.99 and Strength 0..255.99, each rounded to four decimals by its setter; Load
// stores cells unlimited. The neutral filter keeps both colours, blur, Angle, Passes and flags and
// sets both opacities, Distance and Strength to 0.
class clsFilterBevel : public ShadowFilter<clsFilterBevel> {
public:
    // RGB values, red in the lowest byte; opacities in percent (0..100 by use).
    std::int32_t ShadowColor() const { return shadowColor_.RGB(); }
    void ShadowColor(std::int32_t value) { shadowColor_.RGB(value); }
    QString ShadowColorText() const { return shadowColor_.Text(); }
    std::uint8_t ShadowColorA() const { return shadowColorA_; }
    void ShadowColorA(std::uint8_t value) { shadowColorA_ = value; }
    std::int32_t HighlightColor() const { return highlightColor_.RGB(); }
    void HighlightColor(std::int32_t value) { highlightColor_.RGB(value); }
    QString HighlightColorText() const { return highlightColor_.Text(); }
    std::uint8_t HighlightColorA() const { return highlightColorA_; }
    void HighlightColorA(std::uint8_t value) { highlightColorA_ = value; }
    float BlurX() const { return blurX_; }
    void BlurX(float value) { blurX_ = LimitFilterCoordinate(value); }
    float BlurY() const { return blurY_; }
    void BlurY(float value) { blurY_ = LimitFilterCoordinate(value); }
    float Angle() const { return angle_; }
    void Angle(float value) { angle_ = LimitFilterCoordinate(value); }
    float Distance() const { return distance_; }
    void Distance(float value) { distance_ = LimitFilterCoordinate(value); }
    float Strength() const { return strength_; }
    void Strength(float value) { strength_ = LimitFilterStrength(value); }
    bool blInner() const { return inner_; }
    void blInner(bool value) { inner_ = value; }
    bool blKnockout() const { return knockout_; }
    void blKnockout(bool value) { knockout_ = value; }
    bool blCompositeSource() const { return compositeSource_; }
    void blCompositeSource(bool value) { compositeSource_ = value; }
    bool blOnTop() const { return onTop_; }
    void blOnTop(bool value) { onTop_ = value; }
    // Number of blur passes, the filter's quality.
    std::int32_t Passes() const { return passes_; }
    void Passes(std::int32_t value) { passes_ = value; }

private:
    friend class ShadowFilter<clsFilterBevel>;
    // The fields in cell order, with their setters' limits and their part in the neutral filter.
    static std::span<const ShadowField<clsFilterBevel>> Fields();

    FilterColor shadowColor_;
    std::uint8_t shadowColorA_ = 100;
    FilterColor highlightColor_{.B = 255, .G = 255, .R = 255};
    std::uint8_t highlightColorA_ = 100;
    float blurX_ = 2;
    float blurY_ = 2;
    float angle_ = 45;
    float distance_ = 5;
    float strength_ = 1;
    bool inner_ = true;
    bool knockout_ = false;
    bool compositeSource_ = true;
    bool onTop_ = false;
    std::int32_t passes_ = 2;
};

extern template class ShadowFilter<clsFilterBevel>;
