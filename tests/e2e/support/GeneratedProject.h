#pragma once

// Movies generated from projects built with the model API: a white 200 x 150 stage, generated
// headless into the run's movie folder, with the settings in a folder of the test's own and the
// message boxes recorded.
#include "E2E.h"
#include "core/ProgramFolder.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace e2e {

class GeneratedProject : public ::testing::Test {
protected:
    GeneratedProject() {
        mdlMain::SetUserFileFolder(settings.path());
        NewProject(8);
    }
    ~GeneratedProject() override { mdlMain::SetUserFileFolder(QString()); }

    // An empty project of that SWF version on the 200 x 150 stage.
    void NewProject(std::int32_t version) {
        project = ProjectContent{};
        project.SWFVersion = version;
        project.MainWidth = 200;
        project.MainHeight = 150;
    }
    // The project generated into the movie folder under `name`; the movie's path.
    QString generate(const QString& name) {
        generation.Adopt(project);
        const QString path = MoviePath(name);
        generation.Generate(project, path);
        return path;
    }
    LayerCollection& layers() { return *project.colMainLayer; }

    TempDir settings;
    ScriptedPrompt prompt;
    headless::Generation generation;
    ProjectContent project;
};

} // namespace e2e
