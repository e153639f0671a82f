#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "platform/player/SwfPlayer.h"
#include "ui/main/CanvasEditing.h"
#include "ui/main/EditState.h"
#include "ui/main/canvas/TweenPointMenu.h"
#include "ui/main/canvas/clsDragMove.h"
#include "ui/main/canvas/clsEditBounds.h"
#include "ui/widgets/clsPicture.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class CanvasServices;
class PictureBox;
class QAction;
class QCheckBox;
class QComboBox;
class QScrollBar;
class clsLayerObjElement;
class clsSymbolData;
class clsFontAdmin;
class clsSWFAdmin;
class clsSWFTagPlaceObject;

// The canvas of the main window: the edit movie of the shown frame, written and drawn by a hidden
// player into an off-screen picture of stage plus margin at 1:1, and that picture shown at the
// zoom, scrolled, with stage frame, sprite base lines, grid, outline and edit handles over it.
//
// Redraw levels, cheapest last: ShowEditSWFBitmap writes the movie anew; ShowEditSWFBitmap2
// patches the edited placement in the kept movie; ShowEditSwf re-stretches the picture;
// ShowEditSwf2 redraws the overlay over the persistent picture.
//
// Canvas coordinates: a stage point (x, y) lies at (Left + zoom * x, Top + zoom * y) canvas
// pixels, (Left, Top) being the stage corner (StageCorner).
class MainCanvas : public CanvasEditing {
public:
    // The window's controls of the canvas pane, made and placed by the window.
    struct Controls {
        PictureBox* picCanvas = nullptr;
        QScrollBar* hscCanvas = nullptr;
        QScrollBar* vscCanvas = nullptr;
        QComboBox* cboCanvasScale = nullptr;
        QCheckBox* chkVisibleForwardLayer = nullptr;
        QCheckBox* chkVisibleBackLayer = nullptr;
        QCheckBox* chkGrid = nullptr;
        QCheckBox* chkGridAdsorp = nullptr;
        QCheckBox* chkEditTweenLine = nullptr;
        QAction* mnuMouseSelect = nullptr;
        QAction* mnuDispAllLine = nullptr;
        QAction* mnuCurFrameDisp = nullptr;
        QAction* mnuCanvasBlank = nullptr;
    };
    using PlaceList = vb::List<std::shared_ptr<clsSWFTagPlaceObject>>;

    // Fills the zoom box, enables the controls and connects them to the handlers below.
    MainCanvas(const Controls& controls, std::shared_ptr<EditState> edit, CanvasServices& services);
    ~MainCanvas() override;
    MainCanvas(const MainCanvas&) = delete;
    MainCanvas& operator=(const MainCanvas&) = delete;

    // ---- CanvasEditing
    void ShowEditSWFBitmap(std::int32_t frame) override;
    void ShowEditSWFBitmap2() override;
    void ShowEditSwf() override;
    void SetCanvasSize(std::int32_t width, std::int32_t height) override;
    void LoadEditSwf() override;
    void DrawFlashToPicture() override;
    void Quality(std::int32_t value) override;
    bool blDrawAllLine() const override { return inEditBounds_.blDrawAllLine(); }
    void blDrawAllLine(bool value) override { inEditBounds_.blDrawAllLine(value); }
    void chkGrid_Click() override;
    void mnuMouseSelect_Click() override;
    void mnuDispAllLine_Click() override;
    void mnuCurFrameDisp_Click() override;
    void mnuCanvasBlank_Click() override;
    void cboCanvasScale_Click() override;
    QString GetEditSwfFolder() const override;
    std::int32_t BackgroundColor() const override { return ShockwaveFlash1_.BackgroundColor(); }

    // ---- The overlay
    // Clears to the persistent picture and draws grid, the outline under the mouse and handles.
    void ShowEditSwf2();
    // The grid inside the stage frame whose corner is (left, top).
    void DrawGrid(PictureBox& box, std::int32_t left, std::int32_t top);
    // The outline of the object under the mouse, through HitQuad.
    void DrawObjectOutline();
    // Loads the edit handles for the edited layer with the stage corner and draws them.
    void ShowEditBounds(PictureBox& box, std::int32_t left, std::int32_t top);
    // The picture size of a symbol's placements, stage pixels: for the kinds that place a picture
    // (a linked sound places none); none for any other kind.
    static std::optional<QSize> PlacedSize(const std::shared_ptr<clsSymbolData>& symbol);
    // Sets a bar's value clamped to its range.
    static void SetHScrollValue(QScrollBar& bar, std::int32_t value) { SetScrollValue(bar, value); }
    static void SetVScrollValue(QScrollBar& bar, std::int32_t value) { SetScrollValue(bar, value); }

    // ---- Handlers of the view's other controls
    void chkVisibleLayer_Click();
    void chkEditTweenLine_Click();
    void scrollCanvas();

    // ---- Mouse and keyboard of picCanvas (MainCanvasMouse.cpp). Positions in canvas pixels;
    // Button 1 left, 2 right; Shift the sum of 1 Shift, 2 Ctrl, 4 Alt.
    void picCanvas_MouseDown(int Button, int Shift, float X, float Y);
    void picCanvas_MouseMove(int Button, int Shift, float X, float Y);
    void picCanvas_MouseUp(int Button, int Shift, float X, float Y);
    void picCanvas_KeyDown(int& KeyCode, int Shift);
    void picCanvas_KeyPress(int& KeyAscii);
    void picCanvas_LostFocus();
    void picCanvas_DblClick();
    // The row of the frontmost object of another layer at canvas point (x, y), 0 for none; on a
    // hit it sets nHitLayer and HitQuad.
    std::int32_t HitTestCanvasObject(float x, float y);
    // One zoom step in the direction the canvas's Tag names ("ZoomIn", "ZoomOut"), keeping the
    // stage point under the mouse in place.
    void ZoomCanvasAtCursor();
    clsDragMove& inDragMove() { return inDragMove_; }
    // The tween-point menu (none without a canvas control) and its commands.
    TweenPointMenu* mnuCanvas() const { return tweenMenu_.get(); }
    void mnuAddTweenPoint_Click();
    void mnuChangeTPType_Click();
    void mnuInputTweenPoint_Click();
    void mnuRemoveTweenPoint_Click();
    void mnuRemoveTPAll_Click();
    // The cursor number the canvas shows (clsEditBounds's numbers).
    std::int32_t CanvasCursor() const { return cursor_; }

    // ---- Settings: the zoom, the check boxes, the motion lines and the menu ticks are read at
    // the window's load (while it loads nothing redraws) and written at its close.
    void LoadSettings();
    void SaveSettings() const;

    // ---- State
    std::int32_t CanvasWidth() const { return CanvasWidth_; }
    std::int32_t CanvasHeight() const { return CanvasHeight_; }
    // Canvas pixels per stage pixel: the zoom box's item data / 100 (1 without a choice).
    float Zoom() const;
    // The stage's top-left corner on the canvas at the current zoom and scroll values.
    QPoint StageCorner() const;
    // The captured frame: stage plus margin at 1:1, the stage corner at (margin, margin); empty
    // when the size is refused.
    clsPicture& inCanvasPicture() { return inCanvasPicture_; }
    clsEditBounds& inEditBounds() { return inEditBounds_; }
    player::SwfPlayer& ShockwaveFlash1() { return ShockwaveFlash1_; }
    // The edited layer's placement in the movie built last (none when it places nothing there
    // or the build failed) and every other layer's, front to back, for click selection.
    const std::shared_ptr<clsSWFTagPlaceObject>& inEditPlace() const { return inEditPlace_; }
    const PlaceList& colEditPlace() const { return colEditPlace_; }
    // The four corners of the object under the mouse, canvas pixels (set by the mouse code).
    std::array<PointF, 4> HitQuad{};
    // False while the handles are not to be drawn (the filter editor is open).
    bool blEditBounds() const { return blEditBounds_; }
    void blEditBounds(bool value) override { blEditBounds_ = value; }

private:
    // The edit movie's path under the folder rule; the previous file, elsewhere, is deleted.
    QString editSwfPath();
    // Step 1 of the full build: the background colour.
    void setBackground();
    // A new captured picture of stage plus margin; false, and none, for a size refused.
    bool makePicture();
    void connectControls();
    void connectMouse();
    // Hovering: cursor, status text and the outline for a move without the left button.
    void hover(int shift, float x, float y);
    // The mouse left the canvas: hover state, cursor and status text are dropped.
    void leaveCanvas();
    void resetHover();
    // Shows the cursor of a hit code.
    void canvasCursor(std::int32_t code);
    // The selected key frame's element of the edited layer (none without one).
    std::shared_ptr<clsLayerObjElement> keyElement() const;
    // Runs a tween-point command on the key frame's element; records a step when it changed.
    template <typename F>
    void tweenCommand(F&& command);
    void clickSelect();
    bool tweenMode() const;
    // The project's font cache, or the canvas's own while the project has none.
    std::shared_ptr<clsFontAdmin> fontAdmin();
    void tick(QAction* item, bool checked);
    // Runs a handler step, showing the standard error box of `procedure` when it throws.
    template <typename F>
    void guarded(const QString& procedure, F&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            showError(procedure, e);
        }
    }
    static void SetScrollValue(QScrollBar& bar, std::int32_t value);
    static void showError(const QString& procedure, const std::exception& error);

    Controls c_;
    std::shared_ptr<EditState> edit_;
    CanvasServices& services_;
    std::int32_t CanvasWidth_ = 0;
    std::int32_t CanvasHeight_ = 0;
    std::unique_ptr<clsSWFAdmin> inEditSWFAdmin_;
    std::shared_ptr<clsFontAdmin> ownFonts_;
    std::shared_ptr<clsSWFTagPlaceObject> inEditPlace_;
    PlaceList colEditPlace_;
    clsPicture inCanvasPicture_;
    clsEditBounds inEditBounds_;
    player::SwfPlayer ShockwaveFlash1_;
    bool blEditBounds_ = true;
    clsDragMove inDragMove_;
    std::unique_ptr<TweenPointMenu> tweenMenu_;
    std::int32_t cursor_ = clsEditBounds::CursorDefault;
    // The last mouse position reported on the canvas, pixels.
    QPointF mouse_;
    // Set while the scroll ranges change: the bars' notifications do not redraw.
    bool settingRange_ = false;
    // The controls' connections end with it.
    std::unique_ptr<QObject> context_;
};
