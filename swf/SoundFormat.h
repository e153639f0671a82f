#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What the sound tags read of a sound symbol's properties.
struct SoundFormat {
    std::int32_t eFormat = 0;    // 2 MP3, 3 uncompressed little-endian PCM, 15 device sound
    std::int32_t eSubFormat = 0; // 3 plain MP3 file, 4 RIFF WAVE, 5 RIFF MP3 (MP3 only)
    std::int32_t sampleRate = 0;
    std::int32_t BitRate = 0; // PCM: bits per sample * sampling rate
    std::int32_t SamplesCount = 0;
    bool bl16Bits = true;
    bool blStereo = false;

    // The fields of any sound property object that has the getters of these names.
    template <class SoundProperty>
    static SoundFormat Of(const SoundProperty& p) {
        return {p.eFormat(),      p.eSubFormat(), p.sampleRate(), p.BitRate(),
                p.SamplesCount(), p.bl16Bits(),   p.blStereo()};
    }
};

// The 2-bit SWF rate code of a sampling rate: 0 up to 8000 Hz (5.5 kHz), 1 up to 16000 (11 kHz),
// 2 up to 32000 (22 kHz), 3 above.
std::int32_t SoundRateCode(std::int32_t sampleRate);

// The sound data a definition or a stream carries, read again from the sound file: the MP3 stream
// without tags (format 2), the RIFF data payload (format 3), the whole file (anything else). A
// missing file raises error 53; a file without readable sound data raises error 75 naming it.
QByteArray LoadSoundData(const SoundFormat& format, const QString& path, const QString& source);
