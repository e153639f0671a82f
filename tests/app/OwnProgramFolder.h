#pragma once

#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// The program in a folder of the test's own (a hard link: the program finds its folder through its
// own path), whose settings file the test shares while it lives, so that both find one hand-over
// socket and neither writes the settings beside the built program.
struct OwnProgramFolder {
    OwnProgramFolder() {
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("quillo");
        linked = ::link(QFile::encodeName(built).constData(),
                        QFile::encodeName(program()).constData()) == 0;
        mdlMain::SetUserFileFolder(folder.path());
    }
    ~OwnProgramFolder() { mdlMain::SetUserFileFolder(QString()); }
    OwnProgramFolder(const OwnProgramFolder&) = delete;
    OwnProgramFolder& operator=(const OwnProgramFolder&) = delete;
    QString program() const { return folder.file(QStringLiteral("quillo")); }

    TempDir folder;
    bool linked = false;
};
