#include "model/filters/clsFilterBlur.h"

#include <array>

std::span<const ShadowField<clsFilterBlur>> clsFilterBlur::Fields() {
    using F = clsFilterBlur;
    // The neutral blur is no blur: 0 by 0, with the reference's Passes.
    static const std::array<ShadowField<F>, 3> fields{{
        {&F::blurX_, FilterLimit::Coordinate, true},
        {&F::blurY_, FilterLimit::Coordinate, true},
        {&F::passes_},
    }};
    return fields;
}

template class ShadowFilter<clsFilterBlur>;
