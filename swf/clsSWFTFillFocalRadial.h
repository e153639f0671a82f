#pragma once

#include "swf/SWFFillBody.h"
#include "swf/SWFFillPlacement.h"
#include "swf/SWFGradientStops.h"

#include <cstdint>

// The SWF 8 focal radial gradient: stops, a focal point and where its square lies.
class clsSWFTFillFocalRadial : public SWFFillBody,
                               public SWFFillPlacement,
                               public SWFGradientStops {
public:
    // 8.8 fixed point, -256..256 for -1.0..1.0; its low 16 bits are written.
    std::int32_t FocalPoint() const { return FocalPoint_; }
    void FocalPoint(std::int32_t value) { FocalPoint_ = value; }

    // The MATRIX (the format places one after the type byte), the focal GRADIENT and the focal
    // point. A morph writes this gradient for both ends.
    void Save(std::int32_t ver, const SWFFillBody* end) const override;
    void CopyTo(SWFFillBody& target) const override;

private:
    std::int32_t FocalPoint_ = 0;
};
