/*
 * Tests the shortcut-editing dialog over nine in-memory tables of menu commands. The dialog lists
 * these commands and edits their key fields. The fixture owns every QAction a table entry points
 * at, and records each on/off value the dialog passes to its callback. Tests type keys into the
 * capture box with QTest, then press the set or reset button and read the table entries. OK writes
 * every keyed command to a cp932 INI file under the user folder. A scripted prompt collects any
 * message box the dialog raises.
 */
#include "core/vb/cp932.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmShortCutEdit.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Nine tables over menu items of their own: File (new, save), Edit (undo), Tool (short-cut
// editor), Window, Help, Symbol list (properties), Layer list (copy, properties), Timeline (copy),
// Canvas. Save holds Ctrl+S, the layer list's copy Ctrl+C.
class ShortCutEditor : public ::testing::Test, WithApplication {
protected:
    // The tables are filled before the editor is made, because the editor is built from the
    // finished tables. Each entry keeps a plain pointer to its QAction, so `actions` must outlive
    // every entry.
    ShortCutEditor() {
        const std::vector<std::vector<const char*>> captions = {
            {"新規作成(&N)", "上書き保存(&S)\tCtrl+S"},
            {"元に戻す(&U)"},
            {"ショートカット編集(&S)"},
            {"プレビュー(&P)"},
            {"ヘルプ(&H)"},
            {"プロパティ(&P)"},
            {"コピー(&C)\tCtrl+C", "プロパティ(&P)"},
            {"コピー(&C)"},
            {"余白を表示する(&B)"},
        };
        // One suffix per table. The first five tables add nothing, so their INI sections are named
        // by caption alone, such as "[上書き保存(&S)]". The layer list's sections gain "_L", such as
        // "[コピー(&C)_L]", as the OK test shows.
        const char* suffixes[] = {"", "", "", "", "", "_S", "_L", "_T", "_C"};
        for (std::size_t t = 0; t < 9; ++t) {
            tables[t].Suffix = QString::fromLatin1(suffixes[t]);
            for (const char* caption : captions[t]) {
                // `actions` holds unique_ptrs, so growing the vector moves only the pointers. The
                // QActions the entries point at stay where they are.
                actions.push_back(std::make_unique<QAction>(QString::fromUtf8(caption)));
                ShortCutItem entry;
                entry.Menu = actions.back().get();
                tables[t].Items.push_back(entry);
            }
        }
        // The key codes follow from later tests: Ctrl with Key_S clashes with this entry, and OK
        // writes VKey=83 for it. Likewise Ctrl+C and 67 belong to the layer list's copy.
        tables[0].Items[1].Ctrl = true;
        tables[0].Items[1].VKey = 83;
        tables[6].Items[0].Ctrl = true;
        tables[6].Items[0].VKey = 67;
        // The lambda appends every value the editor reports. Tests read the latest one with
        // back(), or check that none came at all.
        editor =
            std::make_unique<frmShortCutEdit>(tables, [this](bool on) { enabled.push_back(on); });
    }
    // The editor is reset in the destructor body, so it is destroyed while every other member
    // still exists, including the tables and actions it uses.
    ~ShortCutEditor() override { editor.reset(); }
    // The category is set first because changing category reselects row 0. Setting the row
    // afterwards keeps the chosen command.
    void choose(int category, int row) {
        editor->cboCategory->setCurrentIndex(category);
        editor->lstCommand->setCurrentRow(row);
    }
    QString now() const { return editor->lblNowShortCut->text(); }

    OwnFolders folders;
    ScriptedPrompt prompt;
    ShortCutTables tables;
    std::vector<std::unique_ptr<QAction>> actions;
    std::vector<bool> enabled;
    std::unique_ptr<frmShortCutEdit> editor;
};

// The combo has one entry per table, and the list starts on File with its two commands. The label
// shows "なし" for a command without a key.
TEST_F(ShortCutEditor, ListsCategoriesAndCommandsWithTheirKeys) {
    ASSERT_EQ(editor->cboCategory->count(), 9);
    EXPECT_EQ(editor->cboCategory->itemText(0), "ファイル(F)");
    EXPECT_EQ(editor->cboCategory->itemText(8), "キャンバス");
    ASSERT_EQ(editor->lstCommand->count(), 2);
    // The caption up to its TAB, without "&".
    EXPECT_EQ(editor->lstCommand->item(1)->text(), "上書き保存(S)");
    EXPECT_EQ(editor->lstCommand->currentRow(), 0);
    EXPECT_EQ(now(), "なし");
    editor->lstCommand->setCurrentRow(1);
    EXPECT_EQ(now(), "Ctrl+S");
    // A new category selects its first command.
    editor->cboCategory->setCurrentIndex(6);
    EXPECT_EQ(editor->lstCommand->currentRow(), 0);
    EXPECT_EQ(now(), "Ctrl+C");
}

// Each case presses the keys in order, then releases them in reverse order.
TEST_F(ShortCutEditor, CapturesCombinationsFromTheKeysPressed) {
    struct Case {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses;
        const char* whilePressed;
        const char* afterRelease;
    };
    // Ctrl held alone shows "Ctrl+" and vanishes on release. Delete and Home alone capture
    // nothing, while F5 and PageUp stand alone. A full combination stays after its keys are
    // released.
    const Case cases[] = {
        {"Ctrl alone", {{Qt::Key_Control, Qt::NoModifier}}, "Ctrl+", ""},
        {"Delete alone", {{Qt::Key_Delete, Qt::NoModifier}}, "", ""},
        {"Home alone", {{Qt::Key_Home, Qt::NoModifier}}, "", ""},
        {"Ctrl+Delete",
         {{Qt::Key_Control, Qt::NoModifier}, {Qt::Key_Delete, Qt::ControlModifier}},
         "Ctrl+Delete",
         "Ctrl+Delete"},
        {"F5", {{Qt::Key_F5, Qt::NoModifier}}, "F5", "F5"},
        // Qt names Shift+1 after the "!" it types.
        {"Shift+1",
         {{Qt::Key_Shift, Qt::NoModifier}, {Qt::Key_Exclam, Qt::ShiftModifier}},
         "Shift+1",
         "Shift+1"},
        {"PageUp", {{Qt::Key_PageUp, Qt::NoModifier}}, "PageUp", "PageUp"},
        {"Shift+Ctrl+A",
         {{Qt::Key_Shift, Qt::NoModifier},
          {Qt::Key_Control, Qt::ShiftModifier},
          {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier}},
         "Shift+Ctrl+A",
         "Shift+Ctrl+A"},
    };
    PictureBox* box = editor->picNewShortCut;
    for (const Case& c : cases) {
        // Each press carries the modifiers already held, so Shift+Ctrl+A arrives as Shift, then
        // Ctrl with Shift, then A with both.
        for (const auto& [key, modifiers] : c.presses)
            QTest::keyPress(box, key, modifiers);
        EXPECT_EQ(editor->NewShortCutText(), QString::fromUtf8(c.whilePressed)) << c.name;
        for (auto it = c.presses.rbegin(); it != c.presses.rend(); ++it)
            QTest::keyRelease(box, it->first, it->second);
        EXPECT_EQ(editor->NewShortCutText(), QString::fromUtf8(c.afterRelease)) << c.name;
    }
}

// Set compares the capture with the keys of all tables, including the selected command's own key.
// On a clash it names the holder by its listed caption and leaves the selected entry unchanged.
TEST_F(ShortCutEditor, AssignsFreeCombinationsAndNamesTheHolderOfATakenOne) {
    choose(0, 0);
    // Ctrl+S belongs to 上書き保存: nothing changes.
    QTest::keyPress(editor->picNewShortCut, Qt::Key_S, Qt::ControlModifier);
    editor->cmdSet->click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_EQ(prompt.Texts()[0], "このショートカットは既に使用されています。\n\n「上書き保存(S)」");
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_EQ(tables[0].Items[0].VKey, 0);
    EXPECT_EQ(now(), "なし");

    // The layer list's Ctrl+C clashes with a command of another table too.
    QTest::keyPress(editor->picNewShortCut, Qt::Key_C, Qt::ControlModifier);
    choose(7, 0);
    editor->cmdSet->click();
    ASSERT_EQ(prompt.Texts().size(), 2);
    EXPECT_EQ(prompt.Texts()[1], "このショートカットは既に使用されています。\n\n「コピー(C)」");
    EXPECT_EQ(tables[7].Items[0].VKey, 0);

    // A command's own combination clashes with itself.
    choose(0, 1);
    QTest::keyPress(editor->picNewShortCut, Qt::Key_S, Qt::ControlModifier);
    editor->cmdSet->click();
    ASSERT_EQ(prompt.Texts().size(), 3);
    EXPECT_EQ(prompt.Texts()[2], "このショートカットは既に使用されています。\n\n「上書き保存(S)」");

    // A free one is stored.
    choose(7, 0);
    // Ctrl+Alt+C matches no table, so it is stored in the entry. The QAction's caption is left as
    // it was.
    QTest::keyPress(editor->picNewShortCut, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    editor->cmdSet->click();
    EXPECT_EQ(prompt.Texts().size(), 3);
    EXPECT_EQ(now(), "Ctrl+Alt+C");
    EXPECT_TRUE(tables[7].Items[0].Ctrl && tables[7].Items[0].Alt);
    EXPECT_EQ(tables[7].Items[0].VKey, 67);
    EXPECT_EQ(tables[7].Items[0].Menu->text(), "コピー(&C)");
}

// Set with nothing captured clears the key without a message. Reset clears the key and the Ctrl
// flag of the layer list's copy.
TEST_F(ShortCutEditor, AssigningNothingOrRemovingTakesTheKeyAway) {
    choose(0, 1);
    // Nothing captured: 割当 stores the empty combination.
    editor->cmdSet->click();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(now(), "なし");
    EXPECT_EQ(tables[0].Items[1].VKey, 0);
    choose(6, 0);
    editor->cmdReset->click();
    EXPECT_EQ(now(), "なし");
    EXPECT_EQ(tables[6].Items[0].VKey, 0);
    EXPECT_FALSE(tables[6].Items[0].Ctrl);
}

// OK creates the shortcut folder and writes one section per keyed command, in table and item
// order. The F2 set here is stored as VKey=113. A successful OK reports true to the callback.
TEST_F(ShortCutEditor, OkWritesEveryTableIntoANewFolder) {
    const QString file = folders.user.path() + "/shortcut/shortCutKey.ini";
    ASSERT_FALSE(QFileInfo::exists(folders.user.path() + "/shortcut"));
    choose(6, 1);
    QTest::keyPress(editor->picNewShortCut, Qt::Key_F2, Qt::NoModifier);
    editor->cmdSet->click();
    editor->cmdOK->click();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(
        ReadFileBytes(file),
        vb::cp932::Encode(u"[上書き保存(&S)]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=83\r\n"
                          u"[コピー(&C)_L]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=67\r\n"
                          u"[プロパティ(&P)_L]\r\nShift=0\r\nCtrl=0\r\nAlt=0\r\nVKey=113\r\n"));
    EXPECT_EQ(enabled.back(), true);
}

// The old 新規作成 section is gone after OK, because the file is rewritten with only the commands that
// hold a key.
TEST_F(ShortCutEditor, OkRemovesSectionsOfCommandsWithoutAKey) {
    const QString file = folders.user.path() + "/shortcut/shortCutKey.ini";
    ASSERT_TRUE(QDir().mkpath(folders.user.path() + "/shortcut"));
    ASSERT_TRUE(WriteFileBytes(
        file, vb::cp932::Encode(u"[新規作成(&N)]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=78\r\n")));
    editor->cmdOK->click();
    EXPECT_EQ(ReadFileBytes(file),
              vb::cp932::Encode(u"[上書き保存(&S)]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=83\r\n"
                                u"[コピー(&C)_L]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=67\r\n"));
}

// A folder at the file's path makes the write fail. The message gives a fixed text, the path, and
// a third line that is not empty. The dialog is not accepted and the callback is never called.
TEST_F(ShortCutEditor, AFailedWriteIsReportedWithTheFileAndTheDialogStaysOpen) {
    // The copy's name is taken by a folder.
    const QString file = folders.user.path() + "/shortcut/shortCutKey.ini";
    ASSERT_TRUE(QDir().mkpath(file));
    editor->cmdOK->click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    const QStringList lines = prompt.Texts()[0].split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "ショートカットキーを保存できませんでした。");
    EXPECT_EQ(lines[1], file);
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_NE(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(enabled.empty());
}

// Activating the window reports false to the callback. Cancel drops the F3 that was set, writes no
// folder, and reports true again.
TEST_F(ShortCutEditor, CancelWritesNothingAndEnablesHotKeysAgain) {
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(enabled.back(), false);
    choose(0, 0);
    QTest::keyPress(editor->picNewShortCut, Qt::Key_F3, Qt::NoModifier);
    editor->cmdSet->click();
    editor->cmdCancel->click();
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(enabled.back(), true);
    EXPECT_FALSE(QFileInfo::exists(folders.user.path() + "/shortcut"));
}

} // namespace
