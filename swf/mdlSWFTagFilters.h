#pragma once

#include <cstdint>

class clsFilterBevel;
class clsFilterBlur;
class clsFilterColorMatrix;
class clsFilterConvolution;
class clsFilterData;
class clsFilterDropShadow;
class clsFilterGlow;

// The FILTERLIST of a PlaceObject3 and its six filter records; every field byte-aligned.
namespace mdlSWFTag {

// The highest pass counts the flags bytes hold: 5 bits, 4 for the bevel (its on-top flag sits
// above them). Larger counts are written as these.
inline constexpr std::int32_t kMaxFilterPasses = 31;
inline constexpr std::int32_t kMaxBevelPasses = 15;

// The count byte (the caller's count of enabled filters), then the enabled filters in the fixed
// order colour matrix, convolution, bevel, drop shadow, glow, blur.
void SetFilterList(const clsFilterData& filters, std::int32_t count);
void SetColorMatrixFilter(const clsFilterColorMatrix& filter);
// Uses MatrixX by MatrixY cells, each taken within 1..5.
void SetConvolutionFilter(const clsFilterConvolution& filter);
void SetBevelFilter(const clsFilterBevel& filter);
void SetDropShadowFilter(const clsFilterDropShadow& filter);
void SetGlowFilter(const clsFilterGlow& filter);
void SetBlurFilter(const clsFilterBlur& filter);

} // namespace mdlSWFTag
