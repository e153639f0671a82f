/*
 * Writes the stream header: the playback and stream fields, then the samples per frame.
 */
#include "swf/clsSWFTagSoundStreamHead.h"

#include "swf/SoundFormat.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

void clsSWFTagSoundStreamHead::Save() {
    using namespace mdlSWFTag;
    // Four body bytes, plus two for LatencySeek with MP3.
    SetTagHeader(TagNum(), eFormat_ == 2 ? 6 : 4, false);
    const std::int32_t rate = SoundRateCode(sampleRate_);
    // The playback fields repeat the stream's.
    SetBits(4, 0);
    SetBits(2, rate);
    SetBits(1, Is16bits_ ? 1 : 0);
    SetBits(1, blStereo_ ? 1 : 0);
    SetBits(4, eFormat_);
    SetBits(2, rate);
    SetBits(1, Is16bits_ ? 1 : 0);
    SetBits(1, blStereo_ ? 1 : 0);
    AlignByte(true);
    // Clamped to the 16-bit field, so 70000 is written as 65535.
    SetBytes(2, std::clamp(SamplesSize_, 0, 65535));
    if (eFormat_ == 2)
        SetBytes(2, 0); // LatencySeek
}
