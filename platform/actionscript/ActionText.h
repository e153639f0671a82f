#pragma once

#include <QByteArrayView>
#include <QString>

namespace aclib {

// The readable form of action records, one action per line, for tests and diagnostics:
//   Push "a", 1
//   If L1
//   DefineFunction "f" (x) {
//     ...
//   }
//   L1:
// Jump targets become labels numbered in order of their place. Strings are read as UTF-8 from
// SWF 6 on, else as code page 932. Malformed bytes end the text with a line "<malformed at N>".
QString actionText(QByteArrayView actions, int swfVersion);

} // namespace aclib
