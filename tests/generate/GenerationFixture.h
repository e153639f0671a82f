#pragma once

#include "core/ProgramFolder.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/MovieTags.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// A generation test: settings in a temporary folder, the scripted prompt, generation's services
// installed, and a project built with the model API.
class GenerationTest : public ::testing::Test {
protected:
    GenerationTest() {
        mdlMain::SetUserFileFolder(dir.path());
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
    }
    ~GenerationTest() override { mdlMain::SetUserFileFolder(QString()); }

    // Generates the project (uncompressed unless asked) and reads the movie back.
    movietags::Movie generate(bool compress = false) {
        mdlMain::SaveFlgSWFCompress(compress);
        generation.Adopt(project);
        anchors = generation.Generate(project, path());
        return movietags::Read(path());
    }
    QString path() const { return dir.file(QStringLiteral("movie.swf")); }
    LayerCollection& layers() { return *project.colMainLayer; }

    TempDir dir;
    ScriptedPrompt prompt;
    headless::Generation generation;
    ProjectContent project;
    QString anchors;
};
