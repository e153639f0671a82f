/*
 * Recognises a file's type from its first 16 bytes. The fixed signatures are checked in order, and
 * the first code that matches is returned.
 */
#include "platform/plugins/FileType.h"

#include <QFile>

namespace spi {

std::int32_t GetFileInformation(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A file shorter than 16 bytes gives a shorter head. A signature longer than that head cannot
    // match, and the LZH test checks the size before it indexes.
    const QByteArray head = f.read(16);
    if (head.startsWith("BM"))
        return 0;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return 1;
    if (head.startsWith("\xff\xd8\xff"))
        return 2;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return 3;
    // "-lh?-" or "-lz?-" after the header's size and checksum bytes.
    if (head.size() >= 7 && head[2] == '-' && head[3] == 'l' && (head[4] == 'h' || head[4] == 'z') &&
        head[6] == '-')
        return 16;
    if (head.startsWith("PK\x03\x04"))
        return 17;
    return -1;
}

} // namespace spi
