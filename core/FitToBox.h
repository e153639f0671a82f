#pragma once

#include <cstdint>

// Shrinks a picture size to fit a box keeping its aspect ratio, never enlarging: limited by the
// height when w * boxHeight < boxWidth * h, else by the width (integer arithmetic, truncating).
inline void FitToBox(std::int32_t& w, std::int32_t& h, std::int32_t boxWidth,
                     std::int32_t boxHeight) {
    const std::int64_t w64 = w;
    const std::int64_t h64 = h;
    if (w64 * boxHeight < boxWidth * h64) {
        if (h > boxHeight && h != 0) {
            w = static_cast<std::int32_t>(boxHeight * w64 / h64);
            h = boxHeight;
        }
    } else if (w > boxWidth && w != 0) {
        h = static_cast<std::int32_t>(boxWidth * h64 / w64);
        w = boxWidth;
    }
}
