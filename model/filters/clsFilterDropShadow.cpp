/*
 * Lists the drop shadow's stored fields in a fixed order for the shared shadow-filter template,
 * and instantiates that template for the drop shadow here.
 */
#include "model/filters/clsFilterDropShadow.h"

#include <array>

std::span<const ShadowField<clsFilterDropShadow>> clsFilterDropShadow::Fields() {
    using F = clsFilterDropShadow;
    // Built once on first call; each entry names a member, optionally with a FilterLimit and a
    // flag.
    static const std::array<ShadowField<F>, 11> fields{{
        {&F::color_},
        {&F::colorA_, FilterLimit::None, true},
        {&F::blurX_, FilterLimit::Coordinate},
        {&F::blurY_, FilterLimit::Coordinate},
        {&F::angle_, FilterLimit::Coordinate},
        {&F::distance_, FilterLimit::Coordinate, true},
        {&F::strength_, FilterLimit::Strength, true},
        {&F::inner_},
        {&F::knockout_},
        {&F::compositeSource_},
        {&F::passes_},
    }};
    return fields;
}

template class ShadowFilter<clsFilterDropShadow>;
