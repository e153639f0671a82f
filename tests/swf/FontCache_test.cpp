// The font cache: keys, glyph order by UTF-16 or code page 932 code, glyph outlines turned into
// shape records, and the font definitions written from it.
#include "SWFTestSupport.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/SWFCodePoints.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/mdlFOutLine.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Test texts hold Japanese characters, so literals are read as UTF-8 rather than Latin-1.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The records as text: "M x,y" moves, "L x,y" lines, "C cx,cy ax,ay" curves.
QString recordsText(const clsSWFTShapeRecords& records) {
    // Style changes that don't move, and records of any other type, add nothing, so the text shows
    // only the drawn path and not fill-style switches.
    QStringList out;
    for (const auto& r : records.colShapeRecords()) {
        if (auto* s = dynamic_cast<const clsSWFTShapeStyleChange*>(r.get())) {
            if (s->StateMoveTo())
                out << QStringLiteral("M %1,%2").arg(s->MoveX()).arg(s->MoveY());
        } else if (auto* l = dynamic_cast<const clsSWFTShapeStraightEdge*>(r.get())) {
            out << QStringLiteral("L %1,%2").arg(l->DrawX()).arg(l->DrawY());
        } else if (auto* c = dynamic_cast<const clsSWFTShapeCurveEdge*>(r.get())) {
            out << QStringLiteral("C %1,%2 %3,%4")
                       .arg(c->ControlX())
                       .arg(c->ControlY())
                       .arg(c->AnchorX())
                       .arg(c->AnchorY());
        }
    }
    return out.join(QLatin1String("; "));
}

// A found glyph with the given advance; the tests read cellIncX back as the glyph's CellIncX.
fonts::GlyphOutline outline(std::vector<fonts::OutlinePolygon> polygons, std::int32_t advance) {
    fonts::GlyphOutline g;
    g.found = true;
    g.cellIncX = advance;
    g.polygons = std::move(polygons);
    return g;
}

// Only face and initial text are set, so characters from DefineText count only once a test turns
// blDynamic on, as KeysAndLookup does.
clsPropertyText text(const QString& face, const QString& initial) {
    clsPropertyText t;
    t.FontName(face);
    t.InitialText(initial);
    return t;
}

TEST(FontCache, GlyphOutlineToShapeRecords) {
    using fonts::OutlineCurve;
    struct Case {
        const char* name;
        std::vector<fonts::OutlinePolygon> polygons;
        const char* records;
    };
    // Curve type 1 is a polyline and 2 a spline, per the case names. Each on-curve point between
    // two controls is their midpoint: (10,0) and (21,11) give (15.5,5.5), written 15,5; (-3,0) and
    // (0,-4) give (-1.5,-2), written -1,-2. A contour gets a closing line back to its start unless
    // its last point is already there.
    const Case cases[] = {
        {"a polyline ending at its start needs no closing line",
         {{{0, 0}, {OutlineCurve{1, {{10, 0}, {10, 10}, {0, 0}}}}}},
         "M 0,0; L 10,0; L 10,10; L 0,0"},
        {"one ending elsewhere is closed",
         {{{0, 0}, {OutlineCurve{1, {{10, 0}, {10, 10}}}}}},
         "M 0,0; L 10,0; L 10,10; L 0,0"},
        {"a spline of 3 points: control p0 to the midpoint, then control p1 to p2",
         {{{0, 0}, {OutlineCurve{2, {{10, 0}, {21, 11}, {0, 20}}}}}},
         "M 0,0; C 10,0 15,5; C 21,11 0,20; L 0,0"},
        {"a spline of 2 points is one curve",
         {{{0, 0}, {OutlineCurve{2, {{10, 0}, {0, 0}}}}}},
         "M 0,0; C 10,0 0,0"},
        {"midpoints truncate toward zero",
         {{{0, 0}, {OutlineCurve{2, {{-3, 0}, {0, -4}, {5, 5}}}}}},
         "M 0,0; C -3,0 -1,-2; C 0,-4 5,5; L 0,0"},
        {"unknown curve types are skipped; two contours",
         {{{0, 0}, {OutlineCurve{3, {{9, 9}}}, OutlineCurve{1, {{5, 0}}}}},
          {{20, 20}, {OutlineCurve{1, {{30, 20}, {20, 20}}}}}},
         "M 0,0; L 5,0; L 0,0; M 20,20; L 30,20; L 20,20"},
    };
    // A fresh font per case holds one glyph, so FontData(1) is that glyph; every outline is
    // expected with fill style 0 set to 1 and the advance passed in.
    for (const Case& c : cases) {
        clsFontObject font;
        font.AddGlyph(U'A', outline(c.polygons, 600));
        EXPECT_EQ(recordsText(*font.FontData(1)->tagShapeRecords()), S(c.records)) << c.name;
        EXPECT_EQ(font.FontData(1)->tagShapeRecords()->FillStyle0(), 1) << c.name;
        EXPECT_EQ(font.FontData(1)->CellIncX(), 600);
    }
}

TEST(FontCache, GlyphOrder) {
    struct Case {
        const char* name;
        bool sjis;
        std::vector<const char*> texts;
        const char* map;
    };
    // In UTF-16 order A (U+0041) < あ (U+3042) < ｡ (U+FF61); in code page 932 ｡ is the single byte
    // A1 and あ is 82A0, so ｡ moves ahead of あ. 𠮷 sorts after ｱ (U+FF71), so the comparison uses
    // the whole code point, not its first UTF-16 unit; with code page 932 it takes the substitute
    // 3F and sorts first, before A at 41.
    const Case cases[] = {
        {"repeated characters are fetched once", false, {"ABA"}, "AB"},
        {"a later text adds only what is new, in order", false, {"ABA", "DAB"}, "ABD"},
        {"UTF-16 order", false, {"あA"}, "Aあ"},
        {"code page 932 order", true, {"あA"}, "Aあ"},
        {"half-width katakana after あ in UTF-16 order", false, {"｡あA"}, "Aあ｡"},
        {"and before it in code page 932 order", true, {"｡あA"}, "A｡あ"},
        {"line breaks are not glyphs", false, {"B\r\nA\n"}, "AB"},
        {"a character beyond 16 bits is one glyph, after the others", false, {"𠮷ｱA𠮷"}, "Aｱ𠮷"},
        {"and the substitute's code in code page 932 order", true, {"ｱ𠮷A"}, "𠮷Aｱ"},
    };
    // Each case starts from an empty cache and every text uses one face, so exactly one font is
    // expected.
    for (const Case& c : cases) {
        clsFontAdmin admin;
        admin.blSJis(c.sjis);
        for (const char* t : c.texts)
            admin.SetOutLine(text(S("ＭＳ ゴシック"), S(t)));
        ASSERT_EQ(admin.FontCount(), 1) << c.name;
        EXPECT_EQ(admin.FontObject(1)->FontMap(), S(c.map)) << c.name;
        // GlyphCount counts code points, so 𠮷, two UTF-16 units, is one glyph.
        EXPECT_EQ(admin.FontObject(1)->GlyphCount(), SWFCodePoints(S(c.map)).size()) << c.name;
    }
}

TEST(FontCache, SwitchingTheOrderResortsGlyphsWithTheirCharacters) {
    clsFontAdmin admin;
    admin.SetOutLine(text(S("ＭＳ ゴシック"), S("｡あA")));
    const auto font = admin.FontObject(1);
    // FontData is 1-based and FontMap 0-based, hence i - 1; indexing FontMap by QChar holds here
    // because each character of this text is one UTF-16 unit.
    auto advances = [&] {
        std::map<QChar, std::int32_t> byChar;
        for (std::int32_t i = 1; i <= font->GlyphCount(); ++i)
            byChar[font->FontMap().at(i - 1)] = font->FontData(i)->CellIncX();
        return byChar;
    };
    const auto before = advances();
    EXPECT_EQ(font->FontMap(), S("Aあ｡"));
    admin.blSJis(true);
    EXPECT_EQ(font->FontMap(), S("A｡あ"));
    EXPECT_EQ(advances(), before) << "each glyph moved with its character";
    // The two advances differ, so an unchanged map after re-sorting shows the glyphs really moved
    // rather than matching by chance.
    EXPECT_NE(before.at(S("｡").at(0)), before.at(S("あ").at(0)));
    admin.blSJis(false);
    EXPECT_EQ(font->FontMap(), S("Aあ｡"));
    EXPECT_EQ(advances(), before);

    // A font added after the switch takes the cache's order.
    admin.blSJis(true);
    // A second face makes a second font, index 2, already in code page 932 order.
    admin.SetOutLine(text(S("ＭＳ 明朝"), S("あ｡")));
    EXPECT_EQ(admin.FontObject(2)->FontMap(), S("｡あ"));
}

TEST(FontCache, KeysAndLookup) {
    // A key is the face, "_", then "Bo" for bold and "It" for italic, in that order.
    const std::tuple<const char*, bool, bool, const char*> keys[] = {
        {"Arial", false, false, "Arial_"},
        {"Arial", true, false, "Arial_Bo"},
        {"Arial", false, true, "Arial_It"},
        {"Arial", true, true, "Arial_BoIt"},
    };
    for (const auto& [face, bold, italic, key] : keys)
        EXPECT_EQ(clsFontAdmin::MkFontName(S(face), bold, italic), S(key));

    clsFontAdmin admin;
    // An unknown key gets the index the next font would take: the count plus one.
    EXPECT_EQ(admin.GetIndex(QStringLiteral("Arial_")), 1) << "count + 1 in an empty cache";
    // CinFontObject adds a font for a new key, which is why the count reaches 2 after one more
    // face.
    const auto arial = admin.CinFontObject(QStringLiteral("Arial_"));
    EXPECT_EQ(admin.CinFontObject(QStringLiteral("ARIAL_")), arial) << "lookup ignores case";
    admin.SetOutLine(text(QStringLiteral("_sans"), QStringLiteral("abc")));
    EXPECT_EQ(admin.FontCount(), 2);
    // _sans is expected as a device font: it is listed but holds no glyphs.
    EXPECT_EQ(admin.FontObject(2)->GlyphCount(), 0) << "device fonts hold no glyphs";
    EXPECT_EQ(admin.GetIndex(QStringLiteral("_sans_")), 2);
    // "ARIAL_" differs in case from the stored key, so it is not found and gets count + 1 = 3.
    EXPECT_EQ(admin.GetIndex(QStringLiteral("ARIAL_")), 3) << "GetIndex compares exactly";

    // Characters to embed count for dynamic fields only.
    clsPropertyText field = text(QStringLiteral("Arial"), QStringLiteral("B"));
    field.DefineText(QStringLiteral("0123"));
    admin.SetOutLine(field);
    // Before blDynamic(true) only the initial "B" is embedded; afterwards "0123" from DefineText
    // joins it, sorted ahead of B.
    EXPECT_EQ(arial->FontMap(), QStringLiteral("B"));
    field.blDynamic(true);
    admin.SetOutLine(field);
    EXPECT_EQ(arial->FontMap(), QStringLiteral("0123B"));
    // GetFontIndex is the 1-based place in FontMap: B is fifth in "0123B"; a character not in the
    // map gives 0.
    EXPECT_EQ(arial->GetFontIndex(U'B'), 5);
    EXPECT_EQ(arial->GetFontIndex(U'Z'), 0);
    // Only the first character's code is taken: あ is U+3042.
    EXPECT_EQ(clsFontObject::CharCode(S("あい")), 0x3042);
}

TEST(FontCache, SpaceAndFirstUse) {
    clsFontAdmin admin;
    admin.SetOutLine(text(QStringLiteral("Arial"), QStringLiteral(" ")));
    const auto space = admin.FontObject(1)->FontData(1);
    // A space has no outline, so no records, but still an advance.
    EXPECT_EQ(recordsText(*space->tagShapeRecords()), QString());
    EXPECT_GT(space->CellIncX(), 100);

    // AuthorFrame keeps the earliest frame set: 5 is kept, a later 7 leaves 5, an earlier 3
    // replaces it; InitAuthorFrame resets it to 0.
    const std::pair<int, int> frames[] = {{5, 5}, {7, 5}, {3, 3}};
    for (const auto& [set, kept] : frames) {
        admin.AuthorFrame(1, set);
        EXPECT_EQ(admin.AuthorFrame(1), kept) << set;
    }
    admin.InitAuthorFrame(1);
    EXPECT_EQ(admin.AuthorFrame(1), 0);
}

TEST(FontCache, OutlineHelpers) {
    // FixedToSingle reads signed 16.16 fixed point: 0x00018000 is 1 + 0x8000/0x10000 = 1.5, and
    // 0xFFFF8000 is -0x8000/0x10000 = -0.5.
    const std::pair<std::uint32_t, float> fixed[] = {
        {0x00010000u, 1.0f}, {0x00018000u, 1.5f}, {0xFFFF8000u, -0.5f}, {0xFFFE0000u, -2.0f}};
    for (const auto& [value, single] : fixed)
        EXPECT_EQ(mdlFOutLine::FixedToSingle(static_cast<std::int32_t>(value)), single);
    // AnsiCode gives the code page 932 code, one byte for A and ｡ and two for あ; € has no code
    // there and 𠮷 is beyond 16 bits, so both get 3F, the code of ?.
    EXPECT_EQ(mdlFOutLine::AnsiCode(U'A'), 0x41);
    EXPECT_EQ(mdlFOutLine::AnsiCode(U'あ'), 0x82A0);
    EXPECT_EQ(mdlFOutLine::AnsiCode(U'｡'), 0xA1);
    EXPECT_EQ(mdlFOutLine::AnsiCode(U'€'), 0x3F) << "no code: the substitute";
    EXPECT_EQ(mdlFOutLine::AnsiCode(U'\U00020BB7'), 0x3F) << "beyond 16 bits: the substitute";
    // Outlines are fetched by code point: a character outside code page 932 gets its own glyph,
    // not the substitute's.
    const fonts::FontRequest request{QStringLiteral("Arial"), 1024, false, false};
    const auto euro = mdlFOutLine::GetCharOutline(S("€"), request);
    const auto question = mdlFOutLine::GetCharOutline(QStringLiteral("?"), request);
    EXPECT_FALSE(euro.polygons.empty());
    // Equal polygon counts would suggest € was drawn as ?, so differing counts show the outline
    // came from € itself.
    EXPECT_NE(euro.polygons.size(), question.polygons.size());
    // An empty string has no character to outline and yields no polygons.
    EXPECT_TRUE(mdlFOutLine::GetCharOutline(QString(), request).polygons.empty());
}

} // namespace
