#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// SetBackgroundColor (9): the stage colour.
class clsSWFTagSetBackgroundColor : public SWFTag {
public:
    std::int32_t TagNum() const override { return 9; }
    // An RGB value, red in the low byte.
    void Color(std::int32_t rgb);
    void Save() override;

private:
    std::uint8_t blue_ = 255;
    std::uint8_t green_ = 255;
    std::uint8_t red_ = 255;
};
