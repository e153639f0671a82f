#include "import/sound/SoundFileBytes.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"

#include <QFileInfo>

namespace soundfile {

bool LoadWhole(const QString& path, QByteArray& out) {
    out.clear();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throw vb::VbError(vb::err::FileNotFound, QStringLiteral("LoadFileToArray"),
                          vb::standardDescription(vb::err::FileNotFound) + QStringLiteral(": ") +
                              path);
    std::int32_t failure = 0;
    if (info.size() == 0)
        failure = vb::err::SubscriptOutOfRange; // no array of length 0
    else if (info.size() > kMaxFileSize)
        failure = vb::err::OutOfMemory;
    else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            failure = vb::err::PermissionDenied;
        else {
            out = file.readAll();
            if (out.size() != info.size()) {
                out.clear();
                failure = vb::err::PathFileAccess;
            }
        }
    }
    if (failure == 0)
        return true;
    prompt::MsgBox(vb::standardDescription(failure));
    return false;
}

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
