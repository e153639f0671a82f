#include "platform/sound/PcmSource.h"

#include "platform/sound/ByteOrder.h"

#include <algorithm>

namespace sound {
namespace {

class WavePcmSource final : public PcmSource {
public:
    WavePcmSource(QByteArray payload, std::int32_t rate, std::int32_t channels, std::int32_t bits)
        : data_(std::move(payload)), format_{rate, channels}, bytesPerSample_(bits / 8),
          total_(data_.size() / (channels * bytesPerSample_)) {}

    PcmFormat Format() const override { return format_; }
    std::int32_t BitRate() const override { return bytesPerSample_ * 8; }
    std::int64_t TotalFrames() const override { return total_; }

    bool Seek(std::int64_t frame) override {
        pos_ = std::clamp<std::int64_t>(frame, 0, total_);
        return true;
    }

    std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
        const std::int64_t n = std::clamp<std::int64_t>(total_ - pos_, 0, frames);
        const std::int64_t count = n * format_.channels;
        qsizetype at = qsizetype(pos_ * format_.channels * bytesPerSample_);
        for (std::int64_t i = 0; i < count; ++i, at += bytesPerSample_) {
            // 8-bit samples are unsigned around 128.
            out[i] = bytesPerSample_ == 1 ? std::int16_t((std::uint8_t(data_[at]) - 128) * 256)
                                          : std::int16_t(le16(data_, at));
        }
        pos_ += n;
        return n;
    }

private:
    QByteArray data_;
    PcmFormat format_;
    std::int32_t bytesPerSample_;
    std::int64_t total_;
    std::int64_t pos_ = 0;
};

} // namespace

std::unique_ptr<PcmSource> OpenPcmSource(QByteArray payload, std::int32_t sampleRate,
                                         std::int32_t channels, std::int32_t bitsPerSample) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        (bitsPerSample != 8 && bitsPerSample != 16))
        return nullptr;
    return std::make_unique<WavePcmSource>(std::move(payload), sampleRate, channels, bitsPerSample);
}

} // namespace sound
