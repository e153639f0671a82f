/*
 * Keeps fault counters for each plug-in in app.ini in the user file folder. Each fault adds one to
 * its own key and one to Total in the plug-in's section.
 */
#include "import/plugins/mdlSusie.h"

#include "core/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"

#include <QDir>

#include <limits>

namespace mdlSusie {

namespace {

void addOne(const QString& section, const QString& key) {
    const QString file = SettingsFile();
    // A missing key reads as 0. A count already at 2147483647 is written back unchanged, so it
    // never wraps to a negative value.
    std::int32_t count = ini::GetPrivateProfileInt(section, key, 0, file);
    if (count != std::numeric_limits<std::int32_t>::max())
        ++count;
    ini::WritePrivateProfileString(section, key, QString::number(count), file);
}

} // namespace

QString SettingsFile() { return QDir(mdlMain::UserFileFolder()).filePath(QStringLiteral("app.ini")); }

QString ErrorLogSection(const QString& dllName) {
    return QStringLiteral("SPI_ERRORLOG_") + dllName;
}

void AddFault(const QString& dllName, const QString& key) {
    addOne(ErrorLogSection(dllName), key);
    addOne(ErrorLogSection(dllName), QStringLiteral("Total"));
}

std::int32_t SusieProgressCallback(std::int32_t, std::int32_t, std::int64_t) { return 0; }

} // namespace mdlSusie
