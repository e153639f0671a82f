#pragma once

#include <cstdint>

// A PlaceObject as the movie builder counts it: it places PlaceCnt consecutive definitions from
// PlaceID on (a vector symbol occupies several).
class SWFPlacement {
public:
    virtual ~SWFPlacement() = default;
    virtual std::int32_t PlaceID() const = 0;
    virtual std::int32_t PlaceCnt() const = 0;
};
