#pragma once

#include <cstdint>

class clsCSV;

// A colour held as three bytes, as the symbols keep their transparent and text colours. As one
// Long it has red in the low byte; writing a Long ignores its high byte.
struct RgbBytes {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    std::int32_t Rgb() const { return red | (green << 8) | (blue << 16); }
    void Rgb(std::int32_t value) {
        red = static_cast<std::uint8_t>(value & 0xFF);
        green = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        blue = static_cast<std::uint8_t>((value >> 16) & 0xFF);
    }

    // Three cells red, green, blue (0 to 255), moving right between them; the cursor is left on
    // the blue cell.
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;
};
