/*
 * Each test gets a temporary folder as the user file folder, set in SetUp and cleared in TearDown,
 * with helpers that write and read app.ini there.
 */
#pragma once
// A test whose settings file app.ini lives in a folder of its own while it runs.
#include "core/ProgramFolder.h"
#include "tests/app/TestApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(user.isValid());
        mdlMain::SetUserFileFolder(user.path());
    }
    void TearDown() override { mdlMain::SetUserFileFolder(QString()); }
    QString iniPath() const { return QDir(user.path()).filePath(QStringLiteral("app.ini")); }
    void writeIni(const QByteArray& text) {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray readIni() const {
        QFile file(iniPath());
        // A missing or unopenable file reads as empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Deleted with its files when the fixture is destroyed, after TearDown.
    QTemporaryDir user;
};
