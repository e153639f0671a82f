#pragma once

#include <cstdint>

// A MATRIX as the writer stores it and the bit reader returns it. A point maps to
// x' = ScaleX x + RotateSkew1 y + TranslateX, y' = RotateSkew0 x + ScaleY y + TranslateY.
struct SWFMatrix {
    std::int32_t ScaleX = 0x10000; // 16.16 fixed point
    std::int32_t ScaleY = 0x10000;
    std::int32_t RotateSkew0 = 0; // 16.16 fixed point
    std::int32_t RotateSkew1 = 0;
    std::int32_t TranslateX = 0; // twips
    std::int32_t TranslateY = 0;

    friend bool operator==(const SWFMatrix&, const SWFMatrix&) = default;
};
