#pragma once

#include <QByteArray>

#include <cstdint>

// One MP3 audio tag of an FLV movie.
struct MovieAudioBlock {
    // Samples of the MPEG audio frames of Data, up to the first that cannot be read (per frame
    // 384, 576 or 1152; 0 when Data does not start with a frame header).
    std::int32_t SampleCount = 0;
    // The tag's time stamp in milliseconds.
    std::int32_t Time = 0;
    // The tag data without its first byte.
    QByteArray Data;
};
