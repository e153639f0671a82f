#pragma once
// The real main window, shown offscreen, with a fixture project of sprites and buttons open;
// and the one-time install of the program's services for tests that load the window.
#include "app/MainTimeline.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/TimelineEditor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Installs the services once per process, their preview files in a folder of their own.
inline void InstallServicesOnce() {
    static QTemporaryDir previews;
    static const bool installed = [] {
        mdlMain::InstallServices(previews.path());
        return true;
    }();
    (void)installed;
}

class OpenedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        window.Project().OpenProject(StoredPath::FromNative(
            QStringLiteral(QUILLO_FIXTURES "/projects/sprites_buttons_0_5_24.jxv")));
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        // The tests work on its rows: the fixture opens with several.
        ASSERT_GE(window.ColEditLayer()->Count(), 2);
    }
    TimelineEditor& editor() { return window.Timeline().Editor(); }

    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
};
