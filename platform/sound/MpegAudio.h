#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// MPEG audio frames and streams as bytes. Every read is checked against the data.
namespace sound {

// The length in bytes of the MPEG audio frame whose header starts at byte `o`, and through
// `samples` its samples per channel (Layer I 384; Layer II 1152; Layer III 1152 in MPEG-1, 576 in
// MPEG-2 and 2.5). A frame that cannot be read (no sync at `o`, a reserved layer, a free-format or
// bad bit rate, a reserved sampling rate, a header past the data) is invalid: length 0 and
// samples 0. A length that reaches past the data is cut to the bytes left.
std::int32_t Mp3FrameLength(QByteArrayView data, std::int64_t o, std::int32_t& samples);

// The MP3 stream inside a file's bytes (or a RIFF payload): without a trailing ID3v1 tag, an
// appended ID3v2 tag (found by its footer), a leading ID3v2 tag and whatever precedes the first
// frame sync; when there is no sync, the last byte. Empty when nothing is left; nothing when a
// tag claims more bytes than the data holds.
std::optional<QByteArrayView> Mp3Stream(QByteArrayView data);

} // namespace sound
