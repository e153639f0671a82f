#pragma once

#include <cstdint>

class QImage;

// Dotted lines set pixel by pixel, whatever the drawing mode: the tree lines of grids and the
// dotted guides of the forms.
namespace mdlMsimg32 {

// Sets to `colour` (RGB, red in the low byte) the pixels (x, y') for which x + y' is even, y'
// running from y to y + n - 1 (n > 0) or from y down to y + n + 1 (n < 0); nothing for n = 0.
// Pixels outside the picture are skipped.
void DrawDotLineV(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour);

// The same along x: the pixels (x', y) with x' + y even.
void DrawDotLineH(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour);

// The same through the XOR mix: each dot is XORed with the colour (white inverts it).
void DrawDotLineV(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour,
                  bool xorMix);
void DrawDotLineH(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour,
                  bool xorMix);

} // namespace mdlMsimg32
