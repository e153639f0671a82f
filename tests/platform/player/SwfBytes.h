/*
 * Builds SWF bytes by hand for the tests. Bits packs fields into bytes, most significant bit
 * first, and the free functions and Records lay rectangles, matrices, colour transforms, shape
 * records and tags over it. Tag wraps a body in a short or long record header. Movie then counts
 * the top-level ShowFrame tags, writes the header with stage size, rate and frame count, appends
 * an End tag, and can deflate everything after the first eight bytes. Bit fields and byte fields
 * share one buffer: each byte write first drops the partial bit position, so the unused low bits
 * of that byte stay zero.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <vector>

// SWF bytes written field by field, as another authoring program would leave them: the tests'
// movies, independent of our own writer.
namespace swfbytes {

// `bit_` is the next bit to fill in the last byte of `bytes`, counted from its high bit; 0 means
// the next bit starts a new byte.
class Bits {
public:
    // Writes the low n bits of v, highest first, into bytes that start at zero so only set bits
    // are ORed in. Example: UB(5, 3) at a fresh position appends one byte and sets 0x80 and 0x20,
    // giving 0xA0 with bit_ at 3. An n of 0 writes nothing.
    void UB(std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bit_ == 0)
                bytes.append('\0');
            if ((v >> i) & 1u)
                bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] | (0x80 >> bit_));
            bit_ = (bit_ + 1) & 7;
        }
    }
    // Masks the two's-complement value to n bits, so -1 in 4 bits writes 1111; the n == 32 branch
    // avoids shifting 1u by 32, which C++ leaves undefined.
    void SB(std::int32_t v, int n) { UB(std::uint32_t(v) & (n == 32 ? ~0u : ((1u << n) - 1)), n); }
    // Only resets the position: the current byte keeps its zero low bits, and the next write
    // starts a new byte.
    void Align() { bit_ = 0; }
    void U8(int v) {
        Align();
        bytes.append(char(v));
    }
    // Little-endian: 0x1234 writes 0x34 then 0x12.
    void U16(int v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(int(v & 0xFFFF));
        U16(int(v >> 16));
    }
    void Append(const QByteArray& b) {
        Align();
        bytes.append(b);
    }
    void String(const QByteArray& s) {
        Append(s);
        U8(0);
    }
    // Takes 0xRRGGBB; Rgba below takes 0xAARRGGBB and writes alpha last, so 0x80FF0000 becomes FF
    // 00 00 80.
    void Rgb(std::uint32_t rgb) {
        U8(int(rgb >> 16) & 0xFF);
        U8(int(rgb >> 8) & 0xFF);
        U8(int(rgb) & 0xFF);
    }
    void Rgba(std::uint32_t argb) {
        Rgb(argb);
        U8(int(argb >> 24));
    }

    QByteArray bytes;

private:
    int bit_ = 0;
};

// Bits a signed field needs for all of `values`.
inline int SignedBits(std::initializer_list<std::int32_t> values) {
    // Starts at 1 so a list of zeros still gets a one-bit field; the cap of 32 matches what SB can
    // write.
    int n = 1;
    for (std::int32_t v : values) {
        int need = 1;
        // Grows `need` until v lies in [-2^(need-1), 2^(need-1)); 64-bit bounds keep the shift
        // from overflowing. Example: 4000 needs 13 bits (2^12 is 4096), and -1 needs 1.
        while (need < 32 &&
               (v < -(std::int64_t{1} << (need - 1)) || v >= (std::int64_t{1} << (need - 1))))
            ++need;
        n = std::max(n, need);
    }
    return n;
}

// A 5-bit width, then xmin, xmax, ymin, ymax at that one width. Aligned on both sides so byte
// fields can follow. Example: 0..4000 by 0..3000 takes 13 bits each, 5 + 52 = 57 bits, eight
// bytes.
inline void Rect(Bits& b, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    b.Align();
    const int n = SignedBits({x0, x1, y0, y1});
    b.UB(std::uint32_t(n), 5);
    b.SB(x0, n);
    b.SB(x1, n);
    b.SB(y0, n);
    b.SB(y1, n);
    b.Align();
}

// Scales and skews as 16.16 fixed point, translation in twips.
inline void Matrix(Bits& b, double sx = 1, double sy = 1, std::int32_t tx = 0, std::int32_t ty = 0,
                   double r0 = 0, double r1 = 0) {
    b.Align();
    // Rounds to 16.16 fixed point: 1.5 becomes 98304.
    const auto fx = [](double v) { return std::int32_t(std::lround(v * 65536)); };
    // Each block has a one-bit presence flag; scales are written only when either differs from 1,
    // and the skew pair only when either is nonzero.
    if (sx != 1 || sy != 1) {
        b.UB(1, 1);
        const int n = SignedBits({fx(sx), fx(sy)});
        b.UB(std::uint32_t(n), 5);
        b.SB(fx(sx), n);
        b.SB(fx(sy), n);
    } else {
        b.UB(0, 1);
    }
    if (r0 != 0 || r1 != 0) {
        b.UB(1, 1);
        const int n = SignedBits({fx(r0), fx(r1)});
        b.UB(std::uint32_t(n), 5);
        b.SB(fx(r0), n);
        b.SB(fx(r1), n);
    } else {
        b.UB(0, 1);
    }
    // No translation writes a width of 0 and then two zero-bit fields, which add no bits.
    const int n = tx == 0 && ty == 0 ? 0 : SignedBits({tx, ty});
    b.UB(std::uint32_t(n), 5);
    b.SB(tx, n);
    b.SB(ty, n);
    b.Align();
}

// A colour transform with alpha: multipliers in 1/256, additions in colour units.
inline void Cxform(Bits& b, std::int32_t rm, std::int32_t gm, std::int32_t bm, std::int32_t am,
                   std::int32_t ra = 0, std::int32_t ga = 0, std::int32_t ba = 0,
                   std::int32_t aa = 0) {
    // Both the add and multiply flags are set, then one 4-bit width shared by all eight values; a
    // multiplier of 256 needs 10 bits.
    b.Align();
    b.UB(1, 1);
    b.UB(1, 1);
    const int n = SignedBits({rm, gm, bm, am, ra, ga, ba, aa});
    b.UB(std::uint32_t(n), 4);
    for (std::int32_t v : {rm, gm, bm, am, ra, ga, ba, aa})
        b.SB(v, n);
    b.Align();
}

// The 16-bit header holds code << 6 with the length in its low six bits; a body of 63 bytes or
// more, or forceLong, puts 0x3F there and a 32-bit length after. Example: ShowFrame, code 1 with
// no body, gives 40 00.
inline QByteArray Tag(int code, const QByteArray& body, bool forceLong = false) {
    Bits b;
    if (body.size() < 0x3F && !forceLong) {
        b.U16((code << 6) | int(body.size()));
    } else {
        b.U16((code << 6) | 0x3F);
        b.U32(std::uint32_t(body.size()));
    }
    b.Append(body);
    return b.bytes;
}

inline QByteArray ShowFrame() {
    return Tag(1, {});
}

inline QByteArray Background(std::uint32_t rgb) {
    Bits b;
    b.Rgb(rgb);
    return Tag(9, b.bytes);
}

// PlaceObject2 of a new character at a depth.
inline QByteArray Place(int depth, int id, std::int32_t tx = 0, std::int32_t ty = 0, double sx = 1,
                        double sy = 1, int clipDepth = 0, int ratio = -1) {
    Bits b;
    b.U8(0x02 | 0x04 | (clipDepth ? 0x40 : 0) | (ratio >= 0 ? 0x10 : 0));
    b.U16(depth);
    b.U16(id);
    Matrix(b, sx, sy, tx, ty);
    if (ratio >= 0)
        b.U16(ratio);
    if (clipDepth)
        b.U16(clipDepth);
    return Tag(26, b.bytes);
}

// Width and height are in pixels and stored as twips (times 20); the rate is 8.8 fixed point, so
// 12 becomes 3072.
inline QByteArray Movie(const QByteArray& tags, int version = 8, int width = 200, int height = 150,
                        bool compress = false, double rate = 12) {
    Bits body;
    Rect(body, 0, width * 20, 0, height * 20);
    body.U16(int(std::lround(rate * 256)));
    int frames = 0;
    // Steps over each tag by its length to count tags with code 1. A sprite's inner frames are
    // skipped with the sprite tag, so only top-level frames count.
    for (qsizetype i = 0; i + 1 < tags.size();) {
        const int header = std::uint8_t(tags[i]) | (std::uint8_t(tags[i + 1]) << 8);
        qsizetype len = header & 0x3F;
        qsizetype at = i + 2;
        if (len == 0x3F) {
            len = qsizetype(std::uint8_t(tags[at]) | (std::uint8_t(tags[at + 1]) << 8) |
                            (std::uint8_t(tags[at + 2]) << 16) |
                            (std::uint32_t(std::uint8_t(tags[at + 3])) << 24));
            at += 4;
        }
        if ((header >> 6) == 1)
            ++frames;
        i = at + len;
    }
    body.U16(frames);
    body.Append(tags);
    body.U16(0); // End
    QByteArray out = compress ? "CWS" : "FWS";
    out.append(char(version));
    // The length counts the 8-byte header plus the uncompressed body, even when the body is then
    // deflated.
    const std::uint32_t length = std::uint32_t(body.bytes.size() + 8);
    for (int i = 0; i < 4; ++i)
        out.append(char((length >> (8 * i)) & 0xFF));
    if (!compress)
        return out + body.bytes;
    // Deflates at level 9 into a buffer of compressBound size, then trims it to the size compress2
    // reports.
    uLongf size = compressBound(uLong(body.bytes.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size,
              reinterpret_cast<const Bytef*>(body.bytes.constData()), uLong(body.bytes.size()), 9);
    z.resize(qsizetype(size));
    return out + z;
}

// Shape records after the style arrays: the writer keeps the pen and the bit widths.
class Records {
public:
    // Writes the 4-bit fill and line index widths that Move then uses. Holds a reference, so the
    // Bits must outlive the Records; x_ and y_ keep the pen because edges are written as deltas.
    Records(Bits& b, int fillBits, int lineBits) : b_(b), fillBits_(fillBits), lineBits_(lineBits) {
        b_.Align();
        b_.UB(std::uint32_t(fillBits), 4);
        b_.UB(std::uint32_t(lineBits), 4);
    }
    // A style change that moves to (x, y) and sets the styles given (-1: unchanged).
    void Move(std::int32_t x, std::int32_t y, int fill0 = -1, int fill1 = -1, int line = -1) {
        // Style-change record: a zero type bit, then flags for new styles, line, fill1, fill0 and
        // move, from high to low.
        b_.UB(0, 1);
        b_.UB(0, 1); // new styles
        b_.UB(line >= 0, 1);
        b_.UB(fill1 >= 0, 1);
        b_.UB(fill0 >= 0, 1);
        b_.UB(1, 1); // move
        const int n = SignedBits({x, y});
        b_.UB(std::uint32_t(n), 5);
        b_.SB(x, n);
        b_.SB(y, n);
        if (fill0 >= 0)
            b_.UB(std::uint32_t(fill0), fillBits_);
        if (fill1 >= 0)
            b_.UB(std::uint32_t(fill1), fillBits_);
        if (line >= 0)
            b_.UB(std::uint32_t(line), lineBits_);
        x_ = x;
        y_ = y;
    }
    void LineTo(std::int32_t x, std::int32_t y) {
        // Edge record: edge flag, straight flag, a 4-bit count of n - 2, the general-line flag,
        // then both deltas. n is at least 2 because the count stores n minus 2. Example: from (0,
        // 0) to (200, 0), dx needs 9 bits and the field holds 7.
        const std::int32_t dx = x - x_, dy = y - y_;
        const int n = std::max(2, SignedBits({dx, dy}));
        b_.UB(1, 1);
        b_.UB(1, 1);
        b_.UB(std::uint32_t(n - 2), 4);
        b_.UB(1, 1); // general line
        b_.SB(dx, n);
        b_.SB(dy, n);
        x_ = x;
        y_ = y;
    }
    void CurveTo(std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y) {
        // The control point is a delta from the pen, and the anchor is a delta from the control
        // point.
        const std::int32_t a = cx - x_, b = cy - y_, c = x - cx, d = y - cy;
        const int n = std::max(2, SignedBits({a, b, c, d}));
        b_.UB(1, 1);
        b_.UB(0, 1);
        b_.UB(std::uint32_t(n - 2), 4);
        b_.SB(a, n);
        b_.SB(b, n);
        b_.SB(c, n);
        b_.SB(d, n);
        x_ = x;
        y_ = y;
    }
    void Rectangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int fill,
                   int line = -1) {
        // fill0 set to 0 and fill1 to `fill`; the four edges then close back at the start.
        Move(x0, y0, 0, fill, line);
        LineTo(x1, y0);
        LineTo(x1, y1);
        LineTo(x0, y1);
        LineTo(x0, y0);
    }
    void End() {
        // Six zero bits read as a style change with no flags set, which ends the records.
        b_.UB(0, 6);
        b_.Align();
    }

private:
    Bits& b_;
    int fillBits_, lineBits_;
    std::int32_t x_ = 0, y_ = 0;
};

// DefineShape3 of one solid-filled rectangle (twips, in its own coordinates).
// A square whose right side is written after its other sides, then a stray edge from its top
// right corner to its middle, all with fill style 1 on the right: a fill that does not close.
inline void OpenSquare(Records& s, std::int32_t x0, std::int32_t y0, std::int32_t side) {
    const std::int32_t x1 = x0 + side, y1 = y0 + side;
    // Each Move also sets fill0 to 0 and fill1 to 1 again.
    s.Move(x0, y0, 0, 1);
    s.LineTo(x1, y0);
    s.Move(x1, y1, 0, 1);
    s.LineTo(x0, y1);
    s.LineTo(x0, y0);
    s.Move(x1, y0, 0, 1);
    s.LineTo(x1, y1);
    s.Move(x1, y0, 0, 1);
    s.LineTo(x0 + side / 2, y0 + side / 2);
}

inline QByteArray RectShape(int id, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1, std::uint32_t argb) {
    // Tag 32 body: id, bounds, one fill style of kind 0x00 (solid) with an RGBA colour, no line
    // styles, then records with 1 fill bit and 0 line bits.
    Bits b;
    b.U16(id);
    Rect(b, x0, x1, y0, y1);
    b.U8(1);
    b.U8(0x00);
    b.Rgba(argb);
    b.U8(0);
    Records r(b, 1, 0);
    r.Rectangle(x0, y0, x1, y1, 1);
    r.End();
    return Tag(32, b.bytes);
}

// Its own frame count from the ShowFrame tags in `tags`, then those tags and an End tag, wrapped
// as tag 39.
inline QByteArray SpriteTag(int id, const QByteArray& tags) {
    Bits b;
    b.U16(id);
    int frames = 0;
    for (qsizetype i = 0; i + 1 < tags.size();) {
        const int header = std::uint8_t(tags[i]) | (std::uint8_t(tags[i + 1]) << 8);
        qsizetype len = header & 0x3F, at = i + 2;
        if (len == 0x3F) {
            len = qsizetype(std::uint8_t(tags[at]) | (std::uint8_t(tags[at + 1]) << 8) |
                            (std::uint8_t(tags[at + 2]) << 16));
            at += 4;
        }
        frames += (header >> 6) == 1;
        i = at + len;
    }
    b.U16(frames);
    b.Append(tags);
    b.U16(0);
    return Tag(39, b.bytes);
}

// DefineFont2 of a device font: its name and no glyphs.
inline QByteArray DeviceFontTag(int id, const QByteArray& name) {
    // Id, two zero bytes (flags and language), the name's length and bytes, then a glyph count of
    // 0.
    Bits b;
    b.U16(id);
    b.U8(0);
    b.U8(0);
    b.U8(int(name.size()));
    b.Append(name);
    b.U16(0);
    return Tag(48, b.bytes);
}

// DefineEditText of a read-only black text in `fontId`, `height` twips high, in a box from (0, 0)
// to (width, depth) twips; multiline as asked, with the font's outlines or a device font, of HTML
// when asked.
inline QByteArray TextFieldTag(int id, int fontId, int height, const QByteArray& text,
                               std::int32_t width, std::int32_t depth, bool multiline,
                               bool outlines, bool html = false) {
    Bits t;
    t.U16(id);
    Rect(t, 0, width, 0, depth);
    t.U8(0x80 | (multiline ? 0x20 : 0) | 0x04 | 0x01 | 0x08); // text, colour, font, read-only
    // 0x01 asks for the font's outlines and 0x02 for HTML text; the empty string after the colour
    // is the field's variable name.
    t.U8((outlines ? 0x01 : 0x00) | (html ? 0x02 : 0x00));
    t.U16(fontId);
    t.U16(height);
    t.Rgba(0xFF000000);
    t.String("");
    t.String(text);
    return Tag(37, t.bytes);
}

// The same level-9 deflate as a compressed Movie, for test data that must be raw zlib, trimmed to
// its compressed size.
inline QByteArray Zlib(const QByteArray& data) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
    z.resize(qsizetype(size));
    return z;
}

} // namespace swfbytes
