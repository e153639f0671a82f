/*
 * Turns an SVG colour text into a 32-bit colour with red in the low byte, green in the next and
 * blue in the third, the layout rgb() builds. GetSvgColor picks a path by how the text starts: "#"
 * texts go through hexPair and hexDigit, "rgb" texts are split at commas and each part is clamped,
 * and any other text is looked up as it stands in the keyword table. A bad hexadecimal digit or a
 * short pair raises TypeMismatch under the name GetSvgColor. Unknown keywords give 0, as do rgb()
 * texts that lack a parenthesis or do not have exactly three parts.
 */
#include "import/vector/mdlSvg.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"

#include <QHash>
#include <QString>

#include <algorithm>

namespace {

// The colour keywords of SVG 1.1 as 0xRRGGBB.
const QHash<QString, std::uint32_t>& keywords() {
    // Built once, on the first call, as a function-local static that every later call shares. Keys
    // are lower case and GetSvgColor matches them exactly, so "Red" is not found.
    static const QHash<QString, std::uint32_t> table = {
        {QStringLiteral("aliceblue"), 0xF0F8FF},
        {QStringLiteral("antiquewhite"), 0xFAEBD7},
        {QStringLiteral("aqua"), 0x00FFFF},
        {QStringLiteral("aquamarine"), 0x7FFFD4},
        {QStringLiteral("azure"), 0xF0FFFF},
        {QStringLiteral("beige"), 0xF5F5DC},
        {QStringLiteral("bisque"), 0xFFE4C4},
        {QStringLiteral("black"), 0x000000},
        {QStringLiteral("blanchedalmond"), 0xFFEBCD},
        {QStringLiteral("blue"), 0x0000FF},
        {QStringLiteral("blueviolet"), 0x8A2BE2},
        {QStringLiteral("brown"), 0xA52A2A},
        {QStringLiteral("burlywood"), 0xDEB887},
        {QStringLiteral("cadetblue"), 0x5F9EA0},
        {QStringLiteral("chartreuse"), 0x7FFF00},
        {QStringLiteral("chocolate"), 0xD2691E},
        {QStringLiteral("coral"), 0xFF7F50},
        {QStringLiteral("cornflowerblue"), 0x6495ED},
        {QStringLiteral("cornsilk"), 0xFFF8DC},
        {QStringLiteral("crimson"), 0xDC143C},
        {QStringLiteral("cyan"), 0x00FFFF},
        {QStringLiteral("darkblue"), 0x00008B},
        {QStringLiteral("darkcyan"), 0x008B8B},
        {QStringLiteral("darkgoldenrod"), 0xB8860B},
        {QStringLiteral("darkgray"), 0xA9A9A9},
        {QStringLiteral("darkgreen"), 0x006400},
        {QStringLiteral("darkgrey"), 0xA9A9A9},
        {QStringLiteral("darkkhaki"), 0xBDB76B},
        {QStringLiteral("darkmagenta"), 0x8B008B},
        {QStringLiteral("darkolivegreen"), 0x556B2F},
        {QStringLiteral("darkorange"), 0xFF8C00},
        {QStringLiteral("darkorchid"), 0x9932CC},
        {QStringLiteral("darkred"), 0x8B0000},
        {QStringLiteral("darksalmon"), 0xE9967A},
        {QStringLiteral("darkseagreen"), 0x8FBC8F},
        {QStringLiteral("darkslateblue"), 0x483D8B},
        {QStringLiteral("darkslategray"), 0x2F4F4F},
        {QStringLiteral("darkslategrey"), 0x2F4F4F},
        {QStringLiteral("darkturquoise"), 0x00CED1},
        {QStringLiteral("darkviolet"), 0x9400D3},
        {QStringLiteral("deeppink"), 0xFF1493},
        {QStringLiteral("deepskyblue"), 0x00BFFF},
        {QStringLiteral("dimgray"), 0x696969},
        {QStringLiteral("dimgrey"), 0x696969},
        {QStringLiteral("dodgerblue"), 0x1E90FF},
        {QStringLiteral("firebrick"), 0xB22222},
        {QStringLiteral("floralwhite"), 0xFFFAF0},
        {QStringLiteral("forestgreen"), 0x228B22},
        {QStringLiteral("fuchsia"), 0xFF00FF},
        {QStringLiteral("gainsboro"), 0xDCDCDC},
        {QStringLiteral("ghostwhite"), 0xF8F8FF},
        {QStringLiteral("gold"), 0xFFD700},
        {QStringLiteral("goldenrod"), 0xDAA520},
        {QStringLiteral("gray"), 0x808080},
        {QStringLiteral("grey"), 0x808080},
        {QStringLiteral("green"), 0x008000},
        {QStringLiteral("greenyellow"), 0xADFF2F},
        {QStringLiteral("honeydew"), 0xF0FFF0},
        {QStringLiteral("hotpink"), 0xFF69B4},
        {QStringLiteral("indianred"), 0xCD5C5C},
        {QStringLiteral("indigo"), 0x4B0082},
        {QStringLiteral("ivory"), 0xFFFFF0},
        {QStringLiteral("khaki"), 0xF0E68C},
        {QStringLiteral("lavender"), 0xE6E6FA},
        {QStringLiteral("lavenderblush"), 0xFFF0F5},
        {QStringLiteral("lawngreen"), 0x7CFC00},
        {QStringLiteral("lemonchiffon"), 0xFFFACD},
        {QStringLiteral("lightblue"), 0xADD8E6},
        {QStringLiteral("lightcoral"), 0xF08080},
        {QStringLiteral("lightcyan"), 0xE0FFFF},
        {QStringLiteral("lightgoldenrodyellow"), 0xFAFAD2},
        {QStringLiteral("lightgray"), 0xD3D3D3},
        {QStringLiteral("lightgreen"), 0x90EE90},
        {QStringLiteral("lightgrey"), 0xD3D3D3},
        {QStringLiteral("lightpink"), 0xFFB6C1},
        {QStringLiteral("lightsalmon"), 0xFFA07A},
        {QStringLiteral("lightseagreen"), 0x20B2AA},
        {QStringLiteral("lightskyblue"), 0x87CEFA},
        {QStringLiteral("lightslategray"), 0x778899},
        {QStringLiteral("lightslategrey"), 0x778899},
        {QStringLiteral("lightsteelblue"), 0xB0C4DE},
        {QStringLiteral("lightyellow"), 0xFFFFE0},
        {QStringLiteral("lime"), 0x00FF00},
        {QStringLiteral("limegreen"), 0x32CD32},
        {QStringLiteral("linen"), 0xFAF0E6},
        {QStringLiteral("magenta"), 0xFF00FF},
        {QStringLiteral("maroon"), 0x800000},
        {QStringLiteral("mediumaquamarine"), 0x66CDAA},
        {QStringLiteral("mediumblue"), 0x0000CD},
        {QStringLiteral("mediumorchid"), 0xBA55D3},
        {QStringLiteral("mediumpurple"), 0x9370DB},
        {QStringLiteral("mediumseagreen"), 0x3CB371},
        {QStringLiteral("mediumslateblue"), 0x7B68EE},
        {QStringLiteral("mediumspringgreen"), 0x00FA9A},
        {QStringLiteral("mediumturquoise"), 0x48D1CC},
        {QStringLiteral("mediumvioletred"), 0xC71585},
        {QStringLiteral("midnightblue"), 0x191970},
        {QStringLiteral("mintcream"), 0xF5FFFA},
        {QStringLiteral("mistyrose"), 0xFFE4E1},
        {QStringLiteral("moccasin"), 0xFFE4B5},
        {QStringLiteral("navajowhite"), 0xFFDEAD},
        {QStringLiteral("navy"), 0x000080},
        {QStringLiteral("oldlace"), 0xFDF5E6},
        {QStringLiteral("olive"), 0x808000},
        {QStringLiteral("olivedrab"), 0x6B8E23},
        {QStringLiteral("orange"), 0xFFA500},
        {QStringLiteral("orangered"), 0xFF4500},
        {QStringLiteral("orchid"), 0xDA70D6},
        {QStringLiteral("palegoldenrod"), 0xEEE8AA},
        {QStringLiteral("palegreen"), 0x98FB98},
        {QStringLiteral("paleturquoise"), 0xAFEEEE},
        {QStringLiteral("palevioletred"), 0xDB7093},
        {QStringLiteral("papayawhip"), 0xFFEFD5},
        {QStringLiteral("peachpuff"), 0xFFDAB9},
        {QStringLiteral("peru"), 0xCD853F},
        {QStringLiteral("pink"), 0xFFC0CB},
        {QStringLiteral("plum"), 0xDDA0DD},
        {QStringLiteral("powderblue"), 0xB0E0E6},
        {QStringLiteral("purple"), 0x800080},
        {QStringLiteral("red"), 0xFF0000},
        {QStringLiteral("rosybrown"), 0xBC8F8F},
        {QStringLiteral("royalblue"), 0x4169E1},
        {QStringLiteral("saddlebrown"), 0x8B4513},
        {QStringLiteral("salmon"), 0xFA8072},
        {QStringLiteral("sandybrown"), 0xF4A460},
        {QStringLiteral("seagreen"), 0x2E8B57},
        {QStringLiteral("seashell"), 0xFFF5EE},
        {QStringLiteral("sienna"), 0xA0522D},
        {QStringLiteral("silver"), 0xC0C0C0},
        {QStringLiteral("skyblue"), 0x87CEEB},
        {QStringLiteral("slateblue"), 0x6A5ACD},
        {QStringLiteral("slategray"), 0x708090},
        {QStringLiteral("slategrey"), 0x708090},
        {QStringLiteral("snow"), 0xFFFAFA},
        {QStringLiteral("springgreen"), 0x00FF7F},
        {QStringLiteral("steelblue"), 0x4682B4},
        {QStringLiteral("tan"), 0xD2B48C},
        {QStringLiteral("teal"), 0x008080},
        {QStringLiteral("thistle"), 0xD8BFD8},
        {QStringLiteral("tomato"), 0xFF6347},
        {QStringLiteral("turquoise"), 0x40E0D0},
        {QStringLiteral("violet"), 0xEE82EE},
        {QStringLiteral("wheat"), 0xF5DEB3},
        {QStringLiteral("white"), 0xFFFFFF},
        {QStringLiteral("whitesmoke"), 0xF5F5F5},
        {QStringLiteral("yellow"), 0xFFFF00},
        {QStringLiteral("yellowgreen"), 0x9ACD32},
    };
    // Values here keep red in the high byte; GetSvgColor swaps red and blue before it returns one.
    return table;
}

// Gives 0..15 for one hexadecimal digit of either case; any other character, a space or sign
// included, raises TypeMismatch.
std::int32_t hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    vb::raise(vb::err::TypeMismatch, QStringLiteral("GetSvgColor"));
}

// The two digits at 0-based `at`; an empty or short pair is no number.
std::int32_t hexPair(QStringView text, qsizetype at) {
    // Both at and at + 1 must lie inside the text. In "#12345" (size 6) the blue pair at 5 fails
    // because 6 >= 6, so a six-digit colour needs at least 7 characters. Characters after the
    // sixth digit are never looked at.
    if (at + 1 >= text.size())
        vb::raise(vb::err::TypeMismatch, QStringLiteral("GetSvgColor"));
    // The high digit comes first: "1f" gives 1 * 16 + 15 = 31.
    return hexDigit(text[at]) * 16 + hexDigit(text[at + 1]);
}

std::int32_t rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
    // Red goes to bits 0..7, green to 8..15 and blue to 16..23: rgb(1, 2, 3) = 1 + 512 + 196608 =
    // 197121. Both callers keep each input within 0..255, since a hexadecimal pair or a digit
    // times 17 tops out at 255 and rgb() parts are clamped.
    return r + 256 * g + 65536 * b;
}

} // namespace

namespace mdlSvg {

std::int32_t GetSvgColor(QStringView text) {
    // The prefix alone picks this path. A text starting with "#" either succeeds or raises; it
    // never falls back to the keyword table.
    if (text.startsWith(u'#')) {
        // Size 4 is the short form, each digit repeated: "#f80" gives 15 * 17 = 255, 8 * 17 = 136
        // and 0. Any other size, "#" alone included, takes the six-digit form, where "#" alone
        // raises at the first pair.
        if (text.size() == 4)
            return rgb(hexDigit(text[1]) * 17, hexDigit(text[2]) * 17, hexDigit(text[3]) * 17);
        return rgb(hexPair(text, 1), hexPair(text, 3), hexPair(text, 5));
    }
    // Any text starting with "rgb" comes here, so "rgba(1,2,3,4)" gives 0 through the part count
    // below and never reaches the keyword table.
    if (text.startsWith(u"rgb")) {
        // The first "(" anywhere in the text counts; it need not follow "rgb" directly.
        const qsizetype open = text.indexOf(u'(');
        if (open < 0)
            return 0;
        // The ")" is searched only after the "(", so a missing close gives 0, just as a missing
        // open does.
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            return 0;
        // Only the text between the parentheses is split, so "rgb(10,20)" gives two parts and
        // therefore 0.
        const auto parts = text.mid(open + 1, close - open - 1).split(u',');
        if (parts.size() != 3)
            return 0;
        // A part past a byte would spill into the next colour: clamp each to 0..255.
        std::int32_t c[3];
        for (int i = 0; i < 3; ++i) {
            QStringView part = parts[i];
            // Only spaces are trimmed, from both ends; any other whitespace is left for the number
            // conversion.
            while (part.startsWith(u' '))
                part = part.mid(1);
            while (part.endsWith(u' '))
                part.chop(1);
            // The part is read as a double, converted to a 32-bit integer and then clamped, so
            // "300" gives 255 and "-5" gives 0.
            c[i] = std::clamp(vb::CLng(vb::CDbl(part)), 0, 255);
        }
        return rgb(c[0], c[1], c[2]);
    }
    const auto& table = keywords();
    // The view is copied to a QString to serve as the hash key. The match is exact and
    // case-sensitive with no trimming, so " red" gives 0.
    const auto it = table.constFind(text.toString());
    // Reorders 0xRRGGBB so red is low: red moves from bits 16..23 to 0..7, green stays, and blue
    // moves up to 16..23. "red" 0xFF0000 thus becomes 0x0000FF = 255, the same as rgb(255, 0, 0).
    // An unknown keyword gives 0, the same value as black.
    return it == table.constEnd()
               ? 0
               : static_cast<std::int32_t>(*it >> 16 | (*it & 0xFF00) | (*it & 0xFF) << 16);
}

} // namespace mdlSvg
