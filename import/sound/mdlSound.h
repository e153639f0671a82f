#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// RIFF sound files and the headers of MLD and SMAF files. Every walk stops at the end of its
// data: chunk and tag sizes are checked against the bytes there are, and a payload that claims
// more than the file holds is cut to what it holds.
namespace mdlSound {

// Header of an MLD (MFi) file; fields not found stay empty or 0.
struct MldHeader {
    QString Title;
    std::int32_t Source = 0;
    QString Version; // "#0.0" of the stored integer / 100 ("0300" -> "3.0")
    QString Date;
    QString Copyright;
    QString Protection;
};

// Content texts of a SMAF file.
struct MmfHeader {
    QString Title;     // "ST"
    QString Copyright; // "CR"
    QString Artist;    // "AN"
    QString Lyricist;  // "WW"
    QString Composer;  // "SW"
    QString Arranger;  // "AW"
    QString Vendor;    // "VN"
};

// Format tags of a WAVE file's "fmt " chunk that sound import and playback take.
inline constexpr std::int16_t kWaveFormatPcm = 1;
inline constexpr std::int16_t kWaveFormatMpegLayer3 = 0x55;

// The "fmt " chunk of a RIFF "WAVE" file.
struct WaveFormat {
    std::int16_t formatTag = 0;
    std::int32_t channels = 0;
    std::int32_t sampleRate = 0;
    std::int32_t bitsPerSample = 0;
};

// The "fmt " chunk of a RIFF "WAVE" file; nothing without one of at least 16 bytes.
std::optional<WaveFormat> ReadWaveFormat(QByteArrayView riff);

// Replaces `data` with the payload of the first "data" chunk of a RIFF "WAVE" or "RMP3" file
// (opened read-only). False, with `data` unchanged, when the file cannot be read, is no such
// file, or has no data chunk or an empty one.
bool ReadWaveData(const QString& path, QByteArray& data);

// The format tag of a RIFF "WAVE" file's "fmt " chunk; -1 for any other file, an unreadable one
// or one without that chunk.
std::int16_t GetWaveFormatTag(const QString& path);

// The index of the first payload byte of the "data" chunk of a RIFF "WAVE" file held in `data`,
// with `length` set to the payload's size (cut to the bytes there are); 0, `length` unchanged,
// when the data is not such a file or has no data chunk.
std::int32_t FindWaveDataChunk(const QByteArray& data, std::int32_t& length);

// The header of an MLD file ("melo"); the empty record for another file. A missing file raises
// error 53; an empty one shows the read error and gives the empty record.
MldHeader ReadMldHeader(const QString& path);
MldHeader ParseMldHeader(QByteArrayView data);

// The content texts of a SMAF file ("MMMD"); the empty record for another file. Errors as
// ReadMldHeader.
MmfHeader ReadMmfHeader(const QString& path);
MmfHeader ParseMmfHeader(QByteArrayView data);

} // namespace mdlSound
