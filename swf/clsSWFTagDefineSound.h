#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>

// DefineSound (code 14): a whole event sound.
class clsSWFTagDefineSound : public SWFTag {
public:
    std::int32_t TagNum() const override { return 14; }

    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t v) { ID_ = v; }
    // Format 15 (a device sound) also sets 5512 Hz, 8 bits, mono and no samples; fields set
    // afterwards override these.
    std::int32_t eFormat() const { return eFormat_; }
    void eFormat(std::int32_t v);
    std::int32_t sampleRate() const { return sampleRate_; }
    void sampleRate(std::int32_t v) { sampleRate_ = v; }
    std::int32_t SamplesCount() const { return SamplesCount_; }
    void SamplesCount(std::int32_t v) { SamplesCount_ = v; }
    // The length in 44.1 kHz samples: 44100 / sampleRate * SamplesCount, halves to even; 0 for
    // a rate of 0.
    std::int64_t SamplesCount2() const;
    bool Is16bits() const { return Is16bits_; }
    void Is16bits(bool v) { Is16bits_ = v; }
    bool blStereo() const { return blStereo_; }
    void blStereo(bool v) { blStereo_ = v; }
    QByteArray SoundData() const { return SoundData_; }
    void SoundData(const QByteArray& v) { SoundData_ = v; }

    void Save() override;

private:
    std::int32_t ID_ = 0;
    std::int32_t eFormat_ = 2;
    std::int32_t sampleRate_ = 0;
    bool Is16bits_ = true;
    bool blStereo_ = false;
    std::int32_t SamplesCount_ = 0;
    QByteArray SoundData_;
};
