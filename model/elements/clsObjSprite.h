#pragma once

#include "model/elements/EffectElementKind.h"

// The element of a sprite key frame (symbol type 7). Its effects apply to the whole sprite.
class clsObjSprite : public EffectElementKind<clsObjSprite> {
public:
    std::int32_t eType() const override { return 7; }
};
