#include "swf/clsSWFTagRemoveObject.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagRemoveObject::Save() {
    // A version without a tag code would write a header of code -1, which no reader can skip.
    if (TagNum() < 0)
        return;
    for (std::int32_t i = 0; i < RemoveCnt_; ++i) {
        if (Ver_ == 2) {
            mdlSWFTag::SetTagHeader(TagNum(), 2, false);
            mdlSWFTag::SetBytes(2, Depth_ + i);
        } else {
            mdlSWFTag::SetTagHeader(TagNum(), 4, false);
            mdlSWFTag::SetBytes(2, RemoveID_ + i);
            mdlSWFTag::SetBytes(2, Depth_ + i);
        }
    }
}
