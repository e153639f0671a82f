// The script editor's search and the keyword list editor in the real main window, offscreen: the
// window's search hands the found script to the editor, which selects the match; the Edit menu's
// item opens the keyword list editor modally.
#include "app/frmMain.h"
#include "script/ScriptEditor.h"
#include "script/frmKeywordEdit.h"
#include "script/frmScriptEditor.h"
#include "tests/app/PanelWindow.h"
#include "ui/dialogs/WindowPlacementOf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

using namespace modelproject;

class ScriptEditorWindowTest : public PanelWindowTest {
protected:
    ScriptEditor& editor() { return dynamic_cast<ScriptEditor&>(*window.Seams().script); }
    frmScriptEditor& form() { return *editor().Form(); }
    void seek(const QString& text, bool forward) {
        form().cboSeekText()->setEditText(text);
        (forward ? form().picCmdSeekTextNext() : form().picCmdSeekTextPrevious())->click();
    }
};

TEST_F(ScriptEditorWindowTest, TheSearchGoesOnIntoTheOtherScriptsOfTheProject) {
    // Main timeline: 1 actions (key frames 1 and 5), 2 a button; a sprite with its own actions.
    auto actions = AddLayer(layers(), SymbolType::FrameAction, QStringLiteral("main"));
    Action(actions, 1, QStringLiteral("play();"));
    Action(actions, 5, QStringLiteral("var a = 1;\r\nneedle(a);"));
    auto button = AddLayer(layers(), NewSymbol(SymbolType::Button));
    AddKey(button, 1, 1);
    button->inScript()->Script(QStringLiteral("on (release) { needle(); }"));
    auto sprite = NewSymbol(SymbolType::Sprite);
    PropertyOf<clsPropertySprite>(sprite).colLayer(std::make_shared<LayerCollection>());
    window.Project().colSymbol().Add(sprite);
    sprite->Index(window.Project().colSymbol().Count());
    Action(AddLayer(LayersOf(sprite), SymbolType::FrameAction), 1,
           QStringLiteral("stop(); NEEDLE();"));
    select(1, 1);
    // The Edit menu's command opens the editor with the shown key frame's script.
    window.MenuItem(QStringLiteral("mnuScriptEditor"))->trigger();
    ASSERT_EQ(form().BoxText(), QStringLiteral("play();"));
    form().chkSeekWhole()->setChecked(true);

    struct Step {
        const char* name;
        bool forward;
        std::int32_t sprite, row;
        const char* script;
        std::int32_t start;
    };
    const Step steps[] = {
        {"later key frame", true, -1, 1, "var a = 1;\r\nneedle(a);", 12},
        {"later layer: the button", true, -1, 2, "on (release) { needle(); }", 15},
        {"a sprite, any letter case", true, 1, 1, "stop(); NEEDLE();", 8},
        {"back to the main timeline, backward", false, -1, 2, "on (release) { needle(); }", 15},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (!s.forward)
            form().Select(0, 0);
        seek(QStringLiteral("needle"), s.forward);
        EXPECT_EQ(window.Edit()->nEditSprite, s.sprite);
        EXPECT_EQ(window.Edit()->nSelLayer, s.row);
        EXPECT_EQ(form().BoxText(), QString::fromUtf8(s.script));
        EXPECT_EQ(form().SelStart(), s.start);
        EXPECT_EQ(form().SelLength(), 6);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
    // Exact letter case over the edited timeline alone: nothing else holds NEEDLE.
    form().chkSeekSprite()->setChecked(true);
    form().chkChrUpLow()->setChecked(true);
    seek(QStringLiteral("NEEDLE"), true);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("検索文字列が見つかりません。"));
    EXPECT_EQ(window.Edit()->nEditSprite, -1);
}

// Opened the first time, the floating editor stands centred on the main window, on the screen,
// not over the window's menu at the screen's corner.
TEST_F(ScriptEditorWindowTest, TheFloatingEditorFirstOpensCentredOnTheMainWindow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(QRect(area.topLeft() + QPoint(20, 40), QSize(700, 560)));
    Action(AddLayer(layers(), SymbolType::FrameAction), 1, QStringLiteral("play();"));
    select(1, 1);
    window.MenuItem(QStringLiteral("mnuScriptEditor"))->trigger();
    ASSERT_FALSE(form().Docked());
    ASSERT_TRUE(form().isVisible());
    const QRect editor = form().frameGeometry();
    EXPECT_TRUE(area.contains(editor)) << editor.x() << "," << editor.y();
    EXPECT_EQ(editor.topLeft(), WindowPlacementOf::CentredOn(window.frameGeometry(),
                                                             editor.size(), area)
                                    .topLeft());
    EXPECT_NE(editor.topLeft(), area.topLeft());
}

TEST_F(ScriptEditorWindowTest, TheEditMenuItemOpensTheKeywordListEditor) {
    QAction* item = window.MenuItem(QStringLiteral("mnuEditScriptKeyword"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    bool opened = false;
    bool modal = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = dynamic_cast<frmKeywordEdit*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        modal = window.blShowModal;
        if (dialog)
            dialog->cmdCancel->click();
    });
    item->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(window.blShowModal);
}

} // namespace
