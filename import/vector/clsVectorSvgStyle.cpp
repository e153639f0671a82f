// The SVG reader's conversions: style texts, lengths, numbers, view boxes, number lists and
// transform lists.
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/SvgIdList.h"
#include "import/vector/SvgText.h"
#include "import/vector/clsVector.h"
#include "import/vector/mdlSvg.h"

#include <cmath>

using svgtext::At;
using svgtext::InStr;
using svgtext::IsBlank;
using svgtext::Len;
using svgtext::Mid;

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// User units per unit; 1 for any other pair (px, %, none).
double unitFactor(QStringView unit) {
    // Factors assume 90 user units per inch (the in case), so pt is 90/72 = 1.25, pc is twelve
    // points = 15, and mm is 90/25.4 ≈ 3.543307; units are matched case-sensitively on exactly two
    // characters.
    if (unit == u"pt")
        return 1.25;
    if (unit == u"pc")
        return 15;
    if (unit == u"mm")
        return 3.543307;
    if (unit == u"cm")
        return 35.43307;
    if (unit == u"in")
        return 90;
    if (unit == u"em")
        return 15;
    if (unit == u"ex")
        return 10.5;
    return 1;
}

// Converts degrees to radians in the rotate and skew branches of ParseTransform.
constexpr double kPi = 3.14159265358979;

} // namespace

// Anything other than "round" or "square", including "butt", an empty or unknown value, maps to 1.
std::int32_t clsVector::GetLineCap(QStringView text) {
    if (text == u"round")
        return 0;
    if (text == u"square")
        return 2;
    return 1;
}

// "miter" and every unrecognised value fall through to 2.
std::int32_t clsVector::GetLineJoin(QStringView text) {
    if (text == u"round")
        return 0;
    if (text == u"bevel")
        return 1;
    return 2;
}

// Positions are 1-based: the scan stops at the first character that is not a sign, dot or digit,
// and endPos is that position (Len + 1 if the text is all number). With no numeric prefix it
// returns 0 and endPos 1. The unit is the next two characters, e.g. "10pt" with twips gives 1.25 ×
// 20 × 10 = 250.
std::int32_t clsVector::GetLength(QStringView text, std::int32_t& endPos, bool twips) {
    std::int32_t i = 1;
    for (; i <= Len(text); ++i) {
        const char16_t c = At(text, i);
        if (!(c == u'+' || c == u'-' || c == u'.' || isDigit(c)))
            break;
    }
    endPos = i;
    if (i < 2)
        return 0;
    double factor = unitFactor(Mid(text, i, 2));
    if (twips)
        factor *= 20;
    return vb::CLng(factor * vb::CDbl(Mid(text, 1, i - 1)));
}

// Unlike GetLength, this accepts E/e so exponents parse, returns a float and never applies the
// twips factor. A '%' right after the number skips the unit table ("50%" gives 0.5); otherwise
// "2mm" gives about 7.09. endPos stays on the unit's first character.
float clsVector::GetSvgNumber(QStringView text, std::int32_t& endPos) {
    std::int32_t i = 1;
    for (; i <= Len(text); ++i) {
        const char16_t c = At(text, i);
        if (!(c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e' || isDigit(c)))
            break;
    }
    endPos = i;
    if (At(text, i) == u'%')
        return vb::CSng(Mid(text, 1, i - 1)) / 100.0f;
    return vb::CSng(vb::CDbl(Mid(text, 1, i - 1)) * unitFactor(Mid(text, i, 2)));
}

// Each of the four entries skips to the next sign or digit, then reads a twips length. Once the
// text runs out, the remaining entries become 0, e.g. "0 0 100 50" yields {0, 0, 2000, 1000}.
void clsVector::ParseViewBox(QStringView text, std::array<std::int32_t, 4>& box) {
    std::int32_t start = 1;
    for (auto& value : box) {
        while (start <= Len(text)) {
            const char16_t c = At(text, start);
            if (c == u'+' || c == u'-' || isDigit(c))
                break;
            ++start;
        }
        if (start > Len(text)) {
            value = 0;
            continue;
        }
        std::int32_t endPos = 0;
        value = GetLength(Mid(text, start, Len(text)), endPos, true);
        // endPos is 1-based within the substring, so start lands one character past the number,
        // skipping a single separator; a longer unit suffix is skipped by the search loop above.
        start += endPos;
    }
}

// On entry pos is on the '(' and the scan starts just after it. On return pos is on the last
// character of the last number read, or back on the '(' if none was read, so the caller can search
// for ')' from there.
void clsVector::ReadPointList(QStringView text, std::int32_t& pos,
                              std::vector<std::int32_t>& numbers) {
    numbers.clear();
    std::int32_t lastNumber = pos;
    for (pos += 1; pos <= Len(text); ++pos) {
        const char16_t c = At(text, pos);
        // Spaces, ideographic spaces, commas, tabs and line breaks only separate numbers.
        if (c == u' ' || c == u'\u3000' || c == u',' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        if (!(isDigit(c) || c == u'.' || c == u'-' || c == u'+')) {
            pos = lastNumber;
            return;
        }
        std::int32_t j = pos + 1;
        for (; j <= Len(text); ++j) {
            const char16_t d = At(text, j);
            const char16_t before = At(text, j - 1);
            if (isDigit(d) || d == u'.' || d == u'E' || d == u'e')
                continue;
            // A sign continues the number only after an exponent mark, so "1-2" splits into 1 and
            // -2 while "1e-2" stays one number.
            if ((d == u'+' || d == u'-') && (before == u'E' || before == u'e'))
                continue;
            break;
        }
        const float value = vb::CSng(Mid(text, pos, j - pos));
        // Stored in twips, e.g. "translate(3,-4.5)" gives {60, -90}.
        numbers.push_back(vb::CLng(static_cast<double>(value) * 20.0));
        pos = j - 1;
        lastNumber = pos;
    }
}

// Starts after the '(' at pos and stops at ')' or the end, leaving pos there. Each argument runs
// from its first non-skipped character up to the position FindDelimiter returns for ',' or ')',
// and stays text for the caller to convert.
void clsVector::ReadArgumentList(QStringView text, std::int32_t& pos, std::vector<QString>& args) {
    args.clear();
    for (;;) {
        pos += 1;
        if (pos > Len(text) || At(text, pos) == u')')
            break;
        const char16_t c = At(text, pos);
        if (IsBlank(c) || c == u',' || c == u'E' || c == u'e')
            continue;
        const std::int32_t end = FindDelimiter(text, pos + 1, u",", u")");
        args.push_back(Mid(text, pos, end - pos).toString());
        pos = end - 1;
    }
    // Raising here lets every caller read args[0] without a size check.
    if (args.empty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("ReadArgumentList"));
}

// Walks each "name(args)" left to right. Recognised transforms are pushed to the front, so the
// rightmost one ends up first and is applied to a point first. Shifts are stored in twips; scale
// and skew factors stay unitless.
void clsVector::ParseTransform(QStringView text, SvgMatrixList& list) {
    std::int32_t start = 1;
    std::int32_t p = InStr(1, text, u"(");
    std::vector<QString> args;
    std::vector<std::int32_t> numbers;
    while (p != 0) {
        const std::int32_t s = SkipBlanks(text, start, u"");
        QStringView name = Mid(text, s, p - s);
        while (name.startsWith(u' '))
            name = name.mid(1);
        while (name.endsWith(u' '))
            name.chop(1);
        clsSvgMatrixData m;
        bool made = false;
        if (name == u"translate") {
            ReadPointList(text, p, numbers);
            // translate with no readable number fails the whole parse.
            if (numbers.empty())
                vb::raise(vb::err::TypeMismatch, QStringLiteral("ParseTransform"));
            m.sftX(numbers[0]);
            m.sftY(numbers.size() > 1 ? numbers[1] : 0);
            made = true;
        } else if (name == u"scale") {
            ReadArgumentList(text, p, args);
            const float sx = vb::CSng(args[0]);
            const float sy = args.size() > 1 ? vb::CSng(args[1]) : sx;
            // An identity scale adds no matrix.
            if (!(sx == 1.0f && sy == 1.0f)) {
                m.ScaleX(sx);
                m.ScaleY(sy);
                made = true;
            }
        } else if (name == u"rotate") {
            ReadArgumentList(text, p, args);
            const float angle = vb::CSng(vb::CDbl(args[0]) * kPi / 180.0);
            const float sn = std::sin(angle);
            const float cs = std::cos(angle);
            // With ApplyMatrixList computing x' = ScaleX·x + Skew1·y and y' = Skew0·x + ScaleY·y,
            // these four values form the rotation matrix.
            m.ScaleX(cs);
            m.Skew0(sn);
            m.Skew1(-sn);
            m.ScaleY(cs);
            if (args.size() >= 3) {
                const double cx = vb::CSng(args[1]);
                const double cy = vb::CSng(args[2]);
                // The shift is c − R·c, so the centre maps to itself. For rotate(90,10,0), cos ≈ 0
                // and sin = 1 give a shift of (200, −200) twips, and (200, 0) maps back to (200,
                // 0).
                if (cx != 0 || cy != 0) {
                    m.sftX(
                        vb::CLng((cx - (double{m.ScaleX()} * cx + double{m.Skew1()} * cy)) * 20));
                    m.sftY(
                        vb::CLng((cy - (double{m.Skew0()} * cx + double{m.ScaleY()} * cy)) * 20));
                }
            }
            made = true;
        } else if (name == u"skewX" || name == u"skewY") {
            ReadArgumentList(text, p, args);
            const float t = vb::CSng(std::tan(vb::CDbl(args[0]) * kPi / 180.0));
            // skewX feeds y into x through Skew1; skewY feeds x into y through Skew0.
            if (name == u"skewX")
                m.Skew1(t);
            else
                m.Skew0(t);
            made = true;
        } else if (name == u"matrix") {
            ReadArgumentList(text, p, args);
            // Fewer than six arguments add nothing. Argument order follows SVG a b c d e f, with e
            // and f converted to twips.
            if (args.size() >= 6) {
                m.ScaleX(vb::CSng(args[0]));
                m.Skew0(vb::CSng(args[1]));
                m.Skew1(vb::CSng(args[2]));
                m.ScaleY(vb::CSng(args[3]));
                m.sftX(vb::CLng(vb::CDbl(args[4]) * 20));
                m.sftY(vb::CLng(vb::CDbl(args[5]) * 20));
                made = true;
            }
        } else {
            // An unknown name is skipped by moving p to its ')'; with no ')' the parse ends.
            p = InStr(p + 1, text, u")");
            if (p == 0)
                break;
        }
        if (made)
            PushFront(list, m);
        // After ReadPointList p sits on the last number, after ReadArgumentList on the ')', so
        // this search finds the closing bracket of the current item either way.
        const std::int32_t close = InStr(p, text, u")");
        if (close == 0)
            break;
        start = close + 1;
        p = InStr(close + 1, text, u"(");
    }
}

// Applies matrices front to back. Shifts were stored ×20, so x and y must already be in twentieths
// of a unit. Intermediates use long double before each result is narrowed back to float.
void clsVector::ApplyMatrixList(float& x, float& y, const SvgMatrixList& list) {
    for (const auto& m : list) {
        const long double px = x;
        const long double py = y;
        x = static_cast<float>(m.ScaleX() * px + m.Skew1() * py + m.sftX());
        y = static_cast<float>(m.Skew0() * px + m.ScaleY() * py + m.sftY());
    }
}

void clsVector::ApplyTransforms(float& x, float& y, const SvgMatrixList& elementList,
                                const SvgMatrixList& parentList) {
    // Element transforms act before the parent's.
    ApplyMatrixList(x, y, elementList);
    ApplyMatrixList(x, y, parentList);
}

void clsVector::TransformPointInt(std::int32_t& x, std::int32_t& y,
                                  const SvgMatrixList& elementList,
                                  const SvgMatrixList& parentList) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    ApplyTransforms(fx, fy, elementList, parentList);
    x = vb::CLng(fx);
    y = vb::CLng(fy);
}

// Composes only the linear parts, in the same order as ApplyTransforms. (xx, xy) and (yx, yy)
// track the images of the unit x and y vectors, whose lengths become the scales. For example,
// scale(2,3) followed by any rotation gives {2, 3}.
void clsVector::GetMatrixScale(const SvgMatrixList& elementList, const SvgMatrixList& parentList,
                               std::array<float, 2>& scale) {
    float xx = 1, xy = 0, yx = 0, yy = 1;
    for (const SvgMatrixList* list : {&elementList, &parentList})
        for (const auto& m : *list) {
            const float nxx = m.ScaleX() * xx + m.Skew1() * xy;
            const float nxy = m.Skew0() * xx + m.ScaleY() * xy;
            const float nyx = m.ScaleX() * yx + m.Skew1() * yy;
            const float nyy = m.Skew0() * yx + m.ScaleY() * yy;
            xx = nxx;
            xy = nxy;
            yx = nyx;
            yy = nyy;
        }
    scale[0] = static_cast<float>(std::sqrt(double{xx} * xx + double{xy} * xy));
    scale[1] = static_cast<float>(std::sqrt(double{yx} * yx + double{yy} * yy));
}

// Returns false for names it does not handle, leaving the context unchanged.
bool clsVector::ApplySvgProperty(const QString& name, const QString& value, SvgContext& context) {
    std::int32_t endPos = 0;
    if (name == u"stroke")
        context.StrokeColor = value == u"none" ? -1 : mdlSvg::GetSvgColor(value);
    else if (name == u"stroke-width")
        context.StrokeWidth = GetLength(value, endPos, true);
    else if (name == u"stroke-linecap")
        context.LineCap = GetLineCap(value);
    else if (name == u"stroke-linejoin")
        context.LineJoin = GetLineJoin(value);
    else if (name == u"stroke-miterlimit")
        context.MiterLimit = vb::CLng(double{GetSvgNumber(value, endPos)} * 256);
    else if (name == u"opacity")
        context.Opacity = vb::CLng(double{GetSvgNumber(value, endPos)} * context.Opacity);
    else if (name == u"fill-opacity")
        context.FillOpacity = vb::CLng(double{GetSvgNumber(value, endPos)} * context.FillOpacity);
    else if (name == u"stroke-opacity")
        context.StrokeOpacity =
            vb::CLng(double{GetSvgNumber(value, endPos)} * context.StrokeOpacity);
    else
        return false;
    // Stroke widths are in twips ("2" gives 40). Miter limits are ×256 (4 gives 1024). Each
    // opacity multiplies the value already in the context, so nested opacities compound: 0.5
    // applied to 200 gives 100.
    return true;
}

// fill is returned as raw text for the caller; other properties go to the context, and unknown
// names are ignored.
void clsVector::ParseSvgStyle(QStringView style, QString& fill, SvgContext& context) const {
    fill.clear();
    QString entity;
    // A style of the form "&name;" is replaced by the text entry stored under that name. Anything
    // after the ';' is dropped.
    if (style.startsWith(u'&')) {
        const qsizetype semi = style.indexOf(u';');
        if (semi >= 0) {
            const SvgIdList::Entry* entry =
                colSvgID_ ? colSvgID_->Find(style.mid(1, semi - 1).toString()) : nullptr;
            const QString* text = entry ? std::get_if<QString>(entry) : nullptr;
            // A missing or non-text entry leaves fill empty and the context untouched.
            if (!text)
                return;
            // entity owns the copied text that style now views, so it must outlive the loop below.
            entity = *text;
            style = entity;
        }
    }
    std::int32_t pos = 1;
    // The do-while reads at least one item even from an empty style.
    do {
        QString value;
        const QString name = NextStyleItem(style, pos, value);
        if (name == u"fill")
            fill = value;
        else
            ApplySvgProperty(name, value, context);
    } while (pos < Len(style));
}
