#pragma once

#include <QStringView>

namespace vb {

// Wildcard match of a whole text, case-sensitive: "*" any run of characters, "?" one character,
// "#" one digit, "[list]" one character of the list, "[!list]" one character outside it. A list
// may hold ranges ("[a-z]"); "[", "*", "?" and "#" stand for themselves inside brackets. A "["
// without its "]" matches nothing.
bool Like(QStringView text, QStringView pattern);

} // namespace vb
