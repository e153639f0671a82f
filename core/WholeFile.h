#pragma once

#include "core/vb/VbError.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Writing a whole file so that a failure never costs the old one.
namespace WholeFile {

// The error of a file operation: `number` with the standard description, followed by the file's
// name and the system's reason in parentheses.
vb::VbError Error(const QString& source, const QString& fileName, std::int32_t number,
                  const QString& reason);

// Whether a write waits until its bytes are on the disk. Files that a crash may lose without
// cost (the edit view and previews, rewritten at every change) skip the wait, which on a disk
// takes most of the time of a small save.
enum class Sync { ToDisk, No };

// Writes `bytes` as the whole file `fileName` (a path of this system). They go to a new file
// beside it, which takes the old one's place only once every byte has been written and, with
// Sync::ToDisk, synced to the disk; a failure at any step leaves the old file as it was and
// removes the new one. No folder is created. Every failure raises Error(source, ...):
// permission denied (70), path not found (76), disk full (61) or path/file access (75).
void Write(const QString& fileName, QByteArrayView bytes, const QString& source,
           Sync sync = Sync::ToDisk);

} // namespace WholeFile
