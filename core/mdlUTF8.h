#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// UTF-8 for the strings of SWF 6 and later, and for byte arrays read from files.
namespace mdlUTF8 {

// The text of the bytes; "" for no bytes. Every byte that is not part of a valid sequence
// becomes U+FFFD; NUL bytes and a byte-order mark are kept as characters.
QString Utf8ToString(QByteArrayView bytes);

// The UTF-8 bytes of `text` into `out`; the result is their count. An empty text gives 0 and
// leaves `out` as it was. A lone surrogate becomes U+FFFD.
std::int32_t ToUTF8(const QString& text, QByteArray& out);

} // namespace mdlUTF8
