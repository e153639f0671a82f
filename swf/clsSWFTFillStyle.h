#pragma once

#include "swf/SWFFillBody.h"
#include "swf/SWFFillStyle.h"
#include "swf/SWFMatrix.h"

#include <cstdint>
#include <memory>

class SWFFillPlacement;

// A fill style of a shape: a fill mode and the body holding the mode's data. 0 solid, 1 linear,
// 2 radial, 3 focal radial, 4 to 7 bitmap fills (repeating, clipped, and both unsmoothed).
class clsSWFTFillStyle : public SWFFillStyle {
public:
    std::int32_t FillType() const override;
    const std::shared_ptr<SWFFillBody>& StyleObject() const { return StyleObject_; }
    void StyleObject(std::shared_ptr<SWFFillBody> value) { StyleObject_ = std::move(value); }
    std::int32_t FillMode() const { return FillMode_; }
    // Stores the mode and starts a new, empty body of its class.
    void FillMode(std::int32_t value);

    // The placement of a gradient or bitmap body. On a solid body these raise the error 438
    // (the body has no such member); callers test FillMode first.
    std::int32_t GradCenterX() const;
    void GradCenterX(std::int32_t value);
    std::int32_t GradCenterY() const;
    void GradCenterY(std::int32_t value);
    float GradAngle() const;
    void GradAngle(float value);
    void GradRatio(float value);
    float GradScaleX() const;
    void GradScaleX(float value);
    float GradScaleY() const;
    void GradScaleY(float value);
    bool blMatrix2() const;
    // The ready matrix of modes 1, 2 and 4 to 7 (all zeros for others); setting it on those
    // modes stores it and sets blMatrix2, on others does nothing.
    SWFMatrix GradMatrix() const;
    void GradMatrix(const SWFMatrix& value);

    // A new style with the same mode and a copy of the body.
    std::shared_ptr<clsSWFTFillStyle> Copy() const;
    // Nothing without a body; else the type byte and the body.
    void Save(std::int32_t ver) override;
    // A morph: the end style's body follows this one's (its type byte is not written).
    void Save(std::int32_t ver, const SWFFillStyle& end) override;

private:
    SWFFillPlacement& placement() const;
    bool hasMatrix() const;

    std::int32_t FillMode_ = 0;
    std::shared_ptr<SWFFillBody> StyleObject_;
};
