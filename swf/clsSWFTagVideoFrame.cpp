/*
 * Keeps a video frame's own bytes or a shared reference to another frame's, and writes whichever
 * is in use.
 */
#include "swf/clsSWFTagVideoFrame.h"

#include "swf/mdlSWFTag.h"

// Own data replaces any reference, so the two never coexist.
void clsSWFTagVideoFrame::bufVideo(const QByteArray& bytes) {
    own_ = bytes;
    blOwnData_ = true;
    referenced_.clear();
}

// Null when the data in use is empty.
const char* clsSWFTagVideoFrame::pVideo() const {
    const QByteArray& data = blOwnData_ ? own_ : referenced_;
    return data.isEmpty() ? nullptr : data.constData();
}

std::int32_t clsSWFTagVideoFrame::VideoSize() const {
    return static_cast<std::int32_t>(blOwnData_ ? own_.size() : referenced_.size());
}

void clsSWFTagVideoFrame::CopyBufVideo(const void* data, std::int32_t n) {
    // A negative n gives empty data.
    bufVideo(QByteArray(static_cast<const char*>(data), n > 0 ? n : 0));
}

std::shared_ptr<clsSWFTagVideoFrame> clsSWFTagVideoFrame::RefCopy(std::int32_t videoID) const {
    auto frame = std::make_shared<clsSWFTagVideoFrame>();
    frame->VideoID_ = videoID;
    frame->FrameNum_ = FrameNum_;
    // QByteArray shares its bytes: nothing is copied, and the reference cannot outlive them.
    frame->referenced_ = blOwnData_ ? own_ : referenced_;
    return frame;
}

void clsSWFTagVideoFrame::Save() {
    using namespace mdlSWFTag;
    const QByteArray& data = blOwnData_ ? own_ : referenced_;
    // Four extra bytes hold the stream ID and the frame number: 100 data bytes give a 104-byte
    // body.
    SetTagHeader(TagNum(), static_cast<std::int32_t>(data.size()) + 4, false);
    SetBytes(2, VideoID_);
    SetBytes(2, FrameNum_);
    SetByteArray(data);
}
