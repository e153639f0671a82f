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

#include <QFile>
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

// A copy of a project of tests/fixtures/projects in `folder`, writable by the test (native path).
inline QString CopyProjectFixture(const QTemporaryDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile::remove(path);
    EXPECT_TRUE(
        QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/") + QLatin1String(name), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

class OpenedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The canvas writes the edit movie with the project's font cache.
        InstallServicesOnce();
        window.show();
        // A copy: the canvas writes its edit movie beside the project.
        window.Project().OpenProject(
            StoredPath::FromNative(CopyProjectFixture(folder, "sprites_buttons_0_5_24.jxv")));
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        // The tests work on its rows: the fixture opens with several.
        ASSERT_GE(window.ColEditLayer()->Count(), 2);
    }
    TimelineEditor& editor() { return window.Timeline().Editor(); }

    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    frmMain window;
};
