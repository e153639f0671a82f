#include "platform/player/SwfTagReader.h"

#include <cstring>

namespace player::detail {
namespace {

// The blur, angle, distance, strength and flags that shadows, glows and bevels share, in file
// order from the blur on. `angled`: an angle and a distance follow the blur. `passBits`: the
// width of the passes field under the flags (5, or 4 where an on-top flag comes first).
void ReadShadowFields(SwfBitReader& r, Filter& f, bool angled, int passBits) {
    f.blurX = r.Fixed16();
    f.blurY = r.Fixed16();
    if (angled) {
        f.angle = r.Fixed16();
        f.distance = r.Fixed16();
    }
    f.strength = r.Fixed8();
    const std::uint8_t flags = r.U8();
    f.inner = flags & 0x80;
    f.knockout = flags & 0x40;
    f.compositeSource = flags & 0x20;
    f.onTop = passBits == 4 && (flags & 0x10);
    f.passes = flags & ((1 << passBits) - 1);
}

Filter ReadFilter(SwfBitReader& r) {
    Filter f;
    const std::uint8_t id = r.U8();
    if (id > Filter::GradientBevel)
        r.Fail("filter of an unknown kind");
    f.kind = Filter::Kind(id);
    switch (f.kind) {
    case Filter::DropShadow:
    case Filter::Glow:
        f.colors.push_back({0, ReadRgba(r)});
        ReadShadowFields(r, f, f.kind == Filter::DropShadow, 5);
        break;
    case Filter::Blur: {
        f.blurX = r.Fixed16();
        f.blurY = r.Fixed16();
        f.passes = r.U8() >> 3;
        break;
    }
    case Filter::Bevel: {
        // The highlight comes first in the file, whatever the older format notes say.
        const QRgb highlight = ReadRgba(r);
        const QRgb shadow = ReadRgba(r);
        f.colors = {{0, highlight}, {1, shadow}};
        ReadShadowFields(r, f, true, 4);
        break;
    }
    case Filter::GradientGlow:
    case Filter::GradientBevel: {
        const int n = r.U8();
        f.colors.resize(std::size_t(n));
        for (GradientStop& s : f.colors)
            s.color = ReadRgba(r);
        for (GradientStop& s : f.colors)
            s.ratio = r.U8() / 255.0;
        ReadShadowFields(r, f, true, 4);
        break;
    }
    case Filter::Convolution: {
        f.matrixX = r.U8();
        f.matrixY = r.U8();
        const auto readFloat = [&r] {
            const std::uint32_t bits = r.U32();
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        };
        f.divisor = readFloat();
        f.bias = readFloat();
        const std::size_t cells = std::size_t(f.matrixX) * std::size_t(f.matrixY);
        if (cells * 4 > r.Remaining())
            r.Fail("convolution matrix");
        f.matrix.resize(cells);
        for (float& v : f.matrix)
            v = readFloat();
        f.defaultColor = ReadRgba(r);
        const std::uint8_t flags = r.U8();
        f.clamp = flags & 0x02;
        f.preserveAlpha = flags & 0x01;
        break;
    }
    case Filter::ColorMatrix: {
        f.matrix.resize(20);
        for (float& v : f.matrix) {
            const std::uint32_t bits = r.U32();
            std::memcpy(&v, &bits, sizeof v);
        }
        break;
    }
    }
    return f;
}

} // namespace

std::vector<Filter> ReadFilterList(SwfBitReader& r) {
    const int n = r.U8();
    std::vector<Filter> filters;
    filters.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        filters.push_back(ReadFilter(r));
    return filters;
}

} // namespace player::detail
