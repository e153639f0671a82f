/*
 * Writes a solid body's colour in the form SetStyleColor picks for ver. A morph adds the end
 * body's colour, or this one's again when the end is not solid.
 */
#include "swf/clsSWFTFillSolid.h"

#include "swf/mdlSWFTagRecords.h"

void clsSWFTFillSolid::Save(std::int32_t ver, const SWFFillBody* end) const {
    mdlSWFTag::SetStyleColor(SolidColor_, ver);
    if (!end)
        return;
    const auto* other = dynamic_cast<const clsSWFTFillSolid*>(end);
    mdlSWFTag::SetStyleColor((other ? other : this)->SolidColor_, ver);
}

void clsSWFTFillSolid::CopyTo(SWFFillBody& target) const {
    if (auto* other = dynamic_cast<clsSWFTFillSolid*>(&target))
        other->SolidColor_ = SolidColor_;
}
