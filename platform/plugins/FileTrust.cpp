/*
 * Decides whether a plug-in file may be loaded from owner and mode bits read with stat. The file,
 * after realpath resolves every link, must be a regular file owned by the effective user or by
 * root, with no group or other write bit set. Then the folder of the path as given and the folder
 * of the resolved file must pass the same owner and write checks. The first check that fails
 * decides the result.
 */
#include "platform/plugins/FileTrust.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace spi {

namespace {

bool ownedByUs(const struct stat& st) {
    return st.st_uid == geteuid() || st.st_uid == 0;
}

bool othersMayWrite(const struct stat& st) {
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

Trust checkFolder(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
        return Trust::Missing;
    if (!ownedByUs(st))
        return Trust::FolderOwner;
    if (othersMayWrite(st))
        return Trust::FolderWritable;
    return Trust::Trusted;
}

// Examples: "a.so" gives ".", "/a.so" gives "/", and "/opt/x/a.so" gives "/opt/x".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

} // namespace

Trust CheckTrust(const QString& path) {
    // Makes the path absolute first, so that folderOf on the given path names its real folder and
    // not ".".
    const QByteArray given = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    char* resolved = realpath(given.constData(), nullptr);
    if (!resolved)
        return Trust::Missing;
    const std::string file = resolved;
    std::free(resolved);

    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Trust::Missing;
    if (!ownedByUs(st))
        return Trust::FileOwner;
    if (othersMayWrite(st))
        return Trust::FileWritable;
    // A link in a folder others may change could be pointed elsewhere.
    for (const std::string& folder : {folderOf(given.toStdString()), folderOf(file)})
        if (const Trust t = checkFolder(folder); t != Trust::Trusted)
            return t;
    return Trust::Trusted;
}

} // namespace spi
