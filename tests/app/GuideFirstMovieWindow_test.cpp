// The README's first movie, step by step as its paragraph tells a new user, in the real main
// window: a picture dropped on the symbol list, レイヤーに追加 from the list's menu, a later frame
// and F6, the element dragged on the canvas, the tween box of the first key frame, Ctrl+S and
// ファイル → SWFファイル生成. The generated movie must move the picture through the frames
// between the two key frames.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/ShippedShortCuts.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/MovieTags.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/LayerRow.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

// The timeline's rows start below its 26-pixel ruler band.
constexpr int kBandHeight = 26;
// The frame the second key frame goes to.
constexpr int kLastFrame = 10;

class GuideFirstMovie : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        InstallServicesOnce();
        InstallShippedShortCuts(program);
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        // Tall enough for the canvas to show the whole stage, as a user sizes the window.
        window.resize(1200, 1000);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        mdlMain::SetProgramFolder(QString());
        SettingsFolderTest::TearDown();
    }

    TimelineEditor& editor() { return window.Timeline().Editor(); }
    PictureBox& canvas() { return *window.findChild<PictureBox*>(QStringLiteral("picCanvas")); }
    // Lets the posted hot key arrive and run.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void mouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held) {
        QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    // A click on the timeline in the first row, inside frame f (the timeline shows frame 1 first).
    void clickFrame(int f) {
        const int w = editor().LineScale();
        QTest::mouseClick(&editor().picTimeLine(), Qt::LeftButton, {},
                          QPoint((f - 1) * w + w / 2, kBandHeight + LayerRow::RowHeight / 2));
        settle();
    }
    // The canvas pixels of the colour: their bounding rectangle.
    QRect inkOf(QRgb colour) {
        const QImage& image = canvas().Image();
        QRect found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFFu) == colour)
                    found |= QRect(x, y, 1, 1);
        return found;
    }

    QApplication& app = TestApp();
    QTemporaryDir program;
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    frmMain window;
};

TEST_F(GuideFirstMovie, TheTweenedPictureMovesThroughTheFramesBetweenItsKeyFrames) {
    // A red picture, 40 x 30, as an image editor leaves it.
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    ASSERT_FALSE(imagemagick::Make({QStringLiteral("-size"), QStringLiteral("40x30"),
                                    QStringLiteral("xc:#FF0000")},
                                   QStringLiteral("PNG24:") + picture)
                     .isEmpty());

    // Drop the picture on the symbol list.
    clsFlexGrid* grid = window.m_fgrdSymbol();
    ASSERT_NE(grid, nullptr);
    PictureBox* list = grid->PictureBox();
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(picture)});
        const QPoint at(40, 40);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &drop);
    }
    ASSERT_EQ(window.Project().colSymbol().Count(), 1) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(window.Project().colSymbol().Item(1)->eType(), SymbolType::Bitmap);

    // Choose レイヤーに追加 from its menu: a right click on its row, then the item's letter.
    QMenu* menu = window.PopupMenu(QStringLiteral("mnuSymbol"));
    ASSERT_NE(menu, nullptr);
    const QPointF row(60, 16 + 8);
    mouse(*list, QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton);
    mouse(*list, QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_L);
    settle();
    const auto layers = window.ColEditLayer();
    ASSERT_EQ(layers->Item(1)->SymbolData(), window.Project().colSymbol().Item(1))
        << "the new layer is the first row";

    // Select a later frame on the new layer and press F6 to add a key frame.
    clickFrame(kLastFrame);
    QTest::keyClick(&editor().picTimeLine(), Qt::Key_F6);
    settle();
    const auto layer = layers->Item(1);
    ASSERT_EQ(layer->ObjectCount(), 2);
    ASSERT_EQ(layer->Object(2)->StartFrame(), kLastFrame);

    // Drag the element on the canvas to a new place: pressed inside it, away from its handles.
    const QRect red = inkOf(0xFF0000);
    ASSERT_FALSE(red.isEmpty()) << "the canvas shows the picture";
    const float x0 = layer->Object(2)->Element()->X();
    const QPointF from(red.left() + red.width() * 0.3, red.top() + red.height() * 0.3);
    const QPointF by(80, 20);
    mouse(canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(canvas(), QEvent::MouseMove, from + by * step / 4, Qt::NoButton, Qt::LeftButton);
    mouse(canvas(), QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_NEAR(layer->Object(2)->Element()->X() - x0, 80, 1) << "the drag moved the element";

    // Go to the first key frame and tick the tween box in the key-frame pane.
    clickFrame(1);
    ASSERT_EQ(layer->SelectIndex(), 1);
    auto* tween = window.findChild<QCheckBox*>(QStringLiteral("chkTween"));
    ASSERT_NE(tween, nullptr);
    ASSERT_TRUE(tween->isVisible() && tween->isEnabled());
    QTest::mouseClick(tween, Qt::LeftButton, {}, QPoint(8, tween->height() / 2));
    settle();
    ASSERT_TRUE(tween->isChecked());

    // Ctrl+S saves: the new project asks for its name.
    const QString project = folder.filePath(QStringLiteral("first.jxv"));
    prompt.QueueFiles({project});
    QTest::keyClick(&editor().picTimeLine(), Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(project))
        << prompt.Texts().join(u'|').toStdString();

    // ファイル → SWFファイル生成, by the menu's letters; the dialog names the movie.
    const QString movie = folder.filePath(QStringLiteral("first.swf"));
    prompt.QueueFiles({movie});
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(file, nullptr) << "Alt+F opens ファイル";
    ASSERT_EQ(file->title(), QStringLiteral("ファイル(&F)"));
    QTest::keyClick(file, Qt::Key_M);
    settle();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(prompt.requests.size(), 2u) << "the save and the generate dialogs";

    // The movie: the picture's placements, frame by frame.
    const movietags::Movie swf = movietags::Read(movie);
    ASSERT_TRUE(swf.ok);
    EXPECT_EQ(swf.frameCount, kLastFrame);
    std::map<int, int> xAt; // frame -> translate x, twips
    std::map<int, int> depthAt;
    for (const movietags::Place& p : movietags::Places(swf)) {
        if (!p.hasMatrix)
            continue;
        xAt[p.frame] = p.translateX;
        depthAt[p.frame] = p.depth;
    }
    ASSERT_TRUE(xAt.contains(1) && xAt.contains(kLastFrame));
    EXPECT_NEAR(xAt[kLastFrame] - xAt[1], 80 * 20, 20) << "the key frames are 80 pixels apart";
    for (int f = 2; f < kLastFrame; ++f) {
        ASSERT_TRUE(xAt.contains(f)) << "frame " << f << " moves the picture";
        EXPECT_EQ(depthAt[f], depthAt[1]) << "frame " << f;
        EXPECT_GT(xAt[f], xAt[f - 1]) << "frame " << f;
        EXPECT_LT(xAt[f], xAt[kLastFrame]) << "frame " << f;
    }
}

} // namespace
