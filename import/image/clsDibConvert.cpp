// The conversions of clsDib to the layouts the bitmap tags store, its transparency and its
// header report.
#include "import/image/clsDib.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows of `stride` bytes that `buffer` holds in full, at most `rows`: every loop over an image
// reads only these, whatever a caller put into the header or the buffer.
std::int64_t rowsHeld(const QByteArray& buffer, std::int64_t stride, std::int64_t rows) {
    // A stride of zero or less holds no rows; returning here also keeps the division below from
    // dividing by zero.
    if (stride <= 0)
        return 0;
    // Only whole rows count, capped at the header's count: 1000 bytes at stride 12 hold 83 rows,
    // so a header asking for 100 gets 83 and a partial last row is ignored.
    return std::clamp<std::int64_t>(buffer.size() / stride, 0, rows);
}

// biHeight negated as the 32-bit field wraps.
std::int32_t negated(std::int32_t height) {
    // The negation runs in unsigned arithmetic so the most negative height, whose signed negation
    // overflows, wraps to itself; any other height just changes sign, 100 becoming -100, which
    // flips the row order that the sign marks.
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(height));
}

// Reverses the order of `rows` rows of `stride` bytes.
QByteArray flipped(const QByteArray& buffer, std::int64_t stride, std::int64_t rows) {
    // The copy keeps the buffer's size; rows past the held ones and a partial tail stay zero and
    // are not copied.
    QByteArray out(buffer.size(), '\0');
    const std::int64_t held = rowsHeld(buffer, stride, rows);
    // Only the held rows are reversed among themselves: with 3 held, out row 0 takes row 2, row 1
    // stays, and row 2 takes row 0.
    for (std::int64_t i = 0; i < held; ++i)
        std::memcpy(out.data() + i * stride, buffer.constData() + (held - 1 - i) * stride,
                    static_cast<std::size_t>(stride));
    return out;
}

constexpr std::uint8_t kOpaque = 255;

// The sums of `count` values under the tent of weights R - |i| + 1 for i from -R to R, values
// before the first and after the last repeating those. The tent is a box of R + 1 values run
// twice, so each sum costs a few additions whatever R; the result is the same integer as the
// weighted sum.
void tentSums(const std::int64_t* in, std::int64_t* out, std::int64_t count, std::int32_t R,
              std::vector<std::int64_t>& scratch) {
    // p is the input with R copies of the first value before it and R of the last after it, p[k]
    // being in[k - R] clamped, so count must be at least 1; for count 3 and R 1 it is in0, in0,
    // in1, in2, in2.
    const std::int64_t padded = count + 2 * std::int64_t{R};
    // scratch holds p followed by box, which needs count + R entries; passing the same vector on
    // every call reuses its storage.
    scratch.resize(static_cast<std::size_t>(padded + count + R));
    std::int64_t* p = scratch.data();
    std::int64_t* box = p + padded; // box[k] = p[k] + ... + p[k + R]
    for (std::int64_t k = 0; k < padded; ++k)
        p[k] = in[std::clamp<std::int64_t>(k - R, 0, count - 1)];
    std::int64_t sum = 0;
    // The first box is summed directly; each later one adds the value entering on the right and
    // drops the one leaving on the left.
    for (std::int64_t t = 0; t <= R; ++t)
        sum += p[t];
    box[0] = sum;
    // Boxes run to index count + R - 1 because the last output needs box[count - 1 + R], whose
    // last term is the final padded value.
    for (std::int64_t k = 1; k < count + R; ++k) {
        sum += p[k + R] - p[k - 1];
        box[k] = sum;
    }
    // out[x] sums box[x] to box[x + R]; each pair of offsets (t, s) adds p[x + t + s], and R - |i|
    // + 1 pairs land on offset i. For in = 1, 2, 3 and R 1: box = 2, 3, 5, 6 and out = 5, 8, 11,
    // the same as weights 1, 2, 1 over 1, 1, 2, then 1, 2, 3, then 2, 3, 3.
    sum = 0;
    for (std::int64_t t = 0; t <= R; ++t)
        sum += box[t];
    out[0] = sum;
    for (std::int64_t x = 1; x < count; ++x) {
        sum += box[x + R] - box[x - 1];
        out[x] = sum;
    }
}

} // namespace

// Replaces bits_ with a buffer of bitCount bits per pixel: each held source row, at the old
// stride_, is handed to convertRow with its destination row and the new stride. The destination
// starts zero-filled, so bytes convertRow leaves alone, such as the fourth byte of a widened
// 24-bit pixel, and rows past the held ones stay zero. stride_ changes only at the end, so callers
// may capture the old value beforehand.
template <typename ConvertRow>
void clsDib::convertRows(std::int32_t bitCount, ConvertRow convertRow) {
    const std::int64_t rows = image::DibRows(header_.biHeight);
    const std::int64_t stride = image::DibStride(bitCount, header_.biWidth);
    header_.biBitCount = static_cast<std::uint16_t>(bitCount);
    header_.biSizeImage = static_cast<std::uint32_t>(rows * stride);
    QByteArray next(static_cast<qsizetype>(std::max<std::int64_t>(rows * stride, 0)), '\0');
    // Counted with the old stride_, before it is replaced below.
    const std::int64_t held = rowsHeld(bits_, stride_, rows);
    for (std::int64_t r = 0; r < held; ++r)
        convertRow(reinterpret_cast<const std::uint8_t*>(bits_.constData()) + r * stride_,
                   reinterpret_cast<std::uint8_t*>(next.data()) + r * stride, stride);
    stride_ = stride;
    bits_ = std::move(next);
}

// The 32-bit value at offset 4 × channel of colors_, one of the first three colour-table entries;
// callers read channel 0 as the red mask, 1 as green and 2 as blue.
std::uint32_t clsDib::mask(int channel) const {
    return image::ReadU32(colors_.data() + 4 * channel);
}

// Rewrites bitfield-coded 32-bit pixels in place as blue, green, red and a fourth byte, each
// scaled from its mask by MaskScale.
void clsDib::ChangeBF32to32() {
    const std::uint32_t red = mask(0), green = mask(1), blue = mask(2);
    // The fourth byte takes the bits no colour mask covers: masks 0x00FF0000, 0x0000FF00 and
    // 0x000000FF leave 0xFF000000.
    const std::uint32_t rest = ~(red | green | blue);
    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t held = rowsHeld(bits_, stride_, image::DibRows(header_.biHeight));
    auto* p = reinterpret_cast<std::uint8_t*>(bits_.data());
    for (std::int64_t r = 0; r < held; ++r) {
        // Stops where a whole pixel no longer fits in the row, whatever the header's width.
        for (std::int64_t x = 0; x < width && 4 * x + 4 <= stride_; ++x) {
            std::uint8_t* pixel = p + r * stride_ + 4 * x;
            // The whole value is read before any of its bytes is overwritten.
            const std::uint32_t v = image::ReadU32(pixel);
            pixel[0] = image::MaskScale(v, blue);
            pixel[1] = image::MaskScale(v, green);
            pixel[2] = image::MaskScale(v, red);
            pixel[3] = image::MaskScale(v, rest);
        }
    }
    // The pixels are now plain byte channels, so the header stops naming bitfields.
    header_.biCompression = image::BI_RGB;
}

// Each 3-byte pixel fills the first three bytes of a 4-byte slot; the fourth byte keeps the zero
// from convertRows.
void clsDib::Change24to32() {
    const std::int64_t width = header_.biWidth;
    convertRows(32, [width](const std::uint8_t* in, std::uint8_t* out, std::int64_t) {
        for (std::int64_t x = 0; x < width; ++x)
            std::memcpy(out + 4 * x, in + 3 * x, 3);
    });
}

// Fixed 5-5-5 coding: bits 0–4 are blue, 5–9 green, 10–14 red, and bit 15 is unused. Each 5-bit
// value times 8 spans 0 to 248, so 0x7FFF becomes 248 in all three channels; the fourth byte stays
// zero.
void clsDib::ChangeRGB16to32() {
    const std::int64_t width = header_.biWidth;
    convertRows(32, [width](const std::uint8_t* in, std::uint8_t* out, std::int64_t) {
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint32_t v = image::ReadU16(in + 2 * x);
            out[4 * x] = static_cast<std::uint8_t>((v & 31) * 8);
            out[4 * x + 1] = static_cast<std::uint8_t>(((v >> 5) & 31) * 8);
            out[4 * x + 2] = static_cast<std::uint8_t>(((v >> 10) & 31) * 8);
        }
    });
}

// Widens each 2-byte pixel into the low two bytes of a 4-byte slot without decoding it;
// biCompression and the masks are left as they are, so the pixels stay bitfield-coded.
void clsDib::ChangeBF16toBF32() {
    const std::int64_t width = header_.biWidth;
    convertRows(32, [width](const std::uint8_t* in, std::uint8_t* out, std::int64_t) {
        for (std::int64_t x = 0; x < width; ++x)
            std::memcpy(out + 4 * x, in + 2 * x, 2);
    });
}

// The masks are read before conversion and captured by reference; the decoded pixels are plain
// channels, so the header is set to BI_RGB afterwards.
void clsDib::ChangeBF16to32() {
    const std::uint32_t red = mask(0), green = mask(1), blue = mask(2);
    const std::int64_t width = header_.biWidth;
    convertRows(32, [&](const std::uint8_t* in, std::uint8_t* out, std::int64_t) {
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint32_t v = image::ReadU16(in + 2 * x);
            out[4 * x] = image::MaskScale(v, blue);
            out[4 * x + 1] = image::MaskScale(v, green);
            out[4 * x + 2] = image::MaskScale(v, red);
        }
    });
    header_.biCompression = image::BI_RGB;
}

// Each index copies its whole 4-byte colour entry, fourth byte included, so an alpha already
// stored in the palette carries into the pixels. Because an index can reach 255, the table is read
// as 256 entries.
void clsDib::Change8to32() {
    const std::int64_t width = header_.biWidth;
    const std::uint8_t* table = colors_.data();
    convertRows(32, [&](const std::uint8_t* in, std::uint8_t* out, std::int64_t) {
        for (std::int64_t x = 0; x < width; ++x)
            std::memcpy(out + 4 * x, table + 4 * in[x], 4);
    });
}

// Splits each byte into two indices, high nibble first, so 0xA3 yields 10 then 3. The old stride
// is captured before convertRows replaces stride_, and output stops where the source row ends. The
// palette is untouched, so the indices keep their colours.
void clsDib::Change4to8() {
    const std::int64_t oldStride = stride_;
    convertRows(8, [oldStride](const std::uint8_t* in, std::uint8_t* out, std::int64_t stride) {
        for (std::int64_t i = 0; i < stride && i / 2 < oldStride; ++i)
            out[i] = static_cast<std::uint8_t>(i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 15);
    });
}

// Gives one index per bit, most significant bit first: 0x80 yields 1 followed by seven 0s. The
// palette is unchanged.
void clsDib::Change1to8() {
    const std::int64_t oldStride = stride_;
    convertRows(8, [oldStride](const std::uint8_t* in, std::uint8_t* out, std::int64_t stride) {
        for (std::int64_t i = 0; i < stride && i / 8 < oldStride; ++i)
            out[i] = static_cast<std::uint8_t>((in[i / 8] >> (7 - i % 8)) & 1);
    });
}

// BI_RGB 16-bit pixels use the fixed 5-5-5 coding; any other compression is decoded through the
// masks.
void clsDib::Change16to32() {
    if (header_.biCompression != image::BI_RGB)
        ChangeBF16to32();
    else
        ChangeRGB16to32();
}

// Reverses the rows and flips the height's sign so the header's row order still matches the data.
// The separate alpha plane, used only when transparency is not carried by the palette, is flipped
// the same way so its rows keep lining up with the pixel rows.
void clsDib::ChangeTopBottom() {
    bits_ = flipped(bits_, stride_, image::DibRows(header_.biHeight));
    header_.biHeight = negated(header_.biHeight);
    if (blHasBlend_ && !blHasPalTrans_) {
        alpha_ = flipped(alpha_, alphaStride_, image::DibRows(alphaHeader_.biHeight));
        alphaHeader_.biHeight = negated(alphaHeader_.biHeight);
    }
}

// Flips only when the requested order differs, so setting the current order again changes nothing.
void clsDib::blBottomUp(bool value) {
    if (value != blBottomUp())
        ChangeTopBottom();
}

// Writes transparency into the image: for 32-bit pixels into each fourth byte from the alpha
// plane, for 8-bit and smaller into the palette's fourth bytes. Other bit counts are left
// unchanged.
void clsDib::BlendAlpha() {
    const std::uint16_t bitCount = header_.biBitCount;
    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t held = rowsHeld(bits_, stride_, image::DibRows(header_.biHeight));
    auto* p = reinterpret_cast<std::uint8_t*>(bits_.data());
    auto setTableAlpha = [this](std::uint8_t value) {
        for (int i = 0; i < 256; ++i)
            colors_[4 * i + 3] = value;
    };
    if (bitCount == 32) {
        for (std::int64_t r = 0; r < held; ++r) {
            for (std::int64_t x = 0; x < width && 4 * x + 4 <= stride_; ++x) {
                // Without blending every pixel is opaque; a position past the end of the alpha
                // plane is also opaque.
                std::uint8_t value = kOpaque;
                if (blHasBlend_) {
                    const std::int64_t at = r * alphaStride_ + x;
                    value = at < alpha_.size() ? static_cast<std::uint8_t>(alpha_[qsizetype(at)]) : kOpaque;
                }
                p[r * stride_ + 4 * x + 3] = value;
            }
        }
    } else if (bitCount <= 8) {
        // Every entry starts opaque, so without blending the table ends fully opaque.
        setTableAlpha(kOpaque);
        if (!blHasBlend_)
            return;
        // A GIF has a single transparent entry; an index outside 0 to 255 marks none.
        if (eType_ == kTypeGif) {
            if (TransIndex_ >= 0 && TransIndex_ < 256)
                colors_[4 * TransIndex_ + 3] = 0;
            return;
        }
        // An entry the file marks fully opaque stays opaque; any other alpha is transparent.
        const std::int32_t count = std::clamp(PalAlphaInfo_.Count, 0, 256);
        // Entries past the file's count stay opaque; a count outside 0 to 256 is clamped first.
        for (std::int32_t i = 0; i < count; ++i)
            colors_[4 * i + 3] = PalAlphaInfo_.Alpha[i] == kOpaque ? kOpaque : 0;
    }
}

// Returns one alpha byte per pixel, with rows packed width bytes apart and no padding. With
// palette transparency it first widens 1- and 4-bit images to 8 bits, which changes the image
// itself, then marks each pixel whose index is transparent with 0. Otherwise it copies the
// separate alpha plane, sized by its own header.
QByteArray clsDib::GetAlphaTbl() {
    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t rows = image::DibRows(header_.biHeight);
    // Without transparency the result is width × rows bytes, all opaque.
    if (!blHasBlend_)
        return QByteArray(static_cast<qsizetype>(width * rows), static_cast<char>(kOpaque));
    if (blHasPalTrans_) {
        if (header_.biBitCount == 1)
            Change1to8();
        else if (header_.biBitCount == 4)
            Change4to8();
        QByteArray out(static_cast<qsizetype>(width * rows), static_cast<char>(kOpaque));
        const std::int64_t held = rowsHeld(bits_, stride_, rows);
        const std::int32_t count = std::clamp(PalAlphaInfo_.Count, 0, 256);
        for (std::int64_t r = 0; r < held; ++r) {
            for (std::int64_t x = 0; x < width && x < stride_; ++x) {
                const auto index = static_cast<std::uint8_t>(bits_[qsizetype(r * stride_ + x)]);
                // A GIF pixel is transparent only at TransIndex_, which no byte index equals when
                // it is negative; otherwise an index past the alpha count stays opaque.
                const bool transparent =
                    eType_ == kTypeGif ? index == TransIndex_
                                       : index < count && PalAlphaInfo_.Alpha[index] != kOpaque;
                if (transparent)
                    out[qsizetype(r * width + x)] = 0;
            }
        }
        return out;
    }
    const std::int64_t alphaWidth = std::max<std::int64_t>(alphaHeader_.biWidth, 0);
    const std::int64_t alphaRows = image::DibRows(alphaHeader_.biHeight);
    QByteArray out(static_cast<qsizetype>(alphaWidth * alphaRows), '\0');
    const std::int64_t held = rowsHeld(alpha_, alphaStride_, alphaRows);
    // Each row's copy stops at the plane's stride, so the padding after width bytes is dropped,
    // and a stride narrower than width leaves the rest of the row zero.
    const std::int64_t copied = std::min(alphaWidth, alphaStride_);
    for (std::int64_t r = 0; r < held; ++r)
        std::memcpy(out.data() + r * alphaWidth, alpha_.constData() + r * alphaStride_,
                    static_cast<std::size_t>(copied));
    return out;
}

// Calls keyColour on the four bytes (blue, green, red, alpha) of every held 32-bit pixel, or of
// each of the 256 palette entries of an 8-bit image. At any other depth nothing is visited, which
// is why MkAlphaTable converts first.
template <typename KeyColour>
void clsDib::forEachColour(KeyColour keyColour) {
    if (header_.biBitCount == 32) {
        const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
        const std::int64_t held = rowsHeld(bits_, stride_, image::DibRows(header_.biHeight));
        auto* p = reinterpret_cast<std::uint8_t*>(bits_.data());
        for (std::int64_t r = 0; r < held; ++r)
            for (std::int64_t x = 0; x < width && 4 * x + 4 <= stride_; ++x)
                keyColour(p + r * stride_ + 4 * x);
    } else if (header_.biBitCount == 8) {
        for (int i = 0; i < 256; ++i)
            keyColour(colors_.data() + 4 * i);
    }
}

// Alpha is 0 for an exact match of the key colour and 255 for anything else.
void clsDib::exactKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    forEachColour([&](std::uint8_t* bgra) {
        bgra[3] = bgra[0] == blue && bgra[1] == green && bgra[2] == red ? 0 : kOpaque;
    });
}

void clsDib::distanceRamp(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::int64_t range) {
    // Squared distances below range² + 1 ramp from 0 (the key) up; the rest are opaque.
    const std::int64_t limit = range * range + 1;
    // Range 2 gives a limit of 5, so squared distances 0, 1, 4 and 5 give alpha 0, 51, 204 and
    // 255; range 0 keys only the exact colour.
    forEachColour([&](std::uint8_t* bgra) {
        const std::int64_t db = bgra[0] - blue, dg = bgra[1] - green, dr = bgra[2] - red;
        const std::int64_t d = dr * dr + dg * dg + db * db;
        bgra[3] = d < limit ? static_cast<std::uint8_t>(d * 255 / limit) : kOpaque;
    });
}

// Keys the exact colour, moves an 8-bit image to 32 bits with the palette's alpha carried into
// each pixel, then replaces each pixel's alpha with a tent-weighted average of the alpha around it
// so the edge of the keyed area fades. Colour bytes are untouched.
void clsDib::softEdge(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::int32_t radius) {
    exactKey(red, green, blue);
    if (header_.biBitCount == 8)
        Change8to32();
    if (header_.biBitCount != 32)
        return;
    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t rows = rowsHeld(bits_, stride_, image::DibRows(header_.biHeight));
    // The passes read 4 × width bytes of each row, so an empty image or a row shorter than that
    // ends here with only the exact key.
    if (width == 0 || rows == 0 || 4 * width > stride_)
        return;
    // W(i, j) = (R - |i| + 1)(R - |j| + 1) is a row tent times a column tent: the sum over the
    // (2R + 1)² cells around a pixel is a row pass followed by a column pass. Cells outside the
    // image repeat its nearest edge pixel. The weights add up to (R + 1)⁴.
    const std::int64_t R = radius;
    // A tent's weights add up to (R + 1)², so the 2-D weights add up to its square: R 1 gives 16,
    // and a pixel with only opaque neighbours stays at 255 × 16 / 16 = 255.
    const std::int64_t total = (R + 1) * (R + 1) * (R + 1) * (R + 1);
    auto* p = reinterpret_cast<std::uint8_t*>(bits_.data());
    // Holds the row-pass results, width values per row, for every held row.
    std::vector<std::int64_t> sums(static_cast<std::size_t>(width * rows));
    std::vector<std::int64_t> row(static_cast<std::size_t>(width));
    std::vector<std::int64_t> scratch;
    for (std::int64_t y = 0; y < rows; ++y) {
        for (std::int64_t x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = p[y * stride_ + 4 * x + 3];
        tentSums(row.data(), sums.data() + y * width, width, radius, scratch);
    }
    // The column pass runs along whole rows: box(k) is the sum of the row sums of rows k - R to
    // k, and the tent of row y the sum of box(y) to box(y + R); box(y - 1) to box(y + R) are kept.
    auto rowSums = [&](std::int64_t j) {
        // Clamping repeats the first and last rows above and below the image.
        return sums.data() + std::clamp<std::int64_t>(j, 0, rows - 1) * width;
    };
    // R + 2 slots form a ring, enough for box(y - 1) to box(y + R); the slot written for box(y +
    // R) is the one box(y - 2) used, which is already spent.
    const std::int64_t kept = R + 2;
    std::vector<std::int64_t> boxes(static_cast<std::size_t>(kept * width));
    auto boxAt = [&](std::int64_t k) { return boxes.data() + (k % kept) * width; };
    std::vector<std::int64_t> box(static_cast<std::size_t>(width));
    std::vector<std::int64_t> tent(static_cast<std::size_t>(width));
    // box(k) from box(k - 1).
    auto nextBox = [&](std::int64_t k) {
        const std::int64_t* entering = rowSums(k);
        const std::int64_t* leaving = rowSums(k - R - 1);
        std::int64_t* slot = boxAt(k);
        for (std::int64_t x = 0; x < width; ++x) {
            box[static_cast<std::size_t>(x)] += entering[x] - leaving[x];
            slot[x] = box[static_cast<std::size_t>(x)];
        }
    };
    // box(0) is the direct sum of rows -R to 0, all clamped to row 0, so it is R + 1 times the
    // first row.
    for (std::int64_t j = -R; j <= 0; ++j)
        for (std::int64_t x = 0; x < width; ++x)
            box[static_cast<std::size_t>(x)] += rowSums(j)[x];
    std::copy(box.begin(), box.end(), boxAt(0));
    for (std::int64_t k = 1; k <= R; ++k)
        nextBox(k);
    // The tent of row 0 is the sum of box(0) to box(R).
    for (std::int64_t k = 0; k <= R; ++k)
        for (std::int64_t x = 0; x < width; ++x)
            tent[static_cast<std::size_t>(x)] += boxAt(k)[x];
    for (std::int64_t y = 0; y < rows; ++y) {
        // Each later row adds the new box(y + R) and drops box(y - 1), which is still held because
        // the ring has one slot more than the tent's R + 1.
        if (y > 0) {
            nextBox(y + R);
            const std::int64_t* entering = boxAt(y + R);
            const std::int64_t* leaving = boxAt(y - 1);
            for (std::int64_t x = 0; x < width; ++x)
                tent[static_cast<std::size_t>(x)] += entering[x] - leaving[x];
        }
        std::uint8_t* out = p + y * stride_;
        for (std::int64_t x = 0; x < width; ++x)
            out[4 * x + 3] = static_cast<std::uint8_t>(tent[static_cast<std::size_t>(x)] / total);
    }
}

// Brings the image to 32-bit plain channels or 8-bit indices, keys the given colour, and with
// blDivide copies the resulting alpha into a separate 8-bit plane.
void clsDib::MkAlphaTable(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, bool blDivide,
                          std::int32_t ShadingType, std::int32_t ShadingNum) {
    // 32-bit bitfields become plain channels, 24 and 16 bits become 32, and 4 and 1 bit become 8;
    // 8-bit and plain 32-bit images stay as they are.
    switch (header_.biBitCount) {
    case 32:
        if (header_.biCompression == image::BI_BITFIELDS)
            ChangeBF32to32();
        break;
    case 24: Change24to32(); break;
    case 16: Change16to32(); break;
    case 4: Change4to8(); break;
    case 1: Change1to8(); break;
    default: break;
    }

    // ShadingNum 0 means an exact key whatever ShadingType is; type 1 uses ShadingNum as the
    // colour-distance range, and any other type uses it as the blur radius.
    if (ShadingNum == 0)
        exactKey(Red, Green, Blue);
    else if (ShadingType == 1)
        distanceRamp(Red, Green, Blue, ShadingNum);
    else // the settings allow a blur of 1 to 10 pixels; a stored value outside is brought in
        softEdge(Red, Green, Blue, std::clamp(ShadingNum, 1, 10));

    if (!blDivide)
        return;
    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t rows = image::DibRows(header_.biHeight);
    if (header_.biBitCount == 32) {
        // The fourth byte of every 4-byte pixel, in order; 32-bit rows carry no padding.
        alpha_ = QByteArray(bits_.size() / 4, '\0');
        for (qsizetype i = 0; i < alpha_.size(); ++i)
            alpha_[i] = bits_[4 * i + 3];
    } else {
        // Colour-mapped pixels: the key alpha of each pixel's colour entry.
        alpha_ = QByteArray(static_cast<qsizetype>(width * rows), '\0');
        const std::int64_t held = rowsHeld(bits_, stride_, rows);
        for (std::int64_t r = 0; r < held; ++r)
            for (std::int64_t x = 0; x < width && x < stride_; ++x)
                alpha_[qsizetype(r * width + x)] = static_cast<char>(
                    colors_[4 * static_cast<std::uint8_t>(bits_[qsizetype(r * stride_ + x)]) + 3]);
    }
    // The plane's header copies the image's size and row order with 8 bits per pixel; alphaStride_
    // equals width because the plane's rows carry no padding.
    alphaHeader_ = {};
    alphaHeader_.biSize = image::kInfoHeaderSize;
    alphaHeader_.biWidth = header_.biWidth;
    alphaHeader_.biHeight = header_.biHeight;
    alphaHeader_.biPlanes = header_.biPlanes;
    alphaHeader_.biBitCount = 8;
    alphaHeader_.biSizeImage = static_cast<std::uint32_t>(alpha_.size());
    alphaStride_ = width;
}

// Builds a text report: the format name (from the table for 0 to 4, otherwise the number), a blank
// line, one line per header field, and a transparency line when the image has transparency, naming
// the GIF's transparent index or the palette when the palette carries it. Lines are joined with CR
// LF.
QString clsDib::InfoText() const {
    static const char* const kTypes[] = {"UnKnown", "Bitmap", "PNG", "GIF", "JPEG"};
    const QString type = eType_ >= 0 && eType_ <= 4 ? QString::fromLatin1(kTypes[eType_])
                                                    : QString::number(eType_);
    const image::BITMAPINFOHEADER& h = header_;
    QStringList lines;
    lines << QStringLiteral("Type           ：") + type << QString();
    auto line = [&lines](const char* label, qint64 value) {
        lines << QString::fromUtf8(label) + QString::number(value);
    };
    line("biSize         ：", h.biSize);
    line("biWidth        ：", h.biWidth);
    line("biHeight       ：", h.biHeight);
    line("biPlanes       ：", h.biPlanes);
    line("biBitCount     ：", h.biBitCount);
    line("biCompression  ：", h.biCompression);
    line("biSizeImage    ：", h.biSizeImage);
    line("biXPelsPerMeter：", h.biXPelsPerMeter);
    line("biYPelsPerMeter：", h.biYPelsPerMeter);
    line("biClrUsed      ：", h.biClrUsed);
    line("biClrImportant ：", h.biClrImportant);
    if (blHasBlend_) {
        QString transparency = QStringLiteral("透過情報有り");
        if (blHasPalTrans_)
            transparency += eType_ == kTypeGif ? QStringLiteral("(%1)").arg(TransIndex_)
                                               : QStringLiteral("(パレット)");
        lines << QString() << transparency;
    }
    return lines.join(QStringLiteral("\r\n"));
}
