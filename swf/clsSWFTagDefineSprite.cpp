#include "swf/clsSWFTagDefineSprite.h"

#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

void clsSWFTagDefineSprite::Save() {
    // A version without a tag code would write a header no reader can skip.
    if (TagNum() < 0)
        return;
    const std::int32_t body = mdlSWFTag::StartLongTag(TagNum());
    mdlSWFTag::SetBytes(2, ID_);
    mdlSWFTag::SetBytes(2, inSWF_ ? inSWF_->FrameCount() : 0);
    if (inSWF_)
        inSWF_->FramesSave();
    mdlSWFTag::SetEndTag();
    mdlSWFTag::FinishLongTag(body);
}
