// The canvas view in the real window: where the stage lands for zoom, scroll and canvas size,
// the stage frame, sprite base lines, grid, stretching, the outline under the mouse, the scroll
// ranges, the margin toggle and the options with their settings.
#include "tests/app/CanvasWindow.h"
#include "tests/app/ModalMenu.h"
#include "tests/support/VectorSquares.h"
#include "ui/dialogs/frmOption.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

namespace {

constexpr QRgb kCanvasBack = 0xE0E0E0;
constexpr QRgb kXorWhite = 0xFFFFFF;
constexpr QRgb kXorCyan = 0x00FFFF;
constexpr QRgb kXorGrid = 0x757575;

TEST_F(CanvasWindowTest, StageCornerFollowsZoomScrollAndCanvasSize) {
    build(200, 100);
    struct Case {
        const char* name;
        int percent, h, v, width, height;
        int left, top;
    };
    // left = width \ 2 - Fix(s * (200 \ 2 + h)), top = height \ 2 - Fix(s * (100 \ 2 + v)).
    const Case cases[] = {
        {"centred at 100 %", 100, 0, 0, 400, 300, 100, 100},
        {"200 %", 200, 0, 0, 400, 300, 0, 50},
        {"50 % truncates halves", 50, 11, -3, 400, 300, 145, 127},
        {"300 %, corner off the canvas", 300, -20, 10, 401, 301, -40, -30},
        {"smaller canvas", 100, 5, 5, 201, 101, -5, -5},
    };
    for (const Case& c : cases) {
        box().resize(c.width, c.height);
        control<QScrollBar>("hscCanvas").setValue(c.h);
        control<QScrollBar>("vscCanvas").setValue(c.v);
        zoom(c.percent);
        EXPECT_EQ(canvas().StageCorner(), QPoint(c.left, c.top)) << c.name;
        EXPECT_EQ(canvas().inEditBounds().Left(), c.left) << c.name;
        EXPECT_EQ(canvas().inEditBounds().Top(), c.top) << c.name;
        // Stage point (20, 20) lies inside the red square.
        const double s = c.percent / 100.0;
        EXPECT_EQ(at(c.left + int(s * 20), c.top + int(s * 20)), kRed) << c.name;
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CanvasWindowTest, StageFrameIsInvertedOnTheStagesOuterPixels) {
    build(200, 100);
    const QPoint c = canvas().StageCorner();
    ASSERT_EQ(c, QPoint(100, 100));
    const struct {
        const char* name;
        int x, y;
        QRgb colour;
    } pixels[] = {
        {"left edge", 100, 180, kBackground ^ kXorWhite},
        {"right edge", 299, 180, kBackground ^ kXorWhite},
        {"past the right edge", 300, 180, kCanvasBack},
        {"top edge", 250, 100, kBackground ^ kXorWhite},
        {"bottom edge", 250, 199, kBackground ^ kXorWhite},
        {"past the bottom edge", 250, 200, kCanvasBack},
        {"inside", 101, 180, kBackground},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.name;
}

TEST_F(CanvasWindowTest, SpriteBaseLinesAreDrawnOnlyInsideTheStage) {
    build();
    using namespace modelproject;
    ProjectContent content;
    auto sprite = Sprite(content, QStringLiteral("clip"), 100, 60);
    window->Project().colSymbol().Add(sprite);
    const std::int32_t position = window->Project().colSymbol().Count();
    struct Case {
        const char* name;
        int baseX, baseY;
        bool horizontal, vertical;
    };
    const Case cases[] = {
        {"inside", 10, 20, true, true},           {"left of the stage", -5, 20, true, false},
        {"below the stage", 10, 70, false, true}, {"on the right edge", 100, 20, true, false},
        {"on the corner", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        PropertyOf<clsPropertySprite>(sprite).baseX(c.baseX);
        PropertyOf<clsPropertySprite>(sprite).baseY(c.baseY);
        select(position, 1);
        // Stage 100 x 60 on 400 x 300: corner (150, 120). The sprite's stage keeps the main
        // background.
        ASSERT_EQ(canvas().StageCorner(), QPoint(150, 120)) << c.name;
        int cyanInRow = 0, cyanInColumn = 0;
        for (int x = 0; x < 400; ++x)
            cyanInRow += at(x, 120 + c.baseY) == (kBackground ^ kXorCyan);
        for (int y = 0; y < 300; ++y)
            cyanInColumn += at(150 + c.baseX, y) == (kBackground ^ kXorCyan);
        EXPECT_EQ(cyanInRow > 0, c.horizontal) << c.name;
        EXPECT_EQ(cyanInColumn > 0, c.vertical) << c.name;
        if (c.horizontal) {
            EXPECT_EQ(at(151, 120 + c.baseY), kBackground ^ kXorCyan) << c.name;
        }
    }
}

TEST_F(CanvasWindowTest, GridStepFollowsZoomAndStopsBelowTwoPixels) {
    window->Edit()->nGridWidth = 10;
    build(200, 100);
    control<QCheckBox>("chkGrid").setChecked(true);
    EXPECT_TRUE(control<QCheckBox>("chkGridAdsorp").isEnabled());
    struct Case {
        const char* name;
        int percent, width;
        int step; // 0: no grid
    };
    const Case cases[] = {
        {"50 %", 50, 10, 5},      {"100 %", 100, 10, 10},
        {"300 %", 300, 10, 30},   {"step of 1.5 rounds to 2", 50, 3, 2},
        {"one pixel", 100, 1, 0}, {"half a pixel", 50, 1, 0},
    };
    for (const Case& c : cases) {
        window->Edit()->nGridWidth = c.width;
        zoom(c.percent);
        const QPoint corner = canvas().StageCorner();
        const double s = c.percent / 100.0;
        // Below both squares, one pixel below a horizontal grid line.
        const int y = corner.y() + int(s * 80) + 1;
        int gridPixels = 0;
        for (int x = std::max(corner.x() + 1, 0); x < std::min(corner.x() + int(s * 200) - 1, 400);
             ++x)
            gridPixels += at(x, y) == (kBackground ^ kXorGrid);
        if (c.step == 0) {
            EXPECT_EQ(gridPixels, 0) << c.name;
            continue;
        }
        int x = corner.x() + c.step;
        while (x < 1)
            x += c.step;
        EXPECT_EQ(at(x, y), kBackground ^ kXorGrid) << c.name;
        EXPECT_EQ(at(x + 1, y), kBackground) << c.name;
        EXPECT_EQ(at(x - 1, y), kBackground) << c.name;
    }
    control<QCheckBox>("chkGrid").setChecked(false);
    EXPECT_FALSE(control<QCheckBox>("chkGridAdsorp").isEnabled());
}

TEST_F(CanvasWindowTest, ZoomReplicatesPixelsFrom100PercentAndSmoothsBelow) {
    // The background layer edited: no handles over the squares.
    build(200, 100, 3);
    // The square's corner near the canvas's centre.
    control<QScrollBar>("hscCanvas").setValue(-90);
    control<QScrollBar>("vscCanvas").setValue(-35);
    zoom(400);
    const QPoint c = canvas().StageCorner();
    ASSERT_EQ(c, QPoint(160, 90));
    // The red square's left edge at stage x 10, row 15: four canvas pixels per stage pixel.
    const int y = c.y() + 4 * 15;
    for (int x = c.x() + 4 * 8; x < c.x() + 4 * 12; ++x)
        EXPECT_EQ(at(x, y), x < c.x() + 40 ? kBackground : kRed) << x;
    // At 50 % an edge on an odd stage pixel falls inside a canvas pixel, which blends the two
    // colours.
    modelproject::ElementOf(redKey).X(11);
    canvas().ShowEditSWFBitmap(0);
    control<QScrollBar>("hscCanvas").setValue(0);
    control<QScrollBar>("vscCanvas").setValue(0);
    zoom(50);
    const QPoint half = canvas().StageCorner();
    bool blended = false;
    for (int x = half.x() + 3; x < half.x() + 8; ++x) {
        const QRgb p = at(x, half.y() + 10);
        blended = blended || (p != kBackground && p != kRed);
    }
    EXPECT_TRUE(blended);
}

TEST_F(CanvasWindowTest, OutlineUnderTheMouseIsDrawnOnceAndGoesWithIt) {
    build(200, 100);
    canvas().HitQuad = {PointF{50, 50}, PointF{90, 50}, PointF{90, 80}, PointF{50, 80}};
    window->Edit()->nHitLayer = 1;
    canvas().ShowEditSwf2();
    for (const QPoint p :
         {QPoint(50, 50), QPoint(70, 50), QPoint(90, 65), QPoint(70, 80), QPoint(50, 65)})
        EXPECT_EQ(at(p.x(), p.y()), kCanvasBack ^ kXorWhite) << p.x() << "," << p.y();
    EXPECT_EQ(at(70, 65), kCanvasBack);
    window->Edit()->nHitLayer = 0;
    canvas().ShowEditSwf2();
    EXPECT_EQ(at(70, 50), kCanvasBack);
}

// Anti-aliasing switched alone in the options: the player's quality changes, the kept movie is
// drawn again into the picture and the canvas shows it; the movie is not rebuilt.
TEST_F(CanvasWindowTest, OptionsQualityRedrawsTheKeptMovie) {
    build(200, 100, 3);
    // The margin as the canvas has it, so that only the anti-aliasing changes.
    writeIni("[Setting]\r\nflgCanvasBlank=0\r\n");
    // A turned vector square: its edges fall between pixels.
    ProjectContent content;
    const auto square = modelproject::Squares(content, 1, 600);
    window->Project().colSymbol().Add(square);
    auto& turned = modelproject::ElementOf(modelproject::AddKey(
        modelproject::AddLayer(*window->Project().colMainLayer(), square), 1, 10));
    turned.X(120);
    turned.Y(40);
    turned.Angle(30);
    canvas().ShowEditSWFBitmap(0);
    const QImage smooth = canvas().inCanvasPicture().hDC()->copy();
    ASSERT_EQ(canvas().ShockwaveFlash1().Quality(), 1);
    const auto kept = canvas().inEditPlace();
    QImage previous = smooth;
    for (const bool antiAlias : {false, true}) {
        ChooseModal<frmOption>(*window, "mnuOption", [&](frmOption& d) {
            ASSERT_EQ(d.chkCanvasAA->isChecked(), !antiAlias);
            d.chkCanvasAA->setChecked(antiAlias);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(canvas().ShockwaveFlash1().Quality(), antiAlias ? 1 : 0) << antiAlias;
        EXPECT_EQ(canvas().inEditPlace(), kept) << antiAlias;
        const QImage now = canvas().inCanvasPicture().hDC()->copy();
        ASSERT_EQ(now.size(), previous.size());
        int edge = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                edge += now.pixel(x, y) != previous.pixel(x, y);
        EXPECT_GT(edge, 0) << antiAlias;
        // Inside and outside the square nothing changes; the canvas shows the new picture.
        EXPECT_EQ(now.pixel(20, 20), previous.pixel(20, 20));
        EXPECT_EQ(now.pixel(135, 60), previous.pixel(135, 60));
        EXPECT_EQ(now.pixel(150, 80), previous.pixel(150, 80));
        const QPoint c = canvas().StageCorner();
        int shown = 0;
        for (int y = 1; y < now.height() - 1; ++y)
            for (int x = 1; x < now.width() - 1; ++x)
                shown += at(c.x() + x, c.y() + y) == (now.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(shown, (now.width() - 2) * (now.height() - 2)) << antiAlias;
        previous = now;
    }
    EXPECT_EQ(previous, smooth);
}

TEST_F(CanvasWindowTest, ZoomAndScrollNeverWriteTheMovie) {
    build(200, 100);
    ASSERT_TRUE(QFileInfo::exists(editSwf()));
    ASSERT_TRUE(QFile::remove(editSwf()));
    const QPoint before = canvas().StageCorner();
    zoom(200);
    control<QScrollBar>("hscCanvas").setValue(-30);
    control<QScrollBar>("vscCanvas").setValue(-20);
    EXPECT_NE(canvas().StageCorner(), before);
    EXPECT_FALSE(QFileInfo::exists(editSwf()));
    // The picture kept from the build is what is stretched.
    const QPoint c = canvas().StageCorner();
    EXPECT_EQ(at(c.x() + 2 * 20, c.y() + 2 * 20), kRed);
}

TEST_F(CanvasWindowTest, MarginToggleRebuildsAndKeepsTheStageInPlace) {
    build(200, 100);
    ASSERT_FALSE(item("mnuCanvasBlank").isChecked());
    const QPoint corner = canvas().StageCorner();
    item("mnuCanvasBlank").trigger();
    EXPECT_TRUE(item("mnuCanvasBlank").isChecked());
    EXPECT_EQ(window->Edit()->nCanvasBlank, 32);
    EXPECT_EQ(canvas().inCanvasPicture().BitmapInfo().bmWidth, 200 + 64);
    EXPECT_EQ(canvas().inCanvasPicture().BitmapInfo().bmHeight, 100 + 64);
    EXPECT_EQ(canvas().StageCorner(), corner);
    EXPECT_EQ(at(corner.x() + 20, corner.y() + 20), kRed);
    // The margin shows the background, outside the inverted frame.
    EXPECT_EQ(at(corner.x() - 5, corner.y() + 20), kBackground);
    EXPECT_EQ(readIni().contains("flgCanvasBlank=1"), true);
    item("mnuCanvasBlank").trigger();
    EXPECT_EQ(window->Edit()->nCanvasBlank, 0);
    EXPECT_EQ(canvas().StageCorner(), corner);
    EXPECT_EQ(at(corner.x() - 5, corner.y() + 20), kCanvasBack);
}

TEST_F(CanvasWindowTest, ScrollRangesReachPastHalfTheStage) {
    build(200, 100);
    struct Case {
        int width, height;
        int hMax, vMax;
    };
    for (const Case& c : {Case{320, 320, 160 + 768, 160 + 1024},
                          Case{201, 99, 100 + 768, 49 + 1024}, Case{1, 1, 768, 1024}}) {
        canvas().SetCanvasSize(c.width, c.height);
        zoom(2000);
        EXPECT_EQ(control<QScrollBar>("hscCanvas").minimum(), -c.hMax) << c.width;
        EXPECT_EQ(control<QScrollBar>("hscCanvas").maximum(), c.hMax) << c.width;
        EXPECT_EQ(control<QScrollBar>("vscCanvas").minimum(), -c.vMax) << c.height;
        EXPECT_EQ(control<QScrollBar>("vscCanvas").maximum(), c.vMax) << c.height;
    }
    // At 2000 % on a 320 x 320 stage the frame is 6400 pixels wide.
    canvas().SetCanvasSize(320, 320);
    control<QScrollBar>("hscCanvas").setValue(0);
    control<QScrollBar>("vscCanvas").setValue(0);
    zoom(2000);
    EXPECT_EQ(canvas().StageCorner(), QPoint(200 - 3200, 150 - 3200));
    EXPECT_TRUE(prompt.messages.empty());
}

// Each option toggles its state, shows it as the tick and writes its setting at once; the view's
// state goes to the settings at close and comes back at the next load.
TEST_F(CanvasWindowTest, OptionsTickWriteSettingsAndComeBackAfterARestart) {
    build(200, 100);
    struct Case {
        const char* item;
        const char* key;
        bool initially;
    };
    const Case cases[] = {
        {"mnuMouseSelect", "flgMouseSelect", true},
        {"mnuDispAllLine", "flgDispAllTweenLine", true},
        {"mnuCurFrameDisp", "flgCursorFrameDisp", false},
        {"mnuCanvasBlank", "flgCanvasBlank", false},
    };
    for (const Case& c : cases) {
        QAction& option = item(c.item);
        EXPECT_TRUE(option.isEnabled()) << c.item;
        EXPECT_EQ(option.isChecked(), c.initially) << c.item;
        option.trigger();
        EXPECT_EQ(option.isChecked(), !c.initially) << c.item;
        EXPECT_TRUE(readIni().contains(QByteArray(c.key) + (c.initially ? "=0" : "=1"))) << c.item;
    }
    EXPECT_FALSE(window->Edit()->blMouseSelect);
    EXPECT_FALSE(canvas().blDrawAllLine());
    EXPECT_TRUE(window->Edit()->blCursorFrameDisp);
    control<QCheckBox>("chkVisibleBackLayer").setChecked(false);
    control<QCheckBox>("chkGrid").setChecked(true);
    control<QCheckBox>("chkGridAdsorp").setChecked(true);
    control<QCheckBox>("chkEditTweenLine").setChecked(true);
    zoom(300);
    window->SaveSettings();
    window.reset();

    window = std::make_unique<frmMain>();
    window->blLoading = true;
    window->LoadSettings();
    window->blLoading = false;
    for (const Case& c : cases)
        EXPECT_EQ(item(c.item).isChecked(), !c.initially) << c.item;
    EXPECT_FALSE(canvas().blDrawAllLine());
    EXPECT_TRUE(control<QCheckBox>("chkVisibleForwardLayer").isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkVisibleBackLayer").isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkGrid").isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkGridAdsorp").isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkEditTweenLine").isChecked());
    EXPECT_EQ(canvas().inEditBounds().mode(), 1);
    EXPECT_EQ(box().BackColor(), 0xD0E0D0u);
    EXPECT_EQ(canvas().Zoom(), 3.0f);
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace

namespace {

// The handles take the size of the edited layer's symbol: kinds with a size of their own, a link
// symbol's own size unless it links a sound; other kinds get none.
TEST_F(CanvasWindowTest, HandlesTakeTheSizeOfTheEditedSymbol) {
    build(200, 100);
    using namespace modelproject;
    ProjectContent content;
    auto& layers = *window->Project().colMainLayer();
    const auto add = [&](const Symbol& symbol) {
        if (symbol->eType() != SymbolType::FrameLabel)
            window->Project().colSymbol().Add(symbol);
        auto layer = AddLayer(layers, symbol);
        // Hidden: the edit movie places nothing of it, the handles still load.
        AddKey(layer, 1, 10, false, false);
        return layers.Count();
    };
    struct Case {
        const char* name;
        std::int32_t row;
        float width, height;
        bool handles;
    };
    const Case cases[] = {
        {"bitmap", 1, 20, 20, true},
        {"sprite", add(Sprite(content, QStringLiteral("clip"), 100, 60)), 100, 60, true},
        {"link of a bitmap", add(Link(content, QStringLiteral("a.png"), QStringLiteral("a"), 3)),
         100, 100, true},
        {"link of a sound", add(Link(content, QStringLiteral("a.wav"), QStringLiteral("s"), 5)), 0,
         0, false},
        {"frame label", add(NewSymbol(SymbolType::FrameLabel)), 0, 0, false},
        {"background", 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        select(-1, c.row);
        EXPECT_EQ(canvas().inEditBounds().Width(), c.width) << c.name;
        EXPECT_EQ(canvas().inEditBounds().height(), c.height) << c.name;
        EXPECT_EQ(canvas().inEditBounds().Element() != nullptr, c.handles) << c.name;
    }
    // The filter editor keeps the handles away; the corner is then (0, 0).
    canvas().blEditBounds(false);
    canvas().ShowEditSwf();
    EXPECT_EQ(canvas().inEditBounds().Left(), 0);
    EXPECT_EQ(canvas().inEditBounds().Top(), 0);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

} // namespace
