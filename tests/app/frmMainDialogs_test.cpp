// The main window's settings dialogs reached from its menus: project properties, HTML settings
// and options, answered through the scripted prompt.
#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmHTMLEditor.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own temporary user folder, a scripted prompt that records every message and
// hands out queued answers, and a loaded main window. Members are built in declaration order, so
// the application exists before the window, and the prompt and folder exist before the window is
// built.
class frmMainDialogsTest : public ::testing::Test {
protected:
    // The user folder has to point at the temporary directory before Load, so the settings that
    // the load reads and writes land there and not in a real profile.
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        mdlMain::SetUserFileFolder(user.path());
        InstallServicesOnce();
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
    }
    // The project properties test changes the global SWF version, so it is put back here. The user
    // folder is cleared so that no later test writes into a directory that has already been
    // deleted.
    void TearDown() override {
        mdlSWFTag::CurrentSWFVersion = version;
        mdlMain::SetUserFileFolder(QString());
    }

    // Hands the window, the menu item's name and the callback that works the dialog of type D to
    // ChooseModal.
    template <class D>
    void choose(const char* item, const std::function<void(D&)>& drive) {
        ChooseModal<D>(window, item, drive);
    }
    // Sets the inner text object, then runs the box's own validation directly, so the value is
    // checked without moving the focus.
    static void type(clsNumTextBox& box, const QString& text) {
        box.TextObject()->setText(text);
        box.m_Object_Validate();
    }

    QApplication& app = TestApp();
    // Read when the fixture is constructed, before SetUp or any dialog runs, so TearDown restores
    // the value the run started with.
    std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    QTemporaryDir user;
    ScriptedPrompt prompt;
    frmMain window;
};

// Choosing SWF4 also changes the global mdlSWFTag::CurrentSWFVersion and the installed font
// admin's blSJis, not only the project. That global change is why TearDown restores the version.
TEST_F(frmMainDialogsTest, ProjectPropertiesReachTheWindowAndCountAsAChangeToSave) {
    ASSERT_FALSE(window.Project().IsProjectModified());
    choose<frmPrjProperty>("mnuPrjProperty", [&](frmPrjProperty& d) {
        EXPECT_EQ(d.CanvasWidth(), window.Project().MainWidth());
        EXPECT_EQ(d.SWFVersion(), window.Project().SWFVersion());
        type(*d.m_ntxtWidth, "640");
        type(*d.m_ntxtHeight, "480");
        // The typed 12.345 comes back as 12.35, both from ProjectFrameRate and in the caption.
        type(*d.m_ntxtFrameRate, "12.345");
        d.optSWFVer[0]->setChecked(true); // SWF4
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(window.Project().MainWidth(), 640);
    EXPECT_EQ(window.Project().MainHeight(), 480);
    EXPECT_FLOAT_EQ(window.Project().ProjectFrameRate(), 12.35f);
    EXPECT_EQ(window.Project().SWFVersion(), 4);
    EXPECT_EQ(mdlSWFTag::CurrentSWFVersion, 4);
    EXPECT_EQ(window.lblEditName()->text(), QStringLiteral("メイン(SWF4,640*480,12.35)"));
    // The services checked here are the ones installed by InstallServicesOnce in SetUp.
    const ShellProjectServices* services = ShellProjectServices::Installed();
    ASSERT_NE(services, nullptr);
    ASSERT_NE(services->inFontAdmin(), nullptr);
    EXPECT_TRUE(services->inFontAdmin()->blSJis());
    EXPECT_TRUE(window.Project().IsProjectModified());

    // Closing now asks to save; Cancel keeps the window and the new properties.
    prompt.QueueAnswer(prompt::Answer::Cancel);
    // Because the queued answer is Cancel, close returns false and the window stays up. Exactly
    // one message, the save question, has been recorded.
    EXPECT_FALSE(window.close());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？"));
    EXPECT_EQ(window.Project().MainWidth(), 640);
}

// The width typed into the dialog never reaches the project when Cancel is pressed, and the
// project is not marked as modified.
TEST_F(frmMainDialogsTest, CancelledProjectPropertiesChangeNothing) {
    const std::int32_t width = window.Project().MainWidth();
    choose<frmPrjProperty>("mnuPrjProperty", [&](frmPrjProperty& d) {
        type(*d.m_ntxtWidth, "777");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(window.Project().MainWidth(), width);
    EXPECT_FALSE(window.Project().IsProjectModified());
}

// The size is set before the menu is chosen, so the dialog reads 550×400 from the project when it
// opens. A size index of 0 shows the movie's own size.
TEST_F(frmMainDialogsTest, HtmlSettingsShowTheProjectsMovieSize) {
    window.Project().MainWidth(550);
    window.Project().MainHeight(400);
    choose<frmHTMLEditor>("mnuEditHTML", [&](frmHTMLEditor& d) {
        EXPECT_EQ(d.cboSize->currentIndex(), 0);
        EXPECT_EQ(d.txtW->text(), "550");
        EXPECT_EQ(d.txtH->text(), "400");
        // Quality index 3 is stored in the settings as "best".
        d.cboQuality->setCurrentIndex(3);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(mdlMain::GetHtmlQuality(), QStringLiteral("best"));
}

// nHitLayer is set to 3 only to show that pressing OK resets it to 0. The grid width, typed as
// text, reaches both the editor and the saved settings.
TEST_F(frmMainDialogsTest, OptionsReachTheWindowAfterOk) {
    window.Edit()->blMouseSelect = true;
    window.Edit()->nGridWidth = 10;
    window.Edit()->nHitLayer = 3;
    // The wave display follows the setting from the load on, and the dialog switches it.
    ShellProjectServices* services = ShellProjectServices::Installed();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->blWaveDisp(), mdlMain::GetFlgWaveDisp());
    const bool waves = services->blWaveDisp();
    // The wave display is inverted from its current value, so the check holds whichever setting
    // the load started with.
    choose<frmOption>("mnuOption", [&](frmOption& d) {
        d.chkDispWave->setChecked(!waves);
        d.chkMouseSelect->setChecked(false);
        d.chkSameKeyFrameSelect->setChecked(true);
        d.txtGridWidth->setText("25");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_FALSE(window.Edit()->blMouseSelect);
    EXPECT_TRUE(window.MenuItem(QStringLiteral("mnuMouseSelect"))->isCheckable());
    EXPECT_FALSE(window.MenuItem(QStringLiteral("mnuMouseSelect"))->isChecked());
    EXPECT_TRUE(window.Edit()->blSameKeyFrameSelect);
    EXPECT_EQ(window.Edit()->nHitLayer, 0);
    EXPECT_EQ(window.Edit()->nGridWidth, 25);
    EXPECT_EQ(mdlMain::GetGridWidth(), 25);
    EXPECT_EQ(services->blWaveDisp(), !waves);

    // Cancel applies nothing.
    choose<frmOption>("mnuOption", [&](frmOption& d) {
        // Both the editor and the dialog's text box are given values that differ from the ones
        // applied above, so any leak through Cancel would show.
        d.chkMouseSelect->setChecked(true);
        d.txtGridWidth->setText("40");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(window.Edit()->blMouseSelect);
    EXPECT_EQ(window.Edit()->nGridWidth, 25);
}

// A run whose settings file cannot be written (a full disk: no file grows past one byte).
class SettingsOnAFullDisk : public frmMainDialogsTest {
protected:
    // The warning is installed after the base SetUp has loaded the window. One recent-file write
    // creates app.ini in the user folder, so kept holds the bytes the file must still have after a
    // write fails.
    void SetUp() override {
        frmMainDialogsTest::SetUp();
        mdlMain::InstallSettingsWriteWarning();
        settings = QDir(user.path()).filePath(QStringLiteral("app.ini"));
        ASSERT_TRUE(mdlMain::SaveRecentFile(0, QStringLiteral("/home/u/a.jxv")));
        kept = ReadFileBytes(settings);
    }
    // SettingsWriteFailed is given nullptr before the base tear-down clears the user folder.
    void TearDown() override {
        mdlMain::SettingsWriteFailed(nullptr);
        frmMainDialogsTest::TearDown();
    }
    // Changes two options, so that two keys are written, and confirms.
    void changeOptions() {
        // Each box is toggled instead of set, so both values differ from the stored ones and both
        // keys have to be written, whatever the file held.
        choose<frmOption>("mnuOption", [&](frmOption& d) {
            d.chkMouseSelect->setChecked(!d.chkMouseSelect->isChecked());
            d.chkSWFCompress->setChecked(!d.chkSWFCompress->isChecked());
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
    }
    // Checks that exactly one message appeared, with the fixed text followed by the settings path,
    // an exclamation icon, the program's title and only an OK button. The file's bytes must be
    // unchanged, so a failed write leaves the old contents in place.
    void expectOneWarning() {
        ASSERT_EQ(prompt.messages.size(), 1u) << prompt.Texts().join(u'|').toStdString();
        const prompt::Message& m = prompt.messages[0];
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("設定を保存できませんでした。\n") + settings))
            << m.text.toStdString();
        EXPECT_EQ(m.icon, prompt::Icon::Exclamation);
        EXPECT_EQ(m.title, QStringLiteral("Quillo"));
        EXPECT_EQ(m.buttons, prompt::Buttons::OKOnly);
        EXPECT_EQ(ReadFileBytes(settings), kept);
    }

    QString settings;
    QByteArray kept;
};

// The limit lives until the end of the test, so the second change of options and the close also
// fail to write. Only the first failure shows a message.
TEST_F(SettingsOnAFullDisk, OptionsTellOnceAndNotAgainInTheRun) {
    FileSizeLimit full(1);
    ASSERT_TRUE(full.active());
    changeOptions();
    expectOneWarning();
    changeOptions();
    EXPECT_TRUE(window.close());
    expectOneWarning();
}

// The close writes the pane layout, the window's placement and the recent files, which now lead
// with the project opened.
TEST_F(SettingsOnAFullDisk, ClosingTellsOnce) {
    // A copy: the canvas writes its edit movie beside the project.
    const QTemporaryDir copy;
    // The fixture is copied into its own temporary folder, so anything written beside the project
    // stays out of the fixture folder.
    const QString project = CopyProjectFixture(copy, "v0_6_4.jxv");
    window.Project().OpenProject(StoredPath::FromNative(project));
    ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(project));
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    kept = ReadFileBytes(settings); // with the page settings the project carries
    // The limit starts only after the project is open, so the open and its settings write succeed,
    // and only the close fails.
    FileSizeLimit full(1);
    ASSERT_TRUE(full.active());
    EXPECT_TRUE(window.close());
    expectOneWarning();
}

// A run whose writes succeed says nothing.
TEST_F(SettingsOnAFullDisk, WritesThatSucceedSayNothing) {
    // No size limit applies here. The changed options and the close reach the file, so its bytes
    // differ from kept and nothing is shown.
    changeOptions();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_NE(ReadFileBytes(settings), kept);
}

} // namespace
