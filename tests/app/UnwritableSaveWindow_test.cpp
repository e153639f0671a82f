// Ctrl+S on a project holding a reference its file cannot hold, on a real desktop (a window
// manager on a virtual X server; the keys worked through the server): sprite S on the main
// timeline shows a text that the symbol list no longer has, as an undo can leave it. The save
// is refused with a box that names the layer; the file keeps its bytes, nothing is left beside
// it, and the project stays marked changed.
#include "tests/app/RealBoxes.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/FileBytes.h"

#include <QDir>

namespace {

using namespace desktopwindows;
using namespace modelproject;

using UnwritableSaveWindowTest = ShortCutPaneWindowTest;

TEST_F(UnwritableSaveWindowTest, InnerCtrlSIsRefusedAndTheFileStaysAsItWas) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UnwritableSaveWindow.Refused";
    build(200, 100);
    clsProject& project = window->Project();
    // X is no longer listed; its outlines are in the font cache, as the canvas draws it.
    auto X = outlinedText();
    X->ID(99);
    auto S = spriteS();
    AddKey(AddLayer(LayersOf(S), X, QStringLiteral("X")), 1, 10);
    list(S);
    showOnMain(S);
    showBuilt();
    window->AddUndoRedoData(1, QString());
    ASSERT_TRUE(project.IsProjectModified());
    const QByteArray before = ReadFileBytes(projectPath());
    ASSERT_FALSE(before.isEmpty());
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_TRUE(activated());

    {
        RealBoxes boxes;
        BoxUser user(false);
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(
            waitFor([&] { return user.answers >= 1 && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(boxes.texts.size(), 1u) << boxes.texts.join(u'|').toStdString();
        const QString& shown = boxes.texts[0];
        EXPECT_TRUE(shown.startsWith(QStringLiteral("保存できませんでした。\n") + projectPath()))
            << shown.toStdString();
        EXPECT_TRUE(
            shown.contains(QStringLiteral("スプライト「S」のレイヤー「X」（ID "
                                          "99）が、シンボル一覧にないシンボルを指しています。")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("ファイルは変更されていません。")))
            << shown.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(projectPath()), before) << "the file keeps its bytes";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), files) << "nothing left beside it";
    EXPECT_TRUE(project.IsProjectModified());
}

TEST(UnwritableSaveWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("UnwritableSaveWindowTest.InnerCtrlSIsRefusedAndTheFileStaysAsItWas"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
