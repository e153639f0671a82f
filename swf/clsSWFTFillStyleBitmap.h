#pragma once

#include "swf/SWFFillStyle.h"

#include <cstdint>

// The clipped bitmap fill of the rectangle shape that shows a bitmap symbol: one bitmap pixel to
// 20 twips, offset by the width and height (pixels; the system gives 0).
class clsSWFTFillStyleBitmap : public SWFFillStyle {
public:
    std::int32_t FillType() const override { return 0x41; }
    std::int32_t BitmapID() const { return BitmapID_; }
    void BitmapID(std::int32_t value) { BitmapID_ = value; }
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }

    void Save(std::int32_t ver) override;
    // In a morph the bitmap stays where it is: the same MATRIX for both ends.
    void Save(std::int32_t ver, const SWFFillStyle& end) override;

private:
    void saveMatrix() const;

    std::int32_t BitmapID_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
};
