/*
 * Writes one frame's block of stream sound, with an MP3 prefix when the format asks for it.
 */
#include "swf/clsSWFTagSoundStreamBlock.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagSoundStreamBlock::CopyBufSound(const void* data, std::int32_t n) {
    bufSound_ = QByteArray(static_cast<const char*>(data), n > 0 ? n : 0);
}

void clsSWFTagSoundStreamBlock::Save() {
    using namespace mdlSWFTag;
    // The body's length is known only after writing, so the tag is opened before the body and
    // finished after it.
    const std::int32_t body = StartLongTag(TagNum());
    if (eFormat_ == 2) {
        SetBytes(2, SampleCount_);
        SetBytes(2, OffsetNum_); // SeekSamples: the low 16 bits
    }
    // An empty block writes no sound bytes.
    if (SampleCount_ != 0 && !bufSound_.isEmpty())
        SetByteArray(bufSound_);
    FinishLongTag(body);
}
