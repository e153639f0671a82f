#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// StartSound (code 15): starts or stops an event sound, with its loops, in and out points and a
// volume envelope made of the fades and the two channel levels. Positions are 44.1 kHz samples,
// 64-bit (a looped sound passes 32 bits); the written fields hold 0 to 4294967295.
class clsSWFTagStartSound : public SWFTag {
public:
    std::int32_t TagNum() const override { return 15; }

    std::int32_t SoundID() const { return SoundID_; }
    void SoundID(std::int32_t v) { SoundID_ = v; }
    bool blPlay() const { return blPlay_; }
    void blPlay(bool v) { blPlay_ = v; }
    // Loops and levels are kept in 0 to 65535; a level of 32768 is full.
    std::int32_t Loops() const { return Loops_; }
    void Loops(std::int32_t v) { Loops_ = clampUI16(v); }
    std::int32_t VolumeL() const { return VolumeL_; }
    void VolumeL(std::int32_t v) { VolumeL_ = clampUI16(v); }
    std::int32_t VolumeR() const { return VolumeR_; }
    void VolumeR(std::int32_t v) { VolumeR_ = clampUI16(v); }
    // 0 = no in point.
    std::int64_t InPoint() const { return InPoint_; }
    void InPoint(std::int64_t v) { InPoint_ = v; }
    // Negative = no out point.
    std::int64_t OutPoint() const { return OutPoint_; }
    void OutPoint(std::int64_t v) { OutPoint_ = v; }
    // End of the fade-in and start of the fade-out, from the start of playback.
    void FadeInTime(std::int64_t v) { FadeInTime_ = v; }
    void FadeOutTime(std::int64_t v) { FadeOutTime_ = v; }
    // End of playback, all loops.
    std::int64_t EndPoint() const { return EndPoint_; }
    void EndPoint(std::int64_t v) { EndPoint_ = v; }

    void Save() override;

private:
    static std::int32_t clampUI16(std::int32_t v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; }

    std::int32_t SoundID_ = 0;
    bool blPlay_ = false;
    std::int32_t Loops_ = 0;
    std::int64_t InPoint_ = 0;
    std::int64_t OutPoint_ = -1;
    std::int32_t VolumeL_ = 32768;
    std::int32_t VolumeR_ = 32768;
    std::int64_t FadeInTime_ = 0;
    std::int64_t FadeOutTime_ = 0;
    std::int64_t EndPoint_ = 0;
};
