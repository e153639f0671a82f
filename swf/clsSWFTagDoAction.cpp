/*
 * Writes a DoAction tag, or a DoInitAction tag that carries the sprite id first.
 */
#include "swf/clsSWFTagDoAction.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagDoAction::Save() {
    const auto n = static_cast<std::int32_t>(bufAction_.size());
    if (SpriteID_ < 0) {
        // The length adds one for the closing zero byte.
        mdlSWFTag::SetTagHeader(TagNum(), n + 1, false);
    } else {
        mdlSWFTag::SetTagHeader(TagNum(), n + 3, false);
        mdlSWFTag::SetBytes(2, SpriteID_);
    }
    mdlSWFTag::SetByteArray(bufAction_);
    mdlSWFTag::SetBytes(1, 0);
}
