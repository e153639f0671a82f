#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Strict conversions between numbers and the texts of cells. Text that does not read as the
// asked type raises the type-mismatch error 13, a value outside the type's range the overflow
// error 6. Numbers are read with "." as the decimal point whatever the locale.
namespace vb {

// Reads a numeric text: blanks around it, an optional sign, digits with an optional "." and an
// optional exponent ("E" or "D"), or a hexadecimal ("&H") or octal ("&O") whole number of at most
// 32 bits. Nothing when the text is not a number.
std::optional<double> ParseNumber(QStringView text);

// True when ParseNumber reads the text.
bool IsNumeric(QStringView text);

// Conversions from a double: rounding to the nearest, halves to even; 6 when out of range.
std::int32_t CLng(double value);
std::int16_t CInt(double value);
std::uint8_t CByte(double value);
float CSng(double value);

namespace detail {

// The short forms most cells of a project file hold, read in line by the conversions below; any
// other text goes the general way, which gives the same value for these forms.

// Moves past a leading "-" or "+" of the `n` characters at `p`; true for "-".
inline bool SkipSign(const char16_t*& p, qsizetype& n) noexcept {
    if (n == 0 || (p[0] != u'-' && p[0] != u'+'))
        return false;
    const bool negative = p[0] == u'-';
    ++p;
    --n;
    return negative;
}

// Whole numbers of at most nine digits with an optional sign: the value is exact in a double and
// rounds to the nearest float as from_chars would.
inline bool ReadShortWhole(QStringView text, std::int32_t& value) noexcept {
    const char16_t* p = text.utf16();
    qsizetype n = text.size();
    const bool negative = SkipSign(p, n);
    if (n == 0 || n > 9)
        return false;
    std::int32_t whole = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto digit = static_cast<std::uint32_t>(p[i] - u'0');
        if (digit > 9)
            return false;
        whole = whole * 10 + static_cast<std::int32_t>(digit);
    }
    value = negative ? -whole : whole;
    return true;
}

// Digits, a point and digits, seven digits at the most, with an optional sign: the coordinates
// and scales of a project file. Their digits as a whole number and the power of ten that
// divides it, both exact in a float, so that one division rounds to the text's nearest value
// as from_chars would.
struct ShortDecimal {
    std::int32_t digits;
    std::int32_t scale; // 10 to the number of digits after the point
    bool negative;
};
inline bool ReadShortDecimal(QStringView text, ShortDecimal& out) noexcept {
    const char16_t* p = text.utf16();
    qsizetype n = text.size();
    const bool negative = SkipSign(p, n);
    if (n < 3 || n > 8)
        return false;
    std::int32_t value = 0;
    std::int32_t scale = 0; // 0 until the point
    for (qsizetype i = 0; i < n; ++i) {
        const auto digit = static_cast<std::uint32_t>(p[i] - u'0');
        if (digit <= 9) {
            value = value * 10 + static_cast<std::int32_t>(digit);
            scale *= 10;
        } else if (p[i] == u'.' && scale == 0 && i > 0 && i + 1 < n) {
            scale = 1;
        } else {
            return false;
        }
    }
    if (scale == 0)
        return false;
    out = ShortDecimal{value, scale, negative};
    return true;
}

// A short whole number or short decimal as a T, "-0" keeping its sign as from_chars reads it;
// false for any other text.
template <typename T>
inline bool ReadShortNumber(QStringView text, T& value) noexcept {
    if (std::int32_t whole; ReadShortWhole(text, whole)) {
        value = whole == 0 && text[0] == u'-' ? -T(0) : static_cast<T>(whole);
        return true;
    }
    if (ShortDecimal d; ReadShortDecimal(text, d)) {
        const T v = static_cast<T>(d.digits) / static_cast<T>(d.scale);
        value = d.negative ? -v : v;
        return true;
    }
    return false;
}

// "True" or "False" as CStr writes them; none for any other text.
inline int ReadFlagWord(QStringView text) noexcept {
    const char16_t* p = text.utf16();
    if (text.size() == 4 && p[0] == u'T' && p[1] == u'r' && p[2] == u'u' && p[3] == u'e')
        return 1;
    if (text.size() == 5 && p[0] == u'F' && p[1] == u'a' && p[2] == u'l' && p[3] == u's' &&
        p[4] == u'e')
        return 0;
    return -1;
}

// The general conversions of cell text.
std::int32_t CLngText(QStringView text);
std::uint8_t CByteText(QStringView text);
float CSngText(QStringView text);
bool CBoolText(QStringView text);

} // namespace detail

// Conversions from cell text: 13 when the text is not a number, 6 when out of range.
inline std::int32_t CLng(QStringView text) {
    std::int32_t whole;
    if (detail::ReadShortWhole(text, whole))
        return whole;
    return detail::CLngText(text);
}
std::int16_t CInt(QStringView text);
inline std::uint8_t CByte(QStringView text) {
    std::int32_t whole;
    if (detail::ReadShortWhole(text, whole) && whole >= 0 && whole <= 255)
        return static_cast<std::uint8_t>(whole);
    return detail::CByteText(text);
}
inline float CSng(QStringView text) {
    // Read straight into a float, so that the text's nearest Single is taken, not the Single
    // nearest to the text's nearest Double.
    if (float value; detail::ReadShortNumber(text, value))
        return value;
    return detail::CSngText(text);
}
double CDbl(QStringView text);

// "True" and "False" in any letter case, or a number (0 is False); 13 otherwise.
inline bool CBool(QStringView text) {
    if (const int word = detail::ReadFlagWord(text); word >= 0)
        return word != 0;
    return detail::CBoolText(text);
}

// The text CStr gives a value, formatted in place without allocating, for writers of many cells.
class CStrChars {
public:
    explicit CStrChars(bool value);
    explicit CStrChars(std::int32_t value);
    explicit CStrChars(std::int16_t value) : CStrChars(std::int32_t{value}) {}
    explicit CStrChars(std::uint8_t value) : CStrChars(std::int32_t{value}) {}
    explicit CStrChars(float value);
    explicit CStrChars(double value);

    QStringView view() const { return QStringView(text_, length_); }
    operator QStringView() const { return view(); }

private:
    char16_t text_[32];
    qsizetype length_ = 0;
};

// The cell text of a flag: "True" or "False".
inline QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The cell text of whole numbers.
inline QString CStr(std::int32_t value) {
    return CStrChars(value).view().toString();
}
inline QString CStr(std::int16_t value) {
    return CStrChars(value).view().toString();
}
inline QString CStr(std::uint8_t value) {
    return CStrChars(value).view().toString();
}

// The shortest text of a Single: at most 7 significant digits, "." as decimal point, the exponent
// form for very large and very small values ("1E-05", "1.234568E+07"), never "-0".
inline QString CStr(float value) {
    return CStrChars(value).view().toString();
}

// The same for a Double, with at most 15 significant digits ("1E+15").
inline QString CStr(double value) {
    return CStrChars(value).view().toString();
}

} // namespace vb
