/*
 * Gives a test its own settings folder: the constructor points the program folder at a fresh
 * temporary directory and installs settings from there, and the destructor uninstalls them and
 * clears the program and user-file folders, so the next test starts with none set.
 */
#pragma once

#include "core/ProgramFolder.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// A test's settings file app.ini in a folder of its own, installed for the test's lifetime.
struct OwnSettings {
    OwnSettings() {
        mdlMain::SetProgramFolder(dir.path());
        mdlMain::InstallSettings();
    }
    ~OwnSettings() {
        ProjectServices::InstallSettings(nullptr);
        mdlMain::SetProgramFolder(QString());
        mdlMain::SetUserFileFolder(QString());
    }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;

    QString ini() const { return dir.file(QStringLiteral("app.ini")); }
    void writeIni(const QByteArray& bytes) const { ASSERT_TRUE(WriteFileBytes(ini(), bytes)); }

    // Members are destroyed after the destructor body runs, so settings are uninstalled before
    // this folder is removed.
    TempDir dir;
};
