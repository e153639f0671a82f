#include "swf/mdlSWFTagFilters.h"

#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace mdlSWFTag {

namespace {

enum FilterID : std::int32_t {
    DropShadow = 0,
    Blur = 1,
    Glow = 2,
    Bevel = 3,
    Convolution = 5,
    ColorMatrix = 6,
};

void setColor(std::int32_t rgb, std::int32_t percent) {
    SetBytes(3, rgb);
    // Percent to 0..255, truncated: 50 % is 127. The byte may hold more than 100 (a file's
    // cell, a tween past its end), which stays opaque.
    SetBytes(1, std::min(percent * 255 / 100, 255));
}

// Blur and distance in pixels, angles in radians: 16.16 fixed point. The filter model keeps
// them within -32768..32767.99, so the product fits 32 bits.
void setFixed16(double value) {
    SetBytes(4, vb::CLng(vb::RoundHalfEven(value * 65536.0)));
}

void setAngle(float degrees) {
    setFixed16(static_cast<double>(degrees) * 3.14159265358979 / 180.0);
}

// A blur's size: below 0 (a tween past its end) no blur.
void setBlur(float pixels) {
    setFixed16(std::max(pixels, 0.0f));
}

void setStrength(float strength) {
    SetBytes(2, vb::CLng(vb::RoundHalfEven(static_cast<double>(strength) * 256.0)));
}

void setFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    SetBytes(4, static_cast<std::int32_t>(bits));
}

std::int32_t shadowFlags(bool inner, bool knockout, bool compositeSource) {
    return (inner ? 0x80 : 0) | (knockout ? 0x40 : 0) | (compositeSource ? 0x20 : 0);
}

std::int32_t passes(std::int32_t value, std::int32_t maximum) {
    return std::clamp(value, 0, maximum);
}

// What the drop shadow, glow and bevel write after their colours: blur, angle and distance
// (filters that have them), strength, and the flags byte with the passes in its low bits.
template <class Filter>
void setShadowFields(const Filter& f, std::int32_t flags, std::int32_t maxPasses) {
    setBlur(f.BlurX());
    setBlur(f.BlurY());
    if constexpr (requires { f.Distance(); }) {
        setAngle(f.Angle());
        setFixed16(f.Distance());
    }
    setStrength(f.Strength());
    SetBytes(1, shadowFlags(f.blInner(), f.blKnockout(), f.blCompositeSource()) | flags |
                    passes(f.Passes(), maxPasses));
}

} // namespace

void SetFilterList(const clsFilterData& filters, std::int32_t count) {
    SetBytes(1, count);
    if (filters.blColorMatrix())
        SetColorMatrixFilter(*filters.fltColorMatrix());
    if (filters.blConvolution())
        SetConvolutionFilter(*filters.fltConvolution());
    if (filters.blBevel())
        SetBevelFilter(*filters.fltBevel());
    if (filters.blDropShadow())
        SetDropShadowFilter(*filters.fltDropShadow());
    if (filters.blGlow())
        SetGlowFilter(*filters.fltGlow());
    if (filters.blBlur())
        SetBlurFilter(*filters.fltBlur());
}

void SetColorMatrixFilter(const clsFilterColorMatrix& filter) {
    SetBytes(1, ColorMatrix);
    SetByteArray(filter.MatrixTblPtr().left(clsFilterColorMatrix::kCells * 4));
}

void SetConvolutionFilter(const clsFilterConvolution& filter) {
    const std::int32_t columns = std::clamp(filter.MatrixX(), 1, clsFilterConvolution::kMaxSide);
    const std::int32_t rows = std::clamp(filter.MatrixY(), 1, clsFilterConvolution::kMaxSide);
    SetBytes(1, Convolution);
    SetBytes(1, columns);
    SetBytes(1, rows);
    setFloat(filter.Divisor());
    setFloat(filter.Bias());
    SetByteArray(filter.MatrixTblPtr().left(columns * rows * 4));
    setColor(filter.DefaultColor(), filter.DefaultColorA());
    SetBytes(1, (filter.blClamp() ? 0x02 : 0) | (filter.blPreserveAlpha() ? 0x01 : 0));
}

void SetBevelFilter(const clsFilterBevel& filter) {
    SetBytes(1, Bevel);
    setColor(filter.HighlightColor(), filter.HighlightColorA());
    setColor(filter.ShadowColor(), filter.ShadowColorA());
    setShadowFields(filter, filter.blOnTop() ? 0x10 : 0, kMaxBevelPasses);
}

void SetDropShadowFilter(const clsFilterDropShadow& filter) {
    SetBytes(1, DropShadow);
    setColor(filter.DropShadowColor(), filter.DropShadowColorA());
    setShadowFields(filter, 0, kMaxFilterPasses);
}

void SetGlowFilter(const clsFilterGlow& filter) {
    SetBytes(1, Glow);
    setColor(filter.GlowColor(), filter.GlowColorA());
    setShadowFields(filter, 0, kMaxFilterPasses);
}

void SetBlurFilter(const clsFilterBlur& filter) {
    SetBytes(1, Blur);
    setBlur(filter.BlurX());
    setBlur(filter.BlurY());
    // The passes in the top five bits.
    SetBytes(1, passes(filter.Passes(), kMaxFilterPasses) * 8);
}

} // namespace mdlSWFTag
