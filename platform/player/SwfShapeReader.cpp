// Shapes, morph shapes, fonts and texts.
#include "platform/player/SwfTagReader.h"

namespace player::detail {
namespace {

// The 0xFF escape to a 16-bit count applies only when `extended` is set.
std::uint32_t StyleCount(SwfBitReader& r, bool extended) {
    std::uint32_t n = r.U8();
    if (n == 0xFF && extended)
        n = r.U16();
    return n;
}

// The head byte holds the spread in its top two bits (clamped to 2), the interpolation in the next
// two, and the stop count in the low four, so at most 15 stops. A focal point, if any, follows the
// stops.
void ReadGradient(SwfBitReader& r, FillStyle& f, bool rgba, bool focal) {
    const std::uint8_t head = r.U8();
    f.spread = static_cast<Spread>(std::min(2, head >> 6));
    f.linearRgb = ((head >> 4) & 3) == 1;
    const int n = head & 0x0F;
    for (int i = 0; i < n; ++i) {
        GradientStop s;
        s.ratio = r.U8() / 255.0;
        s.color = rgba ? ReadRgba(r) : ReadRgb(r);
        f.stops.push_back(s);
    }
    if (focal)
        f.focal = std::clamp(r.Fixed8(), -1.0, 1.0);
}

// 0x00 is a solid colour, RGBA from shape version 3 on. 0x10, 0x12 and 0x13 are gradients, of
// which 0x13 carries a focal point. 0x40 to 0x43 are bitmaps. Any other type is reported through
// r.Fail.
FillStyle ReadFillStyle(SwfBitReader& r, int shapeVersion) {
    FillStyle f;
    f.type = r.U8();
    const bool rgba = shapeVersion >= 3;
    switch (f.type) {
    case 0x00:
        f.color = rgba ? ReadRgba(r) : ReadRgb(r);
        break;
    case 0x10:
    case 0x12:
    case 0x13:
        f.matrix = ReadMatrix(r);
        ReadGradient(r, f, rgba, f.type == 0x13);
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f.bitmapId = r.U16();
        f.matrix = ReadMatrix(r);
        break;
    default:
        r.Fail("unknown fill style");
    }
    return f;
}

// The flags word of a SWF 8 line style (and of a morph's): caps, join, filled, no-scale.
void ReadLineFlags(SwfBitReader& r, LineStyle& l, bool& hasFill) {
    // The high byte comes first. For example, bytes 0x08 0x00 give 0x0800: filled, round-less
    // defaults, with caps and join 0.
    const std::uint16_t fl = static_cast<std::uint16_t>((r.U8() << 8) | r.U8());
    l.startCap = static_cast<CapStyle>(std::min(2, (fl >> 14) & 3));
    l.join = static_cast<JoinStyle>(std::min(2, (fl >> 12) & 3));
    hasFill = fl & 0x0800;
    l.noHScale = fl & 0x0400;
    l.noVScale = fl & 0x0200;
    l.pixelHinting = fl & 0x0100;
    l.noClose = fl & 0x0004;
    l.endCap = static_cast<CapStyle>(std::min(2, fl & 3));
    // The miter limit is stored only for the miter join, right after the flags.
    if (l.join == JoinStyle::Miter)
        l.miterLimit = r.Fixed8();
}

// Before version 4 a line style is a width and a colour. From version 4 the flags come first, then
// either a fill style whose colour becomes the line's colour, or an RGBA colour.
LineStyle ReadLineStyle(SwfBitReader& r, int shapeVersion) {
    LineStyle l;
    l.width = r.U16();
    if (shapeVersion < 4) {
        l.color = shapeVersion >= 3 ? ReadRgba(r) : ReadRgb(r);
        return l;
    }
    bool hasFill = false;
    ReadLineFlags(r, l, hasFill);
    if (hasFill) {
        l.fill = ReadFillStyle(r, shapeVersion);
        l.color = l.fill->color;
    } else {
        l.color = ReadRgba(r);
    }
    return l;
}

// Styles are appended, so a call for new arrays extends the shape's existing ones.
void ReadStyles(SwfBitReader& r, int shapeVersion, std::vector<FillStyle>& fills,
                std::vector<LineStyle>& lines) {
    const std::uint32_t nf = StyleCount(r, shapeVersion >= 2);
    for (std::uint32_t i = 0; i < nf; ++i)
        fills.push_back(ReadFillStyle(r, shapeVersion));
    const std::uint32_t nl = StyleCount(r, true);
    for (std::uint32_t i = 0; i < nl; ++i)
        lines.push_back(ReadLineStyle(r, shapeVersion));
}

// Shape records up to the end record. New style arrays (`shape` given) are appended to the
// shape's arrays; indices are made absolute into them.
std::vector<ShapeRecord> ReadRecords(SwfBitReader& r, int shapeVersion, Shape* shape) {
    // Edge coordinates are deltas from the pen and are summed in 64 bits. Every stored coordinate
    // is clamped to half the int32 range, so adding two of them later cannot overflow.
    std::vector<ShapeRecord> out;
    r.Align();
    int fillBits = int(r.UB(4));
    int lineBits = int(r.UB(4));
    std::int32_t fillBase = 0, lineBase = 0;
    std::int64_t x = 0, y = 0;
    const auto clampCoord = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    for (;;) {
        // A first bit of 0 marks a style change. If its five flags are all 0 it is the end record.
        if (r.UB(1) == 0) {
            const std::uint32_t flags = r.UB(5);
            if (flags == 0)
                break;
            ShapeRecord s;
            s.kind = ShapeRecord::Style;
            if (flags & 0x01) {
                const int n = int(r.UB(5));
                // A move sets the pen absolutely rather than adding to it.
                x = r.SB(n);
                y = r.SB(n);
                s.moveTo = true;
            }
            // Every style record carries the current pen position, whether or not it moves.
            s.x = clampCoord(x);
            s.y = clampCoord(y);
            std::int32_t raw0 = 0, raw1 = 0, rawLine = 0;
            s.setFill0 = flags & 0x02;
            s.setFill1 = flags & 0x04;
            s.setLine = flags & 0x08;
            // The indices are read with the bit widths in force before any new arrays this record
            // brings.
            if (s.setFill0)
                raw0 = std::int32_t(r.UB(fillBits));
            if (s.setFill1)
                raw1 = std::int32_t(r.UB(fillBits));
            if (s.setLine)
                rawLine = std::int32_t(r.UB(lineBits));
            if (flags & 0x10) {
                if (!shape || shapeVersion < 2)
                    r.Fail("new styles where none may stand");
                // The indices of the record that brings new arrays refer to the new arrays.
                fillBase = std::int32_t(shape->fills.size());
                lineBase = std::int32_t(shape->lines.size());
                ReadStyles(r, shapeVersion, shape->fills, shape->lines);
                // The new arrays come with their own index widths for the records that follow.
                fillBits = int(r.UB(4));
                lineBits = int(r.UB(4));
                ShapeRecord g;
                g.kind = ShapeRecord::NewGroup;
                out.push_back(g);
            }
            // Indices are 1-based; 0 means no style and stays 0, and the rest are shifted into the
            // shape's whole arrays.
            s.fill0 = raw0 ? raw0 + fillBase : 0;
            s.fill1 = raw1 ? raw1 + fillBase : 0;
            s.line = rawLine ? rawLine + lineBase : 0;
            out.push_back(s);
            continue;
        }
        ShapeRecord e;
        if (r.UB(1)) { // straight
            // The bit count is stored minus 2. A general line carries both deltas; otherwise one
            // more bit chooses the vertical or horizontal delta alone.
            const int n = int(r.UB(4)) + 2;
            std::int64_t dx = 0, dy = 0;
            if (r.UB(1)) {
                dx = r.SB(n);
                dy = r.SB(n);
            } else if (r.UB(1)) {
                dy = r.SB(n);
            } else {
                dx = r.SB(n);
            }
            x += dx;
            y += dy;
            e.kind = ShapeRecord::Line;
        } else {
            // A curve's control point is relative to the pen, and its anchor is relative to the
            // control point.
            const int n = int(r.UB(4)) + 2;
            const std::int64_t cdx = r.SB(n), cdy = r.SB(n);
            e.cx = clampCoord(x + cdx);
            e.cy = clampCoord(y + cdy);
            x += cdx + r.SB(n);
            y += cdy + r.SB(n);
            e.kind = ShapeRecord::Curve;
        }
        // The pen itself is clamped after each edge, so the next delta is added to a value in
        // range.
        x = clampCoord(x);
        y = clampCoord(y);
        e.x = std::int32_t(x);
        e.y = std::int32_t(y);
        out.push_back(e);
    }
    // Whatever follows the records starts on a byte.
    r.Align();
    return out;
}

// Start and end are read interleaved. The end style goes to `end` and the start style is returned.
// Both share one type, and colours are always RGBA.
FillStyle ReadMorphFill(SwfBitReader& r, FillStyle& end) {
    FillStyle f;
    f.type = r.U8();
    end.type = f.type;
    switch (f.type) {
    case 0x00:
        f.color = ReadRgba(r);
        end.color = ReadRgba(r);
        break;
    case 0x10:
    case 0x12:
    case 0x13: {
        f.matrix = ReadMatrix(r);
        end.matrix = ReadMatrix(r);
        const std::uint8_t head = r.U8();
        // One head byte serves both ends, so they share spread, interpolation and stop count, and
        // stops alternate start, end.
        f.spread = end.spread = static_cast<Spread>(std::min(2, head >> 6));
        f.linearRgb = end.linearRgb = ((head >> 4) & 3) == 1;
        const int n = head & 0x0F;
        for (int i = 0; i < n; ++i) {
            GradientStop s, t;
            s.ratio = r.U8() / 255.0;
            s.color = ReadRgba(r);
            t.ratio = r.U8() / 255.0;
            t.color = ReadRgba(r);
            f.stops.push_back(s);
            end.stops.push_back(t);
        }
        if (f.type == 0x13) {
            f.focal = std::clamp(r.Fixed8(), -1.0, 1.0);
            end.focal = std::clamp(r.Fixed8(), -1.0, 1.0);
        }
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f.bitmapId = end.bitmapId = r.U16();
        f.matrix = ReadMatrix(r);
        end.matrix = ReadMatrix(r);
        break;
    default:
        r.Fail("unknown fill style");
    }
    return f;
}

} // namespace

// Version 4 carries edge bounds and a flags byte, which are read and discarded.
Shape ReadShape(SwfBitReader& r, int shapeVersion) {
    Shape s;
    s.bounds = ReadRect(r);
    if (shapeVersion == 4) {
        ReadRect(r); // edge bounds
        r.U8();      // scaling-stroke flags
    }
    ReadStyles(r, shapeVersion, s.fills, s.lines);
    s.records = ReadRecords(r, shapeVersion, &s);
    return s;
}

MorphShape ReadMorphShape(SwfBitReader& r, int morphVersion) {
    MorphShape m;
    m.startBounds = ReadRect(r);
    m.endBounds = ReadRect(r);
    if (morphVersion == 2) {
        ReadRect(r);
        ReadRect(r);
        r.U8();
    }
    // The bytes before `endOffset` hold the styles and the start edges, and the rest hold the end
    // edges. An offset past the tag fails.
    const std::uint32_t endOffset = r.U32();
    if (endOffset > r.Remaining())
        r.Fail("end edges past the tag");
    SwfBitReader styles = r.Sub(endOffset);
    SwfBitReader endEdges = r.Sub(r.Remaining());
    const std::uint32_t nf = StyleCount(styles, true);
    for (std::uint32_t i = 0; i < nf; ++i) {
        FillStyle end;
        m.startFills.push_back(ReadMorphFill(styles, end));
        m.endFills.push_back(end);
    }
    const std::uint32_t nl = StyleCount(styles, true);
    for (std::uint32_t i = 0; i < nl; ++i) {
        LineStyle a, b;
        a.width = styles.U16();
        b.width = styles.U16();
        // Version 1 gives each end an RGBA colour. Version 2 reads one flags word: the end style
        // copies the start's caps, join and flags and keeps its own width.
        if (morphVersion == 1) {
            a.color = ReadRgba(styles);
            b.color = ReadRgba(styles);
        } else {
            bool hasFill = false;
            ReadLineFlags(styles, a, hasFill);
            const std::uint16_t keepWidth = b.width;
            b = a;
            b.width = keepWidth;
            if (hasFill) {
                FillStyle end;
                a.fill = ReadMorphFill(styles, end);
                b.fill = end;
                a.color = a.fill->color;
                b.color = end.color;
            } else {
                a.color = ReadRgba(styles);
                b.color = ReadRgba(styles);
            }
        }
        m.startLines.push_back(a);
        m.endLines.push_back(b);
    }
    // Both edge lists are read as version 3 records with no shape, so new style arrays inside them
    // fail.
    m.startRecords = ReadRecords(styles, 3, nullptr);
    m.endRecords = ReadRecords(endEdges, 3, nullptr);
    return m;
}

std::vector<ShapeRecord> ReadGlyphRecords(SwfBitReader& r) {
    return ReadRecords(r, 1, nullptr);
}

namespace {

// The glyphs of a font from its offset table at `base`: offsets from the table's start, each
// glyph's records between its offset and the next one's (the last one's up to `end`).
void ReadGlyphs(const std::uint8_t* base, std::size_t size, std::size_t at,
                const std::vector<std::uint32_t>& offsets, std::uint32_t end, Font& font) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::uint32_t from = offsets[i];
        const std::uint32_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        if (from > to || to > size)
            throw SwfReadError(QStringLiteral("glyph %1 lies outside its font").arg(i));
        // `at + from` is the glyph's offset counted as r.Offset() counts it. A glyph whose offset
        // equals the next one gets no records.
        SwfBitReader g(base + from, to - from, at + from);
        Glyph glyph;
        if (to > from)
            glyph.records = ReadGlyphRecords(g);
        font.glyphs.push_back(std::move(glyph));
    }
}

} // namespace

// The first offset is also the table's length, so the glyph count is first/2. For example, first =
// 10 gives 5 glyphs, and the last glyph runs to the tag's end. An empty tag gives a font with no
// glyphs.
Font ReadDefineFont(SwfBitReader& r) {
    Font font;
    const std::uint8_t* base = r.Here();
    const std::size_t size = r.Remaining();
    const std::size_t at = r.Offset();
    if (size == 0)
        return font;
    const std::uint16_t first = r.U16();
    if (first % 2 || first > size)
        r.Fail("font offset table");
    std::vector<std::uint32_t> offsets{first};
    for (int i = 1; i < first / 2; ++i)
        offsets.push_back(r.U16());
    ReadGlyphs(base, size, at, offsets, std::uint32_t(size), font);
    return font;
}

// Flag 0x80 marks layout data, 0x02 italic and 0x01 bold; 0x08 and 0x04 are read by the caller.
// The language byte is skipped, and trailing NULs are cut from the name before it is decoded.
std::uint8_t ReadDefineFont2Head(SwfBitReader& r, const TagContext& ctx, Font& font) {
    const std::uint8_t flags = r.U8();
    font.hasLayout = flags & 0x80;
    font.italic = flags & 0x02;
    font.bold = flags & 0x01;
    r.U8(); // language
    const int nameLength = r.U8();
    const std::uint8_t* name = r.Bytes(std::size_t(nameLength));
    QByteArray nameBytes(reinterpret_cast<const char*>(name), nameLength);
    while (nameBytes.endsWith('\0'))
        nameBytes.chop(1);
    font.name = ctx.Text(nameBytes);
    return flags;
}

Font ReadDefineFont2(SwfBitReader& r, const TagContext& ctx, bool font3) {
    Font font;
    const std::uint8_t flags = ReadDefineFont2Head(r, ctx, font);
    const bool wideOffsets = flags & 0x08;
    const bool wideCodes = flags & 0x04;
    // DefineFont3 outlines use a 20480-unit em, 20 times the 1024 of DefineFont2.
    font.emSize = font3 ? 20480 : 1024;
    const std::uint16_t count = r.U16();
    const std::uint8_t* base = r.Here();
    const std::size_t size = r.Remaining();
    const std::size_t at = r.Offset();
    std::vector<std::uint32_t> offsets;
    // The reservation is capped by what the tag can hold, so a large count in a short tag reserves
    // little.
    offsets.reserve(std::min<std::size_t>(count, size / 2));
    for (int i = 0; i < count; ++i)
        offsets.push_back(wideOffsets ? r.U32() : r.U16());
    std::uint32_t codeOffset = 0;
    // A font with no glyphs may omit the code table offset; it is read only if bytes for it
    // remain.
    if (count > 0 || r.Remaining() >= (wideOffsets ? 4u : 2u))
        codeOffset = wideOffsets ? r.U32() : r.U16();
    if (count == 0)
        return font;
    if (codeOffset > size)
        r.Fail("code table past the font");
    // Offsets count from the start of the offset table, and the last glyph ends where the code
    // table begins.
    ReadGlyphs(base, size, at, offsets, codeOffset, font);
    SwfBitReader rest(base + codeOffset, size - codeOffset, at + codeOffset);
    for (auto& g : font.glyphs)
        g.code = wideCodes ? rest.U16() : rest.U8();
    // Layout data gives ascent, descent and leading, then one advance per glyph, in glyph order.
    if (font.hasLayout) {
        font.ascent = rest.U16();
        font.descent = rest.U16();
        font.leading = rest.S16();
        for (auto& g : font.glyphs)
            g.advance = rest.S16();
        // Bounds and kerning are not used for drawing.
    }
    return font;
}

// Codes are given to the glyphs already read, in order, so a font with no glyphs takes none. Flag
// 0x01 selects 16-bit codes, and info2 has one more byte, which is skipped.
void ReadDefineFontInfo(SwfBitReader& r, const TagContext& ctx, Font& font, bool info2) {
    const int nameLength = r.U8();
    const std::uint8_t* name = r.Bytes(std::size_t(nameLength));
    font.name = ctx.Text(QByteArray(reinterpret_cast<const char*>(name), nameLength));
    const std::uint8_t flags = r.U8();
    font.italic = flags & 0x04;
    font.bold = flags & 0x02;
    const bool wide = flags & 0x01;
    if (info2)
        r.U8();
    for (auto& g : font.glyphs)
        g.code = wide ? r.U16() : r.U8();
}

StaticText ReadDefineText(SwfBitReader& r, bool alpha) {
    StaticText t;
    t.bounds = ReadRect(r);
    t.matrix = ReadMatrix(r);
    const int glyphBits = r.U8();
    const int advanceBits = r.U8();
    // Each record starts from the previous one's font, colour, y and height. Its pen x continues
    // after the previous record's advances unless the record sets it. For example, x = 100 with
    // advances 50 and 60 leaves the next record at 210.
    TextRecord state;
    // Kept within 32 bits: advances of a hostile file could add up past them.
    std::int64_t penX = 0;
    for (;;) {
        const std::uint8_t flags = r.U8();
        if (flags == 0)
            break;
        TextRecord rec = state;
        rec.glyphs.clear();
        // The font id and the height are both signalled by 0x08 but stored apart, in the order
        // font, colour, x, y, height.
        if (flags & 0x08)
            rec.fontId = r.U16();
        if (flags & 0x04)
            rec.color = alpha ? ReadRgba(r) : ReadRgb(r);
        if (flags & 0x01)
            penX = r.S16();
        if (flags & 0x02)
            rec.y = r.S16();
        if (flags & 0x08)
            rec.height = r.U16();
        rec.x = std::int32_t(penX);
        const int count = r.U8();
        for (int i = 0; i < count; ++i) {
            GlyphEntry e;
            e.index = r.UB(glyphBits);
            e.advance = r.SB(advanceBits);
            penX = std::clamp<std::int64_t>(penX + e.advance, INT32_MIN, INT32_MAX);
            rec.glyphs.push_back(e);
        }
        // Glyph entries are bit-packed; the next record's flags start on a byte.
        r.Align();
        state = rec;
        t.records.push_back(std::move(rec));
    }
    return t;
}

EditText ReadDefineEditText(SwfBitReader& r, const TagContext& ctx) {
    EditText t;
    t.bounds = ReadRect(r);
    // The wrap, multiline, password and read-only bits come from the first flags byte; auto-size,
    // no-select, border, HTML and outline bits come from the second.
    const std::uint8_t f1 = r.U8();
    const std::uint8_t f2 = r.U8();
    t.wordWrap = f1 & 0x40;
    t.multiline = f1 & 0x20;
    t.password = f1 & 0x10;
    t.readOnly = f1 & 0x08;
    t.autoSize = f2 & 0x40;
    t.noSelect = f2 & 0x10;
    t.border = f2 & 0x08;
    t.html = f2 & 0x02;
    t.useOutlines = f2 & 0x01;
    if (f1 & 0x01)
        t.fontId = r.U16();
    if (f2 & 0x80)
        t.fontClass = ctx.Text(r.String());
    // A height follows whenever a font is given, by id or by class.
    if ((f1 & 0x01) || (f2 & 0x80))
        t.height = r.U16();
    if (f1 & 0x04)
        t.color = ReadRgba(r);
    if (f1 & 0x02)
        r.U16(); // maximum length: typing only
    if (f2 & 0x20) {
        // The alignment is clamped to 3. The margins, indent and leading come only with it.
        t.align = std::min<std::uint8_t>(r.U8(), 3);
        t.leftMargin = r.U16();
        t.rightMargin = r.U16();
        t.indent = r.U16();
        t.leading = r.S16();
    }
    // The variable name is always present; the initial text only under flag 0x80.
    t.variable = ctx.Text(r.String());
    if (f1 & 0x80)
        t.text = ctx.Text(r.String());
    return t;
}

} // namespace player::detail
