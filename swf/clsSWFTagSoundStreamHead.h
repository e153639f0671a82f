/*
 * Declares the stream-head tag, which holds the format, rate, channel count, sample width and
 * samples per frame that Save writes.
 */
#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// SoundStreamHead (code 18; 45 for the second version): announces a streamed sound.
class clsSWFTagSoundStreamHead : public SWFTag {
public:
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t v) { Ver_ = v; }
    // Versions other than 1 and 2 yield -1.
    std::int32_t TagNum() const override { return Ver_ == 1 ? 18 : Ver_ == 2 ? 45 : -1; }
    std::int32_t eFormat() const { return eFormat_; }
    void eFormat(std::int32_t v) { eFormat_ = v; }
    std::int32_t sampleRate() const { return sampleRate_; }
    // A raw rate, which Save converts with SoundRateCode.
    void sampleRate(std::int32_t v) { sampleRate_ = v; }
    // Samples per movie frame.
    std::int32_t SamplesSize() const { return SamplesSize_; }
    void SamplesSize(std::int32_t v) { SamplesSize_ = v; }
    bool blStereo() const { return blStereo_; }
    void blStereo(bool v) { blStereo_ = v; }
    bool Is16bits() const { return Is16bits_; }
    void Is16bits(bool v) { Is16bits_ = v; }

    void Save() override;

private:
    // The default version 1 gives code 18.
    std::int32_t Ver_ = 1;
    std::int32_t eFormat_ = 0;
    std::int32_t sampleRate_ = 0;
    bool blStereo_ = false;
    std::int32_t SamplesSize_ = 0;
    // 16-bit samples unless set otherwise.
    bool Is16bits_ = true;
};
