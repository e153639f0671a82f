#include "app/frmMain.h"

#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), path));
    }
    QTemporaryDir dir;
    QString path;
    ScriptedPrompt prompt;
};

TEST_F(frmMainTest, HandedOverPathOpensUnlessADialogIsOpen) {
    frmMain window;
    window.blShowModal = true;
    window.LinkExecute(path);
    EXPECT_TRUE(window.Project().ProjectPath().isEmpty()) << "nothing opens under a dialog";
    window.blShowModal = false;
    window.LinkExecute(QLatin1Char('"') + path + QLatin1Char('"'));
    EXPECT_FALSE(window.Project().ProjectPath().isEmpty());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("v0_6_4.jxv")))
        << window.windowTitle().toStdString();
}

TEST_F(frmMainTest, UnchangedProjectClosesWithoutAsking) {
    frmMain window;
    window.show();
    window.LinkExecute(path);
    prompt.messages.clear();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
