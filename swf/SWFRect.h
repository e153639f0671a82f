#pragma once

#include <cstdint>

// A RECT as the bit reader returns it (twips), in the order left, top, right, bottom; the file
// holds Xmin, Xmax, Ymin, Ymax.
struct SWFRect {
    std::int32_t Xmin = 0;
    std::int32_t Ymin = 0;
    std::int32_t Xmax = 0;
    std::int32_t Ymax = 0;

    friend bool operator==(const SWFRect&, const SWFRect&) = default;
};
