#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// CSMTextSettings (74): the anti-aliasing settings of a text (SWF 8).
class clsSWFTagCSMTextSettings : public SWFTag {
public:
    std::int32_t TagNum() const override { return 74; }
    void TextID(std::int32_t value) { TextID_ = value; }
    // 1 advanced anti-aliasing, 0 normal.
    void UseFlashType(std::int32_t value) { UseFlashType_ = value; }
    void GridFit(std::int32_t value) { GridFit_ = value; }
    void Thickness(float value) { Thickness_ = value; }
    void Sharpness(float value) { Sharpness_ = value; }
    void Save() override;

private:
    std::int32_t TextID_ = 0;
    std::int32_t UseFlashType_ = 0;
    std::int32_t GridFit_ = 0;
    float Thickness_ = 0;
    float Sharpness_ = 0;
};
