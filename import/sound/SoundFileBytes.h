#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>

// Reading sound files, which are outside input: read-only, never past their end, never more
// than a sound file can sensibly hold.
namespace soundfile {

// Files above this size are refused rather than read into memory.
inline constexpr std::int64_t kMaxFileSize = std::int64_t(1) << 30;

// Reads the whole file into `out`. A missing file raises the file-not-found error 53 with the
// path; an empty, unreadable or oversized file shows the error's description in a message box
// and gives false with `out` empty.
bool LoadWhole(const QString& path, QByteArray& out);

// A file mapped read-only; bytes() is empty when the file is missing, empty or unreadable.
class MappedFile {
public:
    explicit MappedFile(const QString& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    QByteArrayView bytes() const { return bytes_; }

private:
    QFile file_;
    QByteArrayView bytes_;
};

// Little- and big-endian reads; the caller has checked that the bytes are there.
inline std::uint32_t le32(QByteArrayView d, qsizetype at) {
    return std::uint32_t(std::uint8_t(d[at])) | (std::uint32_t(std::uint8_t(d[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(d[at + 2])) << 16) |
           (std::uint32_t(std::uint8_t(d[at + 3])) << 24);
}
inline std::uint16_t le16(QByteArrayView d, qsizetype at) {
    return std::uint16_t(std::uint8_t(d[at]) | (std::uint8_t(d[at + 1]) << 8));
}
inline std::uint32_t be32(QByteArrayView d, qsizetype at) {
    return (std::uint32_t(std::uint8_t(d[at])) << 24) |
           (std::uint32_t(std::uint8_t(d[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(d[at + 2])) << 8) | std::uint8_t(d[at + 3]);
}
inline std::uint16_t be16(QByteArrayView d, qsizetype at) {
    return std::uint16_t((std::uint8_t(d[at]) << 8) | std::uint8_t(d[at + 1]));
}

} // namespace soundfile
