// The SVG reader's tokenizer and conversions, each against the cases that pin its rules.
#include "core/vb/VbError.h"
#include "import/vector/clsVector.h"
#include "import/vector/mdlSvg.h"

#include <QColor>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = clsVector;

// Positions are 1-based; text made only of blanks yields its length plus one, which is 4 for three
// spaces.
TEST(SvgTokens, SkipBlanksAndFindDelimiter) {
    // The blanks fill positions 1 to 5, with the ideographic space U+3000 counted among them, so
    // "a" is at 6, "b" at 7 and "=" at 8.
    const QString t = QStringLiteral(" \t\u3000\r\nab=c");
    EXPECT_EQ(V::SkipBlanks(t, 1, u""), 6);
    // A character listed in the last argument is skipped like a blank, so the "a" at 6 is passed
    // over and 7 is returned.
    EXPECT_EQ(V::SkipBlanks(t, 1, u"a"), 7);
    EXPECT_EQ(V::SkipBlanks(QStringLiteral("   "), 1, u""), 4);
    // FindDelimiter stops on a character from either list or on a blank, such as the U+3000 at 2
    // in the last case. When none occurs it returns the length plus one.
    EXPECT_EQ(V::FindDelimiter(t, 6, u"=", u""), 8);
    EXPECT_EQ(V::FindDelimiter(t, 6, u"", u"b"), 7);
    EXPECT_EQ(V::FindDelimiter(QStringLiteral("abc"), 1, u"", u""), 4);
    EXPECT_EQ(V::FindDelimiter(QStringLiteral("a\u3000b"), 1, u"", u""), 2);
}

// One call of NextSvgTag: the text, the 1-based start, the expected name and the position expected
// after the call.
struct TagCase {
    const char* text;
    std::int32_t start;
    const char* name;
    std::int32_t pos; // after the call
};

// A found tag leaves pos just after its name, on the blank, "/" or ">" that ends it, and a leading
// "/" is part of the name. Comments are skipped whole, so the rect inside one is never returned.
// When no tag is found pos stays where it was, except when the text ends inside the name. Then pos
// is left one past the end: 6 for five characters.
TEST(SvgTokens, NextSvgTag) {
    for (const auto& c : {
             TagCase{"<g id=\"a\">", 1, "g", 3},
             TagCase{"</g>", 1, "/g", 4},
             TagCase{"<rect/>", 1, "rect", 6}, // pos on the "/"
             TagCase{"<!-- <rect/> --><line/>", 1, "line", 22},
             TagCase{"<!-- <rect/>", 1, "", 1}, // no "-->": pos unchanged
             TagCase{"text only", 4, "", 4},    // no "<"
             TagCase{"<rect", 1, "", 6},        // the text ends inside the name
             TagCase{"<svg\n>", 1, "svg", 5},
             TagCase{"<a>", 1, "a", 3},
         }) {
        std::int32_t pos = c.start;
        EXPECT_EQ(V::NextSvgTag(QString::fromUtf8(c.text), pos), QString::fromUtf8(c.name))
            << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
}

// One call of NextSvgAttribute; value is the text between double quotes, and pos is the position
// after the call.
struct AttrCase {
    const char* text;
    std::int32_t start;
    const char* name;
    const char* value;
    std::int32_t pos;
};

// After a value, pos sits just past its closing quote: 8 in the first case, and 10, past the end,
// in the second. The tag ends "/>", ">" and "?>" come back as names with an empty value. Single
// quotes are not read as quotes, so x takes the next double-quoted text, "2". Every failing case
// returns empty strings and leaves pos one past the end of the text.
TEST(SvgTokens, NextSvgAttribute) {
    for (const auto& c : {
             AttrCase{" x=\"10\" y=\"2\"/>", 1, "x", "10", 8},
             AttrCase{" x = \"10\"", 1, "x", "10", 10}, AttrCase{" />", 1, "/>", "", 4},
             AttrCase{">", 1, ">", "", 2}, AttrCase{" ?> <svg", 1, "?>", "", 4},
             AttrCase{" x='1' y=\"2\"", 1, "x", "2", 13}, // single quotes do not delimit
             AttrCase{" x=\"1\"/>text", 7, "", "", 13},   // "/>" must stand alone
             AttrCase{"   ", 1, "", "", 4},               // end of text
             AttrCase{" x=\"1", 1, "", "", 6},            // unterminated value
             AttrCase{" x=", 1, "", "", 4},               // no value at all
         }) {
        std::int32_t pos = c.start;
        QString value;
        EXPECT_EQ(V::NextSvgAttribute(QString::fromUtf8(c.text), pos, value),
                  QString::fromUtf8(c.name))
            << c.text;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
}

// The search stays within one tag, so an id after its "/>", or after an unterminated value, is not
// found. Names are matched by case, so "ID" is passed over for the later "id".
TEST(SvgTokens, GetElementIdLeavesThePositionAndStopsAtTheTagsEnd) {
    const QString t = QStringLiteral(" x=\"1\" id=\"a b\"/>");
    EXPECT_EQ(V::GetElementId(t, 1), QStringLiteral("a b"));
    EXPECT_EQ(V::GetElementId(QStringLiteral(" x=\"1\"/> <g id=\"b\">"), 1), QString());
    EXPECT_EQ(V::GetElementId(QStringLiteral(" x=\"1\" class=\"c"), 1), QString());
    EXPECT_EQ(V::GetElementId(QStringLiteral(" ID=\"a\" id=\"b\">"), 1), QStringLiteral("b"));
}

// Arguments are split at commas and blanks, and exponents and signs stay inside each one. pos
// starts on "(" and ends on ")", or one past the end when the text stops first. An empty list
// raises VbError.
TEST(SvgTokens, ReadArgumentList) {
    struct Case {
        const char* text;
        QStringList args;
        std::int32_t pos;
    };
    for (const auto& c : {
             Case{"(1, 2 3)", {"1", "2", "3"}, 8}, Case{"(1e2,-5)", {"1e2", "-5"}, 8},
             Case{"( 30 ,40 )", {"30", "40"}, 10},
             Case{"(1 2", {"1", "2"}, 5}, // the text ends: pos past it
         }) {
        std::vector<QString> args;
        std::int32_t pos = 1;
        V::ReadArgumentList(QString::fromUtf8(c.text), pos, args);
        EXPECT_EQ(QStringList(args.begin(), args.end()), c.args) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
    std::vector<QString> args;
    std::int32_t pos = 1;
    EXPECT_THROW(V::ReadArgumentList(QStringLiteral("( )"), pos, args), vb::VbError);
}

// Each value ends at its first blank, so "rgb(1, 2, 3)" keeps only "rgb(1," and the rest up to ";"
// is dropped. Blanks around names, colons and semicolons are skipped, and a trailing ";" yields no
// further item.
TEST(SvgTokens, NextStyleItemCutsValuesAtBlanks) {
    struct Item {
        const char* name;
        const char* value;
    };
    struct Case {
        const char* text;
        std::vector<Item> items;
    };
    for (const auto& c : {
             Case{"stroke:#ff0000;stroke-width:3", {{"stroke", "#ff0000"}, {"stroke-width", "3"}}},
             Case{" fill : red ; stroke:blue;", {{"fill", "red"}, {"stroke", "blue"}}},
             Case{"fill:rgb(1, 2, 3);stroke:red", {{"fill", "rgb(1,"}, {"stroke", "red"}}},
             Case{"fill:url(#a) none", {{"fill", "url(#a)"}}},
         }) {
        const QString t = QString::fromUtf8(c.text);
        std::int32_t pos = 1;
        std::vector<Item> got;
        std::vector<std::pair<QString, QString>> read;
        // The loop stops once pos is at or past the last character, and items with an empty name
        // are not recorded.
        do {
            QString value;
            const QString name = V::NextStyleItem(t, pos, value);
            if (!name.isEmpty())
                read.emplace_back(name, value);
        } while (pos < t.size());
        ASSERT_EQ(read.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, QString::fromUtf8(c.items[i].name)) << c.text;
            EXPECT_EQ(read[i].second, QString::fromUtf8(c.items[i].value)) << c.text;
        }
    }
}

// The id is taken after "#", with blanks around it trimmed; without a "#" the result is empty.
TEST(SvgTokens, GetUrlID) {
    EXPECT_EQ(V::GetUrlID(u"url(#grad1)"), QStringLiteral("grad1"));
    EXPECT_EQ(V::GetUrlID(u"url(# g2 )"), QStringLiteral("g2"));
    EXPECT_EQ(V::GetUrlID(u"url(g3)"), QString());
}

// Only the exact lower-case names are recognised; "Round" and other text get 1, the same code as
// butt.
TEST(SvgConversions, CapsAndJoins) {
    EXPECT_EQ(V::GetLineCap(u"round"), 0);
    EXPECT_EQ(V::GetLineCap(u"square"), 2);
    EXPECT_EQ(V::GetLineCap(u"butt"), 1);
    EXPECT_EQ(V::GetLineCap(u"Round"), 1);
    EXPECT_EQ(V::GetLineJoin(u"round"), 0);
    EXPECT_EQ(V::GetLineJoin(u"bevel"), 1);
    EXPECT_EQ(V::GetLineJoin(u"miter"), 2);
}

// Results are in twips at 20 per pixel. A bare number or px counts as one pixel, an inch as 90
// pixels (1800), a point as 1.25 (10pt gives 250), a pica and an em as 15, an ex as 10.5, and a
// percent as 20 twips. end is left after the digits, not after the unit. The exponent is not read:
// 1e2 stops at 2 and counts as 1 pixel. Empty or non-numeric text gives 0 with end at 1.
TEST(SvgConversions, GetLengthInTwips) {
    struct Case {
        const char* text;
        std::int32_t twips;
        std::int32_t end;
    };
    for (const auto& c :
         {Case{"2", 40, 2}, Case{"2px", 40, 2}, Case{"1mm", 71, 2}, Case{"1cm", 709, 2},
          Case{"1in", 1800, 2}, Case{"10pt", 250, 3}, Case{"1pc", 300, 2}, Case{"1em", 300, 2},
          Case{"1ex", 210, 2}, Case{"50%", 1000, 3}, Case{"1e2", 20, 2}, Case{"-1.5", -30, 5},
          Case{"", 0, 1}, Case{"abc", 0, 1}}) {
        std::int32_t end = 0;
        EXPECT_EQ(V::GetLength(QString::fromUtf8(c.text), end, true), c.twips) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
    std::int32_t end = 0;
    // With false the result stays in pixels, so 3 inches give 270 rather than 5400. A "-" straight
    // after the digits, as in "1-2", raises VbError.
    EXPECT_EQ(V::GetLength(u"3in", end, false), 270);
    EXPECT_THROW(V::GetLength(u"1-2", end, true), vb::VbError);
}

// A percent is divided by 100 and a point multiplied by 1.25, and unlike GetLength the exponent is
// read here. Non-numeric text, empty text and a value beyond float range raise VbError.
TEST(SvgConversions, GetSvgNumber) {
    struct Case {
        const char* text;
        float value;
    };
    for (const auto& c : {Case{"0.5", 0.5f}, Case{"50%", 0.5f}, Case{"1e-2", 0.01f},
                          Case{"2pt", 2.5f}, Case{"4", 4.0f}, Case{"1.5", 1.5f}}) {
        std::int32_t end = 0;
        EXPECT_FLOAT_EQ(V::GetSvgNumber(QString::fromUtf8(c.text), end), c.value) << c.text;
    }
    std::int32_t end = 0;
    EXPECT_THROW(V::GetSvgNumber(u"abc", end), vb::VbError);
    EXPECT_THROW(V::GetSvgNumber(u"", end), vb::VbError);
    EXPECT_THROW(V::GetSvgNumber(u"1e99", end), vb::VbError); // past a Single: 6
}

// The numbers, separated by blanks or commas, are x, y, width and height in twips at 20 per unit.
// Each slot the text does not fill is set to 0, overwriting the 9s.
TEST(SvgConversions, ParseViewBox) {
    struct Case {
        const char* text;
        std::array<std::int32_t, 4> box;
    };
    for (const auto& c :
         {Case{"0 0 .5 10", {0, 0, 100, 200}}, Case{"0,0,400,200", {0, 0, 8000, 4000}},
          Case{"-10 -20 30 40", {-200, -400, 600, 800}}, Case{"5 6", {100, 120, 0, 0}},
          Case{"", {0, 0, 0, 0}}}) {
        std::array<std::int32_t, 4> box{9, 9, 9, 9};
        V::ParseViewBox(QString::fromUtf8(c.text), box);
        EXPECT_EQ(box, c.box) << c.text;
    }
}

// Numbers come out in twips at 20 per unit, with exponents and a px unit read. A sign starts a new
// number without any separator, so "30e1-4" yields 6000 and -80. pos stays inside the list rather
// than moving past ")", at 13 in the first case, and ends one past the end when the text runs out.
// A second decimal point raises VbError.
TEST(SvgConversions, ReadPointList) {
    struct Case {
        const char* text; // pos starts on the first character
        std::vector<std::int32_t> numbers;
        std::int32_t pos;
    };
    for (const auto& c : {
             Case{"(10,20 30e1-4)", {200, 400, 6000, -80}, 13}, Case{"(1-2)", {20, -40}, 4},
             Case{"(1e2)", {2000}, 4}, Case{"(3px)", {60}, 2},
             Case{"M\u300010\t20", {200, 400}, 8}, // the text ends: pos past it
         }) {
        std::vector<std::int32_t> numbers;
        std::int32_t pos = 1;
        V::ReadPointList(QString::fromUtf8(c.text), pos, numbers);
        EXPECT_EQ(numbers, c.numbers) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
    std::vector<std::int32_t> numbers;
    std::int32_t pos = 1;
    EXPECT_THROW(V::ReadPointList(u"(1.5.5)", pos, numbers), vb::VbError);
}

// Packs a colour with red in the low byte, then green, then blue: rgb(255, 0, 0) is 255, the value
// a stroke of #ff0000 is given below.
std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
}

// Characters after the sixth hex digit are ignored. An rgb() form needs its parentheses and three
// parts, and keywords match only in lower case. Anything else that is not a colour, currentColor
// and url() included, gives 0. Parts are clamped to 0..255 and rounded half to even: 100.5 to 100,
// 0.5 to 0, 1.5 to 2. Short or non-hex "#" forms and non-numeric parts raise VbError.
TEST(SvgColours, Forms) {
    struct Case {
        const char* text;
        std::uint32_t colour;
    };
    for (const auto& c : {
             Case{"#f00", rgb(255, 0, 0)},
             Case{"#00ff00", rgb(0, 255, 0)},
             Case{"#0000FFxyz", rgb(0, 0, 255)},
             Case{"rgb(0,0,255)", rgb(0, 0, 255)},
             Case{"rgb( 1 , 2 , 3 )", rgb(1, 2, 3)},
             Case{"rgb(255,0)", 0},
             Case{"rgb 1,2,3", 0},
             Case{"Red", 0},
             Case{"grey", rgb(128, 128, 128)},
             Case{"gray", rgb(128, 128, 128)},
             Case{"navy", rgb(0, 0, 128)},
             Case{"currentColor", 0},
             Case{"url(#a)", 0},
             Case{"", 0},
             // A part past a byte is clamped instead of spilling into the next colour.
             Case{"rgb(300,0,0)", rgb(255, 0, 0)},
             Case{"rgb(0,256,-20)", rgb(0, 255, 0)},
             Case{"rgb(100.5,0.5,1.5)", rgb(100, 0, 2)},
         }) {
        EXPECT_EQ(static_cast<std::uint32_t>(mdlSvg::GetSvgColor(QString::fromUtf8(c.text))),
                  c.colour)
            << c.text;
    }
    for (const char* bad : {"#ff", "#gg0000", "#12", "#ffz", "rgb(a,1,2)"})
        EXPECT_THROW(mdlSvg::GetSvgColor(QString::fromUtf8(bad)), vb::VbError) << bad;
}

// Qt knows the same 147 keywords (and "transparent") with their standard values.
TEST(SvgColours, EveryKeywordHasItsStandardValue) {
    // The upper-case check shows that keywords match by case, and the count fails the test if Qt
    // lists other than 147 such names.
    int count = 0;
    for (const QString& name : QColor::colorNames()) {
        if (name == u"transparent")
            continue;
        ++count;
        const QColor expected = QColor(name);
        EXPECT_EQ(static_cast<std::uint32_t>(mdlSvg::GetSvgColor(name)),
                  rgb(expected.red(), expected.green(), expected.blue()))
            << name.toStdString();
        EXPECT_EQ(mdlSvg::GetSvgColor(name.toUpper()), 0) << name.toStdString();
    }
    EXPECT_EQ(count, 147);
}

TEST(SvgConversions, PresentationProperties) {
    SvgContext c;
    EXPECT_TRUE(V::ApplySvgProperty("stroke-miterlimit", "4", c));
    EXPECT_EQ(c.MiterLimit, 1024);
    V::ApplySvgProperty("stroke-miterlimit", "1.5", c);
    EXPECT_EQ(c.MiterLimit, 384);
    V::ApplySvgProperty("fill-opacity", "0.5", c);
    V::ApplySvgProperty("fill-opacity", "0.5", c);
    EXPECT_EQ(c.FillOpacity, 64); // 255 -> 128 -> 64
    V::ApplySvgProperty("opacity", "1.5", c);
    EXPECT_EQ(c.Opacity, 382); // kept as given; clamped where it becomes an alpha byte
    V::ApplySvgProperty("stroke", "none", c);
    EXPECT_EQ(c.StrokeColor, -1);
    V::ApplySvgProperty("stroke-width", "3", c);
    EXPECT_EQ(c.StrokeWidth, 60);
    EXPECT_FALSE(V::ApplySvgProperty("fill", "red", c));

    // ParseSvgStyle applies what ApplySvgProperty accepts and hands the fill text back, so
    // FillColor keeps a fresh context's 0.
    clsVector loader;
    QString fill;
    SvgContext s;
    loader.ParseSvgStyle(u"stroke:#ff0000;stroke-width:3;fill:blue", fill, s);
    EXPECT_EQ(s.StrokeColor, 255);
    EXPECT_EQ(s.StrokeWidth, 60);
    EXPECT_EQ(fill, QStringLiteral("blue"));
    EXPECT_EQ(s.FillColor, 0); // the fill is handed back, not applied
    // The same context is reused, so this stroke replaces the red one.
    loader.ParseSvgStyle(u"stroke:rgb(0, 0, 255)", fill, s);
    EXPECT_EQ(s.StrokeColor, 0); // cut at the blank: "rgb(0," reads as black
    SvgContext e;
    // A style holding an entity it cannot resolve is dropped whole, so StrokeColor keeps a fresh
    // context's -1.
    loader.ParseSvgStyle(u"&undefined;stroke:red", fill, e); // no entity: ignored whole
    EXPECT_EQ(e.StrokeColor, -1);
}

} // namespace
