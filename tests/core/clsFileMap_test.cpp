/*
 * Tests that clsFileMap maps a whole file read-only into a byte span, and that it refuses paths it
 * cannot map. writeFile puts bytes into a temporary folder and returns the path in StoredPath
 * form. mappingPermissions reads /proc/self/maps to find the permissions of the mapping that holds
 * an address. The first test checks the bytes, that the view cannot write, and that FileMapClose
 * empties the span and can be repeated. The second checks that missing and drive-letter paths fail
 * without touching the span, while an empty file fails and leaves it empty.
 */
#include "core/StoredPath.h"
#include "core/clsFileMap.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The checks use EXPECT, so a failed open or short write is reported but the path is still
// returned.
QString writeFile(const TempDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.file(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return StoredPath::FromNative(dir.file(name));
}

// The permissions ("r--s") of the mapping that holds `address`, from /proc/self/maps.
std::string mappingPermissions(const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        // Only a line where both range ends and the permission field parse counts. %4s stops at
        // four characters, so perms keeps its terminator. The range is half-open: `to` is the
        // first address past the mapping.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && at >= from &&
            at < to)
            return perms;
    }
    return {};
}

TEST(FileMap, MapsAWholeFileReadOnly) {
    TempDir dir;
    QByteArray bytes(100, '\0');
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<char>(i);
    const QString path = writeFile(dir, QStringLiteral("a.flv"), bytes);
    // Owner-read only, so the open must succeed without write access to the file.
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("a.flv")), QFile::ReadOwner));

    clsFileMap map;
    std::span<const std::uint8_t> buffer;
    ASSERT_TRUE(map.FileMapOpen(buffer, path));
    ASSERT_EQ(buffer.size(), 100u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[99], 99);
    // The view cannot write the file.
    const std::string perms = mappingPermissions(buffer.data());
    ASSERT_EQ(perms.size(), 4u);
    EXPECT_EQ(perms[0], 'r');
    // A '-' in the second place means the mapping has no write permission.
    EXPECT_EQ(perms[1], '-');
    map.Flush();

    map.FileMapClose(buffer);
    EXPECT_TRUE(buffer.empty());
    map.FileMapClose(buffer); // closing twice is harmless
}

TEST(FileMap, RefusesMissingEmptyAndFolderPaths) {
    TempDir dir;
    const QString empty = writeFile(dir, QStringLiteral("empty"), QByteArray());
    const std::uint8_t sentinel[2] = {1, 2};
    clsFileMap map;

    std::span<const std::uint8_t> buffer(sentinel);
    EXPECT_FALSE(map.FileMapOpen(buffer, StoredPath::FromNative(dir.file(QStringLiteral("no")))));
    EXPECT_EQ(buffer.data(), sentinel); // untouched when there is no such file
    EXPECT_FALSE(map.FileMapOpen(buffer, QStringLiteral("D:\\a.flv")));
    EXPECT_EQ(buffer.data(), sentinel);
    EXPECT_FALSE(map.FileMapOpen(buffer, StoredPath::FromNative(dir.path())));

    // Unlike the failures above, an empty file fails with the span cleared.
    EXPECT_FALSE(map.FileMapOpen(buffer, empty));
    EXPECT_TRUE(buffer.empty());
}

} // namespace
