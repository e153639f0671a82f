// A symbol folder removed after a sprite showing it was duplicated, on a real desktop (a window
// manager on a virtual X server; the mouse and the keys worked through the server), in both
// history modes: the folder dragged onto btnUp's layer table, btnUp duplicated with the list's
// アイテムを複製, the copy edited and the folder removed with Del. Both sprites' layer folders lose
// their members and their counts; Ctrl+S writes a file that opens as the window held it, and
// Ctrl+Z brings the copy's layers back without a box.
#include "tests/app/UserCommandsWindow.h"
#include "tests/app/VirtualServer.h"

namespace {

namespace rs = removedsymbols;

// Sprites btnUp and btnOver and a symbol folder inner holding the sprites btnDown and btnHit.
ProjectContent innerFolderProject() {
    ProjectContent c;
    rs::Sprite(c, "btnUp");
    rs::Sprite(c, "btnOver");
    const auto inner = rs::Folder(c, "inner", 2);
    for (const char* name : {"btnDown", "btnHit"})
        rs::Sprite(c, name)->ParentFolder(inner);
    return c;
}

class DuplicatedSpriteWindowTest : public UserCommandsWindowTest {
public:
    QString layersOf(const Symbol& sprite) {
        return rs::LayersText(col(), *SymbolReferences::Layers(*sprite));
    }

    void run(bool perSprite, const QString& path) {
        SCOPED_TRACE(perSprite ? "one history per sprite" : "one history");
        ASSERT_TRUE(rs::Write(innerFolderProject(), path));
        window->blUndoRedoSprite = perSprite;
        if (window->Project().IsProjectModified())
            prompt.QueueAnswer(prompt::Answer::No);
        ASSERT_TRUE(reopen(path));
        prompt.answers.clear();
        prompt.messages.clear();
        const Symbol btnUp = named("btnUp");
        ASSERT_NE(btnUp, nullptr);

        openTimeline("btnUp");
        dragToLayers("inner");
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 3; }));
        ASSERT_EQ(layersOf(btnUp), QStringLiteral("[b15/2 4<1 5<1]"));
        symbolCommand("btnUp", "mnuCopySymbolItem");
        ASSERT_TRUE(waitFor([&] { return col().Count() == 6; }));
        const Symbol copy = col().Item(6);
        EXPECT_EQ(layersOf(copy), QStringLiteral("[b15/2 4<1 5<1]"));
        // The copy has btnUp's name: it is chosen by its row.
        openTimeline(copy);
        removeSymbol("inner");
        ASSERT_TRUE(waitFor([&] { return col().Count() == 3; }));
        EXPECT_EQ(layersOf(btnUp), QStringLiteral("[b15/0]"));
        EXPECT_EQ(layersOf(copy), QStringLiteral("[b15/0]"));

        ASSERT_NO_FATAL_FAILURE(savedAndReopened(path));
        // The file opened again: its copy of btnUp is the last sprite.
        ASSERT_EQ(col().Count(), 3);
        EXPECT_EQ(layersOf(col().Item(1)), QStringLiteral("[b15/0]"));
        EXPECT_EQ(layersOf(col().Item(3)), QStringLiteral("[b15/0]"));

        // The same removal again, undone with Ctrl+Z before the save.
        ASSERT_TRUE(rs::Write(innerFolderProject(), path));
        ASSERT_TRUE(reopen(path));
        prompt.messages.clear();
        openTimeline("btnUp");
        dragToLayers("inner");
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 3; }));
        symbolCommand("btnUp", "mnuCopySymbolItem");
        ASSERT_TRUE(waitFor([&] { return col().Count() == 6; }));
        const Symbol again = col().Item(6);
        openTimeline(again);
        removeSymbol("inner");
        ASSERT_TRUE(waitFor([&] { return col().Count() == 3; }));
        // One history holds a step for each timeline the removal changed (the removed sprites'
        // own among them): Ctrl+Z steps back through them to the copy's.
        for (int undos = 0; undos < 8 && window->ColEditLayer()->Count() != 3; ++undos) {
            undone();
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'\n').toStdString();
        }
        ASSERT_EQ(window->ColEditLayer()->Count(), 3);
        const Symbol down = named("btnDown");
        const Symbol hit = named("btnHit");
        ASSERT_TRUE(down && hit);
        EXPECT_EQ(layersOf(again), QStringLiteral("[b15/2 %1<1 %2<1]")
                                       .arg(rs::PositionOf(col(), down), rs::PositionOf(col(), hit)));
        ASSERT_NO_FATAL_FAILURE(savedAndReopened(path));
    }
};

// Runs in the process under the virtual X server only.
TEST_F(DuplicatedSpriteWindowTest, InnerRemovalAfterADuplicationSavesAsHeld) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by DuplicatedSpriteWindow.RemovalSavesAsHeld";
    ASSERT_TRUE(activated());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    for (const bool perSprite : {false, true})
        ASSERT_NO_FATAL_FAILURE(
            run(perSprite, files.filePath(perSprite ? QStringLiteral("sprite.jxv")
                                                    : QStringLiteral("one.jxv"))));
}

TEST(DuplicatedSpriteWindow, RemovalSavesAsHeld) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("DuplicatedSpriteWindowTest.InnerRemovalAfterADuplicationSavesAsHeld"),
                            virtualserver::Desktop::WindowManager);
}

} // namespace
