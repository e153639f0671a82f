#pragma once

#include <QString>
#include <QStringView>

// Paths as the model holds them and project files store them: Windows form, "\" between the
// parts (".\a.png", "D:\data\a.png", "\home\user\a.png"). They become paths of this system only
// where a file is touched (ToNative) and come back from dialogs and the file system through
// FromNative.
namespace StoredPath {

// A drive letter ("D:\..."), a share ("\\server\..."), a leading "\" or a leading "/".
bool IsAbsolute(QStringView path);

// The path of this system: every "\" becomes "/". A drive-letter path names no local file and
// gives the empty text, so that no file relative to the working folder is taken for it.
QString ToNative(const QString& path);

// The path as the user reads it in captions, menus and messages: the path of this system, or a
// drive-letter path as it stands (it names no file here, but says which one is meant).
QString ToDisplay(const QString& path);

// The stored form of a path of this system: every "/" becomes "\". A "\" inside a file name
// cannot be kept (it reads back as a separator).
QString FromNative(const QString& nativePath);

} // namespace StoredPath
