#pragma once

#include "model/symbols/clsPropertyButton.h"
#include "swf/SWFButtonMatrix.h"

#include <cstdint>

// What the button factory reads of a button symbol: the character IDs of its states (stored by
// generation before the button is defined; 0 = none) and the states' transforms.
struct SWFButtonSource {
    std::int32_t UpID = 0;
    std::int32_t DownID = 0;
    std::int32_t OverID = 0;
    std::int32_t HitTestID = 0;
    SWFButtonMatrix matrixUP;
    SWFButtonMatrix matrixDown;
    SWFButtonMatrix matrixOver;

    // From a button's property object: the IDs generation stored and its state transforms.
    static SWFButtonSource Of(const clsPropertyButton& p) {
        return {p.UpID(),
                p.DownID(),
                p.OverID(),
                p.HitTestID(),
                SWFButtonMatrix::Of(p.matrixUP()),
                SWFButtonMatrix::Of(p.matrixDown()),
                SWFButtonMatrix::Of(p.matrixOver())};
    }
};
