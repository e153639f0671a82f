#pragma once

#include <QByteArray>

#include <cstdint>

// One MP3 audio tag of an FLV movie.
struct MovieAudioBlock {
    // Samples of the MPEG audio frame at the start of Data (384, 576 or 1152; 0 when no frame
    // header is there).
    std::int32_t SampleCount = 0;
    // The tag's time stamp in milliseconds.
    std::int32_t Time = 0;
    // The tag data without its first byte.
    QByteArray Data;
};
