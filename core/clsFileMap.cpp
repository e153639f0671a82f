/*
 * Maps a whole file read-only into memory and hands its bytes out as a span, holding one
 * descriptor, view and length at a time. FileMapOpen releases any earlier mapping only once the
 * new path names a file, and each later failure goes through FileMapClose, which resets the
 * members and the caller's span together. close is the one teardown, shared by FileMapClose and
 * the destructor.
 */
#include "core/clsFileMap.h"

#include "core/StoredPath.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

clsFileMap::~clsFileMap() {
    close();
}

bool clsFileMap::FileMapOpen(std::span<const std::uint8_t>& buffer, const QString& strFileName) {
    const QString native = StoredPath::ToNative(strFileName);
    const QFileInfo info(native);
    // Failing here leaves the earlier mapping and the caller's buffer as they were.
    if (native.isEmpty() || !info.exists() || !info.isFile())
        return false;
    close();
    fileHandle_ = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // length_ is a 32-bit count, so larger files are refused; a zero size is refused because there
    // is nothing to map.
    if (fileHandle_ < 0 || ::fstat(fileHandle_, &st) != 0 || st.st_size <= 0 ||
        st.st_size > std::numeric_limits<std::int32_t>::max()) {
        FileMapClose(buffer);
        return false;
    }
    void* view =
        ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fileHandle_, 0);
    if (view == MAP_FAILED) {
        FileMapClose(buffer);
        return false;
    }
    view_ = view;
    length_ = static_cast<std::int32_t>(st.st_size);
    buffer = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(view_),
                                           static_cast<size_t>(length_));
    return true;
}

void clsFileMap::FileMapClose(std::span<const std::uint8_t>& buffer) {
    buffer = {};
    close();
}

void clsFileMap::Flush() {
    if (view_)
        ::msync(view_, static_cast<size_t>(length_), MS_SYNC);
}

void clsFileMap::close() {
    if (view_)
        ::munmap(view_, static_cast<size_t>(length_));
    if (fileHandle_ >= 0)
        ::close(fileHandle_);
    // Resetting lets close run again, as the destructor does after FileMapClose, without unmapping
    // or closing twice.
    fileHandle_ = -1;
    view_ = nullptr;
    length_ = 0;
}
