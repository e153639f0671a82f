/*
 * Draws dotted vertical and horizontal lines into a QImage, pixel by pixel. Each public call
 * converts the colour through SysColor once. dots then walks the n positions along the axis and
 * hands each position of the right parity to put. put clips to the image and either stores the
 * colour or XORs its RGB bits into the pixel already there. The short overloads draw without XOR.
 */
#include "ui/widgets/mdlMsimg32.h"

#include "ui/widgets/SysColor.h"

#include <QImage>

namespace mdlMsimg32 {
namespace {

// Dots along one axis: `along` steps from `from` over n pixels, `across` is the other coordinate.
template <typename SetPixel>
void dots(std::int32_t from, std::int32_t across, std::int32_t n, SetPixel set) {
    const std::int64_t step = n > 0 ? 1 : -1;
    // Widening to 64 bits lets -n and from + i * step hold even for n = INT32_MIN without
    // overflow.
    const std::int64_t count = n > 0 ? std::int64_t(n) : -std::int64_t(n);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t along = from + i * step;
        // Testing the parity of the sum keeps neighbouring lines in one checkerboard. For x = 3
        // with y running from 0, the dots fall on y = 1, 3, 5. A negative odd sum gives -1 here,
        // so it is skipped as well.
        if ((along + across) % 2 == 0)
            set(along);
    }
}

void put(QImage& dc, std::int64_t x, std::int64_t y, QRgb rgb, bool xorMix) {
    if (x >= 0 && y >= 0 && x < dc.width() && y < dc.height())
        dc.setPixel(int(x), int(y), xorMix ? dc.pixel(int(x), int(y)) ^ (rgb & 0x00FFFFFFu) : rgb);
}

} // namespace

void DrawDotLineV(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n,
                  std::uint32_t colour) {
    DrawDotLineV(dc, x, y, n, colour, false);
}

void DrawDotLineH(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n,
                  std::uint32_t colour) {
    DrawDotLineH(dc, x, y, n, colour, false);
}

void DrawDotLineV(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour,
                  bool xorMix) {
    const QRgb rgb = SysColor::ToQColor(colour).rgb();
    dots(y, x, n, [&](std::int64_t yy) { put(dc, x, yy, rgb, xorMix); });
}

void DrawDotLineH(QImage& dc, std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t colour,
                  bool xorMix) {
    const QRgb rgb = SysColor::ToQColor(colour).rgb();
    dots(x, y, n, [&](std::int64_t xx) { put(dc, xx, y, rgb, xorMix); });
}

} // namespace mdlMsimg32
