/*
 * Converts text to UTF-8 bytes with Qt's encoder, for writer code that needs byte counts.
 */
#include "swf/mdlUTF8.h"

#include <QStringEncoder>

namespace mdlUTF8 {

std::int32_t ToUTF8(const QString& text, QByteArray& out) {
    if (text.isEmpty())
        return 0;
    QStringEncoder encoder(QStringEncoder::Utf8);
    // Assignment replaces whatever `out` held before; nothing is appended.
    out = encoder.encode(text);
    return static_cast<std::int32_t>(out.size());
}

} // namespace mdlUTF8
