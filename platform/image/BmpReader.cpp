/*
 * Parses a BMP file into the header-plus-table and pixel-row pair of DecodedDib. ReadBmp checks
 * the file header and reads either the 12-byte core header or an info header of 40 to 124 bytes.
 * It validates the bit count and compression, then copies any masks and the colour table after a
 * rebuilt 40-byte header. Run-length rows are expanded by expandRle into a zeroed buffer; other
 * rows are copied as stored. The rebuilt header is written into out.info last, after expansion has
 * changed its compression and image size.
 */
#include "platform/image/BmpReader.h"

#include <cstring>

namespace image {
namespace {

// The BITMAPFILEHEADER: the signature, file size, two reserved words and, at byte 10, the offset
// of the pixel rows.
constexpr qsizetype kFileHeaderSize = 14;

// Expands run-length encoded rows (4 or 8 bits per pixel, bottom-up) into `out`, which holds
// `rows` zeroed rows of `stride` bytes. Codes may fill a row's padding (some encoders compress
// whole padded rows), but false when they run past a row's bytes, past the last row or past the
// data, or the data ends before the end-of-bitmap code.
bool expandRle(const std::uint8_t* data, qsizetype size, bool rle4, std::int64_t rows,
               std::int64_t stride, std::uint8_t* out) {
    // At 4 bits two pixels share a byte, so a stride of 4 bytes holds 8 pixels; padding pixels
    // count, which is what lets codes fill a row's padding.
    const std::int64_t width = rle4 ? 2 * stride : stride; // pixels a row's bytes hold
    std::int64_t x = 0;
    std::int64_t y = 0;
    qsizetype pos = 0;
    // Writes one pixel at (x, y) and advances x. At 4 bits an even x takes the high nibble and an
    // odd x the low one, keeping the other nibble; bounds are checked before each run, not here.
    auto put = [&](std::uint8_t value) {
        std::uint8_t* row = out + y * stride;
        if (rle4) {
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(15 << shift)) | (value << shift));
        } else {
            row[x] = value;
        }
        ++x;
    };
    while (pos + 2 <= size) {
        const std::uint8_t count = data[pos];
        const std::uint8_t code = data[pos + 1];
        pos += 2;
        // An encoded run repeats the byte, or at 4 bits alternates its two nibbles: count 5 with
        // code 0x12 gives 1 2 1 2 1.
        if (count > 0) {
            if (y >= rows || x + count > width)
                return false;
            for (int i = 0; i < count; ++i)
                put(rle4 ? ((i % 2 == 0) ? code >> 4 : code & 15) : code);
            continue;
        }
        switch (code) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // move right and up
            // A delta may land exactly on width or rows; a later run or literal then fails its
            // check, while an end-of-bitmap code still succeeds.
            if (pos + 2 > size)
                return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            if (x > width || y > rows)
                return false;
            break;
        default: { // `code` literal pixels, padded to a 16-bit boundary
            // At 4 bits, 5 literal pixels take (5 + 1) / 2 = 3 bytes, and the skip below rounds
            // that up to 4 to keep the 16-bit alignment.
            const qsizetype bytes = rle4 ? (code + 1) / 2 : code;
            if (y >= rows || x + code > width || pos + bytes > size)
                return false;
            for (int i = 0; i < code; ++i)
                put(rle4 ? ((i % 2 == 0) ? data[pos + i / 2] >> 4 : data[pos + i / 2] & 15)
                         : data[pos + i]);
            pos += (bytes + 1) & ~qsizetype{1};
            break;
        }
        }
    }
    return false;
}

} // namespace

std::optional<DecodedDib> ReadBmp(QByteArrayView file, std::int64_t maxPixels) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(file.data());
    const qsizetype size = file.size();
    if (size < kFileHeaderSize + 4 || p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    const std::int64_t offBits = ReadU32(p + 10);
    const std::uint32_t headerSize = ReadU32(p + kFileHeaderSize);
    const bool core = headerSize == kCoreHeaderSize;
    // Accepts 12, 40, or 52 to 124 bytes; the longer headers begin with the same 40 fields as the
    // info header.
    if (!core && headerSize != kInfoHeaderSize && (headerSize < 52 || headerSize > 124))
        return std::nullopt;
    if (size < kFileHeaderSize + static_cast<qsizetype>(headerSize))
        return std::nullopt;
    const std::uint8_t* h = p + kFileHeaderSize;

    BITMAPINFOHEADER header;
    if (core) {
        header.biWidth = static_cast<std::int16_t>(ReadU16(h + 4));
        header.biHeight = static_cast<std::int16_t>(ReadU16(h + 6));
        header.biPlanes = ReadU16(h + 8);
        header.biBitCount = ReadU16(h + 10);
    } else {
        header = BITMAPINFOHEADER::Read(h);
    }
    const std::uint32_t bitCount = header.biBitCount;
    std::uint32_t compression = header.biCompression;
    // Compression 6 is bit fields with an alpha mask; it is folded to 3 so the checks below and
    // the rebuilt header see plain bit fields.
    const bool alphaBitFields = compression == 6;
    if (alphaBitFields)
        compression = BI_BITFIELDS;
    const bool valid = (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                        bitCount == 24 || bitCount == 32) &&
                       (compression == BI_RGB || (compression == BI_RLE8 && bitCount == 8) ||
                        (compression == BI_RLE4 && bitCount == 4) ||
                        (compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)));
    const std::int64_t width = header.biWidth;
    const std::int64_t rows = DibRows(header.biHeight);
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    // Run-length encoded rows are always stored bottom-up.
    if (!valid || !SizeAllowed(width, rows, maxPixels) || (rle && header.biHeight < 0))
        return std::nullopt;

    // What follows the header: masks (inside a header of 52 bytes or more, else after it), then
    // the colour table.
    qsizetype tail = kFileHeaderSize + headerSize;
    QByteArray masks;
    if (compression == BI_BITFIELDS) {
        // A header of 52 bytes or more holds the masks at its bytes 40 to 51. After a 40-byte
        // header they follow it, and tail moves past them, by 16 bytes when an alpha mask is
        // stored too.
        const qsizetype at = headerSize >= 52 ? kFileHeaderSize + kInfoHeaderSize : tail;
        if (at + 12 > size)
            return std::nullopt;
        masks = QByteArray(reinterpret_cast<const char*>(p + at), 12);
        if (headerSize == kInfoHeaderSize)
            tail += alphaBitFields ? 16 : 12;
    }
    std::int64_t colors = 0;
    const qsizetype entrySize = core ? 3 : 4;
    if (bitCount <= 8) {
        const std::int64_t most = std::int64_t{1} << bitCount;
        // A core header has no colour count, so it always gets 2^bitCount entries: 16 at 4 bits.
        colors = core || header.biClrUsed == 0 ? most : header.biClrUsed;
        if (colors > most)
            return std::nullopt;
        // Some writers leave fewer entries than the count says before the pixels.
        if (offBits > tail && (offBits - tail) / entrySize < colors)
            colors = (offBits - tail) / entrySize;
        if (tail + colors * entrySize > size)
            return std::nullopt;
    }

    DecodedDib out;
    if (core) {
        out.info = QByteArray(reinterpret_cast<const char*>(h), kCoreHeaderSize);
    } else {
        // The rebuilt header claims 40 bytes and the folded compression; it is written into the
        // zeroed 40 bytes only at the end.
        header.biSize = kInfoHeaderSize;
        header.biCompression = compression;
        out.info = QByteArray(kInfoHeaderSize, '\0');
        out.info += masks;
    }
    out.info += QByteArray(reinterpret_cast<const char*>(p + tail),
                           static_cast<qsizetype>(colors * entrySize));

    const std::int64_t stride = DibStride(bitCount, width);
    if (offBits > size)
        return std::nullopt;
    if (rle) {
        // Zeroed, so pixels that the codes skip (deltas, early line ends) come out as index 0.
        out.bits = QByteArray(static_cast<qsizetype>(stride * rows), '\0');
        if (!expandRle(p + offBits, size - offBits, compression == BI_RLE4, rows, stride,
                       reinterpret_cast<std::uint8_t*>(out.bits.data())))
            return std::nullopt;
        // The expanded rows are plain index rows, so the header now says uncompressed and gives
        // their real size.
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<std::uint32_t>(stride * rows);
    } else {
        if (stride * rows > size - offBits)
            return std::nullopt;
        out.bits = QByteArray(reinterpret_cast<const char*>(p + offBits),
                              static_cast<qsizetype>(stride * rows));
    }
    // A core header was already copied verbatim, so only the rebuilt info header is written.
    if (!core)
        header.Write(reinterpret_cast<std::uint8_t*>(out.info.data()));
    return out;
}

} // namespace image
