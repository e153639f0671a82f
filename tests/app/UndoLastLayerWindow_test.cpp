// A sprite's last layer brought back by undo on a real desktop (a window manager on a virtual X
// server; the mouse and the keys worked through the server, as a user works them): the sprite
// opened with the symbol list's 編集 button, the text its only layer shows removed with Del,
// then Ctrl+Z. In both history modes no box comes, the layer table shows the layer again, and
// the project saves and opens as held.
#include "model/symbols/clsPropertySprite.h"
#include "tests/app/RealBoxes.h"
#include "tests/app/UserCommandsWindow.h"
#include "tests/app/VirtualServer.h"


namespace {

namespace rs = removedsymbols;
namespace mp = modelproject;

struct LastLayer {
    const char* sprite;
    const char* text;
};

const LastLayer kLastLayers[] = {{"btnOver", "score[0]"}, {"box", "古い文字"}};

class UndoLastLayerWindowTest : public UserCommandsWindowTest {};

// Runs in the process under the virtual X server only.
TEST_F(UndoLastLayerWindowTest, InnerTheUndoShowsTheLayerWithoutABox) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UndoLastLayerWindow.NoBox";
    ASSERT_TRUE(activated());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    int n = 0;
    for (const bool perSprite : {false, true}) {
        for (const LastLayer& c : kLastLayers) {
            SCOPED_TRACE(std::string(c.sprite) + (perSprite ? ", per sprite" : ", one history"));
            const QString path = files.filePath(QStringLiteral("last%1.jxv").arg(++n));
            ASSERT_TRUE(rs::Write(rs::LastLayerProject(), path));
            window->blUndoRedoSprite = perSprite;
            ASSERT_TRUE(reopen(path));
            ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            ASSERT_NO_FATAL_FAILURE(openTimeline(c.sprite));
            const Symbol sprite = named(c.sprite);
            const Symbol text = named(c.text);
            {
                RealBoxes boxes;
                BoxUser user(false);
                ASSERT_NO_FATAL_FAILURE(removeSymbol(c.text));
                ASSERT_EQ(window->ColEditLayer()->Count(), 0);
                ASSERT_NO_FATAL_FAILURE(undone());
                ASSERT_TRUE(waitFor([&] { return named(c.text) == text; }));
                // Anything the undo or the canvas would say comes now.
                QTest::qWait(500);
                EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
                EXPECT_EQ(boxes.texts, QStringList()) << boxes.texts.join(u'|').toStdString();
            }
            const auto layers = mp::PropertyOf<clsPropertySprite>(sprite).colLayer();
            ASSERT_EQ(layers->Count(), 1);
            EXPECT_EQ(window->ColEditLayer(), layers);
            EXPECT_EQ(edit().nEditSprite, sprite->Index());
            EXPECT_EQ(edit().nSelLayer, 1);
            EXPECT_EQ(editor().EditLayer(), layers->Item(1));
            EXPECT_EQ(edit().nBottomLayer, 1) << "the layer table shows the row";
            const QStringList restored = held();
            EXPECT_EQ(rs::Outside(restored), QStringList());

            ASSERT_NO_FATAL_FAILURE(savedAndReopened(path));
            EXPECT_EQ(held(), restored) << restored.join(u'\n').toStdString();
        }
    }
}

TEST(UndoLastLayerWindow, NoBox) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("UndoLastLayerWindowTest.InnerTheUndoShowsTheLayerWithoutABox"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
