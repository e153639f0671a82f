/*
 * Writes the label string in a long tag, adding a byte 1 for an anchor.
 */
#include "swf/clsSWFTagFrameLabel.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagFrameLabel::Save() {
    const std::int32_t body = mdlSWFTag::StartLongTag(TagNum());
    mdlSWFTag::SetString(LabelName_, true, true);
    if (blAnchor_)
        mdlSWFTag::SetBytes(1, 1);
    mdlSWFTag::FinishLongTag(body);
}
