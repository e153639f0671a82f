#pragma once

#include <QByteArray>

#include <cstdint>

// One entry of an FLV movie's frame table: one video tag, or the placeholder entry 0 of a movie
// whose first video tag does not start at time 0.
struct MovieFrame {
    // The tag's frame type is 1 (key frame).
    bool blKeyFrame = false;
    // The tag's time stamp in milliseconds.
    std::int32_t Time = 0;
    // The entry's index: the frame number of the VideoFrame tag made from it.
    std::int32_t FrameNum = 0;
    // The VideoFrame payload: the tag data after its first byte (and after the adjustment byte of
    // On2 VP6); empty for the placeholder.
    QByteArray VideoData;
};
