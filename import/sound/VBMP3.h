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

} // namespace VBMP3
