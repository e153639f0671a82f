#pragma once

#include "swf/SWFBitmapCharacter.h"
#include "swf/SWFFillBody.h"
#include "swf/SWFFillPlacement.h"

#include <cstdint>
#include <memory>

// A bitmap fill (modes 4 to 7: repeating, clipped, and both without smoothing). The bitmap is
// shared, not owned: copies name the same one.
class clsSWFTFillBmpClippedTiled : public SWFFillBody, public SWFFillPlacement {
public:
    std::int32_t FillMode() const { return FillMode_; }
    void FillMode(std::int32_t value) { FillMode_ = value; }
    const std::shared_ptr<SWFBitmapCharacter>& objBitmap() const { return objBitmap_; }
    void objBitmap(std::shared_ptr<SWFBitmapCharacter> value) { objBitmap_ = std::move(value); }

    // The bitmap's ID as it is now (0 without a bitmap) and the MATRIX; in a morph the end
    // MATRIX follows.
    void Save(std::int32_t ver, const SWFFillBody* end) const override;
    void CopyTo(SWFFillBody& target) const override;

private:
    std::int32_t FillMode_ = 0;
    std::shared_ptr<SWFBitmapCharacter> objBitmap_;
};
