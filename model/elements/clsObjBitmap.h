#pragma once

#include "model/elements/ElementKind.h"

// The element of a bitmap key frame (symbol type 3): the placement alone.
class clsObjBitmap : public ElementKind<clsObjBitmap> {
public:
    std::int32_t eType() const override { return 3; }
};
