/*
 * Exercises the start-up routines of mdlMain one at a time: service installation, removal of the
 * default keyword file, the minimum screen size, the outside-library check, the guarded run of the
 * start steps and the installed Qt translation. Each case that may show a box runs inside a fresh
 * ScriptedPrompt, and the test reads its recorded messages by text, title, icon and buttons. The
 * fixture gives each test its own temporary program folder. SetUp sets it through SetProgramFolder
 * and TearDown clears it, so keyword paths resolve inside that folder.
 */
#include "app/StartUp.h"
#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "import/image/mdlImageFile.h"
#include "model/symbols/PropertyFactory.h"
#include "platform/plugins/SpiHost.h"
#include "tests/app/TestApp.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/QtPrompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <unistd.h>

#include <new>
#include <stdexcept>

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // An invalid temporary directory stops the test here, before the program folder is pointed
        // at a path that does not exist.
        ASSERT_TRUE(program.isValid());
        mdlMain::SetProgramFolder(program.path());
    }
    void TearDown() override {
        // One test makes the keyword folder read-only, so owner write and execute rights are given
        // back first; without them QTemporaryDir could not delete its contents. The program folder
        // is then reset to empty so no later test sees the removed directory.
        QFile::setPermissions(keywordFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mdlMain::SetProgramFolder(QString());
    }
    // The keyword file lives at keyword/default/keyword5.txt under the temporary program folder.
    // The deletion test expects DeleteDefaultKeywordFile to look there.
    QString keywordFolder() const { return program.filePath(QStringLiteral("keyword/default")); }
    QString keywordFile() const { return QDir(keywordFolder()).filePath("keyword5.txt"); }
    // Writes one short line so the file exists with content. The QFile closes when it leaves
    // scope, before the tested call runs.
    void makeKeywordFile() {
        ASSERT_TRUE(QDir().mkpath(keywordFolder()));
        QFile file(keywordFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("trace\r\n");
    }
    QTemporaryDir program;
    // A separate folder handed to InstallServices, kept apart from the program folder.
    QTemporaryDir previews;
};

TEST_F(StartUpTest, LeavesVectorsRegisteredAndPluginsStarted) {
    // After InstallServices, kind 6 must have a property class and the plug-in collection must
    // exist. ReleaseSusiePlugins is called at the end so the collection does not outlive the test.
    mdlMain::InstallServices(previews.path());
    EXPECT_NE(PropertyFactory::Create(6), nullptr) << "vector symbols have their property class";
    EXPECT_NE(mdlMain::SusiePlugins, nullptr) << "the plug-in collection exists";
    mdlMain::ReleaseSusiePlugins();
}

TEST_F(StartUpTest, KeywordFileIsRemovedAndAReadOnlyFolderIsNoFailure) {
    // The first pass deletes the file normally. The second pass runs under a folder without write
    // rights, where the call must not throw.
    makeKeywordFile();
    mdlMain::DeleteDefaultKeywordFile();
    EXPECT_FALSE(QFileInfo::exists(keywordFile()));

    makeKeywordFile();
    // With only read and execute rights the owner can still list the folder but cannot unlink the
    // file from it.
    ASSERT_TRUE(QFile::setPermissions(keywordFolder(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_NO_THROW(mdlMain::DeleteDefaultKeywordFile());
    // Under root the folder stays writable; otherwise the file stays and start-up goes on.
    EXPECT_TRUE(QFileInfo::exists(keywordFile()) || ::geteuid() == 0);
}

TEST(StartUp, ScreenBelow640By480Stops) {
    struct Case {
        QSize screen;
        bool starts;
    };
    // Both width and height must reach the minimum: 639x480 and 640x479 each fail on one side, and
    // the rotated 480x640 fails on width.
    const Case cases[] = {
        {{640, 480}, true},  {{1920, 1080}, true}, {{639, 480}, false},
        {{640, 479}, false}, {{480, 640}, false},  {{0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        // A fresh prompt for each case, so boxes from earlier cases are not counted.
        ScriptedPrompt prompt;
        EXPECT_EQ(mdlMain::CheckScreenSize(c.screen), c.starts);
        if (c.starts) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        // A failing size shows exactly one OK-only exclamation box.
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("本ソフトは640x480以上の解像度を要求します。\n起動できません。"));
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Quillo"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::OKOnly);
    }
}

// An executable file beside the test's program folder.
QString makeProgram(const QTemporaryDir& dir, const QString& name, bool executable) {
    // Owner read and write are always set and execute only when asked. An empty string is returned
    // if the file cannot be created.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

// The libraries are checked in order; the first missing one is named and those after it are not
// looked at.
TEST(StartUp, FirstMissingLibraryIsNamedAndEndsTheCheck) {
    QTemporaryDir dir;
    // host is executable and plain is not; missing and later are never created. The folder case
    // checks that a directory does not count as a present library.
    const QString host = makeProgram(dir, QStringLiteral("host"), true);
    const QString plain = makeProgram(dir, QStringLiteral("plain"), false);
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString later = dir.filePath(QStringLiteral("later"));
    using Libraries = std::vector<mdlMain::OutsideLibrary>;
    struct Case {
        const char* name;
        Libraries libraries;
        QString named; // "" when all are there
    };
    // An entry with an empty path passes, as aclib and VBMP3 do in the first case. The box names
    // the file name of the first failing path, and for the folder case that is its last path
    // component.
    const Case cases[] = {
        {"all there", {{"aclib", {}}, {"susiectl", host}, {"VBMP3", {}}}, {}},
        {"one missing", {{"aclib", {}}, {"susiectl", missing}, {"stools", later}}, "missing"},
        {"not executable", {{"susiectl", plain}, {"stools", missing}}, "plain"},
        {"a folder", {{"susiectl", dir.path()}}, QFileInfo(dir.path()).fileName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        // LoadDlls returns true only when nothing is named. FreeDlls runs every time so that a
        // partial load does not carry into the next case.
        EXPECT_EQ(mdlMain::LoadDlls(c.libraries), c.named.isEmpty());
        mdlMain::FreeDlls();
        if (c.named.isEmpty()) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, c.named + QStringLiteral(" が見つかりません。"));
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Dll読込エラー"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    }
}

// The program's own list: its plug-in host beside the program stands for the plug-in library.
TEST(StartUp, MissingPluginHostStopsTheStart) {
    TestApp();
    {
        ScriptedPrompt prompt;
        // On failure the recorded box texts are printed, which shows which library the program's
        // own list named.
        EXPECT_TRUE(mdlMain::LoadDlls()) << prompt.Texts().join(u'|').toStdString();
        mdlMain::FreeDlls();
    }
    QTemporaryDir dir;
    // Points the plug-in host at a file that was never created; the check must then name it by its
    // file name alone.
    spi::SetHostProgram(dir.filePath(QStringLiteral("quillo_spihost")));
    ScriptedPrompt prompt;
    EXPECT_FALSE(mdlMain::LoadDlls());
    mdlMain::FreeDlls();
    // Restores the default host so later tests load normally.
    spi::SetHostProgram(QString());
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("quillo_spihost が見つかりません。")});
}

TEST(StartUp, FailingStartStepShowsTheSubMainBox) {
    struct Case {
        const char* name;
        std::function<bool()> steps;
        bool started;
        QString text; // "" for no box
    };
    const QString head = QStringLiteral("Sub Main()\nErr Number：");
    // A step returning false stops the start without a box. A VbError keeps its own number and
    // description. bad_alloc becomes number 7 with the standard description for 7, and any other
    // exception becomes 0 with its what() text, each shown after the fixed head.
    const Case cases[] = {
        {"steps done", [] { return true; }, true, {}},
        {"a library missing", [] { return false; }, false, {}},
        {"numbered error",
         []() -> bool {
             throw vb::VbError(53, QStringLiteral("x"),
                               QStringLiteral("ファイルが見つかりません。"));
         },
         false, head + QStringLiteral("53\nファイルが見つかりません。")},
        {"out of memory", []() -> bool { throw std::bad_alloc(); }, false,
         head + QStringLiteral("7\n") + vb::VbError::standard(7, QString()).description()},
        {"other failure", []() -> bool { throw std::runtime_error("broken"); }, false,
         head + QStringLiteral("0\nbroken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        EXPECT_EQ(mdlMain::RunStartSteps(c.steps), c.started);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, c.text);
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Quillo"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    }
}

// Qt's own file dialog, as the program opens it, reads Japanese once the translation is in; the
// texts are English again when it is gone.
TEST_F(StartUpTest, QtDialogsReadJapaneseWithTheTranslationInstalled) {
    // The file dialog's texts (its labels and buttons by object name) while it is shown.
    const auto shownTexts = [] {
        // The timer fires once the modal dialog's event loop is running. It reads the three labels
        // and the Open and Cancel buttons of each visible file dialog and then rejects it, so
        // ChooseFiles returns an empty list.
        QtPrompt qtPrompt;
        QStringList texts;
        QTimer::singleShot(50, [&texts] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                    texts << dialog->findChild<QLabel*>(QLatin1String(name))->text();
                const auto* buttons = dialog->findChild<QDialogButtonBox*>();
                texts << buttons->button(QDialogButtonBox::Open)->text()
                      << buttons->button(QDialogButtonBox::Cancel)->text();
                dialog->reject();
            }
        });
        prompt::FileRequest request;
        request.kind = prompt::FileRequest::Kind::Open;
        request.filter = QStringLiteral("テキスト|*.txt");
        EXPECT_TRUE(qtPrompt.ChooseFiles(request).isEmpty());
        return texts;
    };
    const QStringList english = {"Look in:", "File &name:", "Files of type:", "&Open", "Cancel"};
    {
        // The translation stays installed only while this unique_ptr lives. The enclosing block
        // ends it, so the last call sees English again.
        const std::unique_ptr<QTranslator> translator = mdlMain::InstallQtTranslation();
        ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qtbase_ja) is missing";
        const QStringList texts = shownTexts();
        EXPECT_EQ(texts, QStringList({"アドレス:", "ファイル名(&N):", "ファイルの種類:", "開く(&O)",
                                      "キャンセル"}));
        // A plain button box checks that the translation reaches widgets outside the file dialog
        // too.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }
    EXPECT_EQ(shownTexts(), english);
}

} // namespace
