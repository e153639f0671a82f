/*
 * Writes a CSMTextSettings tag: the text ID, anti-aliasing and grid-fit bits, then thickness and
 * sharpness as raw float bits.
 */
#include "swf/clsSWFTagCSMTextSettings.h"

#include "swf/mdlSWFTag.h"

#include <bit>

void clsSWFTagCSMTextSettings::Save() {
    using namespace mdlSWFTag;
    // Skipped only when the text is known and never placed; an unset or expired text still writes
    // the tag.
    if (const auto text = Text_.lock(); text && text->PlaceCnt() == 0)
        return;
    SetTagHeader(TagNum(), 12, false);
    SetBytes(2, TextID_);
    SetBits(2, UseFlashType_);
    SetBits(3, GridFit_);
    SetBits(3, 0);
    SetBytes(4, std::bit_cast<std::int32_t>(Thickness_));
    SetBytes(4, std::bit_cast<std::int32_t>(Sharpness_));
    SetBytes(1, 0);
}
