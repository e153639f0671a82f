/*
 * Decodes UTF-8 bytes to a QString through Qt's own decoder.
 */
#include "core/mdlUTF8.h"

namespace mdlUTF8 {

QString Utf8ToString(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace mdlUTF8
