// The completion list offscreen: its entries, the preselection, replacing the word at the caret,
// Tab, Esc and double click, its place at the screen's edges, the locked box, and no commit
// right after it closed.
#include "script/frmInputCandidate.h"
#include "tests/script/ScriptEditorFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets an EditorFixture whose user folder holds lists 1, 3 and 4. The editor is shown
// and its script box focused, so that QTest key clicks reach it.
class InputCandidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Group 3 comes first in the list's filling order; "stop" stands in two groups.
        QDir(f.folders.user.path()).mkpath(QStringLiteral("keyword"));
        write(1, "G1\r\nstop\r\ngotoAndPlay");
        write(3, "G3\r\nStopAllSounds\r\nstop\r\nTrace");
        // A list with only its name line adds no entries.
        write(4, "G4");
        // Rereads the lists so the completion list holds the files just written.
        f.form->ReflashKeyword();
        f.host.window.show();
        f.editor.Show();
        // The window is activated and focused, and pending events flushed, before the first
        // keystroke, so Ctrl+Space lands in the script box.
        QApplication::setActiveWindow(f.form);
        f.form->rtxtScript()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    void write(int group, const QByteArray& bytes) {
        ASSERT_TRUE(WriteFileBytes(
            f.folders.user.file(QStringLiteral("keyword/keyword%1.txt").arg(group)), bytes));
    }
    frmInputCandidate& list() { return *f.form->InputCandidate(); }
    // Returns empty when no row is current or the current row is not selected, so a current but
    // unselected row does not count as a preselection.
    QString selected() {
        QListWidgetItem* item = list().lstInputCandidate()->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    // The script with the caret at `caret`, then Ctrl+Space.
    void open(const QString& text, std::int32_t caret) {
        f.editor.SetScriptText(0, text);
        f.form->Select(caret, 0);
        QTest::keyClick(f.form->rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    }

    // Members are built in declaration order, so the application exists before ScriptedPrompt and
    // EditorFixture create any widget. Moving this line below them would break that order.
    QApplication& app = App(); // before the fixture's windows
    ScriptedPrompt prompt;
    EditorFixture f;
};

// The list is sorted without letter case and keeps duplicates: "stop" is in lists 1 and 3, so it
// shows twice.
TEST_F(InputCandidateTest, ListsEveryKeywordSortedWithoutLetterCase) {
    EXPECT_EQ(list().Entries(),
              (QStringList{"gotoAndPlay", "stop", "stop", "StopAllSounds", "Trace"}));
    // An empty group (a name alone) adds nothing; the list follows new lists.
    write(4, "G4\r\nAlpha");
    f.form->ReflashKeyword();
    EXPECT_EQ(list().Entries().front(), QStringLiteral("Alpha"));
}

// "h" lies between gotoAndPlay and stop, so stop is selected. "zzz" sorts after every entry, so
// the last one, Trace, is kept. The empty prefix takes the first entry.
TEST_F(InputCandidateTest, PreselectsTheFirstEntryThePrefixSortsBefore) {
    const struct {
        const char* prefix;
        const char* selected;
    } cases[] = {
        {"", "gotoAndPlay"},        {"sto", "stop"},
        {"STOPA", "StopAllSounds"}, {"stopallsounds", "StopAllSounds"},
        {"zzz", "Trace"},           {"h", "stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        list().SetString(QString::fromLatin1(c.prefix));
        EXPECT_EQ(selected(), QString::fromLatin1(c.selected));
    }
}

TEST_F(InputCandidateTest, TabReplacesTheWholeWordAtTheCaret) {
    // The caret after "st" of "stx": the whole word goes, also its part after the caret.
    open(QStringLiteral("a();\r\nstx();"), 8);
    ASSERT_TRUE(list().isVisible());
    EXPECT_EQ(selected(), QStringLiteral("Trace"));
    QTest::keyClick(list().lstInputCandidate(), Qt::Key_Up);
    QTest::keyClick(list().lstInputCandidate(), Qt::Key_Tab);
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("a();\r\nStopAllSounds();"));
    EXPECT_FALSE(f.form->Colored()); // the change dropped the colours
}

TEST_F(InputCandidateTest, AfterASeparatorTheEntryIsInsertedAtTheCaret) {
    // Caret 3 is after the space, so there is no word and the empty prefix selects the first
    // entry.
    open(QStringLiteral("a( );"), 3);
    EXPECT_EQ(selected(), QStringLiteral("gotoAndPlay"));
    // A double click chooses too.
    QListWidget* items = list().lstInputCandidate();
    // Lays the items out so visualItemRect gives a real place. The single click selects row 1,
    // stop, before the double click chooses it.
    items->doItemsLayout();
    const QRect place = items->visualItemRect(items->item(1));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("a( stop);"));
}

// Return leaves the list open and the text alone. Esc then closes the list, still replacing
// nothing.
TEST_F(InputCandidateTest, EscAndEnterReplaceNothing) {
    open(QStringLiteral("sto"), 3);
    QTest::keyClick(list().lstInputCandidate(), Qt::Key_Return);
    EXPECT_TRUE(list().isVisible());
    QTest::keyClick(list().lstInputCandidate(), Qt::Key_Escape);
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("sto"));
}

// With the first argument 3 the box is locked: Ctrl+Space shows no list and types no space. Back
// at 0, Ctrl+Space on "x" still adds no space to the text.
TEST_F(InputCandidateTest, ALockedBoxOpensNothingAndTakesNoSpace) {
    open(QString(), 0);
    list().hide();
    f.editor.SetScriptText(3, QString());
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(f.form->BoxText(), QString());
    f.editor.SetScriptText(0, QStringLiteral("x"));
    f.form->Select(1, 0);
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("x"));
}

TEST_F(InputCandidateTest, OpensBelowTheCaretAndStaysOnTheScreen) {
    // The list goes one line below the caret; the line height is the seek box font's height plus
    // 2. Without room below, it goes above the caret by its own height. Near the right edge, its
    // right side lines up with the area's. QRect::right is the last pixel inside, so right() + 1
    // is where the list must end.
    const QRect area = f.form->screen()->availableGeometry();
    const int lineHeight = QFontMetrics(f.form->cboSeekText()->font()).height() + 2;
    const QSize size = list().size();
    struct Case {
        const char* name;
        QPoint window; // the editor's place on the screen
        bool above;
        bool atRight;
    };
    const Case cases[] = {
        {"room below", {area.left() + 10, area.top() + 10}, false, false},
        {"near the bottom", {area.left() + 10, area.bottom() - 80}, true, false},
        {"near the right edge", {area.right() - 60, area.top() + 10}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.form->move(c.window);
        QApplication::processEvents();
        open(QStringLiteral("abc"), 1);
        // GetCaretPoint is in viewport coordinates; mapping it to global coordinates makes it
        // comparable with the list's screen position.
        const QPoint caret = f.form->rtxtScript()->viewport()->mapToGlobal(f.form->GetCaretPoint());
        const QPoint at = list().pos();
        if (c.above)
            EXPECT_EQ(at.y(), caret.y() - size.height());
        else
            EXPECT_EQ(at.y(), caret.y() + lineHeight);
        if (c.atRight)
            EXPECT_EQ(at.x() + size.width(), area.right() + 1);
        else
            EXPECT_EQ(at.x(), caret.x());
        // Closes the list so the next case opens it afresh at the moved window.
        QTest::keyClick(list().lstInputCandidate(), Qt::Key_Escape);
    }
}

TEST_F(InputCandidateTest, TheBoxCommitsNothingWhileTheListIsOpenNorRightAfterItClosed) {
    // The form's clock follows this variable, so later assignments move the time it sees. Losing
    // focus commits the box text unless it falls within 100 ms of the noted time. So 5099 - 5000 =
    // 99 commits nothing, while 5100 commits "sto".
    std::int32_t now = 5000;
    const SetClock clock(now);
    // Emptied so a commit from this test shows up as the only entry.
    f.panel.scripts.clear();
    open(QStringLiteral("sto"), 3);
    ASSERT_TRUE(list().isVisible());
    // The focus going to the list is no commit.
    f.form->rtxtScript()->setFocus(Qt::OtherFocusReason);
    f.form->rtxtScript()->clearFocus();
    EXPECT_TRUE(f.panel.scripts.isEmpty());
    // Losing the activation hides the list and notes the time.
    QApplication::setActiveWindow(&list());
    QApplication::setActiveWindow(f.form);
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(f.form->ActiveTime(), 5000);
    now = 5099;
    f.form->rtxtScript()->setFocus(Qt::OtherFocusReason);
    f.form->rtxtScript()->clearFocus();
    EXPECT_TRUE(f.panel.scripts.isEmpty());
    now = 5100;
    f.form->rtxtScript()->setFocus(Qt::OtherFocusReason);
    f.form->rtxtScript()->clearFocus();
    EXPECT_EQ(f.panel.scripts, QStringList{QStringLiteral("sto")});
}

} // namespace
