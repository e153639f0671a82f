// The search area of the script editor offscreen: the history, the wrap round, both directions,
// the case modes, the ranges handed to the main window and the script it hands back.
#include "tests/script/ScriptEditorFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The box shown, with the Exclamation icon, when a search finds nothing.
const QString kNotFound = QStringLiteral("検索文字列が見つかりません。");

class ScriptSeekTest : public ::testing::Test {
protected:
    // The combo's items in their order, index 0 first.
    QStringList history() const {
        QStringList items;
        for (int i = 0; i < f.form->cboSeekText()->count(); ++i)
            items.append(f.form->cboSeekText()->itemText(i));
        return items;
    }
    void seek(const QString& text, bool forward = true) {
        // Setting the edit text enables the buttons before the click.
        f.form->cboSeekText()->setEditText(text);
        (forward ? f.form->picCmdSeekTextNext() : f.form->picCmdSeekTextPrevious())->click();
    }
    // SelStart and SelLength count CR LF as two characters.
    std::pair<std::int32_t, std::int32_t> selection() const {
        return {f.form->SelStart(), f.form->SelLength()};
    }

    QApplication& app = App(); // before the fixture's windows
    ScriptedPrompt prompt;
    EditorFixture f;
};

// The first text searched stays at index 0 and each new text goes in at index 1, so x, y, z gives
// x, z, y. Searching "y" again adds nothing, while "stop" and "Stop" are both added because the
// history compares exact text.
TEST_F(ScriptSeekTest, TheHistoryKeepsTheFirstTextFirstAndAddsEachExactTextOnce) {
    f.editor.SetScriptText(0, QStringLiteral("x y z stop Stop"));
    for (const char* text : {"x", "y", "z"})
        seek(QString::fromLatin1(text));
    EXPECT_EQ(history(), (QStringList{"x", "z", "y"}));
    seek(QStringLiteral("y"));
    EXPECT_EQ(history(), (QStringList{"x", "z", "y"}));
    seek(QStringLiteral("stop"));
    seek(QStringLiteral("Stop"));
    EXPECT_EQ(history(), (QStringList{"x", "Stop", "stop", "z", "y"}));
    // The search box keeps the text searched.
    EXPECT_EQ(f.form->cboSeekText()->currentText(), QStringLiteral("Stop"));
}

TEST_F(ScriptSeekTest, SearchesAfterTheSelectionAndWrapsWithoutARange) {
    // Offsets count CR LF as two characters.
    f.editor.SetScriptText(0, QStringLiteral("stop();\r\nplay();\r\nstop();"));
    // The caret at offset 0 with nothing selected.
    f.form->Select(0, 0);
    struct Step {
        bool forward;
        std::pair<std::int32_t, std::int32_t> selected;
    };
    // "stop();\r\n" and "play();\r\n" are 9 characters each, so the second "stop" starts at 18.
    const Step steps[] = {
        {true, {0, 4}},   // from the caret
        {true, {18, 4}},  // after the selected match, not the same one
        {true, {0, 4}},   // wrapped to the first
        {false, {18, 4}}, // from the start backward: wraps to the last
        {false, {0, 4}},
    };
    for (const Step& s : steps) {
        seek(QStringLiteral("stop"), s.forward);
        EXPECT_EQ(selection(), s.selected);
    }
    EXPECT_TRUE(prompt.messages.empty());
    // With no range box checked, the main window is never asked.
    EXPECT_TRUE(f.host.seeks.empty());

    // A script without the text: the message, the selection as it was.
    seek(QStringLiteral("gotoAndPlay"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kNotFound);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    // A failed search leaves the previous match selected.
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{0, 4}));
}

// With the case box off, "STOP" matches "stop" at 8, after "play(); ". With it on the search is
// exact, so it fails and the selection stays at 0, 0.
TEST_F(ScriptSeekTest, TheCaseBoxChoosesTheCompareMode) {
    f.editor.SetScriptText(0, QStringLiteral("play(); stop();"));
    seek(QStringLiteral("STOP"));
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{8, 4}));
    f.form->chkChrUpLow()->setChecked(true);
    f.form->Select(0, 0);
    seek(QStringLiteral("STOP"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kNotFound);
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{0, 0}));
}

TEST_F(ScriptSeekTest, ARangeAsksTheMainWindowAndSelectsInTheScriptItHandsOver) {
    struct Case {
        const char* name;
        // The getter of the range box to check.
        QCheckBox* (frmScriptEditor::*range)() const;
        bool forward;
        bool caseBox;
        bool whole;
        std::int32_t compMethod;
        // compMethod is 1 with the case box off and 0 with it on. whole is true for chkSeekWhole
        // and false for chkSeekSprite.
        std::pair<std::int32_t, std::int32_t> selected; // in "a(); stop(); b(); stop();"
    };
    const Case cases[] = {
        {"edited timeline, forward",
         &frmScriptEditor::chkSeekSprite,
         true,
         false,
         false,
         1,
         {5, 4}},
        {"whole project, forward", &frmScriptEditor::chkSeekWhole, true, true, true, 0, {5, 4}},
        {"whole project, backward", &frmScriptEditor::chkSeekWhole, false, false, true, 1, {18, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host.seeks.clear();
        f.panel.scripts.clear();
        (f.form->*c.range)()->setChecked(true);
        f.form->chkChrUpLow()->setChecked(c.caseBox);
        f.editor.SetScriptText(0, QStringLiteral("play();"));
        f.form->Select(0, 0);
        // An edit that has not yet reached the panel; it must be sent there before another script
        // replaces the box.
        f.form->rtxtScript()->insertPlainText(QStringLiteral("x"));
        // Plays the main window's part: loads the next script of the range into the editor as type
        // 2 and reports it found.
        f.host.nextScript = [&] {
            f.editor.SetScriptText(2, QStringLiteral("a(); stop(); b(); stop();"));
            return true;
        };
        seek(QStringLiteral("stop"), c.forward);
        ASSERT_EQ(f.host.seeks.size(), 1u);
        EXPECT_EQ(f.host.seeks[0].forward, c.forward);
        EXPECT_EQ(f.host.seeks[0].text, QStringLiteral("stop"));
        EXPECT_EQ(f.host.seeks[0].whole, c.whole);
        EXPECT_EQ(f.host.seeks[0].compMethod, c.compMethod);
        // The edit went to its panel before the other script came.
        EXPECT_EQ(f.panel.scripts, QStringList{QStringLiteral("xplay();")});
        // A forward search selects the first "stop" at 5, after "a(); "; a backward one selects
        // the last at 18.
        EXPECT_EQ(selection(), c.selected);
        EXPECT_TRUE(prompt.messages.empty());
    }
    // Nothing more in the range: the message, the script and its selection stay.
    f.host.nextScript = [] { return false; };
    f.form->Select(20, 0);
    seek(QStringLiteral("stop"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kNotFound);
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("a(); stop(); b(); stop();"));
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{20, 0}));
}

TEST_F(ScriptSeekTest, AHandedOverScriptWhoseBoxLacksTheTextSelectsNothing) {
    // The stored script says STOP; the colouring spells the keyword as its list does.
    QDir(f.folders.user.path()).mkpath(QStringLiteral("keyword"));
    WriteFileBytes(f.folders.user.file(QStringLiteral("keyword/keyword1.txt")), "K\r\nstop");
    f.form->ReflashKeyword();
    f.editor.SetScriptText(0, QStringLiteral("play();"));
    f.form->chkSeekSprite()->setChecked(true);
    f.form->chkChrUpLow()->setChecked(true);
    f.host.nextScript = [&] {
        f.editor.SetScriptText(0, QStringLiteral("play(); STOP();"));
        f.form->Select(2, 0);
        return true;
    };
    seek(QStringLiteral("STOP"));
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("play(); stop();"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kNotFound);
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{2, 0}));
}

TEST_F(ScriptSeekTest, TheSearchBoxDrivesButtonsRangesEnterCtrlFAndDrops) {
    f.editor.SetScriptText(0, QStringLiteral("play();\r\nstop();"));
    QComboBox* box = f.form->cboSeekText();
    // Both buttons are disabled while the search text is empty.
    EXPECT_FALSE(f.form->picCmdSeekTextNext()->isEnabled());
    EXPECT_FALSE(f.form->picCmdSeekTextPrevious()->isEnabled());
    box->setEditText(QStringLiteral("s"));
    EXPECT_TRUE(f.form->picCmdSeekTextNext()->isEnabled());
    EXPECT_TRUE(f.form->picCmdSeekTextPrevious()->isEnabled());
    box->setEditText(QString());
    EXPECT_FALSE(f.form->picCmdSeekTextNext()->isEnabled());

    // At most one range box.
    f.form->chkSeekWhole()->setChecked(true);
    f.form->chkSeekSprite()->setChecked(true);
    EXPECT_FALSE(f.form->chkSeekWhole()->isChecked());
    f.form->chkSeekWhole()->setChecked(true);
    EXPECT_FALSE(f.form->chkSeekSprite()->isChecked());
    f.form->chkSeekWhole()->setChecked(false);

    // Enter searches forward.
    box->setEditText(QStringLiteral("stop"));
    // Return in the line edit searches forward; "play();\r\n" is 9 characters, so the match is 9,
    // 4.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selection(), (std::pair<std::int32_t, std::int32_t>{9, 4}));

    // Ctrl+F takes the selection (line breaks as CR LF).
    f.form->Select(0, 13);
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(box->currentText(), QStringLiteral("play();\r\nstop"));

    // A drop replaces the text by the dropped plain text.
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    data.setHtml(QStringLiteral("<b>bold</b>"));
    const QPoint at = box->lineEdit()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &drop);
    EXPECT_EQ(box->currentText(), QStringLiteral("dropped"));
    QMimeData none;
    QDragEnterEvent refused(at, Qt::CopyAction, &none, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
