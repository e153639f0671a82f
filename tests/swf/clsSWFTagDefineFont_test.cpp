// DefineFont2 and DefineFont of the font cache's fonts: flags, language, codes and layout by
// SWF version, device fonts without glyphs.
#include "SWFTestSupport.h"
#include "swf/SWFCodePoints.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFTagDefineFont.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A font of the given characters, each glyph a blank outline with advance 500 + its position.
std::shared_ptr<clsFontObject> font(const QString& chars, bool sjis) {
    auto f = std::make_shared<clsFontObject>();
    f->blSJis(sjis);
    std::int32_t advance = 500;
    for (const char32_t c : SWFCodePoints(chars)) {
        fonts::GlyphOutline g;
        g.cellIncX = advance++;
        f->AddGlyph(c, g);
    }
    return f;
}

clsSWFTagDefineFont define(const QString& name, std::shared_ptr<clsFontObject> f, bool italic,
                           bool bold, std::int32_t ver = 2) {
    clsSWFTagDefineFont tag;
    tag.Ver(ver);
    tag.ID(1);
    tag.FontName(name);
    tag.Italic(italic);
    tag.Bold(bold);
    tag.FontObject(std::move(f));
    tag.FontCharSpace(16);
    return tag;
}

// Fonts with no glyphs, checked byte for byte under each movie version. The same name takes
// different bytes at SWF 4 and SWF 8, so the version scope must be in force when the tag is
// written.
TEST(DefineFont, DeviceFonts) {
    struct Case {
        const char* name;
        std::int32_t version;
        bool italic, bold;
        const char* body; // after the long header
    };
    const Case cases[] = {
        {"_sans", 6, false, false, "01 00 04 01 05 5F 73 61 6E 73 00 00 02 00"},
        {"_sans", 6, true, true, "01 00 07 01 05 5F 73 61 6E 73 00 00 02 00"},
        {"_sans", 4, false, false, "01 00 10 00 05 5F 73 61 6E 73 00 00 02 00"},
        {"_ゴシック", 4, false, false, "01 00 40 00 09 5F 83 53 83 56 83 62 83 4E 00 00 02 00"},
        {"_ゴシック", 8, false, true,
         "01 00 05 02 0D 5F E3 82 B4 E3 82 B7 E3 83 83 E3 82 AF 00 00 02 00"},
    };
    for (const Case& c : cases) {
        // Sets the movie's SWF version for this iteration only. The tag itself stays version 2,
        // the default of define().
        SWFVersionScope version(c.version);
        auto tag = define(S(c.name), std::make_shared<clsFontObject>(), c.italic, c.bold);
        const QString written = Written(tag);
        const QString body = S(c.body);
        // Each byte takes three characters of the hex string, but the last has no trailing space,
        // hence the +1. For example, the 14-byte _sans body is 41 characters, and (41 + 1) / 3 =
        // 14.
        const std::int32_t length = (body.size() + 1) / 3;
        // The expected header is the long form with the length as a 32-bit little-endian value.
        // Only its low byte is formatted, padded to two upper-case hex digits, so every body here
        // must stay below 256 bytes.
        EXPECT_EQ(
            written,
            QStringLiteral("3F 0C %1 00 00 00 ").arg(length, 2, 16, QLatin1Char('0')).toUpper() +
                body)
            << c.name << " SWF " << c.version;
    }
}

// Reads the written tag field by field through fixed offsets rather than one whole string, so a
// wrong field is reported on its own.
TEST(DefineFont, EmbeddedFontLayout) {
    struct Case {
        const char* name;
        std::int32_t version;
        const char* chars;
        bool sjis;
        std::uint8_t flags, language;
        const char* codes;
    };
    const Case cases[] = {
        {"SWF 6: UTF-16 codes", 6, "AB", false, 0x8C, 2, "41 00 42 00"},
        {"SWF 4: one byte per code", 4, "AB", true, 0x88, 0, "41 42"},
        {"SWF 4 with a double-byte character: wide codes in code page 932 order", 4, "BあA", true,
         0x8C, 0, "41 00 42 00 A0 82"},
        {"SWF 6 in UTF-16 order", 6, "｡あ", false, 0x8C, 2, "42 30 61 FF"},
        {"SWF 6: a character beyond 16 bits is one glyph, coded U+FFFD", 6, "𠮷A", false, 0x8C, 2,
         "41 00 FD FF"},
        {"SWF 4: the same character coded as the substitute", 4, "A𠮷", true, 0x88, 0, "3F 41"},
    };
    for (const Case& c : cases) {
        SWFVersionScope version(c.version);
        const auto f = font(S(c.chars), c.sjis);
        // One glyph per code point, so "𠮷A" gives 2.
        const std::int32_t n = f->GlyphCount();
        auto tag = define(QStringLiteral("Face"), f, false, true);
        // Resets the shared buffer before Save so that Written holds this tag's bytes.
        mdlSWFTag::InitSWFBuffer();
        tag.Save();
        const QByteArray bytes = mdlSWFTag::Written();
        SCOPED_TRACE(c.name);
        // Reads little-endian values; the uint8_t casts keep a byte of 0x80 or more from
        // sign-extending through char.
        auto u16 = [&](int at) {
            return std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
        };
        auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        // The record header holds tag code 48 in its upper ten bits and 0x3F in the low six, the
        // long form, whose 32-bit length follows at byte 2.
        ASSERT_EQ(u16(0), 48 << 6 | 0x3F);
        EXPECT_EQ(u32(2), bytes.size() - 6) << "the patched length";
        EXPECT_EQ(u16(6), 1);
        EXPECT_EQ(std::uint8_t(bytes[8]), c.flags | 0x01) << "plus the bold bit";
        EXPECT_EQ(std::uint8_t(bytes[9]), c.language);
        // The name is a length byte, 4, and the four letters, with no terminating zero.
        EXPECT_EQ(bytes.mid(10, 5), QByteArray("\x04"
                                               "Face"));
        EXPECT_EQ(u16(15), n);
        // The offset table starts after the 6-byte header, the 2-byte ID, flags, language, the
        // 5-byte name and the 2-byte glyph count: 6 + 2 + 1 + 1 + 5 + 2 = 17.
        const int table = 17;
        // With 32-bit offsets the table has n + 1 entries, n glyph offsets and then the code-table
        // offset, so for two glyphs the first glyph starts 12 bytes in.
        EXPECT_EQ(u32(table), 4 * (n + 1)) << "the first glyph follows the table";
        // Entry n is the code-table offset, counted from the table's start like the glyph offsets.
        const int codeTable = table + u32(table + 4 * n);
        const QByteArray codes = QByteArray::fromHex(QByteArray(c.codes).replace(' ', ""));
        EXPECT_EQ(Hex(bytes.mid(codeTable, codes.size())), S(c.codes));
        // Ascent 0, descent 1024, leading 0, the advances plus 16, one empty RECT per glyph, no
        // kerning.
        QByteArray layout = QByteArray::fromHex("0000 0004 0000");
        for (std::int32_t i = 1; i <= n; ++i) {
            // FontData is indexed from 1, so the loop runs from 1 to n.
            const std::int32_t a = f->FontData(i)->CellIncX() + 16;
            layout.append(char(a & 0xFF)).append(char(a >> 8));
        }
        for (std::int32_t i = 0; i < n; ++i)
            layout.append(QByteArray::fromHex("0800"));
        layout.append(QByteArray::fromHex("0000"));
        // Everything after the codes must equal this block exactly, so nothing may trail the
        // kerning count.
        EXPECT_EQ(Hex(bytes.mid(codeTable + codes.size())), Hex(layout));
    }
}

TEST(DefineFont, DefineFontAndEmptyFonts) {
    SWFVersionScope version(6);
    const auto f = font(QStringLiteral("ABC"), false);
    auto v1 = define(QStringLiteral("Face"), f, false, false, 1);
    // Version 1 gives tag code 10 instead of the long DefineFont2 form.
    EXPECT_EQ(v1.TagNum(), 10);
    mdlSWFTag::InitSWFBuffer();
    v1.Save();
    const QByteArray bytes = mdlSWFTag::Written();
    // Byte 8 is the low byte of the first offset, after the 6-byte header and the 2-byte ID. With
    // three glyphs and 2-byte offsets it is 2 × 3 = 6.
    EXPECT_EQ(std::uint8_t(bytes[8]), 6) << "2-byte offsets: the first is 2 n";
    // Each blank glyph: fill and line widths (0x10), a style change setting fill 0, the end.
    clsSWFTShapeRecords blank;
    blank.SetFill0(1);
    mdlSWFTag::InitSWFBuffer();
    // The expected glyph comes from the shape writer itself, byte-aligned, so the check follows
    // that writer's encoding rather than fixed bytes.
    blank.Save(1, 0, 3);
    mdlSWFTag::AlignByte(true);
    const QByteArray glyph = mdlSWFTag::Written();
    // The glyphs start after the header, the ID and three 2-byte offsets: 6 + 2 + 3 × 2 = 14.
    EXPECT_EQ(bytes.mid(14), glyph + glyph + glyph) << "nothing after the last glyph";

    // An embedded font without glyphs (a text field may name it) is written without layout; the
    // cache's placeholder writes nothing.
    auto empty = define(QStringLiteral("Face"), std::make_shared<clsFontObject>(), false, false);
    EXPECT_EQ(Written(empty), QStringLiteral("3F 0C 0D 00 00 00 01 00 04 02 04 46 61 63 65 00 00 "
                                             "02 00"));
    clsFontAdmin admin;
    // The placeholder comes back as a generic tag pointer, hence the static cast; an empty string
    // means it writes no bytes.
    EXPECT_EQ(Written(*std::static_pointer_cast<clsSWFTagDefineFont>(admin.NewFontPlaceholder())),
              QString());
    auto other = define(QStringLiteral("Face"), f, false, false, 3);
    // Version 3 has no tag code here and gives -1.
    EXPECT_EQ(other.TagNum(), -1);
}

TEST(DefineFont, CacheMakesDefineFont2) {
    clsFontAdmin admin;
    admin.CinFontObject(QStringLiteral("_sans_"));
    const auto tag = std::static_pointer_cast<clsSWFTagDefineFont>(
        admin.NewDefineFont2(1, QStringLiteral("_sans"), true, false));
    EXPECT_EQ(tag->ID(), 1);
    // Version 2 and character space 16 are the values define() above sets by hand.
    EXPECT_EQ(tag->Ver(), 2);
    EXPECT_EQ(tag->FontName(), QStringLiteral("_sans"));
    EXPECT_TRUE(tag->Italic());
    EXPECT_FALSE(tag->Bold());
    EXPECT_EQ(tag->FontCharSpace(), 16);
    EXPECT_EQ(tag->FontLeading(), 0);
    // The pointers are equal, so the tag holds the cache's own font object 1 rather than a copy,
    // and changes to that object show in the tag.
    EXPECT_EQ(tag->FontObject(), admin.FontObject(1));
}

} // namespace
