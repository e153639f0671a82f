/*
 * Gives ShadowFilter the glow's field table, which the template's shared code works through, and
 * instantiates ShadowFilter for the glow in this file to match the header's extern declaration.
 */
#include "model/filters/clsFilterGlow.h"

#include <array>

std::span<const ShadowField<clsFilterGlow>> clsFilterGlow::Fields() {
    using F = clsFilterGlow;
    // The true flags sit on opacity and Strength, the two fields the neutral filter sets to 0; the
    // blurs carry the same limits as their setters.
    static const std::array<ShadowField<F>, 9> fields{{
        {&F::color_},
        {&F::colorA_, FilterLimit::None, true},
        {&F::blurX_, FilterLimit::Coordinate},
        {&F::blurY_, FilterLimit::Coordinate},
        {&F::strength_, FilterLimit::Strength, true},
        {&F::inner_},
        {&F::knockout_},
        {&F::compositeSource_},
        {&F::passes_},
    }};
    return fields;
}

template class ShadowFilter<clsFilterGlow>;
