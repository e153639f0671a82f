#include "core/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace WholeFile {

namespace {

// The number that best names why the file could not be opened for writing.
std::int32_t openErrorNumber(const QString& fileName) {
    const QFileInfo info(fileName);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return vb::err::PathNotFound;
    if (info.isDir())
        return vb::err::PathFileAccess;
    if ((info.exists() && !info.isWritable()) || !folder.isWritable())
        return vb::err::PermissionDenied;
    return vb::err::PathFileAccess;
}

// The number of a failed write or sync by its system error.
std::int32_t writeErrorNumber(int cause) {
    return cause == ENOSPC || cause == EDQUOT || cause == EFBIG ? vb::err::DiskFull
                                                                : vb::err::PathFileAccess;
}

} // namespace

vb::VbError Error(const QString& source, const QString& fileName, std::int32_t number,
                  const QString& reason) {
    return vb::VbError(number, source,
                       vb::standardDescription(number) + QStringLiteral(" (") + fileName +
                           QStringLiteral(": ") + reason + u')');
}

void Write(const QString& fileName, QByteArrayView bytes, const QString& source) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(source, fileName, openErrorNumber(fileName), file.errorString());
    const auto fail = [&](int cause) {
        const vb::VbError error = Error(source, fileName, writeErrorNumber(cause),
                                        QString::fromLocal8Bit(std::strerror(cause)));
        file.cancelWriting();
        throw error;
    };
    // Written straight to the new file: Qt's buffered writes would take the bytes without a
    // word, and a short write at the flush loses the system's reason.
    const int fd = file.handle();
    const char* next = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno != EINTR)
                fail(errno);
            continue;
        }
        next += written;
        left -= written;
    }
    // A file system may report a lost write only when the data goes to the disk.
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    if (!file.commit())
        throw Error(source, fileName, openErrorNumber(fileName), file.errorString());
}

} // namespace WholeFile
