#pragma once

#include "core/mdlMain.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Reading a sound file into a sound symbol's properties, and the waveform file the timeline draws.
namespace mdlMain {

// What the readers learn of a file, under the names of the sound properties they fill.
struct SoundFileInfo {
    std::int32_t eFormat = 0;    // 2 MP3, 3 uncompressed PCM, 15 the MIDI family
    std::int32_t eSubFormat = 0; // 0 SMF, 1 MFi, 2 SMAF, 3 MP3, 4 Riff WAVE, 5 Riff MP3, 6 PCM
    std::int32_t sampleRate = 0;
    std::int32_t BitRate = 0; // MP3: kbit/s; PCM: bits per sample * sampling rate
    std::int32_t SamplesCount = 0;
    std::int32_t Frames = 0;
    std::int32_t TotalSec = 0;
    bool bl16Bits = false;
    bool blStereo = false;
    QString strTitle;
    QString strInfo;
};

// MP3, RIFF-wrapped MP3 and PCM WAVE files. Nothing, without a message, for a file that cannot be
// read or holds no MPEG audio; nothing after a message for a WAVE file the movie cannot carry
// (not PCM, other than 8 or 16 bits, more than two channels). A sampling rate the movie cannot
// hold only warns.
std::optional<SoundFileInfo> ReadWaveFileInfo(const QString& path);

// The MIDI family by lower-case extension: "mid" (SMF), "mld" (MFi), anything else SMAF. Only
// the format codes, SamplesCount (SMF: its length in ticks), strTitle and strInfo are set. Nothing
// for an SMF file without a length; a missing MLD or SMAF file raises error 53.
std::optional<SoundFileInfo> ReadMidiFileInfo(const QString& path, const QString& extension);

// Fills the sound properties from ReadWaveFileInfo; true when they were filled.
template <class SoundProperty>
bool ReadWaveInfo(SoundProperty& p, const QString& path) {
    const auto info = ReadWaveFileInfo(path);
    if (!info)
        return false;
    p.eFormat(info->eFormat);
    p.eSubFormat(info->eSubFormat);
    p.sampleRate(info->sampleRate);
    p.BitRate(info->BitRate);
    p.TotalSec(info->TotalSec);
    p.blStereo(info->blStereo);
    p.SamplesCount(info->SamplesCount);
    p.Frames(info->Frames);
    p.bl16Bits(info->bl16Bits);
    p.strTitle(info->strTitle);
    p.strInfo(info->strInfo);
    return true;
}

// Fills the sound properties from ReadMidiFileInfo; rate, channels and sample size stay as they
// are (a device sound's definition takes fixed values).
template <class SoundProperty>
bool ReadMidiInfo(SoundProperty& p, const QString& path, const QString& extension) {
    const auto info = ReadMidiFileInfo(path, extension);
    if (!info)
        return false;
    p.eFormat(info->eFormat);
    p.eSubFormat(info->eSubFormat);
    p.SamplesCount(info->SamplesCount);
    p.strTitle(info->strTitle);
    p.strInfo(info->strInfo);
    return true;
}

// Writes the waveform file of a sound file: one unsigned byte per value, 128 = silence. PCM keeps
// its own rate (a stereo pair becomes its larger value); MP3 is decoded to mono at a quarter of
// its rate. Gives the file's number (WavFileCounter, which then advances), or 0 on failure, with
// the counter unchanged.
std::int32_t MakeWaveDisplayFile(const QString& soundPath, std::int32_t eFormat, bool bl16Bits,
                                 bool blStereo);

// The waveform file of a sound symbol's properties, when they ask for one; true when written.
template <class SoundProperty>
bool MakeWaveDisplayData(SoundProperty& p, const QString& soundPath) {
    if (!p.blWavRead())
        return false;
    const std::int32_t n = MakeWaveDisplayFile(soundPath, p.eFormat(), p.bl16Bits(), p.blStereo());
    if (n == 0)
        return false;
    p.WavFileNum(n);
    return true;
}

// The waveform values of 16-bit samples (v \ 256 + 128) and of 8-bit stereo pairs (the larger).
QByteArray WaveBytesFrom16(QByteArrayView samples);
QByteArray LargerOfPairs(QByteArrayView values);

} // namespace mdlMain
