/*
 * Formats numbers as text in fixed patterns. FormatFixed rounds the 15-significant-digit decimal
 * form of the magnitude half away from zero, working on the digit string, and prefixes a sign only
 * when the result is not zero. FormatThousands writes a whole number with a comma between groups
 * of three digits.
 */
#include "core/vb/text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vb {

QString FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (decimals < 0)
        decimals = 0;

    // The value's decimal digits as the run-time sees them: 15 significant digits.
    char buf[64];
    // "%.14e" gives one digit before the point and fourteen after, then the exponent. For 0.125
    // that yields digits "125000000000000" and exponent -1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int exponent = std::atoi(p + 1);

    // Place the digits: integer part and decimals, padded with zeros where needed.
    // position of the decimal point within `digits` is exponent + 1.
    const int point = exponent + 1;
    std::string intPart;
    std::string fracPart;
    // For 0.125, point is 0, so intPart is "0" and fracPart is "125000000000000".
    if (point <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        intPart = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<size_t>(point));
        fracPart = digits.substr(static_cast<size_t>(point));
    }
    if (fracPart.size() < static_cast<size_t>(decimals) + 1)
        fracPart.append(static_cast<size_t>(decimals) + 1 - fracPart.size(), '0');

    // Only the first dropped digit decides the rounding. For 0.125 with decimals 2 that digit is
    // fracPart[2], '5', so kept "012" becomes "013" and the result is "0.13".
    const bool roundUp = fracPart[static_cast<size_t>(decimals)] >= '5';
    std::string kept = intPart + fracPart.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        // A carry through all digits: 9.96 with decimals 1 keeps "99", which becomes "00", so a
        // '1' is prepended to give "100". intPart grows by one so that the split below still gives
        // "10" and "0", that is "10.0".
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            intPart.insert(intPart.begin(), '0'); // one more integer digit
        }
    }
    const size_t intDigits = intPart.size();
    std::string intText = kept.substr(0, intDigits);
    const std::string fracText = kept.substr(intDigits);
    const size_t firstNonZero = intText.find_first_not_of('0');
    // Strips leading zeros but keeps at least "0", such as the "0" that the point <= 0 case
    // supplies.
    intText = firstNonZero == std::string::npos ? "0" : intText.substr(firstNonZero);

    std::string out;
    // -0.04 with decimals 1 rounds to "0.0" and so gets no sign.
    const bool zero = intText == "0" && fracText.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero)
        out.push_back('-');
    out += intText;
    if (decimals > 0) {
        out.push_back('.');
        out += fracText;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString FormatThousands(std::int64_t value) {
    // Work on the magnitude as unsigned so that the smallest value has one too.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives INT64_MIN its magnitude of 9223372036854775808, which
    // has no signed counterpart.
    std::uint64_t magnitude = negative ? 0ull - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes before each digit whose remaining count is a multiple of three. For
        // "1234567" that is before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace vb
