#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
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

// Writes every byte to `fd`; 0, or the system error of the failed write.
int writeAll(int fd, QByteArrayView bytes) {
    const char* next = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno != EINTR)
                return errno;
            continue;
        }
        next += written;
        left -= written;
    }
    return 0;
}

// The write without sync. QSaveFile syncs at its commit whatever the caller wants, so the new
// file is made and renamed here; it is created with the mode a new file gets (0666 less the
// umask), as a direct write would.
void writeUnsynced(const QString& fileName, QByteArrayView bytes, const QString& source) {
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = target + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int cause = errno;
        if (fd < 0 && (cause != EEXIST || attempt == 16))
            throw Error(source, fileName, openErrorNumber(fileName),
                        QString::fromLocal8Bit(std::strerror(cause)));
    }
    const auto fail = [&](std::int32_t number, int cause) {
        const vb::VbError error =
            Error(source, fileName, number, QString::fromLocal8Bit(std::strerror(cause)));
        ::unlink(temporary.constData());
        throw error;
    };
    if (const int cause = writeAll(fd, bytes); cause != 0) {
        ::close(fd);
        fail(writeErrorNumber(cause), cause);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int cause = errno;
        fail(writeErrorNumber(cause), cause);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int cause = errno;
        fail(openErrorNumber(fileName), cause);
    }
}

} // namespace

vb::VbError Error(const QString& source, const QString& fileName, std::int32_t number,
                  const QString& reason) {
    return vb::VbError(number, source,
                       vb::standardDescription(number) + QStringLiteral(" (") + fileName +
                           QStringLiteral(": ") + reason + u')');
}

void Write(const QString& fileName, QByteArrayView bytes, const QString& source, Sync sync) {
    if (sync == Sync::No) {
        writeUnsynced(fileName, bytes, source);
        return;
    }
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
    if (const int cause = writeAll(fd, bytes); cause != 0)
        fail(cause);
    // A file system may report a lost write only when the data goes to the disk.
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    if (!file.commit())
        throw Error(source, fileName, openErrorNumber(fileName), file.errorString());
}

} // namespace WholeFile
