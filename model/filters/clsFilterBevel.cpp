/*
 * Lists the bevel's fields in cell order for the shared shadow-filter operations, and instantiates
 * those operations for the bevel.
 */
#include "model/filters/clsFilterBevel.h"

#include <array>

std::span<const ShadowField<clsFilterBevel>> clsFilterBevel::Fields() {
    using F = clsFilterBevel;
    // This order is the order of the Load and Save cells. The limit picks each float's setter, and
    // the third entry marks both opacities, Distance and Strength as zeroed in the neutral filter.
    static const std::array<ShadowField<F>, 14> fields{{
        {&F::shadowColor_},
        {&F::shadowColorA_, FilterLimit::None, true},
        {&F::highlightColor_},
        {&F::highlightColorA_, FilterLimit::None, true},
        {&F::blurX_, FilterLimit::Coordinate},
        {&F::blurY_, FilterLimit::Coordinate},
        {&F::angle_, FilterLimit::Coordinate},
        {&F::distance_, FilterLimit::Coordinate, true},
        {&F::strength_, FilterLimit::Strength, true},
        {&F::inner_},
        {&F::knockout_},
        {&F::compositeSource_},
        {&F::onTop_},
        {&F::passes_},
    }};
    return fields;
}

// Matches the header's extern declaration, so other files use these members without instantiating
// them.
template class ShadowFilter<clsFilterBevel>;
