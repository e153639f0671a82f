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

// Conversions from cell text: 13 when the text is not a number, 6 when out of range.
std::int32_t CLng(QStringView text);
std::int16_t CInt(QStringView text);
std::uint8_t CByte(QStringView text);
float CSng(QStringView text);
double CDbl(QStringView text);

// "True" and "False" in any letter case, or a number (0 is False); 13 otherwise.
bool CBool(QStringView text);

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
