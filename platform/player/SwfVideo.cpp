/*
 * Decodes the frames of one video stream with libavcodec into premultiplied ARGB32 pictures for
 * the player. FrameAt finds the stored frame at or before the frame asked for and feeds the
 * decoder every frame from the last one it decoded up to that one, because each picture builds on
 * the ones before it. Asking for an earlier frame tears the codec down through Restart and decodes
 * again from the stream's first frame. Decode sends one packet, takes one picture back and
 * converts it with ToImage. decoded_ and picture_ remember the last frame fed and its picture, so
 * a repeated request is answered without decoding.
 */
#include "platform/player/SwfVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

#include <QtGlobal>

#include <algorithm>

namespace player {
namespace {

// Maps the stream's codec number to a libavcodec decoder ID. Any number not listed gives
// AV_CODEC_ID_NONE, which Decodable treats as having no decoder.
AVCodecID CodecOf(std::uint8_t codec) {
    switch (codec) {
    case 2:
        return AV_CODEC_ID_FLV1;
    case 3:
        return AV_CODEC_ID_FLASHSV;
    case 4:
        return AV_CODEC_ID_VP6F;
    case 5:
        return AV_CODEC_ID_VP6A;
    case 6:
        return AV_CODEC_ID_FLASHSV2;
    default:
        return AV_CODEC_ID_NONE;
    }
}

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// A decoded frame as a premultiplied ARGB32 picture: 4:2:0 pictures (with alpha, for VP6 with
// alpha) through the studio-range BT.601 matrix, Screen Video's BGR rows as they are.
QImage ToImage(const AVFrame* f) {
    const int w = f->width, h = f->height;
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const auto format = AVPixelFormat(f->format);
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVA420P) {
        const bool alpha = format == AV_PIX_FMT_YUVA420P;
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* py = f->data[0] + std::ptrdiff_t(y) * f->linesize[0];
            // In 4:2:0 one chroma sample covers a 2x2 block of pixels, so the chroma rows and
            // columns are indexed by y / 2 and x / 2.
            const std::uint8_t* pu = f->data[1] + std::ptrdiff_t(y / 2) * f->linesize[1];
            const std::uint8_t* pv = f->data[2] + std::ptrdiff_t(y / 2) * f->linesize[2];
            const std::uint8_t* pa =
                alpha ? f->data[3] + std::ptrdiff_t(y) * f->linesize[3] : nullptr;
            for (int x = 0; x < w; ++x) {
                // Works in fixed point scaled by 256. With Y 16 and U and V both 128, c, d and e
                // are 0, so each channel is (0 + 128) >> 8 = 0 (black). With Y 235, c is 65262 and
                // each channel is (65262 + 128) >> 8 = 255 (white).
                const int c = 298 * (py[x] - 16), d = pu[x / 2] - 128, e = pv[x / 2] - 128;
                const QRgb rgb = qRgba(Clamp255((c + 409 * e + 128) >> 8),
                                       Clamp255((c - 100 * d - 208 * e + 128) >> 8),
                                       Clamp255((c + 516 * d + 128) >> 8), pa ? pa[x] : 255);
                // The image format is premultiplied, so the alpha from the fourth plane has to be
                // applied to the colour channels here.
                row[x] = qPremultiply(rgb);
            }
        }
        return image;
    }
    if (format == AV_PIX_FMT_BGR24) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* p = f->data[0] + std::ptrdiff_t(y) * f->linesize[0];
            for (int x = 0; x < w; ++x)
                row[x] = qRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
        }
        return image;
    }
    // Any other pixel format gives a null image, and Decode reports that as a failed frame.
    return {};
}

} // namespace

// Owns the libavcodec objects of one decoding run. Restart drops a partly built Codec through this
// destructor when an allocation or the open fails.
struct VideoDecoder::Codec {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    ~Codec() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
};

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoStream> stream) : stream_(std::move(stream)) {
    // A broken frame draws nothing; the decoder's own report of it is not wanted on the console.
    av_log_set_level(AV_LOG_QUIET);
    if (!Decodable())
        qWarning("video stream of codec %d: no decoder for it, its frames are not drawn",
                 int(stream_->codec));
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Decodable() const {
    const AVCodecID id = CodecOf(stream_->codec);
    return id != AV_CODEC_ID_NONE && avcodec_find_decoder(id) != nullptr;
}

// Clears the codec, decoded_ and picture_ before anything else. A failure therefore leaves no
// codec, and the next FrameAt tries again from the start.
bool VideoDecoder::Restart() {
    codec_.reset();
    decoded_ = -1;
    picture_ = QImage();
    const AVCodec* decoder = avcodec_find_decoder(CodecOf(stream_->codec));
    if (!decoder)
        return false;
    auto c = std::make_unique<Codec>();
    c->context = avcodec_alloc_context3(decoder);
    c->packet = av_packet_alloc();
    c->frame = av_frame_alloc();
    if (!c->context || !c->packet || !c->frame)
        return false;
    c->context->width = stream_->width;
    c->context->height = stream_->height;
    // With a single thread, the picture for a packet can be received right after that packet is
    // sent, which is what Decode relies on.
    c->context->thread_count = 1;
    if (stream_->deblocking == 1)
        c->context->skip_loop_filter = AVDISCARD_ALL;
    if (avcodec_open2(c->context, decoder, nullptr) < 0)
        return false;
    codec_ = std::move(c);
    return true;
}

// The copy adds the padding as zero bytes, while the packet size leaves the padding out. The
// packet points into the local copy, so it is unreferenced straight after sending. Only one
// picture is received for each packet. Any error from receiving, including a request to send more
// input, counts as a failed frame.
bool VideoDecoder::Decode(const QByteArray& bytes) {
    // The decoder reads up to its padding past the end of a packet.
    QByteArray padded = bytes;
    padded.append(QByteArray(AV_INPUT_BUFFER_PADDING_SIZE, '\0'));
    AVPacket* packet = codec_->packet;
    packet->data = reinterpret_cast<std::uint8_t*>(padded.data());
    packet->size = int(bytes.size());
    const int sent = avcodec_send_packet(codec_->context, packet);
    av_packet_unref(packet);
    if (sent < 0)
        return false;
    const int got = avcodec_receive_frame(codec_->context, codec_->frame);
    if (got < 0)
        return false;
    picture_ = ToImage(codec_->frame);
    av_frame_unref(codec_->frame);
    return !picture_.isNull();
}

// Example with frames stored at 0, 5 and 10 and a request for 7: upper_bound gives 10 and stepping
// back gives 5. If frame 0 was decoded last, only frame 5 is fed. A request for 3 after that is
// less than 5, so the stream restarts and frames 0 and then... frame 0 is fed again. A request
// before the first stored frame returns null.
QImage VideoDecoder::FrameAt(std::uint16_t frame) {
    if (!Decodable())
        return {};
    // The frame shown: the latest one the stream holds at or before `frame`.
    auto it = stream_->frames.upper_bound(frame);
    if (it == stream_->frames.begin())
        return {};
    --it;
    if (it->first == decoded_)
        return picture_;
    // Pictures build on the ones before them: going back starts the stream again.
    if (!codec_ || it->first < decoded_)
        if (!Restart())
            return {};
    bool ok = false;
    auto f = decoded_ < 0 ? stream_->frames.begin()
                          : stream_->frames.upper_bound(std::uint16_t(decoded_));
    // decoded_ moves forward even when a frame fails, so no frame is fed twice. ok reflects only
    // the last frame fed.
    for (; f != std::next(it); ++f) {
        ok = Decode(f->second);
        decoded_ = f->first;
    }
    // A broken frame shows nothing; the frames after it decode as far as they can.
    return ok ? picture_ : QImage();
}

} // namespace player
