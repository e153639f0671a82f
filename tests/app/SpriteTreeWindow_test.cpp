// The sprite tree opened from the edited timeline's caption on a real desktop (a window manager
// on a virtual X server; the mouse and the keys worked through the server, as a user works
// them): a timeline chosen in it while the switch shows a box. The box is the program's real,
// modal one, answered with Return; the program goes on with the chosen timeline edited, the tree
// gone, and the caption opens a new tree that switches again.
#include "model/symbols/clsPropertySprite.h"
#include "tests/app/RealBoxes.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"
#include "ui/dialogs/frmTVSprite.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

using namespace desktopwindows;
using namespace modelproject;

// How the node is chosen in the tree.
enum class Choose { Click, Enter };

struct SwitchCase {
    const char* what;
    // The project holds S1 -> S2 -> S1 (as a library that let a loop in leaves it): the switch
    // to S1 draws a sprite that contains itself.
    bool loop;
    // A box forced in the middle of the switch, whatever the timeline drawn.
    bool forced;
    // The node chosen: a sprite's name, or "メイン" for the main timeline (S1 edited first).
    const char* node;
    Choose how;
};

const SwitchCase kCases[] = {
    {"a sprite that contains itself, clicked", true, false, "S1", Choose::Click},
    {"a sprite that contains itself, chosen with Enter", true, false, "S1", Choose::Enter},
    {"a sprite, a box forced during the switch", false, true, "S1", Choose::Click},
    {"the main timeline, a box forced during the switch", false, true, "メイン", Choose::Click},
    {"the main timeline, a box forced, chosen with Enter", false, true, "メイン", Choose::Enter},
};

class SpriteTreeWindowTest : public ShortCutPaneWindowTest {
protected:
    // Main: S1 (showing S2, which shows a red square and, with the loop, S1 again), red, blue,
    // background; the list shows them all.
    void buildSprites(bool loop) {
        build(200, 100);
        S1 = spriteS(40, 40);
        PropertyOf<clsPropertySprite>(S1).SpriteName(QStringLiteral("S1"));
        S2 = spriteS(40, 40);
        PropertyOf<clsPropertySprite>(S2).SpriteName(QStringLiteral("S2"));
        AddKey(AddLayer(LayersOf(S2), redLayer->SymbolData()), 1, 10);
        AddKey(AddLayer(LayersOf(S1), S2), 1, 10);
        if (loop) {
            AddKey(AddLayer(LayersOf(S2), S1), 1, 10);
            loops.push_back(S2);
        }
        list(S1);
        list(S2);
        showOnMain(S1);
        showBuilt();
    }

    // A right click on the caption above the layer table: the tree shows and has the keyboard.
    frmTVSprite* openTree() {
        QLabel* caption = window->lblEditName();
        if (!caption || !MoveTo(caption, caption->rect().center()) || !RightClick())
            return nullptr;
        frmTVSprite* tree = nullptr;
        if (!waitFor([&] {
                tree = frmTVSprite::Loaded();
                return tree && tree->isVisible() && tree->tvSprite->hasFocus();
            }))
            return nullptr;
        return tree;
    }

    // The top-level node whose text starts with `name`.
    static QTreeWidgetItem* node(const frmTVSprite& tree, const char* name) {
        const QString wanted = QString::fromUtf8(name);
        for (int i = 0; i < tree.tvSprite->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree.tvSprite->topLevelItem(i);
            if (item->text(0) == wanted || item->text(0).startsWith(wanted + u' '))
                return item;
        }
        return nullptr;
    }

    // Chooses the node as the user does: a click on it, or the arrow keys to it and Enter.
    bool choose(frmTVSprite& tree, QTreeWidgetItem* item, Choose how) {
        QTreeWidget& view = *tree.tvSprite;
        if (how == Choose::Click)
            return Click(view.viewport(), view.visualItemRect(item).center());
        for (int i = 0; i < 8 && view.currentItem() != item; ++i) {
            const QTreeWidgetItem* before = view.currentItem();
            const bool down = !before || view.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(
                                             before)) < view.indexOfTopLevelItem(item);
            if (!Keys({down ? QStringLiteral("Down") : QStringLiteral("Up")}) ||
                !waitFor([&] { return view.currentItem() != before; }))
                return false;
        }
        return view.currentItem() == item && Keys({QStringLiteral("Return")});
    }

    std::int32_t indexOf(const char* node) const {
        return std::string(node) == "S1" ? S1->Index() : -1;
    }

    // The loops built are undone at the end: the sprites hold each other.
    void TearDown() override {
        for (const Symbol& s : loops) {
            auto& layers = LayersOf(s);
            while (layers.Count() > 1)
                layers.Remove(layers.Count());
        }
        ShortCutPaneWindowTest::TearDown();
    }

    Symbol S1, S2;
    std::vector<Symbol> loops;
};

// Runs in the process under the virtual X server only.
TEST_F(SpriteTreeWindowTest, InnerABoxDuringTheSwitchLeavesTheProgramRunning) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SpriteTreeWindow.BoxesDuringTheSwitch";
    ASSERT_TRUE(activated());
    for (const SwitchCase& c : kCases) {
        SCOPED_TRACE(c.what);
        window->Project().colSymbol().Clear();
        buildSprites(c.loop);
        if (std::string(c.node) != "S1") {
            std::int32_t row = 1;
            std::int32_t key = 0;
            window->SetLayers(S1->Index(), row, key);
        }
        ASSERT_TRUE(activated());
        const std::function<void(bool)> refresh = window->TimelineRefresh;
        bool forced = false;
        if (c.forced)
            window->TimelineRefresh = [&, refresh](bool top) {
                if (!forced) {
                    forced = true;
                    prompt::MsgBox(QStringLiteral("forced"), prompt::Buttons::OKOnly,
                                   prompt::Icon::Exclamation);
                }
                refresh(top);
            };
        {
            RealBoxes boxes;
            BoxUser user(false);
            frmTVSprite* tree = openTree();
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem* item = node(*tree, c.node);
            ASSERT_NE(item, nullptr) << c.node;
            const QPointer<frmTVSprite> watched(tree);
            ASSERT_TRUE(choose(*tree, item, c.how));
            EXPECT_TRUE(waitFor([&] {
                return user.answers >= 1 && !QApplication::activeModalWidget() && !watched;
            })) << boxes.texts.join(u'|').toStdString();
            // Anything the canvas would still say about what it draws comes now.
            QTest::qWait(300);
            QCoreApplication::processEvents();
            EXPECT_FALSE(QApplication::activeModalWidget());
            EXPECT_GE(boxes.texts.size(), 1);
            if (c.forced) {
                EXPECT_TRUE(forced);
                EXPECT_TRUE(boxes.texts.contains(QStringLiteral("forced")))
                    << boxes.texts.join(u'|').toStdString();
            } else {
                EXPECT_TRUE(boxes.texts.join(u'|').contains(QStringLiteral("自分自身を含んでいます")))
                    << boxes.texts.join(u'|').toStdString();
            }
        }
        window->TimelineRefresh = refresh;
        EXPECT_EQ(edit().nEditSprite, indexOf(c.node));
        EXPECT_EQ(frmTVSprite::Loaded(), nullptr);

        // The program goes on: the caption opens a new tree, which switches to the other timeline.
        {
            RealBoxes boxes;
            BoxUser user(false);
            ASSERT_TRUE(activated());
            frmTVSprite* tree = openTree();
            ASSERT_NE(tree, nullptr);
            const char* other = std::string(c.node) == "S1" ? "メイン" : "S1";
            QTreeWidgetItem* item = node(*tree, other);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(choose(*tree, item, Choose::Click));
            EXPECT_TRUE(waitFor([&] {
                return edit().nEditSprite == indexOf(other) && !frmTVSprite::Loaded() &&
                       !QApplication::activeModalWidget();
            }));
        }
    }
}

TEST(SpriteTreeWindow, BoxesDuringTheSwitch) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("SpriteTreeWindowTest.InnerABoxDuringTheSwitchLeavesTheProgramRunning"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
