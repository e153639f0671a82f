#pragma once

#include <cstdint>

// The plane's point and rectangle records. Screen convention: x grows to the right, y downwards.

// A point of two Singles, x then y.
struct PointF {
    float x = 0;
    float y = 0;

    friend bool operator==(const PointF&, const PointF&) = default;
};

// A whole-pixel point (32-bit coordinates).
struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const POINT&, const POINT&) = default;
};

// A whole-pixel rectangle: left, top, right, bottom.
struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const RECT&, const RECT&) = default;
};
