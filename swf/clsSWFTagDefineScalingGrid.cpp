#include "swf/clsSWFTagDefineScalingGrid.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagDefineScalingGrid::Save() {
    // 2 bytes of ID and a RECT of at most 17 bytes: the short header always holds.
    const std::int32_t body = mdlSWFTag::StartShortTag();
    mdlSWFTag::SetBytes(2, ID_);
    mdlSWFTag::SetRect(XMin_, XMax_, YMin_, YMax_);
    mdlSWFTag::FinishShortTag(TagNum(), body);
}
