// The script editor in the real main window: opened and closed by the Edit menu, docked into the
// canvas frame at start when the settings say so, committing a floating edit when a command of
// the main window asks the last active form, and getting the focus back on activation.
#include "app/frmMain.h"
#include "app/frmMainLayout.h"
#include "model/settings/mdlMainSettings.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/widgets/clsFrame.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int px = 15;

class RecordingPanel : public ScriptTarget {
public:
    void Script(const QString& text) override { scripts.append(text); }
    QStringList scripts;
};

class frmMainScriptEditorTest : public SettingsFolderTest {
public:
    void TearDown() override {
        window.reset();
        SettingsFolderTest::TearDown();
    }
    frmMain& open() {
        window.emplace();
        window->Load();
        EXPECT_FALSE(window->blLoadFailed) << prompt.Texts().join(u'|').toStdString();
        window->resize(1012, 690);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*window));
        settle();
        return *window;
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    ScriptEditor& editor() { return dynamic_cast<ScriptEditor&>(*window->Seams().script); }
    QRect twips(const QWidget* w) const {
        const QRect r = w->geometry();
        return {r.x() * px, r.y() * px, r.width() * px, r.height() * px};
    }

    ScriptedPrompt prompt;
    std::optional<frmMain> window;
};

TEST_F(frmMainScriptEditorTest, TheEditMenuOpensAndClosesTheEditorAndTicksItself) {
    open();
    QAction* item = window->MenuItem(QStringLiteral("mnuScriptEditor"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(editor().IsLoaded());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(editor().Form()->isVisible());
    // No layer: nothing to edit.
    EXPECT_EQ(editor().Form()->windowTitle(), QStringLiteral("スクリプトエディタ（）"));
    item->trigger();
    EXPECT_FALSE(editor().IsLoaded());
    EXPECT_FALSE(item->isChecked());
}

// Docked at start, the editor fills the dock the layout gives it, and the close step's Visible
// brings it back at the next start, docked again.
TEST_F(frmMainScriptEditorTest, DockedAtStartFillsTheDockAndComesBackAfterARestart) {
    writeIni("[ScriptEditor]\r\nVisible=1\r\nDocking=1\r\nEditorRatio=0.4\r\n");
    open();
    ASSERT_TRUE(editor().IsLoaded());
    frmScriptEditor* form = editor().Form();
    const frmMain::Layout& layout = *window->PaneLayout();
    EXPECT_TRUE(form->Docked());
    EXPECT_EQ(form->parentWidget(), layout.picFraScriptEditor.data());
    EXPECT_TRUE(layout.fraScriptEditor->Visible());
    const QRect dock = twips(layout.picFraScriptEditor);
    EXPECT_EQ(form->pos(), QPoint(1, 16));
    EXPECT_EQ(form->width(), (dock.width() - 2 * px) / px);
    EXPECT_EQ(form->height(), (dock.height() - 240) / px);
    EXPECT_EQ(twips(layout.imgSplitter[4]).top() + twips(layout.imgSplitter[4]).height(),
              dock.top());
    // No key frame is edited yet: the caption names no script, as the Edit menu's command
    // opens it without one.
    EXPECT_EQ(layout.fraScriptEditor->Caption(), QStringLiteral("スクリプトエディタ（）"));

    window->close();
    window.reset();
    EXPECT_TRUE(readIni().contains("Visible=1")) << readIni().constData();
    EXPECT_TRUE(readIni().contains("Docking=1"));
    open();
    ASSERT_TRUE(editor().IsLoaded());
    EXPECT_TRUE(editor().Form()->Docked());
    // Floated, the dock goes and the canvas back takes the frame again.
    editor().cmdDocking_Click();
    settle();
    EXPECT_FALSE(window->PaneLayout()->fraScriptEditor->Visible());
    EXPECT_TRUE(editor().Form()->isWindow());
    window->close();
    window.reset();
    EXPECT_TRUE(readIni().contains("Docking=0"));
}

TEST_F(frmMainScriptEditorTest, ACommandOfTheMainWindowCommitsTheFloatingEditor) {
    open();
    RecordingPanel panel;
    editor().frmFrame(&panel);
    editor().SetScriptText(0, QStringLiteral("a"));
    editor().Show();
    frmScriptEditor* form = editor().Form();
    ASSERT_FALSE(form->Docked());
    QApplication::setActiveWindow(form);
    form->rtxtScript()->setFocus(Qt::MouseFocusReason);
    settle();
    ASSERT_TRUE(form->rtxtScript()->hasFocus());
    panel.scripts.clear();
    QTest::keyClick(form->rtxtScript(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->rtxtScript(), QStringLiteral("b"));
    window->FocusActiveForm();
    EXPECT_EQ(panel.scripts, QStringList{QStringLiteral("ab")});
    editor().frmFrame(nullptr);
}

TEST_F(frmMainScriptEditorTest, ActivationGivesTheFocusBackAfterTheCompletionList) {
    writeIni("[ScriptEditor]\r\nDocking=1\r\n");
    open();
    editor().Show();
    ASSERT_TRUE(editor().Form()->Docked());
    QApplication::setActiveWindow(&*window);
    settle();
    EXPECT_FALSE(editor().Form()->rtxtScript()->hasFocus());
    editor().blScriptEditorRefocus(true);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&*window, &activate);
    settle();
    EXPECT_FALSE(editor().blScriptEditorRefocus());
    EXPECT_TRUE(editor().Form()->rtxtScript()->hasFocus());
}

} // namespace
