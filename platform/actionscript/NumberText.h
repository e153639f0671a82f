#pragma once

#include <QString>

namespace aclib {

// A number as the player converts it to text: whole numbers without a decimal point, others in
// the shortest form that reads back to the same value.
QString numberText(double value);

} // namespace aclib
