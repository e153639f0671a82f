/*
 * Tests drive the script editor form through an EditorFixture, which holds the host window, the
 * editor, the store panel, the user folders and the loaded form. They cover five areas: the
 * caption and lock for each script type, commits on focus loss and on OK, paste, tab indenting,
 * and colouring. They also check placement, docking and the settings kept across a restart. Most
 * tests call SetScriptText first, and use Focus before any keyboard input so that synthetic keys
 * reach the box. The store panel records each commit in `scripts` and fails on request through
 * `fail`, so a test reads commits from the panel rather than from the form.
 */
#include "core/vb/cp932.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/script/ScriptEditorFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

// Qt's font database loads fontconfig's global configuration, which neither frees.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this string as suppression patterns, one per line. Leaks whose
    // allocation stacks pass through the named libraries or Qt font classes are not reported.
    return "leak:libfontconfig.so\nleak:QFontDatabasePrivate\nleak:QFontEngineFT\n"
           "leak:libdbus-1.so\n";
}
// Those suppressions match frames deep inside Qt: record whole allocation stacks.
extern "C" const char* __asan_default_options() {
    // The slow unwinder records whole stacks, so the leak suppressions above can match frames that
    // sit deep below the test code.
    return "fast_unwind_on_malloc=0";
}

namespace {

// Selects box offsets [from, to) (document positions).
void Select(QPlainTextEdit* box, int from, int to) {
    // The anchor stays at `from` and the cursor moves to `to`. With to < from the selection runs
    // backwards, and selectionStart() is still the smaller offset.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// Shows the host with the editor floating and the box focused.
void Focus(EditorFixture& f) {
    f.host.window.show();
    f.editor.Show();
    QApplication::setActiveWindow(f.form);
    f.form->rtxtScript()->setFocus(Qt::MouseFocusReason);
    // Processing events delivers the show, activation and focus changes before the test sends any
    // keys.
    QApplication::processEvents();
}

// Loads the editor with "stop" as the one keyword of group 1 and the given colour list.
void LoadWithLists(EditorFixture& f, const QByteArray& colors) {
    QDir(f.folders.user.path()).mkpath(QStringLiteral("keyword"));
    WriteFileBytes(f.folders.user.file(QStringLiteral("keyword/keyword1.txt")), "K\r\nstop");
    WriteFileBytes(f.folders.user.file(QStringLiteral("keyword/color.txt")), colors);
    // The panel is attached and the lists are on disk before Loaded() is called, so the form built
    // here sees both.
    f.editor.frmFrame(&f.panel);
    f.form = &f.editor.Loaded();
}

class ScriptEditorTest : public ::testing::Test {
protected:
    // App() runs before every test body, ahead of any fixture the test creates.
    void SetUp() override { App(); }
};

// One row per script kind: the caption it must produce and whether the box, OK and Cancel are
// usable.
struct TypeCase {
    std::int32_t kind;
    const char* caption;
    bool editable;
};

TEST_F(ScriptEditorTest, TheScriptTypeSetsCaptionLockAndButtons) {
    EditorFixture f;
    // Kinds 0 to 2 are editable. Kinds 3 and -1 both give the empty-bracket caption, a read-only
    // box on a grey (224) base, and disabled OK and Cancel.
    const TypeCase cases[] = {
        {0, "スクリプトエディタ（フレームアクション）", true},
        {1, "スクリプトエディタ（ボタンアクション）", true},
        {2, "スクリプトエディタ（クリップアクション）", true},
        {3, "スクリプトエディタ（）", false},
        {-1, "スクリプトエディタ（）", false},
    };
    // One fixture serves every row, so each SetScriptText switches the kind on a live form. The
    // last row leaves the form locked for the checks after the loop.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Locked rows load empty text, so an indent or commit that slipped through would show as a
        // non-empty box or a stored script.
        f.editor.SetScriptText(c.kind, c.editable ? QStringLiteral("stop();") : QString());
        EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.form->rtxtScript()->isReadOnly(), !c.editable);
        EXPECT_EQ(f.form->cmdOK()->isEnabled(), c.editable);
        EXPECT_EQ(f.form->cmdCancel()->isEnabled(), c.editable);
        EXPECT_EQ(f.form->rtxtScript()->palette().color(QPalette::Base),
                  c.editable ? QColor(255, 255, 255) : QColor(224, 224, 224));
    }
    // Locked: the indent buttons and commits do nothing.
    f.form->findChild<QPushButton*>(QStringLiteral("picCmdTabRight"))->click();
    f.form->cmdOK_Click();
    EXPECT_EQ(f.form->BoxText(), QString());
    EXPECT_TRUE(f.panel.scripts.isEmpty());
}

TEST_F(ScriptEditorTest, LeavingTheBoxCommitsOnceButNotRightAfterTheCompletionList) {
    EditorFixture f;
    // The pinned clock makes the form's notion of "now" 10000 ms, so ActiveTime offsets from it
    // give exact gaps.
    std::int32_t now = 10000;
    SetClock clock(now);
    f.editor.SetScriptText(0, QStringLiteral("a\r\nb"));
    Focus(f);
    // Loading the text may itself store a commit, so the record is emptied to count only the
    // commit caused by leaving the box.
    f.panel.scripts.clear();
    QTextCursor end = f.form->rtxtScript()->textCursor();
    end.movePosition(QTextCursor::End);
    f.form->rtxtScript()->setTextCursor(end);
    // Typing "c" at the end turns "a\r\nb" into "a\r\nbc". That text is what one focus loss must
    // store and keep as ScriptText.
    QTest::keyClicks(f.form->rtxtScript(), QStringLiteral("c"));
    f.form->rtxtScript()->clearFocus();
    EXPECT_EQ(f.panel.scripts, QStringList{QStringLiteral("a\r\nbc")});
    EXPECT_EQ(f.form->ScriptText(), QStringLiteral("a\r\nbc"));

    // The completion list closed 99 ms ago: no commit.
    f.form->rtxtScript()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.form->rtxtScript(), QStringLiteral("d"));
    // A gap of 99 ms is inside the window that suppresses a commit. The 100 ms case below shows
    // the limit is inclusive, so a gap of 100 ms or more commits.
    f.form->ActiveTime(now - 99);
    f.form->rtxtScript()->clearFocus();
    EXPECT_EQ(f.panel.scripts.size(), 1);
    // 100 ms: a commit.
    f.form->rtxtScript()->setFocus(Qt::MouseFocusReason);
    f.form->ActiveTime(now - 100);
    f.form->rtxtScript()->clearFocus();
    EXPECT_EQ(f.panel.scripts.size(), 2);
}

TEST_F(ScriptEditorTest, AFailedStoreShowsTheErrorAndKeepsTheLastStoredText) {
    EditorFixture f;
    ScriptedPrompt prompt;
    f.editor.SetScriptText(0, QStringLiteral("old"));
    f.form->rtxtScript()->selectAll();
    f.form->rtxtScript()->insertPlainText(QStringLiteral("new"));
    // With `fail` set, the store rejects the text. The form must report the error once and keep
    // "old" as its last stored copy.
    f.panel.fail = true;
    f.form->cmdOK_Click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.Texts().front().contains(QStringLiteral("Out of memory")));
    EXPECT_EQ(f.form->ScriptText(), QStringLiteral("old"));
    // Cancel restores the box from the kept copy, which is still "old" after the failed store.
    f.form->cmdCancel_Click();
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("old"));
    // Stored at last, the kept copy follows.
    f.panel.fail = false;
    f.form->rtxtScript()->selectAll();
    f.form->rtxtScript()->insertPlainText(QStringLiteral("newer"));
    f.form->cmdOK_Click();
    EXPECT_EQ(f.form->ScriptText(), QStringLiteral("newer"));
    EXPECT_EQ(f.panel.scripts, QStringList{QStringLiteral("newer")});
}

TEST_F(ScriptEditorTest, PasteInsertsPlainTextAndLeavesTheClipboardAlone) {
    EditorFixture f;
    f.editor.SetScriptText(0, QStringLiteral("x"));
    Focus(f);
    // The clipboard holds the same script as both plain text and HTML. The paste must take only
    // the text, and the HTML must still be on the clipboard afterwards.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("stop();"));
    data->setHtml(QStringLiteral("<b>stop();</b>"));
    QApplication::clipboard()->setMimeData(data);
    // The caret is at 0 after loading "x", so the paste lands in front of it and gives "stop();x".
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("stop();x"));
    const QMimeData* after = QApplication::clipboard()->mimeData();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->hasHtml());
    EXPECT_EQ(after->text(), QStringLiteral("stop();"));
}

// `from`/`to` is the selection before the key, and `selFrom`/`selTo` is the selection expected
// afterwards. Positions count each line break as one character.
struct IndentCase {
    const char* name;
    QString text;
    int from, to; // selection, document positions
    int key;      // Qt::Key_Tab, Qt::Key_Backtab, or 0 for the button "→"
    QString result;
    int selFrom, selTo;
};

TEST_F(ScriptEditorTest, TabIndentsWholeLinesAndTypesATabOtherwise) {
    // Whole lines are indented when the selection reaches a line's end or spans lines. For
    // example, caret 4 in "a\r\nb\r\nc\r\nd" sits on "c", and the result selects 4..7, i.e. "\tc"
    // and its break. Otherwise a tab replaces the selection: 3..4 in "ab\r\ncd" covers only "c",
    // giving "\td" with the caret at 4. An empty line blocks outdenting, but takes a tab when
    // indenting.
    const IndentCase cases[] = {
        {"caret on line 3, button", "a\r\nb\r\nc\r\nd", 4, 4, 0, "a\r\nb\r\n\tc\r\nd", 4, 7},
        {"outdent blocked by empty line", "\ta\r\n\r\n\tb", 0, 6, Qt::Key_Backtab, "\ta\r\n\r\n\tb",
         0, 6},
        {"indent with empty line", "\ta\r\n\r\n\tb", 0, 6, Qt::Key_Tab, "\t\ta\r\n\t\r\n\t\tb", 0,
         9},
        {"outdent", "\ta\r\n\tb\r\nc", 0, 5, Qt::Key_Backtab, "a\r\nb\r\nc", 0, 4},
        {"to the end of the text", "ab\r\ncd", 3, 5, Qt::Key_Tab, "ab\r\n\tcd", 3, 6},
        {"inside a line", "ab\r\ncd", 1, 2, Qt::Key_Tab, "a\t\r\ncd", 2, 2},
        {"before the end", "ab\r\ncd", 3, 4, Qt::Key_Tab, "ab\r\n\td", 4, 4},
        {"no selection", "ab", 1, 1, Qt::Key_Tab, "a\tb", 2, 2},
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh fixture because every row edits the text.
        EditorFixture f;
        f.editor.SetScriptText(0, c.text);
        Focus(f);
        Select(f.form->rtxtScript(), c.from, c.to);
        if (c.key == 0) {
            f.form->findChild<QPushButton*>(QStringLiteral("picCmdTabRight"))->click();
        } else {
            QTest::keyClick(f.form->rtxtScript(), Qt::Key(c.key),
                            c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
        EXPECT_EQ(f.form->BoxText(), c.result);
        const QTextCursor cursor = f.form->rtxtScript()->textCursor();
        EXPECT_EQ(cursor.selectionStart(), c.selFrom);
        EXPECT_EQ(cursor.selectionEnd(), c.selTo);
        // The button must hand focus back to the box so that typing can continue.
        EXPECT_TRUE(f.form->rtxtScript()->hasFocus());
    }
}

TEST_F(ScriptEditorTest, TheLineIndicatorFollowsTheSelectionStart) {
    EditorFixture f;
    f.editor.SetScriptText(0, QStringLiteral("a\r\nb\r\nc"));
    Select(f.form->rtxtScript(), 4, 2);
    EXPECT_EQ(f.form->lblRow()->text(), QStringLiteral("Line：2"));
    Select(f.form->rtxtScript(), 5, 5);
    EXPECT_EQ(f.form->lblRow()->text(), QStringLiteral("Line：3"));
}

// The strip's texts in the window's font, larger ones too: each stands whole inside its control,
// no control covers another, and a five-digit line number shows beside "Line：".
TEST_F(ScriptEditorTest, TheStripsTextsStandWholeAndApartInAnyFont) {
    EditorFixture f;
    // There are 12345 one-letter lines of two positions each, so offset 12344*2 is the start of
    // the last line, whose number has five digits.
    f.editor.SetScriptText(0, QStringList(12345, QStringLiteral("x")).join(QStringLiteral("\r\n")));
    Focus(f);
    const char* names[] = {"cmdDocking",    "picCmdCkScript",         "chkMostTop",
                           "picCmdTabLeft", "picCmdTabRight",         "lblRow",
                           "cboSeekText",   "picCmdSeekTextPrevious", "picCmdSeekTextNext",
                           "lblName",       "chkSeekWhole",           "chkSeekSprite",
                           "chkChrUpLow"};
    // Zero keeps the application font, and the other values set that point size.
    for (const int points : {0, 9, 12, 16}) {
        SCOPED_TRACE(points);
        QFont font = QApplication::font();
        if (points > 0)
            font.setPointSize(points);
        f.form->setFont(font);
        // Resizing to the current size makes the floating form lay itself out again for the new
        // font.
        f.form->resize(f.form->size()); // floating: widened when the search area needs it
        QApplication::processEvents();
        Select(f.form->rtxtScript(), 12344 * 2, 12344 * 2);
        EXPECT_EQ(f.form->lblRow()->text(), QStringLiteral("Line：12345"));
        std::vector<std::pair<const char*, QRect>> placed;
        for (const char* name : names) {
            SCOPED_TRACE(name);
            auto* w = f.form->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            const QString whole = textfits::Whole(w);
            EXPECT_TRUE(whole.isEmpty()) << whole.toStdString();
            EXPECT_LE(w->fontMetrics().height(), w->height());
            // Whole inside its container as well: nothing is cut off at the search area's edge.
            const QString inside = textfits::Inside(w, w->parentWidget());
            EXPECT_TRUE(inside.isEmpty()) << inside.toStdString();
            // Rectangles are mapped into form coordinates so that controls in different containers
            // can be compared.
            const QRect inWindow(w->mapTo(f.form, QPoint(0, 0)), w->size());
            // Each control is compared only with those placed before it, so every pair is checked
            // once.
            for (const auto& [other, rect] : placed)
                EXPECT_FALSE(rect.intersects(inWindow)) << other;
            placed.emplace_back(name, inWindow);
        }
        // The box starts below the strip.
        for (const auto& [name, rect] : placed)
            EXPECT_GT(f.form->rtxtScript()->y(), rect.bottom()) << name;
    }
}

TEST_F(ScriptEditorTest, ColoursTheTextAndDropsTheColoursAtTheFirstChange) {
    EditorFixture f(false);
    LoadWithLists(f, "#008000\r\n#FF0000\r\n#808080\r\n#0000FF");
    f.editor.SetScriptText(0, QStringLiteral("// c\r\nSTOP(12, \"s\");"));
    // "STOP" is shown as "stop": the keyword takes the letter case of the keyword list.
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("// c\r\nstop(12, \"s\");"));
    struct Probe {
        int offset;
        QColor color;
    };
    const Probe probes[] = {{0, QColor(0, 128, 0)},  {3, QColor(0, 128, 0)},
                            {6, QColor(0, 0, 255)},  {10, Qt::black},
                            {11, QColor(255, 0, 0)}, {15, QColor(128, 128, 128)},
                            {18, Qt::black}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.offset);
        EXPECT_EQ(f.form->ColorAt(p.offset), p.color);
    }
    // Typing turns every character into the text colour; the caret stays where it was typed.
    Focus(f);
    Select(f.form->rtxtScript(), 5, 5);
    QTest::keyClicks(f.form->rtxtScript(), QStringLiteral(" "));
    EXPECT_FALSE(f.form->Colored());
    for (const Probe& p : probes)
        EXPECT_EQ(f.form->ColorAt(p.offset), QColor(Qt::black));
    EXPECT_EQ(f.form->rtxtScript()->textCursor().position(), 6);
    // Typed text is not in the undo history twice: one undo takes the space away.
    f.form->rtxtScript()->undo();
    EXPECT_EQ(f.form->BoxText(), QStringLiteral("// c\r\nstop(12, \"s\");"));
}

TEST_F(ScriptEditorTest, ColouringKeepsCaretAndScrollButNotTheSelection) {
    EditorFixture f;
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("var x%1 = %1; // a rather long line to scroll sideways as well\r\n")
                    .arg(i);
    f.editor.SetScriptText(0, text);
    Focus(f);
    // A selection of 500..520 in 300 long lines, scrolled halfway down. Recolouring must keep the
    // scroll value and leave the caret at the selection start, 500, with no selection.
    Select(f.form->rtxtScript(), 500, 520);
    QScrollBar* v = f.form->rtxtScript()->verticalScrollBar();
    v->setValue(v->maximum() / 2);
    const int scroll = v->value();
    f.editor.ChangeColor();
    EXPECT_EQ(v->value(), scroll);
    EXPECT_EQ(f.form->rtxtScript()->textCursor().position(), 500);
    EXPECT_FALSE(f.form->rtxtScript()->textCursor().hasSelection());
    EXPECT_TRUE(f.form->Colored());
}

TEST_F(ScriptEditorTest, DockingKeepsTheFloatingPlaceAndTheMaximisedState) {
    EditorFixture f;
    f.editor.SetScriptText(0, QStringLiteral("x"));
    f.host.window.show();
    f.editor.Show();
    f.form->showMaximized();
    // The form is maximised before docking, so undocking later must bring back the maximised
    // state.
    f.form->cmdDocking_Click();
    EXPECT_TRUE(f.form->Docked());
    EXPECT_EQ(f.form->parentWidget(), f.host.dock);
    EXPECT_TRUE(f.host.dock->isVisible());
    EXPECT_EQ(f.host.caption, QStringLiteral("スクリプトエディタ（フレームアクション）"));
    EXPECT_EQ(f.form->cmdDocking()->text(), QStringLiteral(">>"));
    EXPECT_FALSE(f.form->chkMostTop()->isVisibleTo(f.form));
    EXPECT_EQ(f.form->pos(), QPoint(1, 16));
    const int strip = f.form->picCmdBackHeight();
    // A requested size of 6000 by 3000 comes out as 400 by 200 pixels here, a division by 15.
    f.editor.DockedSize(6000, 3000);
    EXPECT_EQ(f.form->size(), QSize(400, 200));
    // A pane this narrow takes the search controls below the buttons: the strip doubles and the
    // host lays the pane out once more for the text box's new room.
    EXPECT_EQ(f.form->picCmdBackHeight(), 2 * strip);
    // The host has laid out the pane twice at this point. Undocking adds a third layout, as the
    // count of 3 at the end shows.
    EXPECT_EQ(f.host.layouts, 2);
    // A script type set while docked captions the dock frame.
    f.editor.ScriptType(2);
    EXPECT_EQ(f.host.caption, QStringLiteral("スクリプトエディタ（クリップアクション）"));
    f.form->cmdDocking_Click();
    EXPECT_FALSE(f.form->Docked());
    EXPECT_TRUE(f.form->isWindow());
    EXPECT_FALSE(f.host.dock->isVisible());
    EXPECT_TRUE(f.form->isMaximized());
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("スクリプトエディタ（クリップアクション）"));
    EXPECT_EQ(f.host.layouts, 3);
}

TEST_F(ScriptEditorTest, SettingsAndPlacementSurviveARestart) {
    EditorFixture f;
    // The host's `checked` flag starts true and is cleared by Unload, as checked after Unload
    // below.
    EXPECT_TRUE(f.host.checked);
    f.host.window.show();
    f.editor.Show();
    f.form->resize(500, 400);
    f.form->move(40, 50);
    const QRect placed(f.form->pos(), f.form->size());
    EXPECT_TRUE(f.form->chkMostTop()->isChecked()); // the default
    // The stay-on-top hint follows the box both ways, and the form stays visible after the flags
    // change.
    f.form->chkMostTop()->setChecked(false);
    EXPECT_FALSE(f.form->windowFlags() & Qt::WindowStaysOnTopHint);
    f.form->chkMostTop()->setChecked(true);
    EXPECT_TRUE(f.form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.form->isVisible());
    f.form->chkMostTop()->setChecked(false);
    // Unload stores the most-top choice and the floating state, both false here, for the next run
    // to read.
    f.editor.Unload();
    EXPECT_FALSE(f.editor.IsLoaded());
    EXPECT_FALSE(f.host.checked);
    EXPECT_FALSE(mdlMain::GetScriptEditorMostTop());
    EXPECT_FALSE(mdlMain::GetScriptEditorDocking());

    // The next run starts where this one closed; docked, it keeps the floating place.
    ScriptEditor next(f.host);
    frmScriptEditor& again = next.Loaded();
    EXPECT_EQ(QRect(again.pos(), again.size()), placed);
    EXPECT_FALSE(again.chkMostTop()->isChecked());
    again.cmdDocking_Click();
    next.Unload();
    EXPECT_TRUE(mdlMain::GetScriptEditorDocking());
    ScriptEditor third(f.host);
    frmScriptEditor& docked = third.Loaded();
    EXPECT_TRUE(docked.Docked());
    docked.cmdDocking_Click();
    EXPECT_EQ(QRect(docked.pos(), docked.size()), placed);
}

TEST_F(ScriptEditorTest, FloatingPassesOtherKeysToTheMainWindow) {
    EditorFixture f;
    f.editor.SetScriptText(0, QString());
    Focus(f);
    // Only F5 reaches the host while floating. Ctrl+C and Ctrl+Space are not passed on, and
    // Ctrl+Space also types nothing.
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_F5);
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(f.host.keys.size(), 1u);
    EXPECT_EQ(f.host.keys[0].first, 116);    // F5
    EXPECT_EQ(f.form->BoxText(), QString()); // Ctrl+Space types no space
    // Once docked, F5 is no longer passed on, so the host's key count stays at 1.
    f.form->cmdDocking_Click();
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_F5);
    EXPECT_EQ(f.host.keys.size(), 1u);
}

} // namespace

namespace {

// The box as painted shows the colours: a keyword line holds blue pixels and no green ones, a
// comment line green and no blue; after a keystroke neither colour is left.
TEST_F(ScriptEditorTest, ThePaintedBoxShowsTheColours) {
    EditorFixture f(false);
    // Comments are drawn in green (#00C000) and keywords in blue. The two middle colours are
    // black, so only those two roles can show colour.
    LoadWithLists(f, "#00C000\r\n#000000\r\n#000000\r\n#0000FF");
    f.form->resize(400, 200);
    f.editor.SetScriptText(0, QStringLiteral("stop stop stop\r\n// comment comment"));
    f.editor.Show();
    QApplication::processEvents();
    // The viewport is grabbed afresh on each call, so a call after the keystroke sees the
    // repainted box.
    const auto count = [&f](int line) {
        const QImage shot = f.form->rtxtScript()->viewport()->grab().toImage();
        // The cursor rectangle at a block's start spans that line's pixel rows. Counting runs
        // across the full viewport width within those rows.
        const QRect r = f.form->rtxtScript()->cursorRect(
            QTextCursor(f.form->rtxtScript()->document()->findBlockByNumber(line)));
        int blue = 0;
        int green = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The loose thresholds let anti-aliased edge pixels count as blue or green, while
                // black text and grey pixels count as neither.
                blue += c.blue() > 160 && c.red() < 100 && c.green() < 100;
                green += c.green() > 120 && c.red() < 100 && c.blue() < 100;
            }
        }
        return std::pair{blue, green};
    };
    EXPECT_GT(count(0).first, 0);
    EXPECT_EQ(count(0).second, 0);
    EXPECT_EQ(count(1).first, 0);
    EXPECT_GT(count(1).second, 0);
    f.form->rtxtScript()->setFocus();
    QTest::keyClick(f.form->rtxtScript(), Qt::Key_X);
    QApplication::processEvents();
    EXPECT_EQ(count(0), std::pair(0, 0));
    EXPECT_EQ(count(1), std::pair(0, 0));
}

} // namespace
