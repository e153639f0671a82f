// The canvas view's run-time errors: each drawing step shows its own warning box and the canvas
// keeps what was drawn until then; and the scroll bars' clamped setters.
#include "core/ProgramFolder.h"
#include "core/prompt.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/main/CanvasServicesStandIn.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TEST(MainCanvasErrors, EachDrawingStepShowsItsOwnWarningBox) {
    testApplication();
    QTemporaryDir settings, run;
    mdlMain::SetUserFileFolder(settings.path());
    CanvasServicesStandIn services;
    services.Preview = run.path();
    PictureBox box;
    box.setObjectName(QStringLiteral("picCanvas"));
    box.resize(200, 150);
    box.show();
    auto edit = std::make_shared<EditState>();
    MainCanvas canvas({&box}, edit, services);
    // A 40 x 30 stage without margin, centred: its corner at (80, 60), the red square on
    // (80, 60)-(88, 68).
    canvas.SetCanvasSize(40, 30);
    canvas.ShowEditSWFBitmap(0);
    ASSERT_EQ(canvas.StageCorner(), QPoint(80, 60));
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> draw;
        QString text;
        QRgb kept; // inside the red square: the frame drawn before the failure, or the black
                   // the canvas held
    };
    const Case cases[] = {
        {"view: the edited sprite's symbols unreadable",
         [&] {
             edit->nEditSprite = 1;
             services.failSymbols = true;
         },
         [&] { canvas.ShowEditSwf(); },
         QStringLiteral("Sub ShowEditSwf()\nErr Number：9\nインデックスが有効範囲にありません。"),
         0xFF0000},
        {"overlay: an outline off every pixel",
         [&] {
             edit->nHitLayer = 1;
             canvas.HitQuad = {PointF{kNaN, 0}, PointF{1, 0}, PointF{1, 1}, PointF{0, 1}};
         },
         [&] { canvas.ShowEditSwf2(); },
         QStringLiteral("Sub ShowEditSwf2()\nErr Number：6\nオーバーフローしました。"), 0xFF0000},
        {"handles: the edited layer unreadable", [&] { services.failEditLayer = true; },
         [&] { canvas.ShowEditBounds(box, 12, -3); },
         QStringLiteral("Sub ShowEditBounds(picCanvas, 12, -3)\nErr Number：91\n"
                        "オブジェクト変数または With ブロック変数が設定されていません。"),
         0x000000},
        {"handles in the view: their own box with the stage corner, the view goes on",
         [&] { services.failEditLayer = true; }, [&] { canvas.ShowEditSwf(); },
         QStringLiteral("Sub ShowEditBounds(picCanvas, 80, 60)\nErr Number：91\n"
                        "オブジェクト変数または With ブロック変数が設定されていません。"),
         0xFF0000},
    };
    for (const Case& c : cases) {
        ScriptedPrompt prompt;
        canvas.ShowEditSwf();
        box.Image().fill(Qt::black);
        c.fail();
        c.draw();
        services.failSymbols = services.failEditLayer = false;
        edit->nEditSprite = -1;
        edit->nHitLayer = 0;
        ASSERT_EQ(prompt.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompt.messages.front().text, c.text) << c.name;
        EXPECT_EQ(prompt.messages.front().icon, prompt::Icon::Exclamation) << c.name;
        // Nothing drawn before the failing step is taken back; the view and the overlay start
        // from the captured frame, the handles from what the canvas shows.
        EXPECT_EQ(box.Image().pixel(84, 64) & 0xFFFFFF, c.kept) << c.name;
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(MainCanvasErrors, ScrollValuesAreClampedToTheBarsRange) {
    testApplication();
    QScrollBar bar;
    bar.setRange(-868, 868);
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t value, set;
    } cases[] = {{kMin, -868}, {-869, -868}, {-868, -868}, {-867, -867}, {0, 0},
                 {867, 867},   {868, 868},   {869, 868},   {kMax, 868}};
    for (const auto setter : {&MainCanvas::SetHScrollValue, &MainCanvas::SetVScrollValue})
        for (const auto& c : cases) {
            bar.setValue(5);
            setter(bar, c.value);
            EXPECT_EQ(bar.value(), c.set) << c.value;
        }
}

} // namespace
