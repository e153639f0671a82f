/*
 * Writes a DefineVideoStream body of ten bytes, matching its long header: id, frame count, size,
 * one flag byte, codec.
 */
#include "swf/clsSWFTagDefineVideoStream.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagDefineVideoStream::Save() {
    using namespace mdlSWFTag;
    SetTagHeader(TagNum(), 10, true);
    SetBytes(2, ID_);
    SetBytes(2, FrameCount_);
    SetBytes(2, Width_);
    SetBytes(2, height_);
    SetBits(4, 0); // reserved
    SetBits(3, 0); // deblocking: as the stream says
    SetBits(1, blSmoothing_ ? 1 : 0);
    SetBytes(1, CodecID_);
}
