/*
 * Splits, rejoins and compares stored paths as text, with "\" as the only separator. rootLength
 * and partsAfterRoot cut a path into its root and its parts, which CanonicalizePath and
 * GetRelativePath join again after the root. Only countsAsFolder and MakeDirectories look at the
 * disk, through StoredPath::ToNative.
 */
#include "core/MdlFileOperation.h"

#include "core/StoredPath.h"
#include "core/mdlMain.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace MdlFileOperation {
namespace {

// Length of the root that a path starts with, separator included: 3 for "D:\", 2 for "D:", the
// whole "\\server\share\" of a share (or all of it when it ends earlier), 1 for "\", 0 for a
// relative path.
qsizetype rootLength(const QString& path) {
    if (path.startsWith(QStringLiteral("\\\\"))) {
        // For "\\srv\sh\a" the server ends at index 5 and the share at 8, so the root is the 9
        // characters "\\srv\sh\".
        const qsizetype server = path.indexOf(u'\\', 2);
        if (server < 0)
            return path.size();
        const qsizetype share = path.indexOf(u'\\', server + 1);
        return share < 0 ? path.size() : share + 1;
    }
    if (path.startsWith(u'\\'))
        return 1;
    // "D:a" gives 2, so "a" counts as the first part.
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return path.size() >= 3 && path[2] == u'\\' ? 3 : 2;
    return 0;
}

// The parts after the root; a trailing "\" gives no empty last part.
QStringList partsAfterRoot(const QString& path, qsizetype root) {
    // A doubled "\" leaves an empty part in the middle. A path that is only its root gives one
    // empty part, which the next step removes, leaving an empty list.
    QStringList parts = path.mid(root).split(u'\\');
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    return parts;
}

// A stored path is a folder when it names one, or nothing at all.
bool countsAsFolder(const QString& path) {
    const QFileInfo info(StoredPath::ToNative(path));
    // A path that does not exist counts as a folder.
    return !info.exists() || info.isDir();
}

} // namespace

QString GetFolderPath(const QString& path) {
    const qsizetype sep = path.lastIndexOf(u'\\');
    return sep < 0 ? QString() : path.left(sep + 1);
}

QString GetFileTitle(const QString& path) {
    const QString name = mdlMain::GetFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString GetFileExt(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot is searched in the whole path, so "D:\a.b\c" gives "b\c".
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString AddPathSep(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

QString RemovePathSep(const QString& path) {
    return path.endsWith(u'\\') ? path.chopped(1) : path;
}

QString CanonicalizePath(const QString& path) {
    // Only these two patterns start the rewrite, so "..\a" and "a\.." come back as they are.
    if (!path.contains(QStringLiteral("\\..\\")) && !path.contains(QStringLiteral("\\.\\")))
        return path;
    const qsizetype root = rootLength(path);
    const bool relative = root == 0;
    QStringList kept;
    for (const QString& part : partsAfterRoot(path, root)) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            // A ".." pops the last kept part unless that part is itself "..". For "a\..\..\b", the
            // first ".." pops "a", the second is kept, and the result is "..\b". In an absolute
            // path a ".." with nothing to pop is dropped.
            if (!kept.isEmpty() && kept.back() != QStringLiteral(".."))
                kept.removeLast();
            else if (relative)
                kept.append(part); // a relative path may climb above its start
            continue;
        }
        kept.append(part);
    }
    QString result = path.left(root) + kept.join(u'\\');
    // A path ending in "\." or "\.." names a folder, so it keeps a trailing "\". "D:\a\.\b\.."
    // gives "D:\a\".
    const bool trailing = path.endsWith(u'\\') || path.endsWith(QStringLiteral("\\.")) ||
                          path.endsWith(QStringLiteral("\\.."));
    if (trailing && !kept.isEmpty())
        result += u'\\';
    return result;
}

QString GetRelativePath(const QString& from, const QString& to) {
    const qsizetype fromRoot = rootLength(from);
    const qsizetype toRoot = rootLength(to);
    // Roots compare exactly, so "d:\" and "D:\" count as different roots. Two relative paths both
    // have the empty root.
    if (from.left(fromRoot) != to.left(toRoot))
        return to;
    QStringList fromParts = partsAfterRoot(from, fromRoot);
    const QStringList toParts = partsAfterRoot(to, toRoot);
    // When `from` names an existing file, its name is dropped, leaving its folder.
    if (!countsAsFolder(from) && !fromParts.isEmpty())
        fromParts.removeLast();
    // A file named by `to` is never matched against a folder of `from`.
    const qsizetype toFolders = countsAsFolder(to) ? toParts.size() : toParts.size() - 1;
    qsizetype common = 0;
    // Only folders of `to` are matched, so its file name is never treated as a shared folder.
    while (common < fromParts.size() && common < toFolders && fromParts[common] == toParts[common])
        ++common;
    if (fromRoot == 0 && common == 0 && !fromParts.isEmpty())
        return to; // two relative paths without a first part in common
    QStringList relative;
    // For `from` "D:\img\" and a missing "D:\img\a.png", every part of `from` is common (1). The
    // result starts with "." and gives ".\a.png".
    if (common == fromParts.size())
        relative.append(QStringLiteral("."));
    for (qsizetype i = common; i < fromParts.size(); ++i)
        relative.append(QStringLiteral(".."));
    for (qsizetype i = common; i < toParts.size(); ++i)
        relative.append(toParts[i]);
    QString result = relative.join(u'\\');
    // The trailing "\" of `to` is kept only when a part of `to` follows the common ones.
    if (to.endsWith(u'\\') && toParts.size() > common)
        result += u'\\';
    return result;
}

bool MakeDirectories(const QString& path) {
    if (path.isEmpty())
        return false;
    // `pos` starts past the root, so the root itself is never created. A share path whose share
    // has no closing "\" gives False.
    qsizetype pos = 0;
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype server = path.indexOf(u'\\', 2);
        const qsizetype share = server < 0 ? -1 : path.indexOf(u'\\', server + 1);
        if (share < 0)
            return false;
        pos = share + 1;
    } else if (path.startsWith(u'\\')) {
        pos = 1;
    } else if (path.mid(1, 2) == QStringLiteral(":\\")) {
        pos = 3;
    }
    while (true) {
        const qsizetype sep = path.indexOf(u'\\', pos);
        // Each pass checks one longer prefix. With a trailing "\", the last pass checks the whole
        // path, which names the folder just made.
        const QString folder = sep < 0 ? path : path.left(sep);
        const QString native = StoredPath::ToNative(folder);
        if (native.isEmpty())
            return false;
        const QFileInfo info(native);
        if (info.exists()) {
            if (!info.isDir())
                return false;
        } else if (!QDir().mkdir(native)) {
            return false;
        }
        if (sep < 0)
            return true;
        pos = sep + 1;
    }
}

} // namespace MdlFileOperation
