// The main window driven through its commands with the program's start-up services, answered by
// the scripted prompt: opening, generating, saving under a new name, importing, closing.
#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "model/symbols/PropertyObject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsFontAdmin.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/QtPrompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class frmMainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        mdlMain::SetUserFileFolder(user.path());
        InstallServicesOnce();
    }
    void TearDown() override { mdlMain::SetUserFileFolder(QString()); }
    // A copy of a project of tests/fixtures/projects in the test's folder.
    QString fixture(const char* name) { return CopyProjectFixture(dir, name); }
    clsPropertyText* firstText(frmMain& window) {
        for (const auto& s : window.Project().colSymbol())
            if (s->eType() == SymbolType::Text)
                return dynamic_cast<clsPropertyText*>(s->PropertyData().get());
        return nullptr;
    }
    QApplication& app = TestApp();
    QTemporaryDir user;
    QTemporaryDir dir;
    ScriptedPrompt prompt;
};

// A text is measured while the project is read, before the project's font administrator exists:
// it gets its outlines first, so its size is that of its own glyphs, not of whatever the
// administrator held.
TEST_F(frmMainCommandsTest, OpenMeasuresAutoSizedTextsWithTheirOwnOutlines) {
    frmMain window;
    window.Load();
    window.LinkExecute(fixture("autosize_texts_0_6_4.jxv"));
    ASSERT_EQ(window.Project().ProjectPath().isEmpty(), false) << prompt.Texts().join(u'|').toStdString();
    clsPropertyText* text = firstText(window);
    ASSERT_NE(text, nullptr);
    // Two lines of 24-pixel glyphs, the first of five full-width characters.
    EXPECT_GE(text->Width(), 5 * 20);
    EXPECT_LE(text->Width(), 5 * 28);
    EXPECT_GE(text->height(), 2 * 20);
    EXPECT_LE(text->height(), 2 * 36);
    // The same as measuring again with the open project's administrator, which has the outlines.
    clsPropertyText again = *text;
    again.Width(1);
    again.height(1);
    UpdateTextSymbolSize(*ShellProjectServices::Installed()->inFontAdmin(), again);
    EXPECT_EQ(again.Width(), text->Width());
    EXPECT_EQ(again.height(), text->height());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The program's services read the media again when a project opens: a vector symbol takes the
// size of the drawing its file holds now.
TEST_F(frmMainCommandsTest, OpenReadsVectorDrawingsAgain) {
    frmMain window;
    window.Load();
    const QString project = fixture("vectors_0_6_4.jxv");
    QFile drawing(dir.filePath(QStringLiteral("drawing.svg")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"123\" height=\"45\">"
                  "<rect width=\"123\" height=\"45\" fill=\"#ff0000\"/></svg>");
    drawing.close();
    window.LinkExecute(project);
    ASSERT_FALSE(window.Project().ProjectPath().isEmpty()) << prompt.Texts().join(u'|').toStdString();
    const auto& first = window.Project().colSymbol().Item(1);
    const auto size = first->PropertyData()->PixelSize();
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, QSize(123, 45));
}

TEST_F(frmMainCommandsTest, GenerateWritesTheMovieAndSaveAsMovesTheProject) {
    frmMain window;
    window.Load();
    window.LinkExecute(fixture("v0_6_4.jxv"));
    const QString movie = dir.filePath(QStringLiteral("out.swf"));
    prompt.QueueFiles({movie});
    // The command brings the end frame up to date first (never below frame 1).
    window.Edit()->nEndFrame = 0;
    window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();
    EXPECT_GE(window.Edit()->nEndFrame, 1);
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(3);
    EXPECT_TRUE(head == "FWS" || head == "CWS");

    const QString copy = dir.filePath(QStringLiteral("copy.jxv"));
    prompt.QueueFiles({copy});
    window.MenuItem(QStringLiteral("mnuSaveNew"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("copy.jxv")));
    EXPECT_FALSE(window.Project().IsProjectModified());
    EXPECT_TRUE(window.MenuItem(QStringLiteral("mnuSave"))->isEnabled());
}

// The generate dialog opens in the project's folder with the project's title, wherever the
// program was started from: saving at once puts the movie beside the project.
TEST_F(frmMainCommandsTest, GenerateDialogOpensInTheProjectsFolder) {
    frmMain window;
    window.Load();
    window.LinkExecute(fixture("v0_6_4.jxv"));
    ASSERT_FALSE(window.Project().ProjectPath().isEmpty())
        << prompt.Texts().join(u'|').toStdString();
    QTemporaryDir started;
    const QString working = QDir::currentPath();
    QDir::setCurrent(started.path());

    QString shownFolder, shownFile;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                shownFolder = dialog->directory().absolutePath();
                shownFile = dialog->selectedFiles().value(0);
                dialog->reject();
            }
        }
    });
    look.start(20);
    QtPrompt real;
    prompt::Install(&real);
    window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
    prompt::Install(&prompt);
    QDir::setCurrent(working);

    EXPECT_EQ(QFileInfo(shownFolder).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(QFileInfo(shownFile).fileName(), QStringLiteral("v0_6_4.swf"));
}

TEST_F(frmMainCommandsTest, ImportMergesAnotherProjectThroughItsDialog) {
    frmMain window;
    window.Load();
    const std::int32_t before = window.Project().colSymbol().Count();
    prompt.QueueFiles({fixture("v0_6_4.jxv")});
    // The dialog is modal: press its OK once it is up.
    bool modalSeen = false;
    QTimer::singleShot(0, &window, [&] {
        modalSeen = window.blShowModal;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text().contains(QStringLiteral("OK"))) {
                    button->click();
                    return;
                }
            dialog->accept();
        }
    });
    window.MenuItem(QStringLiteral("mnuJXVImport"))->trigger();
    EXPECT_TRUE(modalSeen) << "a hand-over is dropped while the dialog is open";
    EXPECT_FALSE(window.blShowModal);
    EXPECT_GT(window.Project().colSymbol().Count(), before) << prompt.Texts().join(u'|').toStdString();
    EXPECT_TRUE(window.Project().IsProjectModified());
    EXPECT_TRUE(window.mnuUndoRedo(0)->isEnabled());
}

// Declining to import a project of another SWF version ends as a file that cannot be read:
// the message says so and nothing is imported.
TEST_F(frmMainCommandsTest, DecliningAnImportOfAnotherVersionSaysTheFileWasNotRead) {
    frmMain window;
    window.Load();
    // Of SWF version 6, or 8.
    const char* other =
        window.Project().SWFVersion() == 6 ? "sprites_buttons_0_5_24.jxv" : "v0_6_4.jxv";
    const std::int32_t before = window.Project().colSymbol().Count();
    prompt.QueueFiles({fixture(other)});
    prompt.QueueAnswer(prompt::Answer::No);
    window.MenuItem(QStringLiteral("mnuJXVImport"))->trigger();
    EXPECT_EQ(
        prompt.Texts(),
        (QStringList{QStringLiteral("SWFのバージョンが違います。\n読み込みますか？"),
                     QStringLiteral(
                         "読込できませんでした。ファイルは本ソフト用ではない可能性があります。")}));
    EXPECT_EQ(prompt.messages.back().title, QStringLiteral("ファイルが不正です"));
    EXPECT_EQ(window.Project().colSymbol().Count(), before);
    EXPECT_FALSE(window.Project().IsProjectModified());
}

// The save question comes exactly when the project changed; Cancel, and Yes with its Save As
// cancelled, keep the window.
TEST_F(frmMainCommandsTest, SaveQuestionAtCloseOnlyWhenChanged) {
    frmMain window;
    window.Load();
    window.show();
    window.LinkExecute(fixture("v0_6_4.jxv"));
    window.AddUndoRedoData(1, QString());
    prompt.messages.clear();

    prompt.QueueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？"));

    // Undo back to the opened state counts as unchanged; redo changes it again.
    window.mnuUndoRedo_Click(0);
    EXPECT_FALSE(window.Project().IsProjectModified());
    EXPECT_FALSE(window.mnuUndoRedo(0)->isEnabled());
    EXPECT_TRUE(window.mnuUndoRedo(1)->isEnabled());
    window.mnuUndoRedo_Click(1);
    EXPECT_TRUE(window.Project().IsProjectModified());

    window.Project().mnuNew();
    prompt.messages.clear();
    prompt.answers.clear();
    window.AddUndoRedoData(1, QString());
    prompt.QueueAnswer(prompt::Answer::Yes); // Save As, whose dialog is cancelled
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    prompt.QueueAnswer(prompt::Answer::No);
    EXPECT_TRUE(window.close());
}

} // namespace
