#pragma once

#include "swf/SWFFillBody.h"
#include "swf/SWFFillPlacement.h"
#include "swf/SWFGradientStops.h"

#include <cstdint>

// A linear (mode 1) or radial (mode 2) gradient: its stops, and where its square lies.
class clsSWFTFillLinearRadial : public SWFFillBody,
                                public SWFFillPlacement,
                                public SWFGradientStops {
public:
    std::int32_t FillMode() const { return FillMode_; }
    void FillMode(std::int32_t value) { FillMode_ = value; }
    // Shear factors of the built matrix.
    float skewX2() const { return skewX2_; }
    void skewX2(float value) { skewX2_ = value; }
    float skewY2() const { return skewY2_; }
    void skewY2(float value) { skewY2_ = value; }

    // The MATRIX and the GRADIENT; in a morph both MATRIXes (the end one without shear) and the
    // MORPHGRADIENT.
    void Save(std::int32_t ver, const SWFFillBody* end) const override;
    void CopyTo(SWFFillBody& target) const override;

private:
    std::int32_t FillMode_ = 0;
    float skewX2_ = 0;
    float skewY2_ = 0;
};
