/*
 * Writes a bitmap as a BMP file. It derives the row size from the header's width and bit count,
 * checks that bits holds that many rows, then writes the file header, the info as given and
 * exactly stride times rows bytes. QSaveFile commits only on success, so a failed write leaves any
 * earlier file in place.
 */
#include "platform/image/BmpWriter.h"

#include <QSaveFile>
#include <QtEndian>

#include <cstdint>

namespace image {

bool SaveToBITMAPFile(QByteArrayView info, QByteArrayView bits, const QString& path) {
    if (info.size() < 40)
        return false;
    const auto width = qFromLittleEndian<std::int32_t>(info.data() + 4);
    const auto height = qFromLittleEndian<std::int32_t>(info.data() + 8);
    const auto bitCount = qFromLittleEndian<std::uint16_t>(info.data() + 14);
    const std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
    // For example, width 3 at 24 bits is 72 bits, rounded up to 96: a stride of 12 bytes.
    const std::int64_t stride = (std::int64_t(width) * bitCount + 31) / 32 * 4;
    if (width <= 0 || bitCount == 0 || stride * rows > bits.size())
        return false;
    const std::int64_t size = 14 + info.size() + stride * rows;
    if (size > 0xFFFFFFFFll)
        return false;
    char header[14] = {'B', 'M'};
    qToLittleEndian(std::uint32_t(size), header + 2);
    // The rows start right after info, so any colour table or masks must be part of info.
    qToLittleEndian(std::uint32_t(14 + info.size()), header + 10);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header, 14);
    file.write(info.data(), info.size());
    file.write(bits.data(), qsizetype(stride * rows));
    return file.commit();
}

} // namespace image
