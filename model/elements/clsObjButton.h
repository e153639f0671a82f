#pragma once

#include "model/elements/ElementKind.h"

// The element of a button key frame (symbol type 11): the placement alone.
class clsObjButton : public ElementKind<clsObjButton> {
public:
    std::int32_t eType() const override { return 11; }
};
