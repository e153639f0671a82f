#pragma once

#include "model/symbols/RgbBytes.h"

#include <cstdint>

// The text colour of a text symbol or text definition: one RGB value (red in the low byte) or
// its three bytes.
class FontColorProperties {
public:
    std::int32_t FontColor() const { return color_.Rgb(); }
    void FontColor(std::int32_t value) { color_.Rgb(value); }
    std::uint8_t FontColorRed() const { return color_.red; }
    void FontColorRed(std::uint8_t value) { color_.red = value; }
    std::uint8_t FontColorGreen() const { return color_.green; }
    void FontColorGreen(std::uint8_t value) { color_.green = value; }
    std::uint8_t FontColorBlue() const { return color_.blue; }
    void FontColorBlue(std::uint8_t value) { color_.blue = value; }

protected:
    RgbBytes color_;
};
