#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace mdlUTF8 {

// The UTF-8 bytes of `text` into `out`; the result is their count. An empty text gives 0 and
// leaves `out` as it was. A lone surrogate becomes U+FFFD.
std::int32_t ToUTF8(const QString& text, QByteArray& out);

} // namespace mdlUTF8
