/*
 * Converts between stored Windows-form paths and this system's paths by swapping separators;
 * drive-letter paths have no local form, so ToNative empties them and ToDisplay keeps them.
 */
#include "core/StoredPath.h"

namespace StoredPath {
namespace {

bool hasDriveLetter(QStringView path) {
    return path.size() >= 2 && path[1] == u':' &&
           ((path[0] >= u'a' && path[0] <= u'z') || (path[0] >= u'A' && path[0] <= u'Z'));
}

} // namespace

bool IsAbsolute(QStringView path) {
    if (path.isEmpty())
        return false;
    if (path[0] == u'\\' || path[0] == u'/')
        return true;
    // A drive letter counts only with a separator after the colon: "D:a.png" is not absolute.
    return hasDriveLetter(path) && path.size() >= 3 && (path[2] == u'\\' || path[2] == u'/');
}

QString ToNative(const QString& path) {
    if (hasDriveLetter(path))
        return QString();
    QString native = path;
    native.replace(u'\\', u'/');
    return native;
}

QString ToDisplay(const QString& path) {
    return hasDriveLetter(path) ? path : ToNative(path);
}

QString FromNative(const QString& nativePath) {
    QString stored = nativePath;
    stored.replace(u'/', u'\\');
    return stored;
}

} // namespace StoredPath
