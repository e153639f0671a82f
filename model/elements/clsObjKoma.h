#pragma once

#include "model/elements/ElementKind.h"

// The element of a frame-by-frame animation key frame (symbol type 12): the placement alone.
class clsObjKoma : public ElementKind<clsObjKoma> {
public:
    std::int32_t eType() const override { return 12; }
};
