// The keyword list editor over lists in a temporary user folder: adding, editing, removing and
// renaming, the colours, the bytes OK writes, Cancel, a failed write, and an open script editor
// taking up the new lists and colours.
#include "core/vb/cp932.h"
#include "script/frmInputCandidate.h"
#include "script/frmKeywordEdit.h"
#include "tests/script/ScriptEditorFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"
#include "ui/widgets/frmColorEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The prompt the add and edit boxes are expected to show.
const QString kPrompt = QStringLiteral("キーワードを入力して下さい。");

// Answers the colour chooser that opens next: OK with the colour code, or Cancel without one.
void answerChooser(const QString& code) {
    // Queued with zero delay, so it runs once the chooser's modal loop is spinning and the chooser
    // is the active modal widget. Call it before whatever opens the chooser. A failing ASSERT here
    // only leaves the lambda.
    QTimer::singleShot(0, [code] {
        auto* picker = dynamic_cast<frmColorEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        if (code.isEmpty()) {
            QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
            return;
        }
        picker->txtCode->setText(code);
        // The typed code must be applied and accepted before OK, so that the chooser carries the
        // colour back.
        ASSERT_TRUE(picker->ApplyCode());
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    });
}

// Expected file bytes: the UTF-8 literal encoded as code page 932.
QByteArray cp932(const char* utf8) {
    return vb::cp932::Encode(QString::fromUtf8(utf8));
}

class KeywordEditTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void user(const QString& name, const QByteArray& bytes) {
        QDir(folders.user.path()).mkpath(QStringLiteral("keyword"));
        ASSERT_TRUE(WriteFileBytes(folders.user.file(QStringLiteral("keyword/") + name), bytes));
    }
    QByteArray written(const QString& name) const { return written(folders, name); }
    // Static, so a test can read another set of folders, such as an EditorFixture's.
    static QByteArray written(const OwnFolders& in, const QString& name) {
        return ReadFileBytes(in.user.file(QStringLiteral("keyword/") + name));
    }
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    static QString selected(const QListWidget* list) {
        const QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    // Picks an entry and runs its click handler, which loads that entry's keywords, colour and
    // button states. Entries 0 to 2 are comment, number and string, and entries 3 to 7 are lists 1
    // to 5.
    static void show(frmKeywordEdit& dialog, int entry) {
        dialog.cboKeywordName->setCurrentIndex(entry);
        dialog.cboKeywordName_Click();
    }

    OwnFolders folders;
    ScriptedPrompt prompt;
};

// Each list's name is its file's first line, and an empty first line gives the default name.
// color.txt supplies one colour per entry in combo order, the first for comments. Keywords show
// sorted, so the file's stop, play is listed as play, stop.
TEST_F(KeywordEditTest, OpensWithNamesKeywordsAndColoursOfTheLists) {
    user(QStringLiteral("keyword1.txt"), "Actions\r\nstop\r\nplay");
    user(QStringLiteral("keyword2.txt"), "\r\ntrace");
    user(QStringLiteral("color.txt"), "#FF8000\r\n#00ff00");
    frmKeywordEdit dialog;
    QStringList names;
    for (int i = 0; i < dialog.cboKeywordName->count(); ++i)
        names.append(dialog.cboKeywordName->itemText(i));
    EXPECT_EQ(names, (QStringList{"コメント", "数値", "文字列", "Actions", "キーワード2",
                                  "キーワード3", "キーワード4", "キーワード5"}));
    // Comments first: no keywords, the buttons off, its colour shown.
    EXPECT_EQ(dialog.cboKeywordName->currentIndex(), 0);
    EXPECT_FALSE(dialog.lstKeyword->isEnabled());
    EXPECT_FALSE(dialog.cmdAdd->isEnabled());
    EXPECT_FALSE(dialog.cmdEditName->isEnabled());
    EXPECT_EQ(dialog.lblColorCode->text(), QStringLiteral("#FF8000"));
    EXPECT_EQ(dialog.picColorPrev->text(), QStringLiteral("コメント"));
    EXPECT_EQ(dialog.picColorPrev->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    // The colours not in the list are black.
    show(dialog, 4);
    EXPECT_EQ(dialog.lblColorCode->text(), QStringLiteral("#000000"));
    show(dialog, 3);
    EXPECT_TRUE(dialog.lstKeyword->isEnabled());
    EXPECT_TRUE(dialog.cmdAdd->isEnabled());
    EXPECT_FALSE(dialog.cmdEdit->isEnabled());
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
    EXPECT_EQ(items(dialog.lstKeyword), (QStringList{"play", "stop"}));
}

// Long keywords show whole: the columns widen to the longest, whether read from the list,
// added or left after the longest is removed.
TEST_F(KeywordEditTest, LongKeywordsShowWhole) {
    user(QStringLiteral("keyword1.txt"),
         "K\r\nstop\r\nduplicateMovieClip\r\nMovieClipLoader.addListener");
    frmKeywordEdit dialog;
    dialog.show();
    show(dialog, 3);
    EXPECT_EQ(textfits::List(dialog.lstKeyword), QStringList());
    prompt.QueueText(QStringLiteral("TextField.StyleSheet.parseCSS"));
    dialog.cmdAdd->click();
    ASSERT_EQ(dialog.lstKeyword->count(), 4);
    EXPECT_EQ(textfits::List(dialog.lstKeyword), QStringList());
    // Sorted without case, the added TextField keyword, the longest, lands in row 3. Removing it
    // must therefore narrow the columns.
    const int widest = dialog.lstKeyword->gridSize().width();
    dialog.lstKeyword->setCurrentRow(3);
    dialog.cmdDelete->click();
    EXPECT_LT(dialog.lstKeyword->gridSize().width(), widest);
    EXPECT_EQ(textfits::List(dialog.lstKeyword), QStringList());
    // Short keywords keep the narrowest columns, 98 pixels.
    show(dialog, 4);
    EXPECT_EQ(dialog.lstKeyword->gridSize().width(), 98);
}

// Adding trims the typed keyword and rejects blanks, cancels and exact duplicates. "abc" beside
// "ABC" still counts as new, because the check keeps letter case. The sort ignores case, so "Aa"
// goes first. No rejection raises a message.
TEST_F(KeywordEditTest, AddsTrimmedNewKeywordsOnlyComparingWithLetterCase) {
    user(QStringLiteral("keyword1.txt"), "K\r\nABC");
    frmKeywordEdit dialog;
    show(dialog, 3);
    const struct {
        std::optional<QString> typed;
        QStringList after;
    } steps[] = {
        {QStringLiteral("abc"), {"ABC", "abc"}},
        {QStringLiteral("  abd  "), {"ABC", "abc", "abd"}},
        {QStringLiteral("   "), {"ABC", "abc", "abd"}},
        {QStringLiteral("abc"), {"ABC", "abc", "abd"}},
        {std::nullopt, {"ABC", "abc", "abd"}},
        {QStringLiteral("Aa"), {"Aa", "ABC", "abc", "abd"}},
    };
    for (const auto& s : steps) {
        prompt.QueueText(s.typed);
        dialog.cmdAdd->click();
        EXPECT_EQ(items(dialog.lstKeyword), s.after);
    }
    ASSERT_EQ(prompt.textRequests.size(), 6u);
    EXPECT_EQ(prompt.textRequests[0].prompt, kPrompt);
    EXPECT_EQ(prompt.textRequests[0].title, QStringLiteral("キーワード追加"));
    // The add box opens empty.
    EXPECT_EQ(prompt.textRequests[0].text, QString());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(KeywordEditTest, EditsAndRemovesTheSelectedKeyword) {
    user(QStringLiteral("keyword1.txt"), "K\r\nalpha\r\nbeta\r\ngamma");
    frmKeywordEdit dialog;
    dialog.show();
    show(dialog, 3);
    // Selecting a row turns on Edit and Delete.
    dialog.lstKeyword->setCurrentRow(0);
    EXPECT_TRUE(dialog.cmdEdit->isEnabled());
    EXPECT_TRUE(dialog.cmdDelete->isEnabled());

    // Unchanged: nothing happens.
    prompt.QueueText(QStringLiteral("alpha"));
    dialog.cmdEdit->click();
    EXPECT_EQ(items(dialog.lstKeyword), (QStringList{"alpha", "beta", "gamma"}));
    EXPECT_EQ(prompt.textRequests.back().title, QStringLiteral("キーワード編集"));
    EXPECT_EQ(prompt.textRequests.back().text, QStringLiteral("alpha"));
    // Changed: sorted in; the entry now at the old place is selected.
    prompt.QueueText(QStringLiteral(" zeta "));
    dialog.cmdEdit->click();
    EXPECT_EQ(items(dialog.lstKeyword), (QStringList{"beta", "gamma", "zeta"}));
    EXPECT_EQ(selected(dialog.lstKeyword), QStringLiteral("beta"));
    // A double click edits too.
    prompt.QueueText(QStringLiteral("delta"));
    // Lays the items out so visualItemRect is valid for the click and double click on row 0.
    dialog.lstKeyword->doItemsLayout();
    const QRect place = dialog.lstKeyword->visualItemRect(dialog.lstKeyword->item(0));
    QTest::mouseClick(dialog.lstKeyword->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(dialog.lstKeyword->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(items(dialog.lstKeyword), (QStringList{"delta", "gamma", "zeta"}));

    // Removing the last selects the new last; removing the only one leaves no selection.
    dialog.lstKeyword->setCurrentRow(2);
    dialog.cmdDelete->click();
    EXPECT_EQ(items(dialog.lstKeyword), (QStringList{"delta", "gamma"}));
    EXPECT_EQ(selected(dialog.lstKeyword), QStringLiteral("gamma"));
    dialog.cmdDelete->click();
    dialog.cmdDelete->click();
    EXPECT_TRUE(items(dialog.lstKeyword).isEmpty());
    EXPECT_FALSE(dialog.cmdEdit->isEnabled());
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
}

// Each written list is its name line followed by its keywords in sorted order, joined by CR LF
// with no break after the last. A list without keywords still ends its name line with CR LF, as
// keyword3 and keyword5 show. The bytes compare raw, so the code page and line ends must match
// exactly.
TEST_F(KeywordEditTest, OkWritesTheListsAsCodePage932WithCrLf) {
    const QByteArray hyou = vb::cp932::Encode(QString::fromUtf8("表示"));
    // Group 2 is never shown: its file order and duplicates stay.
    user(QStringLiteral("keyword1.txt"), "One\r\nzeta\r\nAlpha\r\n" + hyou);
    user(QStringLiteral("keyword2.txt"), "Two\r\nb\r\na\r\nb");
    frmKeywordEdit dialog;
    show(dialog, 3);
    // Renamed to nothing: an empty first line; the name comes back as its default.
    prompt.QueueText(QString());
    dialog.cmdEditName->click();
    EXPECT_EQ(prompt.textRequests.back().title, QStringLiteral("名称変更"));
    EXPECT_EQ(prompt.textRequests.back().prompt, QStringLiteral("名称を入力して下さい。"));
    // The rename box opens with the current name.
    EXPECT_EQ(prompt.textRequests.back().text, QStringLiteral("One"));
    EXPECT_EQ(dialog.cboKeywordName->itemText(3), QString());
    EXPECT_EQ(dialog.cboKeywordName->currentIndex(), 3);
    show(dialog, 7);
    prompt.QueueText(QStringLiteral("Five"));
    dialog.cmdEditName->click();
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The empty name makes the file start with CR LF.
    EXPECT_EQ(written(QStringLiteral("keyword1.txt")), "\r\nAlpha\r\nzeta\r\n" + hyou);
    EXPECT_EQ(written(QStringLiteral("keyword2.txt")), "Two\r\nb\r\na\r\nb");
    EXPECT_EQ(written(QStringLiteral("keyword3.txt")), cp932("キーワード3\r\n"));
    EXPECT_EQ(written(QStringLiteral("keyword5.txt")), "Five\r\n");
    // No colour list anywhere: eight black lines.
    EXPECT_EQ(written(QStringLiteral("color.txt")),
              "#000000\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n"
              "#000000");
    // A fresh dialog reads the empty first line back as the default name.
    frmKeywordEdit again;
    EXPECT_EQ(again.cboKeywordName->itemText(3), QStringLiteral("キーワード1"));
}

// Entry 5 is list 3, and its colour is the sixth line of color.txt.
TEST_F(KeywordEditTest, ChosenColoursAreWrittenAndCancelWritesNothing) {
    user(QStringLiteral("color.txt"), "#010203");
    {
        frmKeywordEdit dialog;
        show(dialog, 5);
        answerChooser(QStringLiteral("#FF8000"));
        // A click on the colour label opens the chooser; later the handler is called directly.
        QTest::mouseClick(dialog.lblColor, Qt::LeftButton);
        EXPECT_EQ(dialog.lblColorCode->text(), QStringLiteral("#FF8000"));
        EXPECT_EQ(dialog.picColorPrev->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        // A cancelled chooser changes nothing.
        answerChooser(QString());
        dialog.lblColor_Click();
        EXPECT_EQ(dialog.lblColorCode->text(), QStringLiteral("#FF8000"));
        prompt.QueueText(QStringLiteral("x"));
        dialog.cmdAdd->click();
        // Cancel drops both the chosen colour and the added keyword. color.txt keeps its one line,
        // and no list 3 file appears.
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(written(QStringLiteral("color.txt")), "#010203");
    EXPECT_FALSE(QFileInfo::exists(folders.user.file(QStringLiteral("keyword/keyword3.txt"))));
    {
        frmKeywordEdit dialog;
        show(dialog, 5);
        answerChooser(QStringLiteral("#0080FF"));
        dialog.lblColor_Click();
        dialog.cmdOK->click();
    }
    // OK writes all eight lines: the old first colour, black for the lines the file lacked, and
    // the chosen colour sixth.
    EXPECT_EQ(written(QStringLiteral("color.txt")),
              "#010203\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n#0080FF\r\n#000000\r\n"
              "#000000");
}

TEST_F(KeywordEditTest, MakesTheFolderAndKeepsTheDialogOpenWhenAWriteFails) {
    // No "keyword" folder yet: OK makes it.
    {
        frmKeywordEdit dialog;
        // Without the folder, OK creates it and writes the default lists.
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(written(QStringLiteral("keyword4.txt")), cp932("キーワード4\r\n"));
    }
    // A file where the third list should go: reported with the file and the reason; the
    // dialog stays open with its edits, and a second OK after the cause is gone writes them.
    const QString blocked = folders.user.file(QStringLiteral("keyword/keyword3.txt"));
    QFile::remove(blocked);
    // A folder at the file's path, with a subfolder inside, so writing keyword3.txt fails.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/sub")));
    frmKeywordEdit dialog;
    show(dialog, 5);
    prompt.QueueText(QStringLiteral("kept"));
    dialog.cmdAdd->click();
    // Shown with open() so isVisible tells whether OK closed it.
    dialog.open();
    dialog.cmdOK->click();
    // Exactly one exclamation message: the fixed text, the path on its own line, then the reason.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("キーワードリストを保存できませんでした。\n") + blocked + u'\n'))
        << prompt.messages[0].text.toStdString();
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(items(dialog.lstKeyword), QStringList{QStringLiteral("kept")});
    ASSERT_TRUE(QDir(blocked).removeRecursively());
    // With the folder gone, the same edits are written and the dialog closes accepted.
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(written(QStringLiteral("keyword3.txt")), cp932("キーワード3\r\nkept"));
}

// The fixture's own folders stand in for the test's while it lives.
TEST_F(KeywordEditTest, AnOpenEditorTakesUpTheNewListsAndColours) {
    EditorFixture f;
    f.editor.SetScriptText(0, QStringLiteral("stop();"));
    // The fixture's editor starts with nothing in its completion list.
    EXPECT_TRUE(f.form->InputCandidate()->Entries().isEmpty());
    // Runs inside the modal keyword dialog that ShowKeywordEdit opens. It adds stop to list 1,
    // makes that list's colour red and presses OK. The chooser lambda it queues runs in turn
    // inside the chooser's own loop.
    QTimer::singleShot(0, [this] {
        auto* dialog = dynamic_cast<frmKeywordEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        show(*dialog, 3);
        prompt.QueueText(QStringLiteral("stop"));
        dialog->cmdAdd->click();
        answerChooser(QStringLiteral("#FF0000"));
        dialog->lblColor_Click();
        dialog->cmdOK->click();
    });
    f.editor.ShowKeywordEdit();
    // After OK the open editor holds the new list. Recolouring then gives red at offset 0, where
    // stop begins.
    EXPECT_EQ(f.form->InputCandidate()->Entries(), QStringList{QStringLiteral("stop")});
    f.form->ChangeColor();
    EXPECT_EQ(f.form->ColorAt(0), QColor(255, 0, 0));
    EXPECT_EQ(written(f.folders, QStringLiteral("keyword1.txt")), cp932("キーワード1\r\nstop"));
}

TEST_F(KeywordEditTest, OkWithTheEditorClosedTouchesNoEditor) {
    // With false the editor is not loaded, and ShowKeywordEdit is expected to leave it that way.
    EditorFixture f(false);
    QTimer::singleShot(0, [this] {
        auto* dialog = dynamic_cast<frmKeywordEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        show(*dialog, 4);
        prompt.QueueText(QStringLiteral("trace"));
        dialog->cmdAdd->click();
        dialog->cmdOK->click();
    });
    f.editor.ShowKeywordEdit();
    EXPECT_FALSE(f.editor.IsLoaded());
    // The editor reads them when it next opens.
    EXPECT_EQ(f.editor.Loaded().InputCandidate()->Entries(), QStringList{QStringLiteral("trace")});
}

} // namespace
