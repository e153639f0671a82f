/*
 * Stores one event sound and writes it as a DefineSound tag: the ID, one byte of format, rate,
 * sample size and channels, the sample count, a zero seek field for format 2, then the raw data.
 */
#include "swf/clsSWFTagDefineSound.h"

#include "core/vb/rounding.h"
#include "swf/SoundFormat.h"
#include "swf/mdlSWFTag.h"

void clsSWFTagDefineSound::eFormat(std::int32_t v) {
    eFormat_ = v;
    if (v == 15) {
        sampleRate_ = 5512;
        Is16bits_ = false;
        blStereo_ = false;
        SamplesCount_ = 0;
    }
}

std::int64_t clsSWFTagDefineSound::SamplesCount2() const {
    if (sampleRate_ == 0)
        return 0;
    // For example, 22050 Hz and 1000 samples give 44100 / 22050 * 1000 = 2000.
    return std::int64_t(vb::RoundHalfEven(44100.0 / sampleRate_ * SamplesCount_));
}

void clsSWFTagDefineSound::Save() {
    using namespace mdlSWFTag;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    SetBits(4, eFormat_);
    SetBits(2, SoundRateCode(sampleRate_));
    SetBits(1, Is16bits_ ? 1 : 0);
    SetBits(1, blStereo_ ? 1 : 0);
    AlignByte(true);
    SetBytes(4, SamplesCount_);
    if (eFormat_ == 2)
        SetBytes(2, 0); // SeekSamples
    if (!SoundData_.isEmpty())
        SetByteArray(SoundData_);
    FinishLongTag(body);
}
