#pragma once
// The program's start-up services for a test that drives the main window: settings and preview
// files in folders of the test's own, everything released again when it ends.
#include "app/StartUp.h"
#include "core/ProgramFolder.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "tests/support/TempDir.h"

namespace e2e {

class ProgramServices {
public:
    ProgramServices() {
        mdlMain::SetUserFileFolder(settings_.path());
        mdlMain::InstallServices(previews_.path());
    }
    ~ProgramServices() {
        mdlMain::ReleaseSusiePlugins();
        ProjectServices::Install(nullptr);
        mdlMain::SetUserFileFolder(QString());
    }
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

private:
    TempDir settings_;
    TempDir previews_;
};

} // namespace e2e
