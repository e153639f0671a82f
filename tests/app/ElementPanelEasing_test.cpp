// The element panel with the real custom easing dialog: a preview leaves the canvas's movie at
// the previewed frame, so closing rebuilds it at frame 0 instead of patching it; the curves are
// drawn with a two-pixel pen; and the panel's tooltips follow the main window's own, in order.
#include "tests/app/ElementPanelFixture.h"
#include "ui/main/panels/frmCustomEdging.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/mToolTips.h"

#include <QApplication>
#include <QTimer>

namespace {

using namespace elementpanel;

// Records the frames the full redraw is asked for.
struct FrameCanvas : CountingCanvas {
    std::vector<std::int32_t> frames;
    void ShowEditSWFBitmap(std::int32_t frame) override {
        CountingCanvas::ShowEditSWFBitmap(frame);
        frames.push_back(frame);
    }
};

class ElementEasingTest : public ElementPanelTest {
protected:
    void SetUp() override {
        ElementPanelTest::SetUp();
        window.Seams().canvas = frames;
    }
    // A tweened bitmap key frame of frames 3 to 7 followed by another, custom easing on.
    Key customKey() {
        auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
        auto key = AddKey(layer, 3, 5, true);
        AddKey(layer, 8, 4);
        select(layers().Count());
        control<QCheckBox>("chkCustomEdging")->setChecked(true);
        return key;
    }

    std::shared_ptr<FrameCanvas> frames = std::make_shared<FrameCanvas>();
};

TEST_F(ElementEasingTest, PreviewInTheDialogRebuildsTheCanvasAtFrameZero) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> previews; // frames picked on the preview bar, none: no preview
        bool ok;
        std::vector<std::int32_t> full; // the full redraws, in order
        int fast;
    };
    const Case cases[] = {
        {"no preview, OK", {}, true, {}, 1},
        {"no preview, Cancel", {}, false, {}, 1},
        {"preview, OK", {5, 6}, true, {3, 5, 6, 0}, 0},
        {"preview, Cancel", {4}, false, {3, 4, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        customKey();
        frames->frames.clear();
        const int fast = frames->fast;
        const std::int32_t before = steps();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmCustomEdging*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = true;
            if (!c.previews.empty()) {
                // Switching the preview on shows the bar's first frame, the key frame's start.
                dialog->chkPreview()->setChecked(true);
                for (const std::int32_t frame : c.previews)
                    dialog->m_lscPreview()->Value(frame);
            }
            if (c.ok)
                dialog->cmdOK()->click();
            else
                dialog->reject();
        });
        control<QPushButton>("cmdCustomEdging")->click();
        ASSERT_TRUE(opened);
        EXPECT_EQ(frames->frames, c.full);
        EXPECT_EQ(frames->fast, fast + c.fast);
        EXPECT_EQ(steps(), before + (c.ok ? 1 : 0));
        EXPECT_FALSE(window.blShowModal);
        layers().Clear();
    }
}

// Both curves of a straight table: every column of their middle is two or three pixels tall
// (a one-pixel pen gives one or two on these slopes), in each curve's colour.
TEST_F(ElementEasingTest, CustomCurvesAreDrawnWithATwoPixelPen) {
    customKey();
    auto* box = control<PictureBox>("picCustomEdging");
    ASSERT_TRUE(box->isVisible());
    const QImage& image = box->Image();
    const int half = image.width() / 2;
    ASSERT_GT(half, 40);
    const std::pair<QRgb, int> curves[] = {{0x00C020, 0}, {0xFF0000, half}};
    for (const auto& [colour, left] : curves) {
        SCOPED_TRACE(colour);
        for (int x = left + 10; x < left + half - 10; ++x) {
            int tall = 0;
            for (int y = 0; y < image.height(); ++y)
                tall += (image.pixel(x, y) & 0xFFFFFF) == colour;
            EXPECT_GE(tall, 2) << "column " << x;
            EXPECT_LE(tall, 3) << "column " << x;
        }
    }
}

// The window's tooltips: its own tools first, then the element panel's eleven, each in its
// table's order with its text.
TEST_F(ElementEasingTest, PanelTooltipsFollowTheWindowsOwnInOrder) {
    window.SetToolTips();
    ASSERT_NE(window.hToolTip(), nullptr);
    const auto tools = window.hToolTip()->ToolList();
    const QString crlf = QStringLiteral("\r\n");
    const std::pair<const char*, QString> panel[] = {
        {"txtX", QStringLiteral("表示位置のX座標")},
        {"txtY", QStringLiteral("表示位置のY座標")},
        {"txtOffsetX",
         QStringLiteral("制御点のX座標") + crlf + QStringLiteral("(描画シンボルの左端からの位置)")},
        {"txtOffsetY",
         QStringLiteral("制御点のY座標") + crlf + QStringLiteral("(描画シンボルの上端からの位置)")},
        {"txtScaleX", QStringLiteral("描画シンボルの倍率 (幅)")},
        {"txtScaleY", QStringLiteral("描画シンボルの倍率 (高さ)")},
        {"txtAngle", QStringLiteral("描画シンボルの角度")},
        {"chkFixedRatio", QStringLiteral("倍率の縦横比を固定")},
        {"hscBright",
         QStringLiteral("描画シンボルの輝度") + crlf + QStringLiteral("-100% ～ 100%")},
        {"hscToumei", QStringLiteral("描画シンボルの不透明度") + crlf +
                          QStringLiteral("[透明] 0% ～ 100% [不透明]")},
        {"hscEdging", QStringLiteral("速度変化値") + crlf +
                          QStringLiteral("[徐々に加速] -255 ～ 255 [徐々に減速]")},
    };
    const char* own[] = {
        "picCmdNew",        "picCmdSave",    "picCmdPreView",          "picCmdTextView",
        "picCmdUndo",       "picCmdRedo",    "chkVisibleForwardLayer", "chkVisibleBackLayer",
        "chkGrid",          "chkGridAdsorp", "chkEditTweenLine",       "picCmdShowLineScale",
        "picCmdCanvasFull", "picTimeLine",   "picFgrdSymbol"};
    const std::size_t owned = std::size(own);
    ASSERT_EQ(tools.size(), owned + std::size(panel));
    for (std::size_t i = 0; i < owned; ++i)
        EXPECT_EQ(tools[i].first->objectName(), QString::fromLatin1(own[i])) << i;
    for (std::size_t i = 0; i < std::size(panel); ++i) {
        const auto& [tool, text] = tools[owned + i];
        EXPECT_EQ(tool, frame()->findChild<QWidget*>(QString::fromLatin1(panel[i].first)))
            << panel[i].first;
        EXPECT_EQ(text, panel[i].second) << panel[i].first;
    }
}

} // namespace
