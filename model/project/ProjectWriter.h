#pragma once

#include "model/project/ProjectContent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class clsCSV;

// Writing a project file: the table of rows, and the file of either form.
namespace ProjectWriter {

// Fills an empty table in the row order of project files. `folder` is the project file's folder,
// against which symbol files are written as relative paths. The HTML row is written when the
// settings keep the HTML settings with the project.
void WriteTable(clsCSV& csv, const ProjectContent& content, const QString& folder);
// The same, calling `rowsDone` after each symbol, the cross references and each layer, where the
// cursor stands at the start of a row not yet written.
void WriteTable(clsCSV& csv, const ProjectContent& content, const QString& folder,
                const std::function<void()>& rowsDone);

// The compressed form of the text bytes; false when compression fails.
bool PackContainer(const QByteArray& text, QByteArray& file);

// Writes the container of the bytes to `path` (stored form). The file is replaced only once the
// new one is completely written; a failure leaves the old file and raises an error that names
// the file and the reason. True on success.
bool SaveCompressed(const QByteArray& bytes, const QString& path);

// Writes the project to `path` (stored form): compressed when the text after the path's last
// "." is "jxvz" in any letter case, else as plain text, either way through a new file that takes
// the old one's place only once it is complete. On failure the error's number and description,
// which names the file and the reason, are left in the arguments.
bool SaveProject(const ProjectContent& content, const QString& path, std::int32_t& errNumber,
                 QString& errDescription);

// The same for a recovery copy, which replaces no file of the user's: its bytes are written even
// where the save would refuse them (a reference or a loop the file cannot hold, a file the
// program's reader would refuse), so that the work is kept; `unreadable` then says why the
// program cannot open the copy as it stands, and is empty otherwise.
bool SaveRecoveryProject(const ProjectContent& content, const QString& path,
                         std::int32_t& errNumber, QString& errDescription, QString& unreadable);

} // namespace ProjectWriter
