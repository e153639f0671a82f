#pragma once

#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>

// The property object of a sound symbol (symbol type 5): what the sound reader found in the file
// (format, rate, sample size, channels, lengths, title and information texts) and the switch for
// the waveform the timeline draws. Also the audio description of a loaded FLV movie. Only
// blWavRead is stored in the project; the rest is read from the sound file on every open.
class clsPropertySound : public PropertyObject {
public:
    std::int32_t eType() const { return 5; }
    QString TypeText() const override;

    // Sound format: 0 "Raw", 1 "ADPCM", 2 "MP3", 3 "Uncompressed", 6 "Nellymoser", 15 "Midi".
    std::int32_t eFormat() const { return eFormat_; }
    void eFormat(std::int32_t value) { eFormat_ = value; }
    // The name of eFormat; empty for any other code.
    QString FormatName() const;
    // File sub-format: 0 "SMF", 1 "MFi", 2 "SMAF", 3 "MP3", 4 "Riff WAVE", 5 "Riff MP3", 6 "PCM",
    // 7 "ADPCM".
    std::int32_t eSubFormat() const { return eSubFormat_; }
    void eSubFormat(std::int32_t value) { eSubFormat_ = value; }
    QString SubFormatName() const;

    // Hz.
    std::int32_t sampleRate() const { return sampleRate_; }
    void sampleRate(std::int32_t value) { sampleRate_ = value; }
    // Of MP3 sounds.
    std::int32_t BitRate() const { return BitRate_; }
    void BitRate(std::int32_t value) { BitRate_ = value; }
    std::int32_t SamplesCount() const { return SamplesCount_; }
    void SamplesCount(std::int32_t value) { SamplesCount_ = value; }
    // MP3 frames; 0 for other sounds.
    std::int32_t Frames() const { return Frames_; }
    void Frames(std::int32_t value) { Frames_ = value; }
    bool bl16Bits() const { return bl16Bits_; }
    void bl16Bits(bool value) { bl16Bits_ = value; }
    bool blStereo() const { return blStereo_; }
    void blStereo(bool value) { blStereo_ = value; }
    std::int32_t TotalSec() const { return TotalSec_; }
    void TotalSec(std::int32_t value) { TotalSec_ = value; }
    QString strTitle() const { return strTitle_; }
    void strTitle(const QString& value) { strTitle_ = value; }
    QString strInfo() const { return strInfo_; }
    void strInfo(const QString& value) { strInfo_ = value; }
    // n of the waveform file "_wav" n ".tmp" in the program folder.
    std::int32_t WavFileNum() const { return WavFileNum_; }
    void WavFileNum(std::int32_t value) { WavFileNum_ = value; }
    // A waveform file is made so that the timeline can draw the sound.
    bool blWavRead() const { return blWavRead_; }
    void blWavRead(bool value) { blWavRead_ = value; }

    void CopyTo(PropertyObject& target) const override;
    // One cell, blWavRead; an empty cell (older files) keeps True.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    std::int32_t eFormat_ = 0;
    std::int32_t eSubFormat_ = 0;
    std::int32_t sampleRate_ = 0;
    std::int32_t BitRate_ = 0;
    bool bl16Bits_ = true;
    bool blStereo_ = false;
    std::int32_t SamplesCount_ = 0;
    std::int32_t Frames_ = 0;
    std::int32_t TotalSec_ = 0;
    QString strTitle_;
    QString strInfo_;
    bool blWavRead_ = true;
    std::int32_t WavFileNum_ = 0;
};
