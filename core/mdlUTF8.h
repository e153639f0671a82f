#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 decoding of byte arrays read from files.
namespace mdlUTF8 {

// The text of the bytes; "" for no bytes. Every byte that is not part of a valid sequence
// becomes U+FFFD; NUL bytes and a byte-order mark are kept as characters.
QString Utf8ToString(QByteArrayView bytes);

} // namespace mdlUTF8
