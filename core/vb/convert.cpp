/*
 * Holds the general conversions of cell text and the CStr formatting that the inline short forms
 * hand over to. Text is trimmed of spaces, tabs and ideographic spaces. It is then read as an
 * "&H"/"&O" number, or as a decimal number through the short-form readers or an ASCII copy passed
 * to `std::from_chars`. Unreadable text raises 13; values out of range after rounding raise 6.
 * Formatting writes UTF-16 into the caller's `CStrChars` buffer: whole numbers digit by digit,
 * other values through a scientific `to_chars` text reshaped into plain or exponent notation.
 */
#include "core/vb/convert.h"

#include "core/vb/VbError.h"
#include "core/vb/rounding.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace vb {
namespace {

const QString kSource = QStringLiteral("Conversion");

bool isBlank(QChar c) {
    // U+3000 is the ideographic space. Only it, space and tab count as blanks.
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // An all-blank text gives an empty view, which every reader below rejects.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// "&H..." and "&O...": whole numbers of at most 32 bits, read as a signed 32-bit value.
std::optional<double> parseRadix(QStringView body, int radix) {
    // A bare "&H" or "&O" has no digits and is not a number.
    if (body.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : body) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // Digits are decoded as hexadecimal first and checked against the radix afterwards, so "8"
        // or "A" fail in octal.
        if (digit >= radix)
            return std::nullopt;
        value = value * radix + digit;
        // The check runs after each digit, so leading zeros of any length pass. The 64-bit sum
        // cannot wrap before the check, because 0xFFFFFFFF × 16 + 15 fits.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The 32 bits are read as signed: "&HFFFFFFFF" gives -1, "&H80000000" gives -2147483648, and
    // "&H7FFFFFFF" stays 2147483647.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Copies a decimal number into `out` as ASCII for from_chars: sign, digits, one ".", an exponent
// written "E" or "D". False on any other character or a malformed number.
bool toAsciiNumber(QStringView text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    // A "+" is dropped, since `from_chars` accepts only a leading "-".
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            out.push_back('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= u'0' && u <= u'9') {
            out.push_back(static_cast<char>(u));
            ++digits;
        } else if (u == u'.' && !point) {
            point = true;
            out.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < n) {
        const char16_t e = text[i].unicode();
        if (e != u'e' && e != u'E' && e != u'd' && e != u'D')
            return false;
        // "E" and "D" are both written as "e", the only exponent letter `from_chars` reads. For
        // example, "1.5D3" becomes "1.5e3".
        out.push_back('e');
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            out.push_back(static_cast<char>(text[i].unicode()));
            ++i;
        }
        int expDigits = 0;
        for (; i < n; ++i) {
            const char16_t u = text[i].unicode();
            // Any character after the exponent digits fails the whole text.
            if (u < u'0' || u > u'9')
                return false;
            out.push_back(static_cast<char>(u));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return true;
}

template <typename T>
std::optional<T> parseDecimal(QStringView text) {
    // The short forms are tried first. Every other decimal text goes through the ASCII copy.
    if (T value; detail::ReadShortNumber(text, value))
        return value;
    std::string ascii;
    if (!toAsciiNumber(text, ascii))
        return std::nullopt;
    T value{};
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large: infinity, which the range checks turn into an overflow; too small: zero.
        const bool tiny = ascii.find("e-") != std::string::npos;
        const bool negative = ascii.front() == '-';
        if (tiny)
            return negative ? -T(0) : T(0);
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

// Takes text that is already trimmed, so `CSngText` and `CBoolText` trim once and reuse the view.
std::optional<double> parseNumberTrimmed(QStringView t) {
    // "&" followed by anything other than H or O is not a number. A lone "&" goes to the decimal
    // reader and fails there.
    if (t.size() >= 2 && t[0] == u'&') {
        const char16_t r = t[1].unicode();
        if (r == u'h' || r == u'H')
            return parseRadix(t.mid(2), 16);
        if (r == u'o' || r == u'O')
            return parseRadix(t.mid(2), 8);
        return std::nullopt;
    }
    return parseDecimal<double>(t);
}

// "True" or "False" in any letter case, told apart without case folding when the text is ASCII;
// none for anything else (other texts go the general way).
std::optional<bool> asciiTruth(QStringView t) {
    const auto equalsFolded = [t](const char* lower) {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t u = t[i].unicode();
            // OR-ing with 0x20 turns ASCII capitals into lower case, so "TRUE" and "tRuE" match.
            // Any non-ASCII character returns none here.
            if (u >= 0x80 || (u | 0x20) != lower[i])
                return false;
        }
        return true;
    };
    if (t.size() == 4 && equalsFolded("true"))
        return true;
    if (t.size() == 5 && equalsFolded("false"))
        return false;
    return std::nullopt;
}

double numberOrMismatch(QStringView text) {
    // Unreadable text raises 13 here; each caller checks the range afterwards.
    const auto value = ParseNumber(text);
    if (!value)
        raise(err::TypeMismatch, kSource);
    return *value;
}

template <typename Int>
Int toInteger(double value) {
    const double r = RoundHalfEven(value);
    // The bounds are checked on the rounded value. NaN and infinities fail `isfinite`, and for
    // example CLng(3e9) exceeds 2147483647; each raises 6.
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        raise(err::Overflow, kSource);
    return static_cast<Int>(r);
}

} // namespace

std::optional<double> ParseNumber(QStringView text) {
    return parseNumberTrimmed(trimmed(text));
}

bool IsNumeric(QStringView text) {
    return ParseNumber(text).has_value();
}

std::int32_t CLng(double value) {
    return toInteger<std::int32_t>(value);
}
std::int16_t CInt(double value) {
    return toInteger<std::int16_t>(value);
}
std::uint8_t CByte(double value) {
    return toInteger<std::uint8_t>(value);
}

float CSng(double value) {
    // NaN passes through as a float NaN and raises nothing.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        // Values that round to FLT_MAX are still in range.
        const float f = static_cast<float>(value);
        // An infinite input also lands here and raises 6.
        if (std::isinf(f))
            raise(err::Overflow, kSource);
        return f;
    }
    // Within range the narrowing rounds to the nearest float. Tiny values may become zero or
    // subnormal, with no error.
    return static_cast<float>(value);
}

std::int32_t detail::CLngText(QStringView text) {
    return CLng(numberOrMismatch(text));
}
std::int16_t CInt(QStringView text) {
    return CInt(numberOrMismatch(text));
}
std::uint8_t detail::CByteText(QStringView text) {
    return CByte(numberOrMismatch(text));
}
double CDbl(QStringView text) {
    const double value = numberOrMismatch(text);
    // A too-large exponent reaches here as infinity and raises 6. A too-small one has already
    // become zero and passes.
    if (std::isinf(value))
        raise(err::Overflow, kSource);
    return value;
}

float detail::CSngText(QStringView text) {
    const QStringView t = trimmed(text);
    // Radix texts are whole numbers of at most 32 bits. They are read as a double and then
    // narrowed by `CSng(double)`.
    if (t.size() >= 2 && t[0] == u'&')
        return CSng(numberOrMismatch(t));
    // Straight into a float, as CSng reads the short forms.
    const auto value = parseDecimal<float>(t);
    if (!value)
        raise(err::TypeMismatch, kSource);
    // A decimal text too large for a float, such as "1e39", reads as infinity and raises 6 rather
    // than 13.
    if (std::isinf(*value))
        raise(err::Overflow, kSource);
    return *value;
}

bool detail::CBoolText(QStringView text) {
    const QStringView t = trimmed(text);
    // Texts with non-ASCII characters fall through to Qt's case-insensitive compares below.
    if (const auto word = asciiTruth(t))
        return *word;
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const auto value = parseNumberTrimmed(t);
    if (!value)
        raise(err::TypeMismatch, kSource);
    // "&H0" and "-0" give False; "0.5" and "&HFFFFFFFF" give True.
    return *value != 0.0;
}

namespace {

// Writes the decimal digits of a whole number; the end of what was written.
char16_t* wholeText(char16_t* out, std::int64_t value) {
    char digits[24];
    // 24 characters hold any 64-bit integer, whose longest text is 20 characters with the sign.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* p = digits; p < end; ++p)
        *out++ = static_cast<char16_t>(*p);
    return out;
}

// Shortest text of `value` with at most `digits` significant digits; plain notation while the
// decimal exponent lies in -4 .. digits - 1, the exponent form otherwise. The end of what was
// written (at most 24 characters).
char16_t* shortestText(char16_t* out, double value, int digits) {
    const auto put = [&out](std::string_view text) {
        for (const char c : text)
            *out++ = static_cast<char16_t>(c);
    };
    if (std::isnan(value)) {
        put("NaN");
        return out;
    }
    if (std::isinf(value)) {
        put(value < 0 ? "-Inf" : "Inf");
        return out;
    }
    if (value == 0.0) {
        put("0");
        return out;
    }
    // Whole numbers of at most `digits` digits, most cells, are their own text.
    const double limit = digits == 7 ? 1e7 : 1e15;
    if (std::abs(value) < limit && value == std::trunc(value))
        return wholeText(out, static_cast<std::int64_t>(value));

    // [-]d.ddddde[+-]xx, rounded as printf rounds
    char buf[64];
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1).ptr;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char mantissa[24];
    int length = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            mantissa[length++] = *p;
    int exponent = 0;
    // Steps past the "e" and any "+", which `from_chars` would not accept, and leaves a "-" for it
    // to read.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // Trailing zeros are dropped down to one digit. For example, 0.5 as "5.00000000000000e-01"
    // leaves the mantissa "5".
    while (length > 1 && mantissa[length - 1] == '0')
        --length;
    const std::string_view m(mantissa, static_cast<size_t>(length));

    if (negative)
        put("-");
    // -5 + 1 is -4, so exponents -4 through `digits` - 1 are written plainly. 0.00012 (exponent
    // -4) gives "0.00012", while 0.00001 (exponent -5) gives "1E-05".
    if (exponent >= -5 + 1 && exponent < digits) {
        if (exponent >= 0) {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            // A mantissa shorter than the whole part is padded with zeros. A double just above
            // 1200000 whose excess is lost at 15 digits gives mantissa "12" and exponent 6,
            // written "1200000".
            if (m.size() <= intDigits) {
                put(m);
                for (size_t i = m.size(); i < intDigits; ++i)
                    put("0");
            } else {
                // The point goes after `exponent` + 1 digits: mantissa "15" with exponent 0 gives
                // "1.5".
                put(m.substr(0, intDigits));
                put(".");
                put(m.substr(intDigits));
            }
        } else {
            put("0.");
            for (int i = 0; i < -exponent - 1; ++i)
                put("0");
            put(m);
        }
    } else {
        // The exponent form is one digit, a point and the rest, then "E", a sign and at least two
        // exponent digits, as in "1.234568E+07" or "1E-100".
        put(m.substr(0, 1));
        if (m.size() > 1) {
            put(".");
            put(m.substr(1));
        }
        const int magnitude = std::abs(exponent);
        put(exponent < 0 ? "E-" : "E+");
        if (magnitude < 10)
            put("0");
        out = wholeText(out, magnitude);
    }
    return out;
}

} // namespace

CStrChars::CStrChars(bool value) {
    const std::u16string_view text = value ? u"True" : u"False";
    std::copy(text.begin(), text.end(), text_);
    length_ = static_cast<qsizetype>(text.size());
}

// The 32-character buffer holds any result: whole numbers take at most 11 characters and
// `shortestText` at most 24.
CStrChars::CStrChars(std::int32_t value) : length_(wholeText(text_, value) - text_) {}

// The float is widened exactly to a double, then written with 7 significant digits and the 1e7
// whole-number limit. Doubles use 15 digits and 1e15.
CStrChars::CStrChars(float value)
    : length_(shortestText(text_, static_cast<double>(value), 7) - text_) {}

CStrChars::CStrChars(double value) : length_(shortestText(text_, value, 15) - text_) {}

} // namespace vb
