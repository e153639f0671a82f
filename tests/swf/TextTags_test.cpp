// Static texts (layout, text records, alignment, line splitting), their anti-aliasing settings
// and text fields, with the builder's factories.
#include "SWFTestSupport.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/SWFCodePoints.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/clsSWFTagDefineText.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Decodes a UTF-8 literal, so that non-ASCII text in the cases survives.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A font of the given characters with blank outlines and the given advances (font units).
std::shared_ptr<clsFontObject> font(const QString& chars, std::vector<std::int32_t> advances) {
    auto f = std::make_shared<clsFontObject>();
    // SWFCodePoints yields one code point per character, so a surrogate pair becomes a single
    // glyph entry.
    const std::u32string codes = SWFCodePoints(chars);
    for (size_t i = 0; i < codes.size(); ++i) {
        fonts::GlyphOutline g;
        // advances.at throws if fewer advances than characters are given.
        g.cellIncX = advances.at(i);
        f->AddGlyph(codes[i], g);
    }
    return f;
}

// A DefineText2 of `text` at 240 twips in a font of A (200 units: 46 twips) and B (300: 70).
clsSWFTagDefineText abText(const QString& text, std::int32_t alignment = 0,
                           std::int32_t leading = 0) {
    clsSWFTagDefineText tag;
    tag.ID(3);
    tag.FontID(1);
    tag.FontSize(240);
    tag.FontLeading(leading);
    tag.Alignment(alignment);
    tag.FontColor(0x0000FF);
    // At 240 twips the advances are units × 240 / 1024, truncated: 200 gives 46 and 300 gives 70.
    tag.FontObject(font(QStringLiteral("AB"), {200, 300}));
    tag.Text(text);
    // Placed once; a text placed zero times writes nothing.
    tag.PlaceCnt(1);
    return tag;
}

// The text records of a written DefineText2, read back field by field, with the text's matrix.
struct Record {
    std::int32_t x, y, height;
    std::vector<std::pair<std::int32_t, std::int32_t>> glyphs; // index, advance
};
// Saves the tag into the shared buffer and parses it back with the mdlSWFTag readers. The glyph
// and advance bit widths come back through the out parameters, and the matrix too when a pointer
// is given.
std::vector<Record> records(clsSWFTagDefineText& tag, std::int32_t& glyphBits,
                            std::int32_t& advanceBits, SWFMatrix* matrix = nullptr) {
    using namespace mdlSWFTag;
    InitSWFBuffer();
    tag.Save();
    const QByteArray bytes = Written();
    LoadForReading(bytes);
    // Skips the record header: the 2-byte code and length field, then the 4-byte length of the
    // long form.
    GetUI(2);
    GetUI(4); // the long header
    EXPECT_EQ(GetUI(2), tag.ID());
    RECT bounds;
    GetRect(bounds);
    SWFMatrix m;
    GetMatrix(m);
    if (matrix)
        *matrix = m;
    // The widths of each glyph-index field and each signed advance field in the records below.
    glyphBits = GetUI(1);
    advanceBits = GetUI(1);
    std::vector<Record> out;
    // Records run until a flags byte of 0, which ends the list.
    for (;;) {
        const std::int32_t flags = GetUI(1);
        if (flags == 0)
            break;
        // Every record is expected to set its font, colour, x and y in the flags.
        EXPECT_EQ(flags, 0x8F);
        EXPECT_EQ(GetUI(2), tag.FontID());
        GetUI(4); // RGBA
        Record rec{
            static_cast<std::int16_t>(GetUI(2)), static_cast<std::int16_t>(GetUI(2)), GetUI(2), {}};
        const std::int32_t count = GetUI(1);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t index = GetBits(glyphBits);
            const std::int32_t advance = GetSBits(advanceBits);
            rec.glyphs.emplace_back(index, advance);
        }
        out.push_back(rec);
    }
    EXPECT_EQ(BytePos, bytes.size()) << "the record list ends the tag";
    return out;
}

TEST(DefineText, WritesTheTextOfTwoGlyphs) {
    SWFVersionScope version(6);
    auto tag = abText(QStringLiteral("AB"));
    EXPECT_EQ(Written(tag),
              QStringLiteral("7F 08 1E 00 00 00 03 00 48 00 E8 00 78 00 02 00 01 08 "
                             "8F 01 00 FF 00 00 FF 00 00 00 00 F0 00 02 17 51 80 00"));
    // The width of 116 is the two advances, 46 + 70.
    EXPECT_EQ(tag.Width(), 116);
    // Version 1 writes the older DefineText, tag 11, whose colour has no alpha byte.
    tag.Ver(1);
    EXPECT_EQ(tag.TagNum(), 11);
    const QString v1 = Written(tag);
    EXPECT_TRUE(v1.contains(QStringLiteral("8F 01 00 FF 00 00 00 00"))) << "RGB without alpha";
    tag.PlaceCnt(0);
    EXPECT_EQ(Written(tag), QString()) << "never placed: nothing";
}

TEST(DefineText, LinesAlignmentAndLeading) {
    // A right-aligned A on a line of width 116 starts at 116 − 46 = 70; centred, it starts at 35.
    // A leading of −300 makes the line step 240 − 300 = −60, so the first line lands at 60, the
    // second at 0, and the bounds are 300 high. Empty lines still take 240 each, so trailing
    // breaks raise the height to 720 without writing records. With a spacing of 10, each written
    // advance carries it (56, 80), while the width of 126 counts it once.
    struct Case {
        const char* name;
        const char* text;
        std::int32_t alignment, leading, spacing;
        std::vector<std::array<std::int32_t, 3>> records; // x, y, glyph count
        std::int32_t width, height;
    };
    const Case cases[] = {
        {"left", "A\nAB", 0, 0, 0, {{0, 0, 1}, {0, 240, 2}}, 116, 480},
        {"right", "A\nAB", 1, 0, 0, {{70, 0, 1}, {0, 240, 2}}, 116, 480},
        {"centre", "A\nAB", 2, 0, 0, {{35, 0, 1}, {0, 240, 2}}, 116, 480},
        {"negative leading", "A\nB", 0, -300, 0, {{0, 60, 1}, {0, 0, 1}}, 70, 300},
        {"two line breaks", "A\n\nB", 0, 0, 0, {{0, 0, 1}, {0, 480, 1}}, 70, 720},
        {"letter spacing", "AB", 0, 0, 10, {{0, 0, 2}}, 126, 240},
        {"trailing line breaks write nothing", "B\n\n", 0, 0, 0, {{0, 0, 1}}, 70, 720},
        {"only line breaks", "\n", 0, 0, 0, {}, 0, 480},
    };
    for (const Case& c : cases) {
        SWFVersionScope version(6);
        auto tag = abText(S(c.text), c.alignment, c.leading);
        tag.FontCharSpace(c.spacing);
        std::int32_t glyphBits = 0, advanceBits = 0;
        const auto recs = records(tag, glyphBits, advanceBits);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(recs.size(), c.records.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(recs[i].x, c.records[i][0]) << i;
            EXPECT_EQ(recs[i].y, c.records[i][1]) << i;
            EXPECT_EQ(recs[i].height, 240);
            EXPECT_EQ(recs[i].glyphs.size(), size_t(c.records[i][2])) << i;
        }
        RECT bounds;
        tag.LayoutText(true, bounds);
        EXPECT_EQ(tag.Width(), c.width);
        EXPECT_EQ(bounds, (RECT{0, 0, c.width, c.height}));
        if (!recs.empty() && c.spacing != 0) {
            EXPECT_EQ(recs[0].glyphs, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                          {0, 46 + c.spacing}, {1, 70 + c.spacing}}));
        }
    }
}

TEST(DefineText, GlyphAndAdvanceBits) {
    // The text is always one A, yet the field widths follow the whole font. Index bits cover the
    // glyph count: 1, 3 and 5 glyphs need 1, 2 and 3 bits. Advance bits cover the largest advance
    // as a signed value: 46 needs 7 bits, and a 1024-unit glyph at 240 twips (240) needs 9.
    struct Case {
        const char* chars;
        std::vector<std::int32_t> advances;
        std::int32_t spacing, glyphBits, advanceBits;
    };
    const Case cases[] = {
        {"A", {200}, 0, 1, 7},
        {"ABC", {200, 300, 1024}, 0, 2, 9},
        {"ABCDE", {200, 300, 1024, 5, 6}, 0, 3, 9},
        {"AB", {10, 20}, -20, 1, 6}, // advances -18 and -16: signed fields
    };
    for (const Case& c : cases) {
        SWFVersionScope version(6);
        clsSWFTagDefineText tag;
        tag.FontSize(240);
        tag.FontCharSpace(c.spacing);
        tag.FontObject(font(QString::fromLatin1(c.chars), c.advances));
        tag.Text(QStringLiteral("A"));
        tag.PlaceCnt(1);
        std::int32_t glyphBits = 0, advanceBits = 0;
        records(tag, glyphBits, advanceBits);
        EXPECT_EQ(glyphBits, c.glyphBits) << c.chars;
        EXPECT_EQ(advanceBits, c.advanceBits) << c.chars;
    }
}

TEST(DefineText, LongLinesAreSplitIntoRecordsAtTheirRunningX) {
    // SWF 6 records hold at most 127 glyphs and SWF 7 records at most 255, so a longer line is
    // split, each piece starting at the x the run has reached. For example, 300 As at SWF 6 split
    // as 127, 127 and 46, starting at 0, 5842 and 11684.
    struct Case {
        std::int32_t version, glyphs;
        std::vector<std::int32_t> counts;
    };
    const Case cases[] = {
        {6, 20, {20}},   {6, 127, {127}},     {6, 128, {127, 1}}, {6, 300, {127, 127, 46}},
        {7, 255, {255}}, {7, 300, {255, 45}},
    };
    for (const Case& c : cases) {
        SWFVersionScope version(c.version);
        auto tag = abText(QString(c.glyphs, QLatin1Char('A')) + QStringLiteral("\nB"), 2);
        std::int32_t glyphBits = 0, advanceBits = 0;
        const auto recs = records(tag, glyphBits, advanceBits);
        SCOPED_TRACE(testing::Message() << "SWF " << c.version << ", " << c.glyphs << " glyphs");
        ASSERT_EQ(recs.size(), c.counts.size() + 1);
        std::int32_t x = 0;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(recs[i].glyphs.size(), size_t(c.counts[i]));
            EXPECT_EQ(recs[i].x, x) << "record " << i << " starts at the running x";
            EXPECT_EQ(recs[i].y, 0);
            x += c.counts[i] * 46;
        }
        EXPECT_EQ(recs.back().y, 240);
        // The second line, B (70 twips), is centred against the long line of 46 × glyphs twips.
        EXPECT_EQ(recs.back().x, (46 * c.glyphs - 70) / 2) << "the short line, centred";
    }
}

// A record's start is a signed 16-bit number of twips: every record must start within it, and
// the text's matrix must bring it back to where the layout put it.
TEST(DefineText, RecordsOfALongTextStartWithinTheirRange) {
    struct Case {
        const char* name;
        QString text;
        std::int32_t size, alignment;
        std::int32_t scale; // of the text's matrix
    };
    QString lines100;
    for (int i = 0; i < 100; ++i)
        lines100 += i == 0 ? QStringLiteral("A") : QStringLiteral("\nA");
    // 400 glyphs of 1024 units at 480 twips run 400 × 480 = 192000 twips wide.
    const QString long400 = QString(400, QLatin1Char('W'));
    const Case cases[] = {
        {"a short text keeps the identity matrix", QStringLiteral("WA\nA"), 240, 0, 1},
        {"100 lines of 24 px: moved", lines100, 480, 0, 1},
        {"100 lines of 40 px: moved and scaled", lines100, 800, 0, 2},
        {"a line of 400 glyphs of 24 px", long400, 480, 0, 2},
        {"a short line right-aligned below the long one", long400 + QStringLiteral("\nA"), 480, 1,
         4},
        {"centred", long400 + QStringLiteral("\nA"), 480, 2, 2},
        // 32767 px: its height fits 16 bits only at a sixteenth.
        {"a glyph of the largest size a text takes", QStringLiteral("A"), 32767 * 20, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SWFVersionScope version(7);
        clsSWFTagDefineText tag;
        tag.ID(3);
        tag.FontID(1);
        tag.FontSize(c.size);
        tag.Alignment(c.alignment);
        tag.FontObject(font(QStringLiteral("AW"), {500, 1024}));
        tag.Text(c.text);
        tag.PlaceCnt(1);
        std::int32_t glyphBits = 0, advanceBits = 0;
        SWFMatrix m;
        const auto recs = records(tag, glyphBits, advanceBits, &m);
        // The expected scale, in 16.16 fixed point, is a whole factor, with no rotation.
        EXPECT_EQ(m.ScaleX, c.scale * 0x10000);
        EXPECT_EQ(m.ScaleY, c.scale * 0x10000);
        EXPECT_EQ(m.RotateSkew0, 0);
        EXPECT_EQ(m.RotateSkew1, 0);

        // Where the layout starts each glyph, in the text's own space.
        std::vector<std::pair<double, double>> starts;
        std::int32_t n = 0;
        for (const char32_t ch : SWFCodePoints(c.text)) {
            if (ch == U'\n')
                continue;
            PointF centre;
            tag.GetCharCenter(n++, centre);
            const auto& f = *tag.FontObject();
            // A glyph's start is its centre minus half its advance horizontally, and minus half
            // the font size vertically.
            const double half = f.FontData(f.GetFontIndex(ch))->Advance() / 2.0;
            starts.emplace_back(centre.x - half, centre.y - c.size / 2.0);
        }
        size_t glyph = 0;
        for (const Record& r : recs) {
            ASSERT_LT(glyph, starts.size());
            // The records' space mapped back through the matrix.
            double gx = double(r.x) * c.scale + m.TranslateX;
            const double gy = double(r.y) * c.scale + m.TranslateY;
            // Both within half a unit of the records' space.
            EXPECT_LE(std::abs(gy - starts[glyph].second), c.scale / 2.0)
                << "record at glyph " << glyph;
            // The written height times the scale must give back the font size within half a unit.
            EXPECT_LE(std::abs(r.height * c.scale - c.size), c.scale / 2);
            for (const auto& entry : r.glyphs) {
                // Within half a unit of the records' space, never drifting along the run.
                EXPECT_LE(std::abs(gx - starts[glyph].first), c.scale / 2.0) << "glyph " << glyph;
                // Advances accumulate in record space and are scaled back, so any rounding in them
                // would show up as drift on later glyphs.
                gx += double(entry.second) * c.scale;
                ++glyph;
            }
        }
        EXPECT_EQ(glyph, starts.size()) << "every glyph written once";
    }
}

// A character beyond 16 bits (a surrogate pair in the text) is one glyph of the font.
TEST(DefineText, ACharacterBeyondSixteenBitsIsOneGlyph) {
    SWFVersionScope version(6);
    clsSWFTagDefineText tag;
    tag.ID(3);
    tag.FontID(1);
    tag.FontSize(240);
    tag.FontObject(font(S("A𠮷B"), {200, 1024, 300}));
    tag.Text(S("𠮷A𠮷"));
    tag.PlaceCnt(1);
    std::int32_t glyphBits = 0, advanceBits = 0;
    const auto recs = records(tag, glyphBits, advanceBits);
    ASSERT_EQ(recs.size(), 1u);
    // Glyphs in code point order: A 0, B 1, 𠮷 2.
    EXPECT_EQ(recs[0].glyphs,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 240}, {0, 46}, {2, 240}}));
    // 1024 units at 240 twips is 240, so the width is 240 + 46 + 240.
    EXPECT_EQ(tag.Width(), 240 + 46 + 240);
    std::int32_t start = 0;
    // The fit span runs from the first glyph's centre to the last glyph's centre: half-advances of
    // 120 + 23 to reach the A, then 23 + 120 to reach the last glyph.
    EXPECT_EQ(tag.GetWidth4FitMode(start), 120 + 23 + 23 + 120);
}

TEST(DefineText, CentresAndFitSpan) {
    auto tag = abText(QStringLiteral("A\nAB"), 1);
    RECT bounds;
    tag.LayoutText(true, bounds);
    PointF p;
    tag.GetCharCenter(1, p); // the first glyph of the second line
    EXPECT_EQ(p.x, 23.0f);
    EXPECT_EQ(p.y, 120.0f + 240.0f);
    tag.GetCharCenter(0, p); // the A of the right-aligned first line
    // Right alignment shifts the lone A by 116 − 46 = 70.
    EXPECT_EQ(p.x, 23.0f + 70.0f);
    EXPECT_EQ(p.y, 120.0f);

    std::int32_t start = -1;
    auto ab = abText(QStringLiteral("AB"));
    // From A's centre (23) to B's centre (35 past B's start) is 58, and start reports 0.
    EXPECT_EQ(ab.GetWidth4FitMode(start), 23 + 35);
    EXPECT_EQ(start, 0);
    ab.FontCharSpace(10);
    ab.Text(QStringLiteral("A\r\nBA"));
    EXPECT_EQ(ab.Text(), QStringLiteral("A\nBA"));
    // The span crosses the line break as if the glyphs ran on: A to B and B to A each add the
    // spacing of 10 between their half-advances.
    EXPECT_EQ(ab.GetWidth4FitMode(start), (23 + 10 + 35) + (35 + 10 + 23));
}

TEST(DefineText, MissingCharacterRaisesSubscriptError) {
    // Z is not in the font of A and B.
    auto tag = abText(QStringLiteral("AZ"));
    RECT bounds;
    EXPECT_EQ(errorOf([&] { tag.LayoutText(true, bounds); }), vb::err::SubscriptOutOfRange);
}

TEST(CSMTextSettings, Bytes) {
    clsSWFAdmin swf;
    clsPropertyText text;
    text.blFlashType(true);
    text.Thickness(10);
    text.Sharpness(-5);
    auto tag = swf.GetNewCSMTextSettings(5, text);
    EXPECT_EQ(tag->TagNum(), 74);
    EXPECT_EQ(Written(*tag), QStringLiteral("8C 12 05 00 40 00 00 A0 41 00 00 A0 C1 00"));
    EXPECT_EQ(swf.DefineID(), 0) << "not numbered";
}

// A builder whose font cache holds the faces the tests use.
struct TextMovie {
    // The cache gets the _sans_ device face, and Arial with outlines for "Hi", before the builder
    // takes it. InitSWF runs after FontAdmin. The two fonts take IDs 1 and 2, so the next text or
    // field defined gets ID 3.
    explicit TextMovie(std::int32_t version) : scope(version) {
        fonts = std::make_shared<clsFontAdmin>();
        fonts->CinFontObject(QStringLiteral("_sans_"));
        clsPropertyText arial;
        arial.FontName(QStringLiteral("Arial"));
        arial.InitialText(QStringLiteral("Hi"));
        fonts->SetOutLine(arial);
        swf.FontAdmin(fonts);
        swf.InitSWF();
    }
    SWFVersionScope scope;
    std::shared_ptr<clsFontAdmin> fonts;
    clsSWFAdmin swf;
};

// A dynamic 12 px field in the _sans device font, bound to the variable v. Each case edits its own
// copy.
clsPropertyText fieldProps() {
    clsPropertyText t;
    t.FontName(QStringLiteral("_sans"));
    t.FontSize(12);
    t.VariableName(QStringLiteral("v"));
    t.blDynamic(true);
    return t;
}

TEST(DefineEditText, Bytes) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::function<void(clsPropertyText&)> change;
        const char* body; // after the header and the ID
    };
    const Case cases[] = {
        {"device font, automatic size", 6, [](clsPropertyText&) {},
         "08 00 09 50 01 00 F0 00 76 00"},
        {"no automatic size before SWF 6", 4, [](clsPropertyText&) {},
         "08 00 09 10 01 00 F0 00 76 00"},
        {"an almost black colour is written", 6, [](clsPropertyText& t) { t.FontColor(0x010000); },
         "08 00 0D 50 01 00 F0 00 00 00 01 FF 76 00"},
        {"leading 3 px: layout", 6, [](clsPropertyText& t) { t.FontLeading(3); },
         "08 00 09 70 01 00 F0 00 00 00 00 00 00 00 00 3C 00 76 00"},
        {"input, selectable, bordered HTML with text", 6,
         [](clsPropertyText& t) {
             t.blInput(true);
             t.blSelect(true);
             t.blBorder(true);
             t.blHtml(true);
             t.InitialText(QStringLiteral("a\r\nb"));
         },
         "08 00 81 4A 01 00 F0 00 76 00 61 0A 62 00"},
        {"fixed size, embedded font, wrapping password field", 6,
         [](clsPropertyText& t) {
             t.FontName(QStringLiteral("Arial"));
             t.blAutoSize(false);
             t.Width(10);
             t.height(5);
             t.blWordWrap(true);
             t.blMultiLine(true);
             t.blPassword(true);
             t.Alignment(2);
         },
         "48 01 90 00 32 00 79 31 02 00 F0 00 02 00 00 00 00 00 00 00 00 76 00"},
        {"variable name in UTF-8", 6, [](clsPropertyText& t) { t.VariableName(S("スコア")); },
         "08 00 09 50 01 00 F0 00 E3 82 B9 E3 82 B3 E3 82 A2 00"},
        {"variable name in code page 932", 4,
         [](clsPropertyText& t) { t.VariableName(S("スコア")); },
         "08 00 09 10 01 00 F0 00 83 58 83 52 83 41 00"},
        {"no variable: its 0 byte", 6, [](clsPropertyText& t) { t.VariableName(QString()); },
         "08 00 09 50 01 00 F0 00 00"},
    };
    for (const Case& c : cases) {
        TextMovie movie(c.version);
        clsPropertyText props = fieldProps();
        c.change(props);
        auto tag = movie.swf.GetNewEditText(props);
        EXPECT_EQ(tag->ID(), 3) << "after the two fonts";
        const QString body = S(c.body);
        // Each byte is two hex digits and a space, so a body of n characters holds (n + 1) / 3
        // bytes, and 2 more bytes for the ID give the length. For example, 29 characters give 10 +
        // 2 = 12, printed as 0C.
        const std::int32_t length = (body.size() + 1) / 3 + 2;
        EXPECT_EQ(Written(*tag), QStringLiteral("7F 09 %1 00 00 00 03 00 ")
                                         .arg(length, 2, 16, QLatin1Char('0'))
                                         .toUpper() +
                                     body)
            << c.name;
    }
}

// A field's embedded font holds no glyph when the field starts empty and embeds nothing; the
// field still names it, so the movie must define it.
TEST(DefineEditText, AFieldWhoseFontHasNoGlyphsFindsItsFontInTheMovie) {
    for (const std::int32_t v : {6, 8}) {
        SCOPED_TRACE(v);
        SWFVersionScope version(v);
        clsPropertyText props;
        props.FontName(QStringLiteral("Arial"));
        props.blDynamic(true);
        props.blInput(true);
        props.VariableName(QStringLiteral("v"));
        auto fonts = std::make_shared<clsFontAdmin>();
        // With no initial text and no embedded characters, SetOutLine leaves font 1 with no
        // glyphs.
        fonts->SetOutLine(props);
        ASSERT_EQ(fonts->FontObject(1)->GlyphCount(), 0);
        clsSWFAdmin swf;
        swf.FontAdmin(fonts);
        swf.InitSWF();
        swf.FrameCount(1);
        const auto field = swf.GetNewEditText(props);
        swf.AddTag(1, field, true);
        mdlSWFTag::InitSWFBuffer();
        // Saving the frames must write the field's font, a DefineFont2 (48) with ID 1, before the
        // DefineEditText (37) that names it.
        swf.FramesSave();
        const std::vector<Tag> tags = tagsOf(mdlSWFTag::Written());
        ASSERT_GE(tags.size(), 2u);
        EXPECT_EQ(tags[0].code, 48);
        EXPECT_EQ(tags[0].body.left(2), QByteArray::fromHex("0100")) << "the field's font ID";
        EXPECT_EQ(tags[1].code, 37);
        EXPECT_EQ(field->FontID(), 1);
    }
}

TEST(TextFactories, TakeTheirValuesFromTheTextSymbol) {
    TextMovie movie(8);
    clsPropertyText props;
    props.FontName(QStringLiteral("Arial"));
    props.FontSize(12);
    props.FontLeading(1.025f); // 20.5 twips: halves to even
    props.FontCharSpace(-0.5f);
    props.FontColor(0x336699);
    props.Alignment(1);
    props.InitialText(QStringLiteral("Hi\rHi"));
    auto text = movie.swf.GetNewText(2, props);
    EXPECT_EQ(text->ID(), 3);
    EXPECT_EQ(movie.swf.DefineID(), 3);
    EXPECT_EQ(movie.swf.DefineObj(3), text);
    EXPECT_EQ(text->FontID(), 2);
    // 12 px is 240 twips at 20 twips per pixel. A leading of 1.025 px is 20.5 twips, which rounds
    // half to even, to 20. A spacing of −0.5 px gives −10.
    EXPECT_EQ(text->FontSize(), 240);
    EXPECT_EQ(text->FontLeading(), 20);
    EXPECT_EQ(text->FontCharSpace(), -10);
    EXPECT_EQ(text->FontColor(), 0x336699);
    EXPECT_EQ(text->Alignment(), 1);
    // A lone \r is stored as \n.
    EXPECT_EQ(text->Text(), QStringLiteral("Hi\nHi"));
    EXPECT_EQ(text->FontObject(), movie.fonts->FontObject(2));

    // A font the cache does not hold would share the ID of the next definition: refused.
    props.FontBold(true);
    EXPECT_EQ(errorOf([&] { movie.swf.GetNewText(2, props); }), vb::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { movie.swf.GetNewEditText(props); }), vb::err::InvalidArgument);
    EXPECT_EQ(movie.swf.DefineID(), 3) << "no ID taken";

    // The new font takes the next ID, 4, after the text's 3.
    auto defined = movie.swf.GetNewFont(1, fieldProps(), movie.fonts->FontObject(1));
    EXPECT_EQ(defined->ID(), 4);
    EXPECT_EQ(defined->Ver(), 1);
    EXPECT_EQ(defined->FontName(), QStringLiteral("_sans"));
    EXPECT_EQ(defined->FontCharSpace(), 16);
}

} // namespace
