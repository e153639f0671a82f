#pragma once

#include <cstdint>

// What a movie symbol's property object asks of the FLV movie loaded for it. The reader itself
// (clsMovie) lives above the SWF writer, whose buffer and bit reader it reads with; the property
// object holds it through this interface and shares it with its copies.
class LoadedMovie {
public:
    virtual ~LoadedMovie() = default;

    // 1 once a file with the extension "flv" was given to the reader.
    virtual std::int32_t MovieType() const = 0;
    // Pixels.
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t height() const = 0;
    // Frames per second.
    virtual float FrameRate() const = 0;
    virtual std::int32_t CodecID() const = 0;
    virtual std::int32_t FrameCount() const = 0;
};
