#pragma once

#include <cstdint>

// A bitmap definition that a bitmap fill names: its character ID is read when the shape is
// saved, since a vector's bitmaps are renumbered as the vector is written.
class SWFBitmapCharacter {
public:
    virtual ~SWFBitmapCharacter() = default;
    virtual std::int32_t ID() const = 0;
};
