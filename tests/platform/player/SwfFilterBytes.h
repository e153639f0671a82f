#pragma once

#include "tests/platform/player/SwfBytes.h"

#include <cstring>
#include <utility>
#include <vector>

// Filter records, filter lists and PlaceObject3 tags written field by field, as another
// authoring program would leave them.
namespace swfbytes {

inline void Fixed16(Bits& b, double v) {
    b.U32(std::uint32_t(std::int32_t(std::lround(v * 65536))));
}
inline void Fixed8(Bits& b, double v) {
    b.U16(int(std::lround(v * 256)) & 0xFFFF);
}
inline void Float(Bits& b, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    b.U32(bits);
}

struct ShadowFlags {
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
};

inline int FlagsByte(const ShadowFlags& f, int passBits) {
    return (f.inner ? 0x80 : 0) | (f.knockout ? 0x40 : 0) | (f.compositeSource ? 0x20 : 0) |
           (passBits == 4 && f.onTop ? 0x10 : 0) | (f.passes & ((1 << passBits) - 1));
}

// The blur, angle, distance, strength and flags that close shadows, bevels and gradient filters.
inline void ShadowTail(Bits& b, double bx, double by, double angle, double distance,
                       double strength, const ShadowFlags& flags, int passBits) {
    Fixed16(b, bx);
    Fixed16(b, by);
    Fixed16(b, angle);
    Fixed16(b, distance);
    Fixed8(b, strength);
    b.U8(FlagsByte(flags, passBits));
}

inline QByteArray BlurFilter(double bx, double by, int passes) {
    Bits b;
    b.U8(1);
    Fixed16(b, bx);
    Fixed16(b, by);
    b.U8(passes << 3);
    return b.bytes;
}

// A drop shadow (angle in radians, distance in pixels) in 0xAARRGGBB.
inline QByteArray DropShadowFilter(std::uint32_t argb, double bx, double by, double angle,
                                   double distance, double strength, ShadowFlags flags = {}) {
    Bits b;
    b.U8(0);
    b.Rgba(argb);
    ShadowTail(b, bx, by, angle, distance, strength, flags, 5);
    return b.bytes;
}

inline QByteArray GlowFilter(std::uint32_t argb, double bx, double by, double strength,
                             ShadowFlags flags = {}) {
    Bits b;
    b.U8(2);
    b.Rgba(argb);
    Fixed16(b, bx);
    Fixed16(b, by);
    Fixed8(b, strength);
    b.U8(FlagsByte(flags, 5));
    return b.bytes;
}

// The highlight first, then the shadow, as players read them.
inline QByteArray BevelFilter(std::uint32_t highlight, std::uint32_t shadow, double bx, double by,
                              double angle, double distance, double strength,
                              ShadowFlags flags = {}) {
    Bits b;
    b.U8(3);
    b.Rgba(highlight);
    b.Rgba(shadow);
    ShadowTail(b, bx, by, angle, distance, strength, flags, 4);
    return b.bytes;
}

// A gradient glow (`bevel` false) or gradient bevel: stops as colour and ratio (0-255).
inline QByteArray GradientFilter(bool bevel,
                                 const std::vector<std::pair<std::uint32_t, int>>& stops, double bx,
                                 double by, double angle, double distance, double strength,
                                 ShadowFlags flags = {}) {
    Bits b;
    b.U8(bevel ? 7 : 4);
    b.U8(int(stops.size()));
    for (const auto& s : stops)
        b.Rgba(s.first);
    for (const auto& s : stops)
        b.U8(s.second);
    ShadowTail(b, bx, by, angle, distance, strength, flags, 4);
    return b.bytes;
}

inline QByteArray ConvolutionFilter(int columns, int rows, float divisor, float bias,
                                    const std::vector<float>& cells, std::uint32_t defaultArgb,
                                    bool clamp, bool preserveAlpha) {
    Bits b;
    b.U8(5);
    b.U8(columns);
    b.U8(rows);
    Float(b, divisor);
    Float(b, bias);
    for (float c : cells)
        Float(b, c);
    b.Rgba(defaultArgb);
    b.U8((clamp ? 0x02 : 0) | (preserveAlpha ? 0x01 : 0));
    return b.bytes;
}

inline QByteArray ColorMatrixFilter(const std::vector<float>& cells) {
    Bits b;
    b.U8(6);
    for (float c : cells)
        Float(b, c);
    return b.bytes;
}

inline QByteArray FilterList(const std::vector<QByteArray>& filters) {
    Bits b;
    b.U8(int(filters.size()));
    for (const QByteArray& f : filters)
        b.Append(f);
    return b.bytes;
}

// PlaceObject3 of a new character at a depth; each of the filter list (empty: none), the blend
// mode and the cached-bitmap byte only when given (-1: not written).
inline QByteArray Place3(int depth, int id, std::int32_t tx, std::int32_t ty,
                         const QByteArray& filterList, int blend = -1, int cacheAsBitmap = -1,
                         double scale = 1) {
    Bits b;
    b.U8(0x02 | 0x04);
    b.U8((filterList.isEmpty() ? 0 : 0x01) | (blend >= 0 ? 0x02 : 0) |
         (cacheAsBitmap >= 0 ? 0x04 : 0));
    b.U16(depth);
    b.U16(id);
    Matrix(b, scale, scale, tx, ty);
    b.Append(filterList);
    if (blend >= 0)
        b.U8(blend);
    if (cacheAsBitmap >= 0)
        b.U8(cacheAsBitmap);
    return Tag(70, b.bytes, true);
}

} // namespace swfbytes
