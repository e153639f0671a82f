#pragma once

#include <cstdint>

// A definition that is written only once something placed or exported it (shapes, static
// texts); the movie builder counts the placements.
class SWFPlaceCounted {
public:
    virtual ~SWFPlaceCounted() = default;
    virtual std::int32_t PlaceCnt() const = 0;
    virtual void PlaceCnt(std::int32_t count) = 0;
};
