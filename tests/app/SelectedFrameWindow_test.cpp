// The selected frame on a real desktop (a window manager on a virtual X server; the mouse and the
// keyboard worked through the server, as a user works them): the label under the layer table
// follows the timeline's keys, and a new or opened project starts at frame 1, where レイヤーに追加
// then places the symbol.
#include "model/timeline/clsLayerObject.h"
#include "tests/app/PaneWindow.h"
#include "tests/app/VirtualServer.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using namespace desktopwindows;
using namespace modelproject;

class SelectedFrameWindowTest : public PaneWindowTest {
protected:
    QString label() { return control<QLabel>("lblSelFrame").text(); }
    // A click on frame f of the first row; true once it is the selected frame.
    bool selectFrame(std::int32_t f) {
        return toFrame(1, f) && Click() &&
               waitFor([&] { return edit().nSelFrame == f && edit().nSelFrameEnd == f; });
    }
};

TEST_F(SelectedFrameWindowTest, InnerTheLabelFollowsTheKeysAndProjectsStartAtFrameOne) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SelectedFrameWindow.LabelAndNewProjects";
    // The red layer's key frames run from 1 to 10 and from 15 to 18.
    build(200, 100);
    AddKey(redLayer, 15, 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(Activate(Id(window.get())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto& start = control<QLineEdit>("txtSFrame");

    // Right moves the frame and the label with it; Enter selects the key frame there.
    ASSERT_TRUE(selectFrame(13));
    EXPECT_EQ(label(), QStringLiteral("13[1]"));
    for (const char* shown : {"14[1]", "15[1]"}) {
        ASSERT_TRUE(Keys({QStringLiteral("Right")}));
        EXPECT_TRUE(waitFor([&] { return label() == QLatin1String(shown); }))
            << "Right: " << label().toStdString() << " instead of " << shown;
    }
    ASSERT_TRUE(Keys({QStringLiteral("Return")}));
    EXPECT_TRUE(waitFor([&] { return redLayer->SelectIndex() == 2; })) << "Enter";
    EXPECT_EQ(start.text(), QStringLiteral("15"));
    EXPECT_EQ(label(), QStringLiteral("15[1]"));
    ASSERT_TRUE(Keys({QStringLiteral("Left")}));
    EXPECT_TRUE(waitFor([&] { return label() == QLatin1String("14[1]"); })) << "Left";

    // A new project starts at frame 1: the label says so and a symbol is placed there.
    ASSERT_TRUE(selectFrame(21));
    EXPECT_EQ(label(), QStringLiteral("21[1]"));
    ASSERT_TRUE(chooseMenuItem("mnuNew"));
    ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 1; })) << "new project";
    EXPECT_EQ(edit().nSelFrame, 1);
    EXPECT_EQ(edit().nSelFrameEnd, 1);
    EXPECT_EQ(label(), QStringLiteral("1[1]"));
    ProjectContent spare;
    window->Project().colSymbol().Add(Sprite(spare, QStringLiteral("S")));
    window->SymbolListPane()->RefreshSymbolGrid();
    auto added = addToLayers(0);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->ObjectCount(), 1);
    EXPECT_EQ(added->Object(1)->StartFrame(), 1);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    // So does an opened one: the new project saved, a layer added at frame 21, and the saved
    // file opened again without the change.
    const QString saved = folder.filePath(QStringLiteral("new.jxv"));
    saveAs(saved);
    ASSERT_TRUE(selectFrame(21));
    ASSERT_NE(addToLayers(0), nullptr);
    ASSERT_EQ(window->ColEditLayer()->Count(), 3);
    prompt.QueueAnswer(prompt::Answer::No);
    prompt.QueueFiles({saved});
    ASSERT_TRUE(chooseMenuItem("mnuOpen"));
    ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 2; }))
        << "opened: " << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral(
                                  "プロジェクトは変更されています。\n上書き保存しますか？")});
    EXPECT_EQ(edit().nSelFrame, 1);
    EXPECT_EQ(edit().nSelFrameEnd, 1);
    EXPECT_EQ(label(), QStringLiteral("1[1]"));
    added = addToLayers(0);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->ObjectCount(), 1);
    EXPECT_EQ(added->Object(1)->StartFrame(), 1);
}

TEST(SelectedFrameWindow, LabelAndNewProjects) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral(
            "SelectedFrameWindowTest.InnerTheLabelFollowsTheKeysAndProjectsStartAtFrameOne"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
