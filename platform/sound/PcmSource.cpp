/*
 * Serves uncompressed WAVE sample data as a PcmSource, read from its stretch of the file as
 * playback asks. OpenPcmSource accepts only 8- or 16-bit mono or stereo data at a positive rate,
 * then opens the reader. WavePcmSource works in frames of channels times bytes per sample and
 * converts each read to signed 16-bit samples.
 */
#include "platform/sound/PcmSource.h"

#include "platform/sound/ByteOrder.h"

#include <algorithm>
#include <vector>

namespace sound {
namespace {

class WavePcmSource final : public PcmSource {
public:
    WavePcmSource(std::int32_t rate, std::int32_t channels, std::int32_t bits)
        : format_{rate, channels}, bytesPerSample_(bits / 8) {}

    bool Open(const FileRange& payload) {
        if (!file_.Open(payload))
            return false;
        // Only whole frames count: a stereo 16-bit payload of 1001 bytes gives 250 frames, and its
        // last byte is never played.
        total_ = payload.size / (format_.channels * bytesPerSample_);
        return true;
    }

    PcmFormat Format() const override { return format_; }
    std::int32_t BitRate() const override { return bytesPerSample_ * 8; }
    std::int64_t TotalFrames() const override { return total_; }

    bool Seek(std::int64_t frame) override {
        // A frame past the end lands at total_, where Read then returns 0.
        return file_.Seek(std::clamp<std::int64_t>(frame, 0, total_) * frameBytes());
    }

    std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
        // The frames left from the reader's position, capped at the request and never negative.
        const std::int64_t n =
            std::clamp<std::int64_t>(total_ - file_.Pos() / frameBytes(), 0, frames);
        bytes_.resize(size_t(n * frameBytes()));
        const std::int64_t got = file_.Read(bytes_.data(), n * frameBytes()) / frameBytes();
        const QByteArrayView data(bytes_.data(), qsizetype(got * frameBytes()));
        // For 8-bit data, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512. For 16-bit data,
        // each sample is read as little-endian.
        for (qsizetype i = 0, at = 0; at < data.size(); ++i, at += bytesPerSample_) {
            // 8-bit samples are unsigned around 128.
            out[i] = bytesPerSample_ == 1 ? std::int16_t((std::uint8_t(data[at]) - 128) * 256)
                                          : std::int16_t(le16(data, at));
        }
        // A partial frame read from a file that shrank is not played; the next read starts after
        // the whole ones.
        file_.Seek(file_.Pos() - file_.Pos() % frameBytes());
        return got;
    }

private:
    std::int64_t frameBytes() const { return std::int64_t(format_.channels) * bytesPerSample_; }

    FileRangeReader file_;
    PcmFormat format_;
    std::int32_t bytesPerSample_;
    std::int64_t total_ = 0;
    std::vector<char> bytes_;
};

} // namespace

std::unique_ptr<PcmSource> OpenPcmSource(const FileRange& payload, std::int32_t sampleRate,
                                         std::int32_t channels, std::int32_t bitsPerSample) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        (bitsPerSample != 8 && bitsPerSample != 16))
        return nullptr;
    auto source = std::make_unique<WavePcmSource>(sampleRate, channels, bitsPerSample);
    if (!source->Open(payload))
        return nullptr;
    return source;
}

} // namespace sound
