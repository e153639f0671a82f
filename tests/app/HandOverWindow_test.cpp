// A second start of the program hands its path to this test's running window, which opens it
// unless a modal dialog is open.
#include "app/HandOver.h"
#include "app/frmMain.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts the program with `argument` and waits for its end, answering meanwhile; its exit code.
int secondStart(const QString& argument) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("quillo");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {argument});
    QElapsedTimer timer;
    timer.start();
    while (second.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(20);
    // What the second start sent is handled before the test looks.
    QTest::qWait(300);
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

TEST(HandOverWindow, SecondStartOpensItsPathInTheRunningWindowUnlessADialogIsOpen) {
    TestApp();
    const OwnRuntimeFolder runtime;
    ScriptedPrompt prompt;
    HandOverServer server;
    ASSERT_TRUE(server.Listen(mdlMain::HandOverServerName()));
    frmMain window;
    QObject::connect(&server, &HandOverServer::LinkExecute, &window, &frmMain::LinkExecute);
    const QString path = QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv");

    window.blShowModal = true;
    EXPECT_EQ(secondStart(path), 0);
    EXPECT_TRUE(window.Project().ProjectPath().isEmpty()) << "nothing opens under a dialog";

    window.blShowModal = false;
    EXPECT_EQ(secondStart(path), 0);
    EXPECT_TRUE(window.Project().ProjectPath().endsWith(QStringLiteral("v0_6_4.jxv")))
        << window.Project().ProjectPath().toStdString();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

} // namespace
