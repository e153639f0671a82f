/*
 * Tests WholeFile::Write in both sync modes: a second write replaces the first, a write refused
 * past a file size limit raises DiskFull and leaves the old bytes, and a missing folder or a
 * folder at the path raises PathNotFound or PathFileAccess naming the path. Each case runs in its
 * own TempDir, and the folder listing afterwards must hold only the target file.
 */
#include "core/WholeFile.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral("Test");

struct Mode {
    const char* name;
    WholeFile::Sync sync;
};
// Each test that loops over kModes runs its checks once per sync mode, and SCOPED_TRACE names the
// mode in any failure.
const Mode kModes[] = {{"synced", WholeFile::Sync::ToDisk}, {"not synced", WholeFile::Sync::No}};

QStringList filesIn(const TempDir& dir) {
    // Hidden files are listed too, so any dot-named file left beside the target still fails the
    // folder checks.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Both ways of writing keep the promise of a whole file: the old one stays until the new one is
// complete, and nothing else is left in the folder.
TEST(WholeFile, ReplacesTheFileOnlyOnceEveryByteIsWritten) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("out.swf"));
        WholeFile::Write(path, QByteArray("first"), kSource, mode.sync);
        WholeFile::Write(path, QByteArray("second, longer"), kSource, mode.sync);
        EXPECT_EQ(ReadFileBytes(path), QByteArray("second, longer"));
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("out.swf")});

        // 64 bytes cannot fit under an 8-byte limit, so the write must fail; asserting the limit
        // took effect keeps the check from passing without a refused write.
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(errorOf([&] {
                      WholeFile::Write(path, QByteArray(64, 'n'), kSource, mode.sync);
                  }),
                  vb::err::DiskFull);
        EXPECT_EQ(ReadFileBytes(path), QByteArray("second, longer"));
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("out.swf")});
    }
}

TEST(WholeFile, NamesWhyAFileCouldNotBeWritten) {
    struct Case {
        const char* name;
        const char* file;
        std::int32_t number;
    };
    const Case cases[] = {
        {"missing folder", "none/out.swf", vb::err::PathNotFound},
        {"a folder in the way", "folder", vb::err::PathFileAccess},
    };
    for (const Mode& mode : kModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode.name) + ", " + c.name);
            TempDir dir;
            // Made in every case, so "folder" is an existing directory while "none/out.swf" lies
            // under a missing one.
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
            const QString path = dir.file(QString::fromUtf8(c.file));
            const vb::VbError e =
                raisedBy([&] { WholeFile::Write(path, QByteArray("x"), kSource, mode.sync); });
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            // Only files are listed, so the folder made above does not count and the list must be
            // empty.
            EXPECT_EQ(filesIn(dir), QStringList());
        }
}

// An unsynced file is made as a plain new file would be: readable by others as the umask allows.
TEST(WholeFile, AnUnsyncedFileHasTheModeOfANewFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("page.html"));
    // Fixing umask at 022 makes the expected mode 0666 & ~022 = 0644 whatever umask the test
    // process started with.
    const mode_t mask = ::umask(022);
    WholeFile::Write(path, QByteArray("<html>"), kSource, WholeFile::Sync::No);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

} // namespace
