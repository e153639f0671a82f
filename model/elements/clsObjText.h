#pragma once

#include "model/elements/EffectElementKind.h"

// The element of a text key frame (symbol type 4). Its effects may run letter by letter.
class clsObjText : public EffectElementKind<clsObjText> {
public:
    clsObjText();
    std::int32_t eType() const override { return 4; }
};
