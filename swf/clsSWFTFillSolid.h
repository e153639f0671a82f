#pragma once

#include "swf/SWFFillBody.h"

#include <cstdint>

// A solid fill: one RGBA colour (red in the low byte, alpha in the high byte).
class clsSWFTFillSolid : public SWFFillBody {
public:
    std::int32_t SolidColor() const { return SolidColor_; }
    void SolidColor(std::int32_t value) { SolidColor_ = value; }
    // The colour; in a morph, the end colour after it.
    void Save(std::int32_t ver, const SWFFillBody* end) const override;
    void CopyTo(SWFFillBody& target) const override;

private:
    std::int32_t SolidColor_ = 0;
};
