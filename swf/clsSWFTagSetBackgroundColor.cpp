/*
 * Writes the stage colour as a fixed three-byte RGB tag.
 */
#include "swf/clsSWFTagSetBackgroundColor.h"

#include "swf/mdlSWFTag.h"

// Unpacks red from the low byte: 0x0000FF gives red 255, green 0, blue 0.
void clsSWFTagSetBackgroundColor::Color(std::int32_t rgb) {
    red_ = static_cast<std::uint8_t>(rgb & 0xFF);
    green_ = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
    blue_ = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
}

void clsSWFTagSetBackgroundColor::Save() {
    mdlSWFTag::SetTagHeader(TagNum(), 3, false);
    mdlSWFTag::SetBytes(1, red_);
    mdlSWFTag::SetBytes(1, green_);
    mdlSWFTag::SetBytes(1, blue_);
}
