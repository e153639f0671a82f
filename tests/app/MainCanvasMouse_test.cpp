// The canvas's mouse and keyboard in the real window: handle drags with their undo steps,
// panning, zooming at the cursor, hovering, click selection and the tween-point commands. Every
// event goes through send(), with its button, the buttons held and the modifiers as the platform
// delivers them to the canvas.
#include "app/MainTimeline.h"
#include "app/StatusBoxTarget.h"
#include "model/elements/clsTweenPointData.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/CanvasWindow.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/TimelineEditor.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using namespace modelproject;

constexpr std::int32_t kCursorDefault = clsEditBounds::CursorDefault;
constexpr std::int32_t kCursorSizeAll = clsEditBounds::CursorSizeAll;

struct Geometry {
    float x, y, scaleX, scaleY, angle;
};

// The window's key-frame panels, recording what the element panel is given to show.
class RecordingPanels : public KeyFramePanels {
public:
    explicit RecordingPanels(std::shared_ptr<KeyFramePanels> panels) : p_(std::move(panels)) {}
    std::vector<Geometry> placements;

    void ShowEditFrame() override { p_->ShowEditFrame(); }
    void SetSelFrame(std::int32_t which, std::int32_t frame) override {
        p_->SetSelFrame(which, frame);
    }
    void ShowSpriteTree() override { p_->ShowSpriteTree(); }
    void LoadFramePanels() override { p_->LoadFramePanels(); }
    void UnloadFramePanels() override { p_->UnloadFramePanels(); }
    QWidget* FramehWnd(FramePanel panel) override { return p_->FramehWnd(panel); }
    void FrameCaption(FramePanel panel, const QString& text) override {
        p_->FrameCaption(panel, text);
    }
    std::int32_t BorderTop() const override { return p_->BorderTop(); }
    void Resize(FramePanel panel, std::int32_t height) override { p_->Resize(panel, height); }
    std::int32_t WholeHeight() const override { return p_->WholeHeight(); }
    void AddFrameToolTips(ToolTipWindow& tips) override { p_->AddFrameToolTips(tips); }
    bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) override {
        return p_->NumTextBox_Validate(panel, box);
    }
    void ShowElementPlacement(const clsLayerObjElement& e) override {
        placements.push_back({e.X(), e.Y(), e.ScaleX(), e.ScaleY(), e.Angle()});
        p_->ShowElementPlacement(e);
    }
    void EraseEasingClipboard() override { p_->EraseEasingClipboard(); }
    ScriptTarget* PanelScript(FramePanel panel) override { return p_->PanelScript(panel); }
    std::optional<std::int32_t> BackGroundBarsColor() const override {
        return p_->BackGroundBarsColor();
    }

private:
    std::shared_ptr<KeyFramePanels> p_;
};

class CanvasMouseTest : public CanvasWindowTest {
protected:
    // The one routine every test event goes through.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, box().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&box(), &event);
    }
    void press(QPointF at, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, at, b, b, m);
    }
    void drag(QPointF at, Qt::KeyboardModifiers m = {}) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
    }
    void release(QPointF at, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton) {
        send(QEvent::MouseButtonRelease, at, b, Qt::NoButton, m);
    }
    void hover(QPointF at, Qt::KeyboardModifiers m = {}) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, m);
    }
    // Press, release, the second press as a double click, release.
    void doubleClick(QPointF at) {
        press(at);
        release(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, {});
        release(at);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(&box(), &event);
    }
    // A whole drag from `from` to `to` through its midpoint.
    void dragFromTo(QPointF from, QPointF to, Qt::KeyboardModifiers m = {}) {
        press(from, m);
        drag((from + to) / 2, m);
        drag(to, m);
        release(to, m);
    }

    // Puts a recorder in front of the window's key-frame panels.
    RecordingPanels& recordPanels() {
        auto recorder = std::make_shared<RecordingPanels>(window->Seams().panels);
        window->Seams().panels = recorder;
        return *recorder;
    }
    clsUndoRedo& history() { return *window->m_cUndoRedo(); }
    QString status() { return window->StatusBox().Text(); }
    clsEditBounds& bounds() { return canvas().inEditBounds(); }
    // The element of a row's selected key frame as the window holds it now.
    clsLayerObjElement& shownElement(std::int32_t row) {
        const auto& layer = window->ColEditLayer()->Item(row);
        return *layer->Object(layer->SelectIndex())->Element();
    }

    // The red square: 20 x 20 with its registration point at its centre, stage (20, 20), so
    // that at 100 % it covers canvas (110..130, 110..130) with the control point at (120, 120).
    void buildCentred() {
        build(200, 100);
        centreRed();
    }
    // Puts the red square back there, with an easing set, and records that as a step.
    void centreRed(bool fixedRatio = false) {
        clsLayerObjElement& e = shownElement(1);
        e.chkFixedRatio(fixedRatio);
        e.OffsetX(10);
        e.OffsetY(10);
        e.X(20);
        e.Y(20);
        e.ScaleX(1);
        e.ScaleY(1);
        e.Angle(0);
        e.Edging(30);
        select(-1, 1);
        window->AddUndoRedoData(1, QString());
    }
};

void expectGeometry(const clsLayerObjElement& e, const Geometry& g, const char* name) {
    EXPECT_NEAR(e.X(), g.x, 0.01) << name;
    EXPECT_NEAR(e.Y(), g.y, 0.01) << name;
    EXPECT_NEAR(e.ScaleX(), g.scaleX, 0.001) << name;
    EXPECT_NEAR(e.ScaleY(), g.scaleY, 0.001) << name;
    EXPECT_NEAR(e.Angle(), g.angle, 0.01) << name;
}

TEST_F(CanvasMouseTest, HandleDragsWriteTheKeyFrameOnceWithOneUndoStep) {
    buildCentred();
    // The press plain, the moves and the release with the modifiers.
    struct Case {
        const char* name;
        QPointF from, to;
        Qt::KeyboardModifiers modifiers;
        bool snap, fixedRatio;
        Geometry expected;
    };
    const Case cases[] = {
        {"body", {115, 125}, {130, 132}, {}, false, false, {35, 27, 1, 1, 0}},
        {"body with Shift keeps the larger axis",
         {115, 125},
         {130, 128},
         Qt::ShiftModifier,
         false,
         false,
         {35, 20, 1, 1, 0}},
        {"body snapped to the grid", {115, 125}, {131, 126}, {}, true, false, {40, 20, 1, 1, 0}},
        {"body, grid shown without snapping",
         {115, 125},
         {131, 126},
         {},
         false,
         false,
         {36, 21, 1, 1, 0}},
        {"body beyond the canvas", {115, 125}, {-85, 425}, {}, false, false, {-180, 320, 1, 1, 0}},
        {"bottom-right corner", {130, 130}, {140, 150}, {}, false, false, {25, 30, 1.5, 2, 0}},
        {"bottom-right corner, fixed ratio",
         {130, 130},
         {140, 150},
         {},
         false,
         true,
         {30, 30, 2, 2, 0}},
        {"bottom-right corner about the control point",
         {130, 130},
         {140, 150},
         Qt::AltModifier,
         false,
         false,
         {20, 20, 2, 3, 0}},
        {"right edge", {130, 120}, {150, 120}, {}, false, false, {30, 20, 2, 1, 0}},
    };
    ASSERT_TRUE(window->Seams().panels);
    RecordingPanels& panels = recordPanels();
    std::size_t shown = 0;
    for (const Case& c : cases) {
        // The grid stays shown; snapping follows the case.
        control<QCheckBox>("chkGrid").setChecked(true);
        control<QCheckBox>("chkGridAdsorp").setChecked(c.snap);
        centreRed(c.fixedRatio);
        const std::int32_t before = history().Count();
        press(c.from);
        drag((c.from + c.to) / 2, c.modifiers);
        drag(c.to, c.modifiers);
        release(c.to, c.modifiers);
        expectGeometry(shownElement(1), c.expected, c.name);
        ASSERT_EQ(panels.placements.size(), ++shown) << c.name;
        const Geometry& g = panels.placements.back();
        expectGeometry(shownElement(1), {g.x, g.y, g.scaleX, g.scaleY, g.angle}, c.name);
        EXPECT_EQ(shownElement(1).Edging(), 30) << c.name << ": what the handles do not edit";
        EXPECT_EQ(history().Count(), before + 1) << c.name;
        EXPECT_EQ(history().Tag(), QString()) << c.name;
        EXPECT_EQ(bounds().DragStatus(), 0) << c.name;
        // The shell's undo gives the element of before the drag back.
        window->mnuUndoRedo_Click(0);
        expectGeometry(shownElement(1), {20, 20, 1, 1, 0}, c.name);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CanvasMouseTest, ControlPointAndRotationHandleDrags) {
    buildCentred();
    const PointF ctrl = bounds().ptCtrl();
    const PointF rotate = bounds().ptRotate();
    ASSERT_EQ(QPointF(ctrl.x, ctrl.y), QPointF(120, 120));
    // The rotation handle lies above the control point; a quarter turn to its right.
    dragFromTo({rotate.x, rotate.y}, {ctrl.x + 30, ctrl.y});
    EXPECT_NEAR(shownElement(1).Angle(), 90, 0.01);
    // The control point moves the registration point and keeps the picture in place.
    centreRed();
    dragFromTo({120, 120}, {125, 120});
    EXPECT_NEAR(shownElement(1).X(), 25, 0.01);
    EXPECT_NEAR(shownElement(1).OffsetX(), 15, 0.01);
}

TEST_F(CanvasMouseTest, ReleaseAtTheStartAndEscRecordNothing) {
    buildCentred();
    ASSERT_TRUE(window->Seams().panels);
    const RecordingPanels& panels = recordPanels();
    const std::int32_t before = history().Count();
    ASSERT_TRUE(QFile::remove(editSwf()));
    // Out and back: the copy equals the start.
    press({115, 125});
    drag({140, 140});
    drag({115, 125});
    release({115, 125});
    EXPECT_EQ(history().Count(), before);
    EXPECT_FALSE(QFileInfo::exists(editSwf())) << "the edit movie is not written";

    press({115, 125});
    drag({140, 140});
    key(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
    EXPECT_EQ(bounds().DragStatus(), 0);
    EXPECT_NEAR(bounds().X(), 20, 0.01) << "the handles went back to the key frame";
    drag({150, 150});
    release({150, 150});
    EXPECT_EQ(history().Count(), before);
    expectGeometry(shownElement(1), {20, 20, 1, 1, 0}, "after Esc");
    EXPECT_TRUE(panels.placements.empty()) << "the element panel is not written";
}

TEST_F(CanvasMouseTest, PanningFollowsTheMouseAtTheZoomWithinTheBars) {
    build(200, 100);
    auto& h = control<QScrollBar>("hscCanvas");
    auto& v = control<QScrollBar>("vscCanvas");
    struct Case {
        const char* name;
        int percent;
        QPointF from, to;
        Qt::KeyboardModifiers modifiers;
        int h, v;
    };
    const Case cases[] = {
        {"empty canvas at 100 %", 100, {350, 250}, {310, 230}, {}, 40, 20},
        {"at 200 % half as far", 200, {350, 250}, {310, 270}, {}, 20, -10},
        {"Ctrl over the edited object", 100, {120, 120}, {130, 125}, Qt::ControlModifier, -10, -5},
        {"Ctrl over another object", 100, {150, 140}, {140, 140}, Qt::ControlModifier, 10, 0},
        {"to the bars' ends", 50, {10, 10}, {1000, -1000}, {}, h.minimum(), v.maximum()},
    };
    for (const Case& c : cases) {
        h.setValue(0);
        v.setValue(0);
        zoom(c.percent);
        dragFromTo(c.from, c.to, c.modifiers);
        EXPECT_EQ(h.value(), c.h) << c.name;
        EXPECT_EQ(v.value(), c.v) << c.name;
    }
    // A plain press on another layer's object does not pan: the release selects it.
    h.setValue(0);
    v.setValue(0);
    zoom(100);
    hover({150, 140});
    ASSERT_EQ(window->Edit()->nHitLayer, 2);
    press({150, 140});
    drag({100, 100});
    EXPECT_EQ(h.value(), 0);
    EXPECT_EQ(v.value(), 0);
}

TEST_F(CanvasMouseTest, AltAndCtrlAltZoomKeepTheStagePointUnderTheCursor) {
    build(200, 100);
    auto& scale = control<QComboBox>("cboCanvasScale");
    const auto stagePoint = [this](QPointF p) {
        const QPoint c = canvas().StageCorner();
        return (p - QPointF(c)) / canvas().Zoom();
    };
    struct Case {
        const char* name;
        int percent;
        Qt::KeyboardModifiers modifiers;
        QPointF at;
        int after;
    };
    const Case cases[] = {
        {"in", 100, Qt::AltModifier, {300, 200}, 200},
        {"out", 200, Qt::AltModifier | Qt::ControlModifier, {250, 120}, 100},
        {"in near the edge", 300, Qt::AltModifier, {390, 290}, 400},
        {"nothing beyond the last", 2000, Qt::AltModifier, {300, 200}, 2000},
        {"nothing before the first", 50, Qt::AltModifier | Qt::ControlModifier, {300, 200}, 50},
    };
    for (const Case& c : cases) {
        control<QScrollBar>("hscCanvas").setValue(0);
        control<QScrollBar>("vscCanvas").setValue(0);
        zoom(c.percent);
        const QPointF before = stagePoint(c.at);
        press(c.at, c.modifiers);
        EXPECT_EQ(box().Tag, c.modifiers & Qt::ControlModifier ? "ZoomOut" : "ZoomIn") << c.name;
        release(c.at, c.modifiers);
        EXPECT_EQ(box().Tag, QString()) << c.name;
        EXPECT_EQ(scale.currentData().toInt(), c.after) << c.name;
        const QPointF after = stagePoint(c.at);
        EXPECT_NEAR(after.x(), before.x(), 1.0) << c.name;
        EXPECT_NEAR(after.y(), before.y(), 1.0) << c.name;
    }
    // The bars stop the view: the stage point then moves.
    control<QScrollBar>("hscCanvas").setValue(control<QScrollBar>("hscCanvas").maximum());
    zoom(100);
    press({399, 150}, Qt::AltModifier);
    release({399, 150}, Qt::AltModifier);
    EXPECT_EQ(control<QScrollBar>("hscCanvas").value(), control<QScrollBar>("hscCanvas").maximum());
    EXPECT_EQ(scale.currentData().toInt(), 200);
}

TEST_F(CanvasMouseTest, HoveringShowsCursorStatusAndTheOutline) {
    buildCentred();
    const QString blue = window->ColEditLayer()->Item(2)->LayerNameView();
    const QString onBlue =
        QStringLiteral("選択：") + blue + QStringLiteral(" (Ctrl：キャンバス移動)");
    const PointF rotate = bounds().ptRotate();
    struct Case {
        const char* name;
        bool tweenMode;
        QPointF at;
        QString status;
        std::int32_t cursor;
        std::int32_t hitLayer;
    };
    const Case cases[] = {
        {"body",
         false,
         {115, 125},
         QStringLiteral("移動 (Ctrl：キャンバス移動)"),
         kCursorSizeAll,
         0},
        {"corner",
         false,
         {130, 130},
         QStringLiteral("拡大/縮小 (Alt：制御点基準)"),
         clsEditBounds::CursorSizeNWSE,
         0},
        {"edge",
         false,
         {130, 120},
         QStringLiteral("拡大/縮小 (Alt：制御点基準)"),
         clsEditBounds::CursorSizeWE,
         0},
        {"control point",
         false,
         {120, 120},
         QStringLiteral("制御点移動"),
         clsEditBounds::CursorCustom,
         0},
        {"rotation handle",
         false,
         {rotate.x, rotate.y},
         QStringLiteral("回転"),
         clsEditBounds::CursorCustom,
         0},
        {"another layer's object", false, {150, 140}, onBlue, kCursorDefault, 2},
        {"nothing", false, {350, 250}, QString(), kCursorDefault, 0},
        {"tween mode: another layer's object", true, {150, 140}, onBlue, kCursorDefault, 2},
        {"tween mode: nothing",
         true,
         {350, 250},
         QStringLiteral("Ctrl：全体移動"),
         kCursorDefault,
         0},
    };
    for (const Case& c : cases) {
        control<QCheckBox>("chkEditTweenLine").setChecked(c.tweenMode);
        hover(c.at);
        EXPECT_EQ(status(), c.status) << c.name;
        EXPECT_EQ(canvas().CanvasCursor(), c.cursor) << c.name;
        EXPECT_EQ(window->Edit()->nHitLayer, c.hitLayer) << c.name;
    }
    // The outline of the object under the mouse: blue's corners, 20 x 20 from (140, 130).
    hover({150, 140});
    EXPECT_EQ(QPointF(canvas().HitQuad[0].x, canvas().HitQuad[0].y), QPointF(140, 130));
    EXPECT_EQ(QPointF(canvas().HitQuad[2].x, canvas().HitQuad[2].y), QPointF(160, 150));
    EXPECT_EQ(at(150, 130), kBlue ^ 0xFFFFFF);
    // Leaving the canvas, by a move past its edge or by the leave notification.
    control<QCheckBox>("chkEditTweenLine").setChecked(false);
    for (const bool notified : {false, true}) {
        hover({150, 140});
        ASSERT_FALSE(status().isEmpty());
        if (notified) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&box(), &leave);
        } else {
            hover({400, 150});
        }
        EXPECT_EQ(status(), QString()) << notified;
        EXPECT_EQ(window->Edit()->nHitLayer, 0) << notified;
        EXPECT_EQ(at(150, 130), kBlue) << notified;
    }
}

TEST_F(CanvasMouseTest, CtrlAndAltClearOrArmTheHoverCode) {
    buildCentred();
    // Outside tween-point mode Ctrl drops the handle cursor.
    hover({115, 125});
    ASSERT_EQ(bounds().LocalStatus(), 1);
    key(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(bounds().LocalStatus(), 0);
    EXPECT_EQ(canvas().CanvasCursor(), kCursorDefault);
    // Alt too.
    hover({130, 130});
    ASSERT_EQ(bounds().LocalStatus(), 4);
    key(Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(bounds().LocalStatus(), 0);
    // A move with Ctrl held clears cursor and status.
    hover({115, 125});
    hover({115, 125}, Qt::ControlModifier);
    EXPECT_EQ(canvas().CanvasCursor(), kCursorDefault);
    EXPECT_EQ(status(), QString());
    // In tween-point mode Ctrl arms the move of all points; the next plain move looks again.
    control<QCheckBox>("chkEditTweenLine").setChecked(true);
    hover({350, 250});
    key(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(bounds().LocalStatus(), 14);
    EXPECT_EQ(canvas().CanvasCursor(), kCursorSizeAll);
    hover({350, 250});
    EXPECT_EQ(bounds().LocalStatus(), 0);
    EXPECT_EQ(canvas().CanvasCursor(), kCursorDefault);
}

TEST_F(CanvasMouseTest, ClickSelectsTheFrontObjectOfAnotherLayer) {
    build(200, 100);
    // Blue over red's lower right quarter; the background layer edited.
    ElementOf(blueKey).X(20);
    ElementOf(blueKey).Y(20);
    select(-1, 3);
    struct Case {
        const char* name;
        QPointF at;
        std::int32_t row;
    };
    const Case cases[] = {
        {"the overlap: the row in front", {125, 125}, 1},
        {"blue alone", {135, 135}, 2},
        {"nothing", {350, 250}, 3},
    };
    for (const Case& c : cases) {
        select(-1, 3);
        hover(c.at);
        press(c.at);
        release(c.at);
        EXPECT_EQ(window->Edit()->nSelLayer, c.row) << c.name;
        EXPECT_EQ(window->EditLayer(), window->ColEditLayer()->Item(c.row)) << c.name;
    }
    // Shift, Ctrl or Alt never select.
    select(-1, 3);
    hover({135, 135});
    press({135, 135}, Qt::ShiftModifier);
    release({135, 135}, Qt::ShiftModifier);
    EXPECT_EQ(window->Edit()->nSelLayer, 3);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CanvasMouseTest, ClickSelectionOptionsAndLimits) {
    build(200, 100);
    AddKey(redLayer, 11, 10);
    blueKey->DispCount(20);
    std::int32_t row = 1, key = 2;
    window->SetLayers(-1, row, key);
    const auto clickBlue = [this] {
        hover({150, 140});
        const std::int32_t hit = window->Edit()->nHitLayer;
        press({150, 140});
        release({150, 140});
        return hit;
    };
    // Red's second key frame starts at 11; blue's starts at 1.
    window->Edit()->blSameKeyFrameSelect = true;
    EXPECT_EQ(clickBlue(), 0) << "another start is neither outlined nor selectable";
    EXPECT_EQ(window->Edit()->nSelLayer, 1);
    window->Edit()->blSameKeyFrameSelect = false;
    EXPECT_EQ(clickBlue(), 2);
    EXPECT_EQ(window->Edit()->nSelLayer, 2);
    EXPECT_EQ(window->EditLayer()->SelectIndex(), 1);

    // The option of the canvas's menu off: nothing is hit.
    window->SetLayers(-1, row = 1, key = 2);
    window->Edit()->blMouseSelect = false;
    EXPECT_EQ(clickBlue(), 0);
    window->Edit()->blMouseSelect = true;

    // A placement scaled to 0 both ways is never hit.
    ElementOf(blueKey).ScaleX(0);
    ElementOf(blueKey).ScaleY(0);
    window->SetLayers(-1, row = 1, key = 2);
    EXPECT_EQ(clickBlue(), 0);
    EXPECT_EQ(window->Edit()->nSelLayer, 1);
    EXPECT_TRUE(prompt.messages.empty());
}

// The movie's placements outlive edits until the next build: rows and key frames they name may
// be gone, and the hit layer may end before the shown frame by the time of the release.
TEST_F(CanvasMouseTest, ClickSelectionSkipsWhatIsGone) {
    build(200, 100);
    AddKey(redLayer, 11, 10);
    blueKey->DispCount(20);
    std::int32_t row = 1, key = 2;
    window->SetLayers(-1, row, key);
    hover({150, 140});
    ASSERT_EQ(window->Edit()->nHitLayer, 2);
    press({150, 140});
    blueKey->DispCount(5);
    release({150, 140});
    EXPECT_EQ(window->Edit()->nSelLayer, 1) << "no key frame of blue reaches frame 11";

    // Blue's placement at frame 11 comes from its second key frame, removed afterwards.
    blueKey->DispCount(10);
    const auto secondBlue = [this] {
        const Key k = AddKey(blueLayer, 11, 10);
        ElementOf(k).X(40);
        ElementOf(k).Y(30);
    };
    secondBlue();
    window->SetLayers(-1, row = 1, key = 2);
    hover({150, 140});
    ASSERT_EQ(window->Edit()->nHitLayer, 2);
    blueLayer->Remove(2);
    hover({150, 140});
    EXPECT_EQ(window->Edit()->nHitLayer, 0) << "blue's key frame is gone";

    secondBlue();
    window->SetLayers(-1, row = 1, key = 2);
    hover({150, 140});
    ASSERT_EQ(window->Edit()->nHitLayer, 2);
    window->ColEditLayer()->Remove(3);
    window->ColEditLayer()->Remove(2);
    hover({150, 140});
    EXPECT_EQ(window->Edit()->nHitLayer, 0) << "blue's row is gone";
    EXPECT_TRUE(prompt.messages.empty());
}

// A button's placement is measured from its up state's base point when that is a sprite; a
// button whose up state is gone has nothing to hit and faults nothing.
TEST_F(CanvasMouseTest, ButtonPlacementsHitFromTheUpStatesBasePoint) {
    build(200, 100);
    ProjectContent content;
    const Symbol up = Sprite(content, QStringLiteral("up"), 20, 20);
    PropertyOf<clsPropertySprite>(up).baseX(10);
    PropertyOf<clsPropertySprite>(up).baseY(10);
    const Symbol button = Button(content, up);
    for (const auto& symbol : content.colSymbol)
        window->Project().colSymbol().Add(symbol);
    blueLayer->SymbolData(button);
    select(-1, 1);
    // Blue's place (40, 30) less the base point: canvas 130..150, 120..140.
    hover({136, 126});
    EXPECT_EQ(window->Edit()->nHitLayer, 2);
    hover({155, 145});
    EXPECT_EQ(window->Edit()->nHitLayer, 0);
    PropertyOf<clsPropertyButton>(button).UpSymbol(nullptr);
    for (const QPointF p : {QPointF(136, 126), QPointF(150, 140)}) {
        hover(p);
        EXPECT_EQ(window->Edit()->nHitLayer, 0);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CanvasMouseTest, ClickSelectionScrollsTheLayerTableToTheRow) {
    build(200, 100);
    select(-1, 3);
    QScrollBar& table = window->Timeline().Editor().vscDataTbl();
    // Scrolled down as far as a taller timeline would let it.
    table.setMaximum(3);
    table.setValue(3);
    ASSERT_EQ(window->Edit()->nTopLayer, 3);
    hover({120, 120});
    press({120, 120});
    release({120, 120});
    EXPECT_EQ(window->Edit()->nSelLayer, 1);
    EXPECT_EQ(table.value(), 1);
}

TEST_F(CanvasMouseTest, ClickSelectionInACollapsedFolderDoesNotScroll) {
    build(200, 100);
    // Red, a collapsed folder holding blue, the background layer.
    auto& layers = *window->ColEditLayer();
    layers.Remove(3);
    layers.Remove(2);
    const auto folder = Folder(layers, 1);
    dynamic_cast<clsLayerFolder&>(*folder->Object(1)->Object()).Expand(false);
    layers.Add(blueLayer);
    PutInFolder(blueLayer, folder);
    layers.Add(backLayer);
    select(-1, 4);
    QScrollBar& table = window->Timeline().Editor().vscDataTbl();
    // Scrolled down as far as a taller timeline would let it.
    table.setMaximum(3);
    table.setValue(3);
    ASSERT_EQ(window->Edit()->nTopLayer, 4);
    hover({150, 140});
    press({150, 140});
    release({150, 140});
    EXPECT_EQ(window->Edit()->nSelLayer, 3);
    EXPECT_EQ(window->EditLayer(), blueLayer);
    EXPECT_EQ(table.value(), 3);
}

class TweenPointTest : public CanvasMouseTest {
protected:
    // Red tweens from stage (20, 20) to (100, 20): its path runs on the canvas from (120, 120)
    // to (200, 120); tween-point mode on.
    void SetUp() override {
        CanvasMouseTest::SetUp();
        build(200, 100);
        redKey->blTween(true);
        next = AddKey(redLayer, 11, 10);
        ElementOf(next).OffsetX(10);
        ElementOf(next).OffsetY(10);
        ElementOf(next).X(100);
        ElementOf(next).Y(20);
        centreRed();
        control<QCheckBox>("chkEditTweenLine").setChecked(true);
    }
    clsLayerObjElement& red() { return shownElement(1); }
    QMenu& menu() { return *canvas().mnuCanvas()->mnuCanvas(); }
    // The captions of the items a right click at `at` offers; none when no menu opens.
    QStringList offered(QPointF at) {
        menu().hide();
        hover(at);
        press(at, {}, Qt::RightButton);
        release(at, {}, Qt::RightButton);
        QStringList captions;
        if (!menu().isVisible())
            return captions;
        for (QAction* action : menu().actions())
            if (action->isVisible())
                captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }
    // Right click at `at` and the item named `name`.
    void command(QPointF at, const char* name) {
        ASSERT_FALSE(offered(at).isEmpty()) << name;
        QAction* item = menu().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        menu().hide();
        item->trigger();
    }
    Key next;
};

TEST_F(TweenPointTest, MenuItemsByHitCode) {
    const QStringList add{QStringLiteral("移動点追加(&A)")};
    EXPECT_EQ(offered({350, 250}), add) << "empty canvas, no points yet";
    EXPECT_EQ(offered({160, 120}), add) << "the path line";
    EXPECT_EQ(offered({120, 120}), QStringList()) << "the path's start";
    EXPECT_EQ(offered({200, 120}), add) << "the path's end counts as the last segment";
    command({160, 120}, "mnuAddTweenPoint");
    ASSERT_EQ(red().tpCount(), 1);
    const QStringList point{QStringLiteral("曲線ポイントにする"), QStringLiteral("座標値入力(&I)"),
                            QStringLiteral("-"), QStringLiteral("移動点削除(&D)"),
                            QStringLiteral("全ての移動点を削除(&C)")};
    EXPECT_EQ(offered({160, 120}), point) << "a straight point";
    EXPECT_EQ(offered({350, 250}), QStringList()) << "empty canvas once points exist";
    red().TweenPoint(1)->PointType(clsTweenPointData::Control);
    select(-1, 1);
    EXPECT_EQ(offered({160, 120}).value(0), QStringLiteral("直線ポイントにする"))
        << "a curve point";
    // Outside tween-point mode there is no menu.
    control<QCheckBox>("chkEditTweenLine").setChecked(false);
    EXPECT_EQ(offered({140, 120}), QStringList());
    menu().hide();
}

TEST_F(TweenPointTest, CommandsChangeTheKeyFrameWithOneStepEach) {
    red().Edging(40);
    select(-1, 1);
    window->AddUndoRedoData(1, QString());
    const auto points = [this] {
        QList<QPointF> list;
        for (std::int32_t i = 1; i <= red().tpCount(); ++i)
            list << QPointF(red().TweenPoint(i)->X(), red().TweenPoint(i)->Y());
        return list;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        QList<QPointF> points;
        std::int32_t steps;
    };
    const Step steps[] = {
        {"add on the only segment appends",
         [&] {
             command({160, 120}, "mnuAddTweenPoint");
         },
         {{60, 20}},
         1},
        {"add on the first segment inserts before its end",
         [&] {
             command({140, 120}, "mnuAddTweenPoint");
         },
         {{40, 20}, {60, 20}},
         1},
        {"change type",
         [&] {
             command({140, 120}, "mnuChangeTPType");
         },
         {{40, 20}, {60, 20}},
         1},
        {"remove one",
         [&] {
             command({140, 120}, "mnuRemoveTweenPoint");
         },
         {{60, 20}},
         1},
        {"remove all",
         [&] {
             command({160, 120}, "mnuRemoveTPAll");
         },
         {},
         1},
        {"remove all without points", [&] { canvas().mnuRemoveTPAll_Click(); }, {}, 0},
    };
    for (const Step& step : steps) {
        const std::int32_t before = history().Count();
        step.act();
        EXPECT_EQ(points(), step.points) << step.name;
        EXPECT_EQ(history().Count(), before + step.steps) << step.name;
        EXPECT_EQ(history().Tag(), QString()) << step.name;
        EXPECT_EQ(red().Edging(), 40) << step.name;
        EXPECT_EQ(bounds().LocalStatus(), 0) << step.name;
    }
    // The type was toggled on the point that was removed afterwards; toggle it on the kept one.
    command({160, 120}, "mnuAddTweenPoint");
    command({160, 120}, "mnuChangeTPType");
    EXPECT_EQ(red().TweenPoint(1)->PointType(), clsTweenPointData::Control);
    // The shell's undo takes the change back.
    window->mnuUndoRedo_Click(0);
    EXPECT_EQ(red().TweenPoint(1)->PointType(), clsTweenPointData::OnPath);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(TweenPointTest, DoubleClicksAddAndRetypePoints) {
    doubleClick({160, 120});
    ASSERT_EQ(red().tpCount(), 1);
    EXPECT_EQ(QPointF(red().TweenPoint(1)->X(), red().TweenPoint(1)->Y()), QPointF(60, 20));
    doubleClick({160, 120});
    EXPECT_EQ(red().tpCount(), 1);
    EXPECT_EQ(red().TweenPoint(1)->PointType(), clsTweenPointData::Control);
    doubleClick({120, 120});
    EXPECT_EQ(red().tpCount(), 1) << "the path's start is no tween point";
    EXPECT_EQ(red().TweenPoint(1)->PointType(), clsTweenPointData::Control);

    // Not tweened, or the layer's last key frame: no points.
    const struct {
        const char* name;
        std::int32_t key;
        bool tween;
    } cases[] = {{"not tweened", 1, false}, {"last key frame", 2, true}};
    for (const auto& c : cases) {
        std::int32_t row = 1, key = c.key;
        for (const Key& k : {redKey, next})
            ElementOf(k).Cleartp();
        redLayer->Object(c.key)->blTween(c.tween);
        window->SetLayers(-1, row, key);
        const std::int32_t before = history().Count();
        const std::int32_t points = shownElement(1).tpCount();
        doubleClick({350, 250});
        doubleClick({160, 120});
        EXPECT_EQ(shownElement(1).tpCount(), points) << c.name;
        EXPECT_EQ(history().Count(), before) << c.name;
    }
}

TEST_F(TweenPointTest, CoordinateInputTakesOkOnlyForChangedValues) {
    command({160, 120}, "mnuAddTweenPoint");
    struct Case {
        const char* name;
        QString x, y;
        bool ok;
        QPointF point;
        std::int32_t steps;
    };
    const Case cases[] = {
        {"OK with new values", "-12.5", "33", true, {-12.5, 33}, 1},
        {"OK unchanged", "-12.5", "33", true, {-12.5, 33}, 0},
        {"Cancel", "70", "80", false, {-12.5, 33}, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t before = history().Count();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmInputXY*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_TRUE(window->blShowModal);
            dialog->txtX->setText(c.x);
            dialog->txtY->setText(c.y);
            QTest::mouseClick(c.ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        // The point is found where it now lies.
        const QPointF p =
            QPointF(100, 100) + QPointF(red().TweenPoint(1)->X(), red().TweenPoint(1)->Y());
        command(p, "mnuInputTweenPoint");
        EXPECT_TRUE(shown) << c.name;
        EXPECT_FALSE(window->blShowModal) << c.name;
        EXPECT_EQ(QPointF(red().TweenPoint(1)->X(), red().TweenPoint(1)->Y()), c.point) << c.name;
        EXPECT_EQ(history().Count(), before + c.steps) << c.name;
    }
}

TEST_F(TweenPointTest, HoveringThePathTellsWhatAClickDoes) {
    command({160, 120}, "mnuAddTweenPoint");
    struct Case {
        const char* name;
        QPointF at;
        QString status;
        std::int32_t cursor;
    };
    const Case cases[] = {
        {"a tween point",
         {160, 120},
         QStringLiteral("移動 (ダブルクリック：直線/曲線)"),
         clsEditBounds::CursorCustom},
        {"the path's start", {120, 120}, QStringLiteral("移動"), clsEditBounds::CursorCustom},
        {"a segment",
         {140, 120},
         QStringLiteral("ダブルクリック：移動点追加"),
         clsEditBounds::CursorCustom},
        {"nothing", {350, 250}, QStringLiteral("Ctrl：全体移動"), kCursorDefault},
    };
    for (const Case& c : cases) {
        hover(c.at);
        EXPECT_EQ(status(), c.status) << c.name;
        EXPECT_EQ(canvas().CanvasCursor(), c.cursor) << c.name;
    }
}

TEST_F(TweenPointTest, CtrlDragMovesTheElementWithAllItsPoints) {
    command({160, 120}, "mnuAddTweenPoint");
    const std::int32_t before = history().Count();
    dragFromTo({350, 250}, {360, 255}, Qt::ControlModifier);
    EXPECT_NEAR(red().X(), 30, 0.01);
    EXPECT_NEAR(red().Y(), 25, 0.01);
    ASSERT_EQ(red().tpCount(), 1);
    EXPECT_EQ(QPointF(red().TweenPoint(1)->X(), red().TweenPoint(1)->Y()), QPointF(70, 25));
    EXPECT_EQ(history().Count(), before + 1);
}

} // namespace
