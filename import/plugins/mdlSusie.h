#pragma once

#include <QString>

#include <cstdint>

// What the plug-in wrapper and the plug-in collection share: the fault records in app.ini and the
// progress callback handed to plug-ins.
namespace mdlSusie {

// The settings file the fault records are kept in (app.ini in the user file folder).
QString SettingsFile();

// The section of a plug-in's fault counters: "SPI_ERRORLOG_" and its file name.
QString ErrorLogSection(const QString& dllName);

// Adds one to the plug-in's count of `key` and one to its Total, each stopping at 2147483647.
void AddFault(const QString& dllName, const QString& key);

// The plug-ins' progress callback: always 0 (go on).
std::int32_t SusieProgressCallback(std::int32_t num, std::int32_t denom, std::int64_t userData);

} // namespace mdlSusie
