// Drawing a clsDib: 1:1, stretched, or fitted into a box; transparent pixels mixed with the
// blend colour in a copy made for the one call.
#include "import/image/clsDib.h"

#include "core/DibDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// (c * a + b * (255 - a)) / 255, truncated: colour byte c at opacity a over background byte b.
std::uint8_t blend(std::uint8_t c, std::uint8_t a, std::uint8_t b) {
    // At opacity 255 the colour passes unchanged and at 0 the background does; 200 at 128 over 0
    // gives 25600 / 255 = 100.
    return static_cast<std::uint8_t>((c * a + b * (255 - a)) / 255);
}

} // namespace

// Returns the header, colour table and bits to draw, changed only when blending is on and the
// image has transparency. Palette transparency is resolved in the table of the returned info, and
// a separate alpha plane by mixing each pixel into a new bits buffer.
clsDib::Drawn clsDib::drawn() const {
    Drawn out{BitmapInfo(), bits_};
    if (!blBlend_ || !blHasBlend_)
        return out;
    // The background's blue, green and red, in the order of a colour entry.
    const std::uint8_t background[3] = {static_cast<std::uint8_t>(BlendColor_ >> 16),
                                        static_cast<std::uint8_t>(BlendColor_ >> 8),
                                        static_cast<std::uint8_t>(BlendColor_)};
    // The colour table follows the header in the info bytes.
    auto* table = reinterpret_cast<std::uint8_t*>(out.info.data()) + image::kInfoHeaderSize;
    if (blHasPalTrans_) {
        // A GIF's transparent entry takes the background colour outright.
        if (eType_ == kTypeGif) {
            if (TransIndex_ >= 0 && TransIndex_ < 256)
                std::memcpy(table + 4 * TransIndex_, background, 3);
            return out;
        }
        const std::int32_t count = std::clamp(PalAlphaInfo_.Count, 0, 256);
        // Each entry with an alpha value is premixed with the background and its fourth byte
        // cleared; entries past the count stay as they are.
        for (std::int32_t i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c)
                table[4 * i + c] = blend(table[4 * i + c], PalAlphaInfo_.Alpha[i], background[c]);
            table[4 * i + 3] = 0;
        }
        return out;
    }

    const std::int64_t width = std::max<std::int64_t>(header_.biWidth, 0);
    const std::int64_t rows = image::DibRows(header_.biHeight);
    // A position past the end of the alpha plane counts as opaque.
    auto alphaAt = [this](std::int64_t r, std::int64_t x) -> std::uint8_t {
        const std::int64_t at = r * alphaStride_ + x;
        return at < alpha_.size() ? static_cast<std::uint8_t>(alpha_[qsizetype(at)]) : 255;
    };
    const auto* src = reinterpret_cast<const std::uint8_t*>(bits_.constData());
    const std::int64_t held = stride_ > 0 ? std::min<std::int64_t>(rows, bits_.size() / stride_) : 0;
    if (header_.biBitCount <= 8) {
        // A 24-bit copy; the pixel's byte stands for all three channels (a grey image).
        const std::int64_t stride = image::DibStride(24, width);
        image::BITMAPINFOHEADER header = header_;
        header.biBitCount = 24;
        header.biSizeImage = static_cast<std::uint32_t>(rows * stride);
        header.Write(reinterpret_cast<std::uint8_t*>(out.info.data()));
        out.bits = QByteArray(static_cast<qsizetype>(rows * stride), '\0');
        auto* dst = reinterpret_cast<std::uint8_t*>(out.bits.data());
        for (std::int64_t r = 0; r < held; ++r) {
            for (std::int64_t x = 0; x < width && x < stride_; ++x) {
                const std::uint8_t v = src[r * stride_ + x];
                const std::uint8_t a = alphaAt(r, x);
                for (int c = 0; c < 3; ++c)
                    dst[r * stride + 3 * x + c] = blend(v, a, background[c]);
            }
        }
        return out;
    }
    // Same layout as the source; rows past the held ones stay zero.
    out.bits = QByteArray(bits_.size(), '\0');
    auto* dst = reinterpret_cast<std::uint8_t*>(out.bits.data());
    const std::int64_t bytes = header_.biBitCount / 8;
    // At most three bytes per pixel are mixed, so a 32-bit pixel's fourth byte stays zero in the
    // copy.
    const int blended = static_cast<int>(std::min<std::int64_t>(bytes, 3));
    for (std::int64_t r = 0; r < held; ++r) {
        for (std::int64_t x = 0; x < width && (x + 1) * bytes <= stride_; ++x) {
            const std::int64_t at = r * stride_ + x * bytes;
            const std::uint8_t a = alphaAt(r, x);
            for (int c = 0; c < blended; ++c)
                dst[at + c] = blend(src[at + c], a, background[c]);
        }
    }
    return out;
}

// Draws at the image's own size, using the result of drawn(), which lives only for this call.
void clsDib::Draw(DibDevice& hDC, std::int32_t x, std::int32_t y) const {
    const Drawn d = drawn();
    hDC.SetDIBitsToDevice(x, y, header_.biWidth,
                          static_cast<std::int32_t>(image::DibRows(header_.biHeight)), d.info,
                          d.bits);
}

void clsDib::StretchDraw(DibDevice& hDC, std::int32_t x, std::int32_t y, std::int32_t Width,
                         std::int32_t height, bool blHalftone) const {
    // The stretch mode is set for this call, and the previous mode is restored afterwards.
    const std::int32_t previous =
        hDC.SetStretchBltMode(blHalftone ? DibDevice::HALFTONE : DibDevice::COLORONCOLOR);
    const Drawn d = drawn();
    hDC.StretchDIBits(x, y, Width, height, header_.biWidth,
                      static_cast<std::int32_t>(image::DibRows(header_.biHeight)), d.info, d.bits);
    hDC.SetStretchBltMode(previous);
}

void clsDib::AjustDraw(DibDevice& hDC, std::int32_t x, std::int32_t y, std::int32_t Width,
                       std::int32_t height, bool blHalftone) const {
    std::int32_t w = header_.biWidth;
    std::int32_t h = static_cast<std::int32_t>(image::DibRows(header_.biHeight));
    // FitToBox is handed the image size and the box, and w and h are then drawn centred: a 60-wide
    // image in a 100-wide box starts 20 in.
    FitToBox(w, h, Width, height);
    StretchDraw(hDC, x + (Width - w) / 2, y + (height - h) / 2, w, h, blHalftone);
}
