#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>

// Reading sound files, which are outside input: read-only, never past their end, never more
// than a sound file can sensibly hold.
namespace soundfile {

// Files above this size are refused rather than read into memory.
inline constexpr std::int64_t kMaxFileSize = std::int64_t(1) << 30;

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

} // namespace soundfile
