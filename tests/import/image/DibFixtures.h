#pragma once

#include "core/DibDevice.h"
#include "import/image/clsDib.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Bitmaps made in memory, and a device that records what is drawn on it.
namespace dibtest {

// A 40-byte header of the layout, followed by `size` - 40 bytes of `fill`.
inline QByteArray Header(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                         std::uint32_t compression = 0, qsizetype size = 40, char fill = 0) {
    image::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    QByteArray out(size, fill);
    h.Write(reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

// A bitmap of the layout with `bits` as its rows; `table` (colour entries, or masks) follows the
// header.
inline clsDib Make(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                   const QByteArray& bits, const QByteArray& table = {},
                   std::uint32_t compression = 0) {
    QByteArray info = Header(width, height, bitCount, compression, clsDib::kBitmapInfoSize);
    info.replace(40, table.size(), table);
    clsDib dib;
    dib.BitmapInfo(info);
    dib.dib(bits);
    return dib;
}

// An alpha plane of the image's size, rows padded like 8-bit rows.
inline void GiveAlphaPlane(clsDib& dib, const QByteArray& plane) {
    dib.AlphaBitmapInfo(
        Header(dib.BitmapInfoHeader().biWidth, dib.BitmapInfoHeader().biHeight, 8));
    dib.ADib(plane);
    dib.blHasBlend(true);
}

// Blue, green, red, alpha of every pixel, rows top-down, as the preparation of a lossless
// bitmap leaves them; a 5-5-5 image and colour-mapped ones are widened to 32 bits after it.
inline QByteArray Prepared(clsDib& dib) {
    dib.blBottomUp(false);
    const image::BITMAPINFOHEADER& h = dib.BitmapInfoHeader();
    if (h.biBitCount == 32 && h.biCompression == image::BI_BITFIELDS)
        dib.ChangeBF32to32();
    else if (h.biBitCount == 24)
        dib.Change24to32();
    else if (h.biBitCount == 16)
        dib.Change16to32();
    else if (h.biBitCount == 1)
        dib.Change1to8();
    else if (h.biBitCount == 4)
        dib.Change4to8();
    if (dib.BitmapInfoHeader().biBitCount <= 8 && dib.blHasBlend() && !dib.blHasPalTrans())
        dib.Change8to32();
    dib.BlendAlpha();
    if (dib.BitmapInfoHeader().biBitCount == 8)
        dib.Change8to32();
    return dib.dib();
}

// The fourth bytes of the 256 colour entries.
inline QByteArray TableAlpha(const clsDib& dib) {
    const QByteArray info = dib.BitmapInfo();
    QByteArray out;
    for (int i = 0; i < 256; ++i)
        out.append(info[40 + 4 * i + 3]);
    return out;
}

class RecordingDevice : public DibDevice {
public:
    struct Call {
        bool stretched = false;
        std::int32_t x = 0, y = 0, width = 0, height = 0, srcWidth = 0, srcHeight = 0;
        std::int32_t mode = 0; // the stretch mode while drawing
        QByteArray info, bits;
    };
    std::int32_t mode = 1; // a mode of neither kind
    std::vector<std::int32_t> modes;
    std::vector<Call> calls;

    std::int32_t SetStretchBltMode(std::int32_t m) override {
        modes.push_back(m);
        const std::int32_t previous = mode;
        mode = m;
        return previous;
    }
    void SetDIBitsToDevice(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           QByteArrayView info, QByteArrayView bits) override {
        calls.push_back({false, x, y, width, height, width, height, mode, info.toByteArray(),
                         bits.toByteArray()});
    }
    void StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t srcWidth, std::int32_t srcHeight, QByteArrayView info,
                       QByteArrayView bits) override {
        calls.push_back({true, x, y, width, height, srcWidth, srcHeight, mode, info.toByteArray(),
                         bits.toByteArray()});
    }
};

} // namespace dibtest
