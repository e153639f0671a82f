#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// DefineVideoStream (code 60): an embedded video stream; a placement shows the VideoFrame whose
// number is its ratio.
class clsSWFTagDefineVideoStream : public SWFTag {
public:
    std::int32_t TagNum() const override { return 60; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    std::int32_t FrameCount() const { return FrameCount_; }
    void FrameCount(std::int32_t value) { FrameCount_ = value; }
    // 2 Sorenson H.263, 3 screen video, 4 On2 VP6, 5 On2 VP6 with alpha, 6 screen video 2; 0 for
    // a stream without frames.
    std::int32_t CodecID() const { return CodecID_; }
    void CodecID(std::int32_t value) { CodecID_ = value; }
    // Pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    bool blSmoothing() const { return blSmoothing_; }
    void blSmoothing(bool value) { blSmoothing_ = value; }

    // Always the long tag header (length 10).
    void Save() override;

private:
    std::int32_t ID_ = 0;
    std::int32_t FrameCount_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t CodecID_ = 0;
    bool blSmoothing_ = false;
};
