#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

// The layout of a device-independent bitmap as the decoders deliver it and the drawing and
// JPEG writing read it: a BITMAPINFOHEADER (or the 12-byte core header of old files), then the
// colour table (blue, green, red and a fourth byte per entry; three bytes per entry after a core
// header) or the three channel masks of a bit-field image, and the pixel rows, each padded to 4
// bytes, bottom-up when the height is positive.
namespace image {

// biCompression values.
inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

inline constexpr std::int32_t kInfoHeaderSize = 40;
inline constexpr std::int32_t kCoreHeaderSize = 12;

// A side of a SWF bitmap is at most 65535 pixels; no decoder delivers a larger one.
inline constexpr std::int64_t kMaxSide = 65535;
// The pixel count past which a decoder refuses an image (a 16384 x 16384 picture; 1 GiB at 32
// bits per pixel), so that a few bytes of a damaged file cannot ask for the whole memory.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

struct BITMAPINFOHEADER {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    // The 40 little-endian bytes at `p`.
    static BITMAPINFOHEADER Read(const std::uint8_t* p);
    void Write(std::uint8_t* p) const;
};

// Little-endian fields.
inline std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Bytes per pixel row: the row's bits rounded up to a multiple of 32, in bytes. 64-bit, so that
// no header field can make it wrap.
inline std::int64_t DibStride(std::int64_t bitCount, std::int64_t width) {
    return ((bitCount * width + 31) & ~std::int64_t{31}) / 8;
}

// |height|, 64-bit (the height of a top-down bitmap is negative).
inline std::int64_t DibRows(std::int32_t height) {
    return height < 0 ? -std::int64_t{height} : std::int64_t{height};
}

// A channel of a bit-field pixel scaled to 0 to 255 without shifting the field down: 255 / mask
// as a 32-bit float, times (v AND mask), rounded half to even. A mask of 0 gives 0.
std::uint8_t MaskScale(std::uint32_t v, std::uint32_t mask);

// True for a width, height and pixel count every decoder accepts: both sides from 1 to
// kMaxSide and at most `maxPixels` pixels.
bool SizeAllowed(std::int64_t width, std::int64_t rows, std::int64_t maxPixels);

// A decoded picture: the header with its colour table or masks, and the pixel rows.
struct DecodedDib {
    QByteArray info;
    QByteArray bits;
};

// A bottom-up bitmap of the size with a 40-byte header, `entries` colour entries (zero, filled by
// the caller) and rows of zeros, or uninitialised when `zeroRows` is false.
DecodedDib MakeBottomUpDib(std::int64_t width, std::int64_t rows, int bitCount, int entries,
                           bool zeroRows = true);

// Sets the first 256 colour entries after a 40-byte header to grey levels 0 to 255.
void SetGreyTable(DecodedDib& dib);

// A picture as opaque 0xFFRRGGBB values, rows top-down.
struct Rgb32Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// The colours of a bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit
// fields, after a 40-byte or a 12-byte header. A 16-bit pixel without bit fields is 5-5-5 with each
// field times 8; bit fields are scaled with MaskScale; the fourth byte of 32-bit pixels and of
// colour entries is not used; indices past the colour table give black. Nothing for any other
// layout or when the rows are shorter than the header says.
std::optional<Rgb32Image> DibToRgb32(QByteArrayView info, QByteArrayView bits);

} // namespace image
