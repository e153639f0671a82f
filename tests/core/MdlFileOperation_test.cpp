/*
 * Checks path procedures that work on the stored form of paths, where "\" separates parts and a
 * drive letter, a "\\server\share" prefix or a leading "\" marks an absolute path. It also checks
 * StoredPath's conversions between that form and this system's native paths. Table tests feed
 * stored literals straight in. Disk tests take a TempDir's native path through stored() and append
 * "\"-separated parts, so MakeDirectories and GetRelativePath act on real folders. Whether a path
 * exists on disk changes the outcome for both.
 */
#include "core/MdlFileOperation.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace MdlFileOperation;

// Table entries stay plain UTF-8 literals, non-ASCII ones included; this turns each into a QString
// for comparison.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The stored form of a folder of this system, with a trailing "\".
QString stored(const QString& nativeFolder) {
    // FromNative swaps "/" for "\", so a temporary folder "/tmp/x" becomes "\tmp\x\", and
    // appending "proj\a.jxv" reaches "\tmp\x\proj\a.jxv".
    return AddPathSep(StoredPath::FromNative(nativeFolder));
}

// The first four expected fields are the getters' results; the last two are what SplitPath writes
// into its two out-parameters.
struct SplitCase {
    const char* path;
    const char* folder;   // GetFolderPath
    const char* name;     // GetFileName
    const char* title;    // GetFileTitle
    const char* ext;      // GetFileExt
    const char* splitDir; // SplitPath folder
    const char* splitName;
};

TEST(PathProcedures, SplitTable) {
    // SplitPath takes a last part without a dot as a folder, so "D:\x\readme" splits into
    // "D:\x\readme\" and an empty name, while GetFolderPath and GetFileName still cut at the last
    // "\".
    const SplitCase cases[] = {
        {"D:\\x\\a.png", "D:\\x\\", "a.png", "a", "png", "D:\\x\\", "a.png"},
        {"D:\\a.b\\file", "D:\\a.b\\", "file", "file", "b\\file", "D:\\a.b\\file\\", ""},
        {".\\a.png", ".\\", "a.png", "a", "png", ".\\", "a.png"},
        {"..\\img\\a.png", "..\\img\\", "a.png", "a", "png", "..\\img\\", "a.png"},
        {"D:\\x\\readme", "D:\\x\\", "readme", "readme", "", "D:\\x\\readme\\", ""},
        {"D:\\x\\a.tar.gz", "D:\\x\\", "a.tar.gz", "a.tar", "gz", "D:\\x\\", "a.tar.gz"},
        {"D:\\x\\", "D:\\x\\", "", "", "", "D:\\x\\", ""},
        {"a.png", "", "a.png", "a", "png", "", "a.png"},
        {"\\\\srv\\share\\a.swf", "\\\\srv\\share\\", "a.swf", "a", "swf", "\\\\srv\\share\\",
         "a.swf"},
        {"", "", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = S(c.path);
        EXPECT_EQ(GetFolderPath(path), S(c.folder));
        EXPECT_EQ(mdlMain::GetFileName(path), S(c.name));
        EXPECT_EQ(GetFileTitle(path), S(c.title));
        EXPECT_EQ(GetFileExt(path), S(c.ext));
        // Both outputs start non-empty, so the rows expecting "" show that SplitPath overwrites
        // each out-parameter.
        QString folder = QStringLiteral("old");
        QString name = QStringLiteral("old");
        mdlMain::SplitPath(folder, name, path);
        EXPECT_EQ(folder, S(c.splitDir));
        EXPECT_EQ(name, S(c.splitName));
    }
}

TEST(PathProcedures, Separators) {
    EXPECT_EQ(AddPathSep(S("D:\\x")), S("D:\\x\\"));
    EXPECT_EQ(AddPathSep(S("D:\\x\\")), S("D:\\x\\"));
    EXPECT_EQ(AddPathSep(QString()), QString()); // never the root for "no folder"
    // Each call removes only one trailing "\", so "D:\x\\" keeps one, and a path without one comes
    // back unchanged.
    EXPECT_EQ(RemovePathSep(S("D:\\x\\")), S("D:\\x"));
    EXPECT_EQ(RemovePathSep(S("D:\\x\\\\")), S("D:\\x\\"));
    EXPECT_EQ(RemovePathSep(S("D:\\x")), S("D:\\x"));
}

TEST(PathProcedures, CanonicalizeTable) {
    // ".." never climbs above a root: "D:\..\a" and "\\srv\share\..\b" simply lose it, the share
    // counting as part of the root, while in a relative path an unmatched ".." stays, so
    // "a\..\..\b" gives "..\b".
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\a\\..\\b", "D:\\b"},
        {"D:\\proj\\.\\a.png", "D:\\proj\\a.png"},
        {"D:\\proj\\..\\a.png", "D:\\a.png"},
        {"D:\\proj\\img\\..\\..\\a.png", "D:\\a.png"},
        {"D:\\..\\a", "D:\\a"},
        {"D:\\a\\b\\..\\", "D:\\a\\"},
        {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
        {"\\\\srv\\share\\..\\b", "\\\\srv\\share\\b"},
        {"\\home\\u\\proj\\..\\img\\a.png", "\\home\\u\\img\\a.png"},
        {"a\\..\\..\\b", "..\\b"},
        // Without "\..\" or "\.\" nothing changes.
        {"D:\\a\\b\\..", "D:\\a\\b\\.."},
        {"..\\a.png", "..\\a.png"},
        {".\\a.png", ".\\a.png"},
        {"", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(CanonicalizePath(S(path)), S(expected)) << path;
}

// Leading folders are compared part by part, and each remaining folder of `from` becomes "..\", so
// "D:\proj\sub\" to "D:\a.png" gives "..\..\a.png". A target on another drive, share or kind of
// root, or one that differs only in letter case, comes back as given.
TEST(PathProcedures, RelativeTableOfPathsThatDoNotExist) {
    // Paths that do not exist count as folders.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"D:\\proj\\", "D:\\proj\\a.png", ".\\a.png"},
        {"D:\\proj\\", "D:\\proj\\img\\a.png", ".\\img\\a.png"},
        {"D:\\proj\\", "D:\\img\\a.png", "..\\img\\a.png"},
        {"D:\\proj\\sub\\", "D:\\a.png", "..\\..\\a.png"},
        {"D:\\proj\\", "E:\\data\\a.png", "E:\\data\\a.png"},
        {"D:\\proj\\", "d:\\proj\\a.png", "d:\\proj\\a.png"}, // parts compare exactly
        {"D:\\proj\\", "\\\\srv\\share\\a.png", "\\\\srv\\share\\a.png"},
        {"\\\\srv\\share\\p\\", "\\\\srv\\share\\a.png", "..\\a.png"},
        {"\\\\srv\\a\\", "\\\\srv\\b\\x.png", "\\\\srv\\b\\x.png"}, // another share
        {"\\home\\u\\proj\\", "\\home\\u\\proj\\a.png", ".\\a.png"},
        {"\\home\\u\\proj\\", "D:\\a.png", "D:\\a.png"},
        {"D:\\proj\\", "D:\\proj\\", "."},
        {"", "\\home\\a.png", "\\home\\a.png"},
    };
    for (const auto& [from, to, expected] : cases)
        EXPECT_EQ(GetRelativePath(S(from), S(to)), S(expected)) << from << " -> " << to;
}

TEST(PathProcedures, RelativePathFromAnExistingFileUsesItsFolder) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("proj/img")));
    // The project file must exist on disk, because only an existing `from` is taken as a file
    // whose folder is the base; it is created empty.
    QFile project(dir.file(QStringLiteral("proj/a.jxv")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    const QString root = stored(dir.path());
    EXPECT_EQ(GetRelativePath(root + S("proj\\a.jxv"), root + S("proj\\img\\b.png")),
              S(".\\img\\b.png"));
    // The same path taken as a folder (it does not exist) gives one more level.
    EXPECT_EQ(GetRelativePath(root + S("proj\\none"), root + S("proj\\img\\b.png")),
              S("..\\img\\b.png"));
}

// A drive-letter path is absolute but has no native form here, and a bare "D:" is neither absolute
// nor convertible; the other paths only swap "\" for "/".
TEST(PathProcedures, StoredAndNativeForms) {
    // Shown: what captions and messages say; a drive-letter path stays as it stands.
    const std::tuple<const char*, bool, const char*, const char*> cases[] = {
        {"D:\\data\\a.png", true, "", "D:\\data\\a.png"}, // no drive letters here
        {"d:/data/a.png", true, "", "d:/data/a.png"},
        {"\\\\srv\\share\\a.png", true, "//srv/share/a.png", "//srv/share/a.png"},
        {"\\home\\u\\a.png", true, "/home/u/a.png", "/home/u/a.png"},
        {"/home/u/a.png", true, "/home/u/a.png", "/home/u/a.png"},
        {".\\a.png", false, "./a.png", "./a.png"},
        {"..\\img\\a.png", false, "../img/a.png", "../img/a.png"},
        {"img\\a.png", false, "img/a.png", "img/a.png"},
        {"D:", false, "", "D:"},
        {"", false, "", ""},
    };
    for (const auto& [path, absolute, native, shown] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(StoredPath::IsAbsolute(S(path)), absolute);
        EXPECT_EQ(StoredPath::ToNative(S(path)), S(native));
        EXPECT_EQ(StoredPath::ToDisplay(S(path)), S(shown));
    }
    EXPECT_EQ(StoredPath::FromNative(S("/home/u/プロジェクト/a.png")),
              S("\\home\\u\\プロジェクト\\a.png"));
    EXPECT_EQ(StoredPath::ToNative(StoredPath::FromNative(S("/tmp/a b/c.swf"))),
              S("/tmp/a b/c.swf"));
}

// Each missing folder on the way is made in turn, a trailing "\" is accepted, and a folder that
// already exists still counts as success.
TEST(MakeDirectories, CreatesEveryMissingFolder) {
    TempDir dir;
    const QString root = stored(dir.path());
    EXPECT_TRUE(MakeDirectories(root + S("x\\y")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("x/y"))).isDir());
    EXPECT_TRUE(MakeDirectories(root + S("x\\y\\z\\"))); // trailing "\"
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("x/y/z"))).isDir());
    EXPECT_TRUE(MakeDirectories(root + S("x\\y"))); // already there
}

// A file where a folder should be fails the call whether it sits in the middle ("f\y") or at the
// end ("f").
TEST(MakeDirectories, FailsAtAFileInTheWay) {
    TempDir dir;
    QFile blocker(dir.file(QStringLiteral("f")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString root = stored(dir.path());
    EXPECT_FALSE(MakeDirectories(root + S("f\\y")));
    EXPECT_FALSE(MakeDirectories(root + S("f")));
    EXPECT_FALSE(MakeDirectories(S("D:\\x\\y"))); // no drives on this system
    EXPECT_FALSE(MakeDirectories(QString()));
}

TEST(MakeDirectories, SharePathsStartBelowTheShare) {
    // "\\a\b\..." is read here as the local "/a/b/...": the server and share parts are the first
    // two folders of the temporary folder, which already exist.
    TempDir dir;
    // The native temporary path starts with "/", so its stored form starts with "\", and one more
    // "\" in front gives the "\\server\share" shape.
    const QString share = S("\\") + StoredPath::FromNative(dir.path());
    ASSERT_TRUE(share.startsWith(S("\\\\")));
    EXPECT_TRUE(MakeDirectories(share + S("\\a\\b")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("a/b"))).isDir());
    // A share that does not exist is never created: the first folder below it fails.
    const QString missing = dir.path() + QStringLiteral("-missing");
    // A sibling folder that does not exist is used the same way; its share part is never created,
    // so the call fails and leaves nothing behind.
    const QString missingShare = S("\\") + StoredPath::FromNative(missing);
    EXPECT_FALSE(MakeDirectories(missingShare + S("\\a")));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // "\\server\share" without a folder separator after the share fails at once.
    EXPECT_FALSE(MakeDirectories(S("\\\\srv")));
    EXPECT_FALSE(MakeDirectories(S("\\\\srv\\share")));
}

} // namespace
