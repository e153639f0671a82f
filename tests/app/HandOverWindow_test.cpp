// A second start of the program hands its path to this test's running window, which opens it
// unless a modal dialog is open.
#include "app/HandOver.h"
#include "app/frmMain.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/OwnProgramFolder.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts `program` with `argument` and waits for its end, answering meanwhile; its exit code.
int secondStart(const QString& program, const QString& argument) {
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
    InstallServicesOnce();
    const OwnRuntimeFolder runtime;
    const OwnProgramFolder own;
    ASSERT_TRUE(own.linked);
    ScriptedPrompt prompt;
    HandOverServer server;
    ASSERT_TRUE(server.Listen(mdlMain::HandOverServerName()));
    frmMain window;
    QObject::connect(&server, &HandOverServer::LinkExecute, &window, &frmMain::LinkExecute);
    // A copy: the canvas writes its edit movie beside the project.
    const QTemporaryDir copy;
    const QString path = CopyProjectFixture(copy, "v0_6_4.jxv");

    window.blShowModal = true;
    EXPECT_EQ(secondStart(own.program(), path), 0);
    EXPECT_TRUE(window.Project().ProjectPath().isEmpty()) << "nothing opens under a dialog";

    window.blShowModal = false;
    EXPECT_EQ(secondStart(own.program(), path), 0);
    EXPECT_TRUE(window.Project().ProjectPath().endsWith(QStringLiteral("v0_6_4.jxv")))
        << window.Project().ProjectPath().toStdString();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// A second start arriving while the window asks something: its path is dropped, the question
// and what follows it work on the project it was asked about.
class HandOverUnderBoxTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        InstallServicesOnce();
        other = dir.filePath(QStringLiteral("other.jxv"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), other));
        // Made once the settings folder is the test's own.
        main = std::make_unique<frmMain>();
        window().Load();
        ASSERT_FALSE(window().blLoadFailed);
        window().show();
        // A new project with one change, never saved.
        window().AddUndoRedoData(1, QString());
        ASSERT_TRUE(window().Project().IsProjectModified());
        // The second start hands its path over at the first box or dialog.
        prompt.whileOpen = [this] {
            if (handOvers++ == 0)
                window().LinkExecute(other);
        };
    }

    QTemporaryDir dir;
    QString other;
    ScriptedPrompt prompt;
    frmMain& window() { return *main; }
    std::unique_ptr<frmMain> main;
    int handOvers = 0;
};

TEST_F(HandOverUnderBoxTest, SaveAsDialogWritesTheProjectItWasOpenedFor) {
    const QString chosen = dir.filePath(QStringLiteral("mine.jxv"));
    prompt.QueueFiles({chosen});
    // What a nested question would get.
    prompt.QueueAnswer(prompt::Answer::No);
    window().MenuItem(QStringLiteral("mnuSave"))->trigger();
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(window().Project().colSymbol().Count(), 0) << "the other project was not opened";
    EXPECT_FALSE(window().Project().IsProjectModified());
    EXPECT_TRUE(window().Project().ProjectPath().endsWith(QStringLiteral("mine.jxv")));

    // The file written holds the new project, not the one handed over.
    frmMain reader;
    reader.Project().OpenProject(StoredPath::FromNative(chosen));
    EXPECT_EQ(reader.Project().colSymbol().Count(), 0);
    reader.Project().OpenProject(StoredPath::FromNative(other));
    EXPECT_GT(reader.Project().colSymbol().Count(), 0) << "the fixture has symbols to tell apart";
}

TEST_F(HandOverUnderBoxTest, CloseQuestionKeepsItsProject) {
    struct Case {
        prompt::Answer answer;
        bool closes;
    };
    for (const Case c : {Case{prompt::Answer::Cancel, false}, Case{prompt::Answer::No, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        handOvers = 0;
        prompt.messages.clear();
        prompt.answers.clear();
        prompt.QueueAnswer(c.answer);
        // What a nested question would get.
        prompt.QueueAnswer(prompt::Answer::No);
        window().show();
        EXPECT_EQ(window().close(), c.closes);
        EXPECT_EQ(handOvers, 1);
        ASSERT_EQ(prompt.messages.size(), 1u) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？"));
        EXPECT_TRUE(window().Project().ProjectPath().isEmpty());
        EXPECT_EQ(window().Project().colSymbol().Count(), 0);
        EXPECT_TRUE(window().Project().IsProjectModified()) << "the change is still there";
    }
}

} // namespace
