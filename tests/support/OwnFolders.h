#pragma once

#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// A program folder and a user-file folder of the test's own, installed for its lifetime.
struct OwnFolders {
    OwnFolders() {
        mdlMain::SetProgramFolder(program.path());
        mdlMain::SetUserFileFolder(user.path());
    }
    ~OwnFolders() {
        mdlMain::SetUserFileFolder(QString());
        mdlMain::SetProgramFolder(QString());
    }
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

    TempDir program;
    TempDir user;
};

// A data folder ($XDG_DATA_HOME) of the test's own for its lifetime: recovery copies go below it.
class OwnDataHome {
public:
    OwnDataHome()
        : had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), previous_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    }
    ~OwnDataHome() {
        if (had_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    OwnDataHome(const OwnDataHome&) = delete;
    OwnDataHome& operator=(const OwnDataHome&) = delete;

    TempDir home;

private:
    bool had_;
    QByteArray previous_;
};
