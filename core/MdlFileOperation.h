#pragma once

#include <QString>

// Path splitting, joining and folder creation on stored paths (see core/StoredPath.h): "\"
// separates the parts and parts compare exactly. The text functions never fail; an empty path
// gives empty results.
namespace MdlFileOperation {

// The text up to and including the last "\"; "" when there is none.
QString GetFolderPath(const QString& path);

// The file name without the text from its last "." on; the whole name when it has no ".".
QString GetFileTitle(const QString& path);

// The text after the last "." of the whole path (not only of the name); "" without a ".".
QString GetFileExt(const QString& path);

// The path with "\" appended unless it ends with one.
QString AddPathSep(const QString& path);

// The path without one trailing "\".
QString RemovePathSep(const QString& path);

// When the path holds "\..\" or "\.\": the path with "." parts removed and each ".." taking away
// the part before it (never the root: "D:\..\a" is "D:\a"). Any other path comes back unchanged.
QString CanonicalizePath(const QString& path);

// The path of `to` relative to `from` (".\a.png", "..\img\a.png"); `to` unchanged when the two
// have no common root. Each argument that names an existing file (not a folder) stands for its
// folder; a path that does not exist counts as a folder.
QString GetRelativePath(const QString& from, const QString& to);

// Creates every missing folder along the path (a trailing "\" is allowed). Never creates the
// server or share of a "\\server\share\..." path. True when every folder exists afterwards; False
// at the first one that cannot be created or that is a file.
bool MakeDirectories(const QString& path);

} // namespace MdlFileOperation
