/*
 * Holds the shared bitmap helpers. They cover header serialisation, the size cap, a builder for
 * empty bottom-up bitmaps with a grey table, and DibToRgb32, which turns a header and its rows
 * into top-down opaque RGB. MakeBottomUpDib records the colour count but leaves the entries zero,
 * so SetGreyTable or the caller fills them before DibToRgb32 reads them.
 */
#include "platform/image/Dib.h"

#include "core/HugePages.h"

#include <algorithm>
#include <cmath>

namespace image {

// Fields are read at fixed offsets whatever biSize says; the caller supplies 40 readable bytes.
BITMAPINFOHEADER BITMAPINFOHEADER::Read(const std::uint8_t* p) {
    BITMAPINFOHEADER h;
    h.biSize = ReadU32(p);
    h.biWidth = static_cast<std::int32_t>(ReadU32(p + 4));
    h.biHeight = static_cast<std::int32_t>(ReadU32(p + 8));
    h.biPlanes = ReadU16(p + 12);
    h.biBitCount = ReadU16(p + 14);
    h.biCompression = ReadU32(p + 16);
    h.biSizeImage = ReadU32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(ReadU32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(ReadU32(p + 28));
    h.biClrUsed = ReadU32(p + 32);
    h.biClrImportant = ReadU32(p + 36);
    return h;
}

// Writes the same 40-byte layout that Read parses, splitting the 16-bit fields by hand.
void BITMAPINFOHEADER::Write(std::uint8_t* p) const {
    WriteU32(p, biSize);
    WriteU32(p + 4, static_cast<std::uint32_t>(biWidth));
    WriteU32(p + 8, static_cast<std::uint32_t>(biHeight));
    p[12] = static_cast<std::uint8_t>(biPlanes);
    p[13] = static_cast<std::uint8_t>(biPlanes >> 8);
    p[14] = static_cast<std::uint8_t>(biBitCount);
    p[15] = static_cast<std::uint8_t>(biBitCount >> 8);
    WriteU32(p + 16, biCompression);
    WriteU32(p + 20, biSizeImage);
    WriteU32(p + 24, static_cast<std::uint32_t>(biXPelsPerMeter));
    WriteU32(p + 28, static_cast<std::uint32_t>(biYPelsPerMeter));
    WriteU32(p + 32, biClrUsed);
    WriteU32(p + 36, biClrImportant);
}

std::uint8_t MaskScale(std::uint32_t v, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    // The factor is rounded to a float before multiplying. For example, v AND mask of 0x0400 under
    // mask 0x7C00 gives 1024 × 255 / 31744 ≈ 8.23, so 8; the full field gives 255.
    const float f = static_cast<float>(255.0 / static_cast<double>(mask));
    const double c = std::nearbyint(static_cast<double>(f) * static_cast<double>(v & mask));
    return static_cast<std::uint8_t>(std::min(c, 255.0));
}

bool SizeAllowed(std::int64_t width, std::int64_t rows, std::int64_t maxPixels) {
    // Each side is at most 65535, so width * rows stays well inside 64 bits before it is compared.
    return width >= 1 && rows >= 1 && width <= kMaxSide && rows <= kMaxSide &&
           width * rows <= maxPixels;
}

DecodedDib MakeBottomUpDib(std::int64_t width, std::int64_t rows, int bitCount, int entries,
                           bool zeroRows) {
    const std::int64_t stride = DibStride(bitCount, width);
    BITMAPINFOHEADER header;
    header.biSize = kInfoHeaderSize;
    header.biWidth = static_cast<std::int32_t>(width);
    header.biHeight = static_cast<std::int32_t>(rows);
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(bitCount);
    header.biSizeImage = static_cast<std::uint32_t>(stride * rows);
    header.biClrUsed = static_cast<std::uint32_t>(entries);
    DecodedDib dib;
    // The table is 4 bytes an entry after the 40-byte header and zero until filled; 256 entries
    // make info 1064 bytes.
    dib.info = QByteArray(kInfoHeaderSize + 4 * entries, '\0');
    header.Write(reinterpret_cast<std::uint8_t*>(dib.info.data()));
    const auto size = static_cast<qsizetype>(stride * rows);
    // Left uninitialised so a decoder that writes every row pays for no clearing.
    dib.bits = QByteArray(size, Qt::Uninitialized);
    // A photograph's picture is tens of megabytes, each page written first by the decoder.
    AdviseHugePages(dib.bits.constData(), static_cast<std::size_t>(size));
    // The fill comes after the advice, so the pages are first touched with the advice in place.
    if (zeroRows)
        dib.bits.fill('\0');
    return dib;
}

void SetGreyTable(DecodedDib& dib) {
    // Needs a 40-byte header followed by room for 256 entries, as MakeBottomUpDib gives with
    // entries 256; the fourth byte of each entry is left as it is.
    auto* table = reinterpret_cast<std::uint8_t*>(dib.info.data()) + kInfoHeaderSize;
    for (int i = 0; i < 256; ++i)
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<std::uint8_t>(i);
}

std::optional<Rgb32Image> DibToRgb32(QByteArrayView info, QByteArrayView bits) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(info.data());
    if (info.size() < 4)
        return std::nullopt;
    std::int64_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    qsizetype entrySize = 4;
    qsizetype tableOffset = kInfoHeaderSize;
    // A core header is taken only when its size field says 12; anything else needs 40 bytes and is
    // read as an info header, whatever its biSize.
    if (ReadU32(p) == kCoreHeaderSize && info.size() >= kCoreHeaderSize) {
        width = static_cast<std::int16_t>(ReadU16(p + 4));
        height = static_cast<std::int16_t>(ReadU16(p + 6));
        bitCount = ReadU16(p + 10);
        entrySize = 3;
        tableOffset = kCoreHeaderSize;
    } else if (info.size() >= kInfoHeaderSize) {
        const BITMAPINFOHEADER h = BITMAPINFOHEADER::Read(p);
        width = h.biWidth;
        height = h.biHeight;
        bitCount = h.biBitCount;
        compression = h.biCompression;
    } else {
        return std::nullopt;
    }
    const std::int64_t rows = DibRows(height);
    if (!SizeAllowed(width, rows, kMaxPixels))
        return std::nullopt;
    // Run-length rows are refused here, so they must be expanded first, as ReadBmp does.
    const bool masked = compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32);
    if (compression != BI_RGB && !masked)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return std::nullopt;
    const std::int64_t stride = DibStride(bitCount, width);
    if (bits.size() < stride * rows)
        return std::nullopt;
    std::uint32_t masks[3] = {0, 0, 0};
    // Masks follow the header directly, in red, green, blue order; a core header keeps compression
    // 0 and never reaches this.
    if (masked) {
        if (info.size() < tableOffset + 12)
            return std::nullopt;
        for (int i = 0; i < 3; ++i)
            masks[i] = ReadU32(p + tableOffset + 4 * i);
    }
    // The entry count comes from the bytes present, not from biClrUsed: info of 1064 bytes holds
    // 256 entries.
    const qsizetype entries = (info.size() - tableOffset) / entrySize;
    auto entry = [&](std::uint32_t index) -> std::uint32_t {
        if (static_cast<qsizetype>(index) >= entries)
            return 0xFF000000u;
        const std::uint8_t* e = p + tableOffset + index * entrySize;
        return 0xFF000000u | (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
    };

    Rgb32Image out;
    out.width = static_cast<std::int32_t>(width);
    out.height = static_cast<std::int32_t>(rows);
    out.pixels.resize(static_cast<std::size_t>(width * rows));
    const auto* src = reinterpret_cast<const std::uint8_t*>(bits.data());
    for (std::int64_t y = 0; y < rows; ++y) {
        // Row y from the top.
        const std::uint8_t* row = src + (height > 0 ? rows - 1 - y : y) * stride;
        std::uint32_t* dst = out.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t c = 0;
            switch (bitCount) {
            // Pixel 0 is the byte's bit 7.
            case 1: c = entry((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: c = entry((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15); break;
            case 8: c = entry(row[x]); break;
            case 16: {
                const std::uint32_t v = ReadU16(row + 2 * x);
                if (masked)
                    c = 0xFF000000u | (std::uint32_t{MaskScale(v, masks[0])} << 16) |
                        (std::uint32_t{MaskScale(v, masks[1])} << 8) | MaskScale(v, masks[2]);
                else
                    c = 0xFF000000u | (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) |
                        ((v & 31) << 3);
                break;
            }
            case 24: {
                const std::uint8_t* q = row + 3 * x;
                c = 0xFF000000u | (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
                break;
            }
            default: {
                const std::uint8_t* q = row + 4 * x;
                if (masked) {
                    const std::uint32_t v = ReadU32(q);
                    c = 0xFF000000u | (std::uint32_t{MaskScale(v, masks[0])} << 16) |
                        (std::uint32_t{MaskScale(v, masks[1])} << 8) | MaskScale(v, masks[2]);
                } else {
                    c = 0xFF000000u | (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) |
                        q[0];
                }
                break;
            }
            }
            dst[x] = c;
        }
    }
    return out;
}

} // namespace image
