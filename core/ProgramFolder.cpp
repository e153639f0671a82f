/*
 * Four function-local strings hold the replaced program, user, default user and project folders.
 * An empty string means the folder is not set. ProgramFolder and UserFileFolder check these
 * strings before falling back to the executable's folder or the config folder. The project folder
 * is only stored and returned.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mdlMain {
namespace {

QString& programOverride() {
    static QString folder;
    return folder;
}

QString& userOverride() {
    static QString folder;
    return folder;
}

QString& defaultUserFolder() {
    static QString folder;
    return folder;
}

QString& projectFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder() {
    if (!programOverride().isEmpty())
        return programOverride();
    // Read from the process itself, so it holds with or without an application object.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString UserFileFolder() {
    if (!userOverride().isEmpty())
        return userOverride();
    // The default user folder applies only while the program folder is not replaced, so a replaced
    // program folder takes the user folder with it.
    if (programOverride().isEmpty() && !defaultUserFolder().isEmpty())
        return defaultUserFolder();
    const QString program = ProgramFolder();
    const QFileInfo info(program);
    // An empty or unwritable program folder falls through to the config folder.
    if (info.isDir() && info.isWritable())
        return program;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/quillo");
    // The config path is returned whether or not mkpath succeeds.
    QDir().mkpath(config);
    return config;
}

void SetProgramFolder(const QString& folder) {
    programOverride() = folder;
}

void SetUserFileFolder(const QString& folder) {
    userOverride() = folder;
}

void SetDefaultUserFileFolder(const QString& folder) {
    defaultUserFolder() = folder;
}

const QString& ProjectFolder() {
    return projectFolder();
}

void SetProjectFolder(const QString& folder) {
    projectFolder() = folder;
}

} // namespace mdlMain
