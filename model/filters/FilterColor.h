#pragma once

#include <QString>

#include <cstdint>

// A filter colour: three bytes, held blue, green, red. As an RGB value red is the lowest byte,
// green the second and blue the third; the highest byte of a value given is ignored.
struct FilterColor {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;

    std::int32_t RGB() const { return R + 256 * G + 65536 * B; }
    void RGB(std::int32_t value);

    // "#" and two upper-case hexadecimal digits each for red, green and blue ("#FFFF00").
    QString Text() const;

    // Each channel as this × sourceWeight + other × destinationWeight, rounded halves to even.
    FilterColor Morph(const FilterColor& other, double sourceWeight,
                      double destinationWeight) const;

    friend bool operator==(const FilterColor&, const FilterColor&) = default;
};
