#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// VideoFrame (code 61): one frame of a video stream. A frame holds either its own data (the FLV
// reader's frames) or a reference to another frame's data (what a movie writes for each frame it
// shows), never both. A reference shares the bytes instead of copying them, and keeps them alive
// for as long as the frame lives.
class clsSWFTagVideoFrame : public SWFTag {
public:
    std::int32_t TagNum() const override { return 61; }
    // Character ID of the stream.
    std::int32_t VideoID() const { return VideoID_; }
    void VideoID(std::int32_t value) { VideoID_ = value; }
    // Frame number within the stream.
    std::int32_t FrameNum() const { return FrameNum_; }
    void FrameNum(std::int32_t value) { FrameNum_ = value; }
    // The own data (empty while the frame has none); setting it drops a reference.
    QByteArray bufVideo() const { return blOwnData_ ? own_ : QByteArray(); }
    void bufVideo(const QByteArray& bytes);
    bool blOwnData() const { return blOwnData_; }
    // The first byte of the frame's data, own or referenced; none without data.
    const char* pVideo() const;
    // The length of the frame's data, own or referenced.
    std::int32_t VideoSize() const;

    // The own data becomes a copy of n (at least 1) bytes from `data`.
    void CopyBufVideo(const void* data, std::int32_t n);
    // A frame of stream `videoID` with this frame's number, referring to this frame's data.
    std::shared_ptr<clsSWFTagVideoFrame> RefCopy(std::int32_t videoID) const;

    // Short header up to 58 data bytes, long beyond.
    void Save() override;

private:
    std::int32_t VideoID_ = 0;
    std::int32_t FrameNum_ = 0;
    QByteArray own_;
    bool blOwnData_ = false;
    QByteArray referenced_;
};
