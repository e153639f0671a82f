#pragma once

#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"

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
