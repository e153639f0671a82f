#pragma once

#include "platform/player/SwfMovie.h"

#include <QImage>

#include <cstdint>
#include <memory>

// The pictures of a video stream, decoded with libavcodec: Sorenson H.263, Screen Video 1 and 2,
// VP6 and VP6 with alpha.
namespace player {

class VideoDecoder {
public:
    explicit VideoDecoder(std::shared_ptr<const VideoStream> stream);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The picture shown at frame `frame` (premultiplied ARGB32): the latest frame at or before
    // it, decoded after the frames before it; null when the codec cannot be decoded or that
    // frame is broken.
    QImage FrameAt(std::uint16_t frame);

    // False when no decoder of this program takes the stream's codec.
    bool Decodable() const;

private:
    struct Codec;
    bool Restart();
    bool Decode(const QByteArray& packet);

    std::shared_ptr<const VideoStream> stream_;
    std::unique_ptr<Codec> codec_;
    int decoded_ = -1; // the last frame number fed to the decoder
    QImage picture_;   // the picture after it
};

} // namespace player
