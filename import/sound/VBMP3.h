#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// MPEG audio handled by the program itself: frame headers, the MP3 stream of a file, and the
// small helpers the sound panels share.
namespace VBMP3 {

// The text up to its first NUL; the whole text when it has none.
QString TrimNull(const QString& text);

// The length in bytes of the MPEG audio frame whose header starts at byte `o`, and through
// `samples` its samples per channel. A frame that cannot be read (no sync at `o`, a reserved
// layer, a free-format or bad bit rate, a reserved sampling rate, a header past the data) is
// invalid: length 0 and samples 0, and a walk over frames stops there. A length that reaches past
// the data is cut to the bytes left.
std::int32_t GetMP3FrameInfo(const QByteArray& data, std::int32_t o, std::int32_t& samples);

// Replaces `result` with the MP3 stream of the file: a plain MP3 file (sub-format 3) whole, any
// other sub-format the payload of its RIFF "data" chunk; ID3 tags and whatever precedes the first
// frame sync are removed. Empty when the file cannot be read or its tags claim more than it holds.
// A missing plain MP3 file raises the file-not-found error 53.
void LoadMP3Data(QByteArray& result, const QString& path, std::int32_t subFormat);

// a * c \ b, plus 1 when a * c is not a multiple of b: for positive values the quotient rounded
// up. Computed in 64 bits; a result beyond 32 bits is clamped. b = 0 raises error 11.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// A count of 1/u seconds as "m:s.ff" (no leading zero on the seconds; "1:5.12" for 6512/100);
// the decimals have 2 digits for u = 100, 3 for 1000, else 1, and none when u < 10.
QString FormatTimeText(std::int32_t n, std::int32_t u);

// Playback of one open sound file: a plain MP3 file, a RIFF MP3 file, or a WAVE file of 8- or
// 16-bit PCM or MPEG audio. Positions are samples per channel at the file's rate, counting every
// MPEG frame. States: 0 stopped, 1 playing, 2 paused; the end of the data stops playback.

// What vbmp3_open learns of a file. For PCM both texts read "WAVE_FORMAT_PCM"; for MPEG audio
// they are empty.
struct InputInfo {
    QString trackName;
    QString artistName;
    std::int32_t channels = 0;
    std::int32_t bitRate = 0; // kbit/s of the first frame; PCM: bits per sample
    std::int32_t samplingRate = 0;
    std::int32_t totalSec = 0;
};

// Start-up and exit of the player.
void vbmp3_init();
void vbmp3_free();
// Opens `path` for playback, stopped at sample 0, closing the file open before; false when the
// file is none of the kinds above.
bool vbmp3_open(const QString& path, InputInfo& info);
void vbmp3_close();
bool vbmp3_play(); // from sample 0
bool vbmp3_pause();
bool vbmp3_restart();
bool vbmp3_stop(); // the position stays where playback stopped
std::int32_t vbmp3_getState();
bool vbmp3_setPlaySamples(std::int64_t samples);
std::int64_t vbmp3_getPlaySamples();
// Volume of the left and right channel in percent, 0 to 100.
bool vbmp3_setSoftVolume(std::int32_t left, std::int32_t right);

} // namespace VBMP3
