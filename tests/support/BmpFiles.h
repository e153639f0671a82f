#pragma once

#include <QByteArray>

#include <cstdint>

// BMP files laid out byte by byte as other programs write them, for tests that need exact
// headers, colour tables and run-length codes.
namespace bmpfile {

inline void put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
inline void put32(QByteArray& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct Spec {
    // 12 (core header), 40, or 52 to 124; a larger header carries the masks at byte 40 and zeros
    // after them.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    QByteArray masks;  // red, green, blue (and alpha) masks, 4 bytes each
    QByteArray table;  // colour entries as stored (3 bytes each after a core header)
    QByteArray pixels; // the rows as stored
    std::int64_t offBits = -1; // -1: right after the table
};

inline QByteArray Make(const Spec& s) {
    QByteArray info;
    put32(info, s.headerSize);
    if (s.headerSize == 12) {
        put16(info, static_cast<std::uint16_t>(s.width));
        put16(info, static_cast<std::uint16_t>(s.height));
        put16(info, 1);
        put16(info, s.bitCount);
    } else {
        put32(info, static_cast<std::uint32_t>(s.width));
        put32(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, s.bitCount);
        put32(info, s.compression);
        put32(info, s.sizeImage);
        put32(info, static_cast<std::uint32_t>(s.xPelsPerMeter));
        put32(info, static_cast<std::uint32_t>(s.yPelsPerMeter));
        put32(info, s.clrUsed);
        put32(info, 0);
        info += s.masks;
        if (s.headerSize > 40)
            info = info.leftJustified(static_cast<qsizetype>(s.headerSize), '\0', true);
    }
    info += s.table;
    const std::uint32_t offBits =
        s.offBits >= 0 ? static_cast<std::uint32_t>(s.offBits)
                       : static_cast<std::uint32_t>(14 + info.size());
    QByteArray file("BM");
    put32(file, static_cast<std::uint32_t>(14 + info.size() + s.pixels.size()));
    put32(file, 0);
    put32(file, offBits);
    file += info;
    file += s.pixels;
    return file;
}

// `count` grey colour entries of 4 bytes (blue, green, red, 0).
inline QByteArray GreyTable(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(i)).append(char(i)).append(char(i)).append('\0');
    return out;
}

} // namespace bmpfile
