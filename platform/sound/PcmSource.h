#pragma once

#include "platform/sound/AudioSink.h"
#include "platform/sound/FileRange.h"

#include <cstdint>
#include <memory>

// A sound decoded as it plays: 16-bit samples from any frame on.
namespace sound {

class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual PcmFormat Format() const = 0;
    // Kbit/s of the first frame of compressed sound; bits per sample of PCM.
    virtual std::int32_t BitRate() const { return 16; }
    // Sample frames (samples per channel) of the whole sound.
    virtual std::int64_t TotalFrames() const = 0;
    // Moves to `frame` (0 to TotalFrames()); false when the data cannot be read there.
    virtual bool Seek(std::int64_t frame) = 0;
    // Decodes up to `frames` frames into `out`; fewer only at the end of the data.
    virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
};

// Both read their stretch of the file as they play.

// Uncompressed little-endian PCM of 8 (unsigned) or 16 bits in one or two channels, as the
// payload of a WAVE file's "data" chunk; a partial frame at the end is left out. Null for any
// other layout, a rate that is not positive or a file that cannot be opened.
std::unique_ptr<PcmSource> OpenPcmSource(const FileRange& payload, std::int32_t sampleRate,
                                         std::int32_t channels, std::int32_t bitsPerSample);

// An MPEG audio stream, decoded by libmpg123 with every frame counted (no gapless trimming), as
// Mp3Decoder decodes it whole. Null when the stretch holds no frame libmpg123 accepts.
std::unique_ptr<PcmSource> OpenMp3Source(const FileRange& stream);

} // namespace sound
