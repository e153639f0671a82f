// Pasting into a sprite a layer that shows the sprite itself, on a real desktop (a window manager
// on a virtual X server; the mouse and the keyboard worked through the server, as a user works
// them): the layer of the main timeline that shows sprite S is copied, S is opened with its 編集
// button and the layer pasted there. The paste is refused with the loop warning the layer
// dialog gives, and nothing changes: no layer, no undo step, the project not marked changed.
#include "tests/app/RealBoxes.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"

#include <QPushButton>

namespace {

using namespace desktopwindows;
using namespace modelproject;

class SelfPasteWindowTest : public ShortCutPaneWindowTest {
protected:
    // A command of the layer table's menu on row r, chosen with the mouse.
    bool layerCommand(std::int32_t r, const char* name) {
        QMenu* menu = window->PopupMenu(QStringLiteral("mnuDataTbl"));
        QAction* item = window->MenuItem(QString::fromLatin1(name));
        return menu && item && toLayerName(r) && Click() && RightClick() &&
               waitFor([menu] { return QApplication::activePopupWidget() == menu; }) &&
               Click(menu, menu->actionGeometry(item).center()) &&
               waitFor([] { return !QApplication::activePopupWidget(); });
    }
};

TEST_F(SelfPasteWindowTest, InnerALayerShowingTheSpriteIsNotPastedIntoIt) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SelfPasteWindow.Refused";
    // Main: S (showing the red square), red, blue, background; saved.
    build(200, 100);
    clsProject& project = window->Project();
    auto S = spriteS(40, 40);
    AddKey(AddLayer(LayersOf(S), redLayer->SymbolData()), 1, 10);
    list(S);
    showOnMain(S);
    saveAs(projectPath());
    showBuilt();
    ASSERT_FALSE(project.IsProjectModified());
    ASSERT_TRUE(activated());

    ASSERT_TRUE(layerCommand(1, "mnuCopyLayer"));
    ASSERT_TRUE(waitFor([&] { return editor().colLayerClip().Count() == 1; }));
    const std::int32_t r = symbolRow(S);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(toSymbolRow(r, 40));
    ASSERT_TRUE(Click());
    auto* open = window->findChild<QPushButton*>(QStringLiteral("cmdEditSprite"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(waitFor([open] { return open->isVisible() && open->isEnabled(); }));
    ASSERT_TRUE(Click(open));
    ASSERT_TRUE(waitFor([&] { return edit().nEditSprite == S->Index(); })) << "S opened";
    ASSERT_EQ(window->ColEditLayer(), PropertyOf<clsPropertySprite>(S).colLayer());
    const std::int32_t steps = history().Count();

    {
        RealBoxes boxes;
        BoxUser user(false);
        ASSERT_TRUE(layerCommand(1, "mnuPasteLayer"));
        EXPECT_TRUE(
            waitFor([&] { return user.answers >= 1 && !QApplication::activeModalWidget(); }));
        // Anything the canvas would say about the state it draws comes now.
        QTest::qWait(200);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1u) << boxes.texts.join(u'|').toStdString();
        // Headed by the edited timeline as its caption names it.
        EXPECT_EQ(boxes.texts[0],
                  QStringLiteral("循環参照になります。\nイベントに追加できません。\n\n「") +
                      window->EditName() + QStringLiteral("」\n　└「S」"));
        EXPECT_TRUE(window->EditName().startsWith(QStringLiteral("S (ID：")));
    }
    EXPECT_EQ(LayersOf(S).Count(), 1) << "no layer pasted";
    EXPECT_EQ(history().Count(), steps) << "no undo step";
    EXPECT_FALSE(project.IsProjectModified());
    EXPECT_EQ(edit().nEditSprite, S->Index());
}

TEST(SelfPasteWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("SelfPasteWindowTest.InnerALayerShowingTheSpriteIsNotPastedIntoIt"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
