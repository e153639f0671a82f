#pragma once

#include <QString>

#include <cstdint>

// Number formatting in the fixed patterns the program uses.
namespace vb {

// The pattern "#0.0" (decimals 1), "#0.00" (decimals 2) and so on: at least one integer digit,
// exactly `decimals` decimal places, halves rounded away from zero on the value's 15-digit
// decimal form (0.125 -> "0.13", 2.45f -> "2.5"). Never "-0.0".
QString FormatFixed(double value, int decimals);

// The pattern "#,##0": a whole number with "," between groups of three digits.
QString FormatThousands(std::int64_t value);

} // namespace vb
