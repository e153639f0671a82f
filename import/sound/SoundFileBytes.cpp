/*
 * Maps a sound file read-only. A failed open, an empty or over-limit size, or a failed map leaves
 * bytes empty; the open QFile keeps any mapping alive.
 */
#include "import/sound/SoundFileBytes.h"

namespace soundfile {

MappedFile::MappedFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file_.size();
    if (size <= 0 || size > kMaxFileSize)
        return;
    if (const uchar* p = file_.map(0, size))
        bytes_ = QByteArrayView(p, size);
}

} // namespace soundfile
