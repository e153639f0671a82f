// The canvas's mouse and keyboard: handle drags of the selected element, panning, zooming at the
// cursor, hovering with cursor, status text and the outline of another layer's object, click
// selection, and the tween-point menu with its commands.
#include "core/HandlerFailure.h"
#include "core/mdlMainGeometry.h"
#include "core/vb/convert.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "ui/main/CanvasServices.h"
#include "ui/main/canvas/EditCursors.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/main/canvas/TweenPointCommands.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>

namespace {

// Key codes and shift states as the canvas's notifications give them.
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyEsc = 27;
// Shift states are compared as whole values, not bits: 2 is Ctrl alone, 4 Alt alone and 6 is 2 +
// 4, Ctrl and Alt together. Any other combination, such as Shift (1) with Ctrl, matches none of
// these.
constexpr int kShiftCtrl = 2;
constexpr int kShiftAlt = 4;
constexpr int kShiftCtrlAlt = 6;
// Press and release test the button for equality. The move handler tests the left bit, so a move
// with the left and another button still counts as a left-button move.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// These tags are held in the canvas's Tag. An Alt press sets one, ZoomCanvasAtCursor reads it, and
// every left-button release clears it.
const QString kZoomIn = QStringLiteral("ZoomIn");
const QString kZoomOut = QStringLiteral("ZoomOut");

// A mouse position in whole pixels.
std::int32_t whole(float value) {
    // Mouse positions go through vb::CLng, the same conversion the scroll arithmetic below uses,
    // so hit codes and drag origins round alike.
    return vb::CLng(double(value));
}

// The key frame at a 1-based index; none past the layer's key frames.
std::shared_ptr<clsLayerObject> keyAt(const clsLayer& layer, std::int32_t index) {
    // A selection index of 0 or below, or one past the last key frame, gives null, so every caller
    // tests the result before using it.
    if (index < 1 || index > layer.ObjectCount())
        return nullptr;
    return layer.Object(index);
}

} // namespace

// Without a canvas control nothing is connected and tweenMenu_ stays null, which is why the
// right-button and menu code test it. Every connection is tied to context_, so each one ends when
// that object is destroyed.
void MainCanvas::connectMouse() {
    PictureBox* box = c_.picCanvas;
    if (!box)
        return;
    QObject* context = context_.get();
    QObject::connect(box, &PictureBox::MouseDown, context,
                     [this](int b, int s, float x, float y) { picCanvas_MouseDown(b, s, x, y); });
    QObject::connect(box, &PictureBox::MouseMove, context,
                     [this](int b, int s, float x, float y) { picCanvas_MouseMove(b, s, x, y); });
    QObject::connect(box, &PictureBox::MouseUp, context,
                     [this](int b, int s, float x, float y) { picCanvas_MouseUp(b, s, x, y); });
    QObject::connect(box, &PictureBox::KeyDown, context,
                     [this](int& code, int shift) { picCanvas_KeyDown(code, shift); });
    QObject::connect(box, &PictureBox::KeyPress, context,
                     [this](int& ascii) { picCanvas_KeyPress(ascii); });
    QObject::connect(box, &PictureBox::LostFocus, context, [this] { picCanvas_LostFocus(); });
    QObject::connect(box, &PictureBox::MouseLeave, context, [this] { leaveCanvas(); });
    QObject::connect(box, &PictureBox::DblClick, context, [this] { picCanvas_DblClick(); });
    // Strong focus lets the box receive the key events and the LostFocus notification connected
    // above.
    box->setFocusPolicy(Qt::StrongFocus);

    tweenMenu_ = std::make_unique<TweenPointMenu>(box);
    // Each menu action runs its handler inside HandlerFailure::Guarded and also inside guarded,
    // which shows the error box under the shared procedure name when the handler throws.
    const auto command = [this, context](QAction* action, void (MainCanvas::*handler)()) {
        QObject::connect(action, &QAction::triggered, context,
                         HandlerFailure::Guarded([this, handler] {
                             guarded(QStringLiteral("Private Sub mnuCanvas_Click()"),
                                     [this, handler] { (this->*handler)(); });
                         }));
    };
    command(tweenMenu_->mnuAddTweenPoint(), &MainCanvas::mnuAddTweenPoint_Click);
    command(tweenMenu_->mnuChangeTPType(), &MainCanvas::mnuChangeTPType_Click);
    command(tweenMenu_->mnuInputTweenPoint(), &MainCanvas::mnuInputTweenPoint_Click);
    command(tweenMenu_->mnuRemoveTweenPoint(), &MainCanvas::mnuRemoveTweenPoint_Click);
    command(tweenMenu_->mnuRemoveTPAll(), &MainCanvas::mnuRemoveTPAll_Click);
}

bool MainCanvas::tweenMode() const {
    return c_.chkEditTweenLine && c_.chkEditTweenLine->isChecked();
}

// MousePointer turns a hit code into a cursor number. The custom number leaves the box's cursor as
// it is here, but cursor_ records the number in every case, and the move handler reads it to
// decide on panning.
void MainCanvas::canvasCursor(std::int32_t code) {
    const std::int32_t number = inEditBounds_.MousePointer(code, c_.picCanvas);
    if (number != clsEditBounds::CursorCustom && c_.picCanvas)
        c_.picCanvas->setCursor(CursorShapeOf(number));
    cursor_ = number;
}

// The key frame is taken from the handles' edit layer, not from the services' edit layer, so it is
// the element the handles were loaded for.
std::shared_ptr<clsLayerObjElement> MainCanvas::keyElement() const {
    const auto& layer = inEditBounds_.EditLayer();
    const auto key = layer ? keyAt(*layer, layer->SelectIndex()) : nullptr;
    return key ? key->Element() : nullptr;
}

// ---- Presses, moves and releases

void MainCanvas::picCanvas_MouseDown(int Button, int Shift, float X, float Y) {
    // The position is stored before any other test, so ZoomCanvasAtCursor always measures from the
    // latest reported point.
    mouse_ = QPointF(X, Y);
    if (!c_.picCanvas)
        return;
    guarded(QStringLiteral("Private Sub picCanvas_MouseDown()"), [&] {
        // A right press during a drag is ignored. Otherwise the hit code under the mouse chooses
        // the tween-point items, and the menu pops up only when Prepare reports something to show.
        if (Button == kRightButton) {
            if (inEditBounds_.DragStatus() != 0)
                return;
            const std::int32_t code = inEditBounds_.CkBounds(whole(X), whole(Y));
            const TweenMenuItems items = TweenMenuFor(
                code, tweenMode(), inEditBounds_.Element().get(), inEditBounds_.TweenNum());
            if (tweenMenu_ && tweenMenu_->Prepare(items))
                tweenMenu_->mnuCanvas()->popup(
                    c_.picCanvas->mapToGlobal(QPoint(whole(X), whole(Y))));
            return;
        }
        if (Button != kLeftButton)
            return;
        // Alt with the left button zooms in, and Ctrl+Alt zooms out, one step at the cursor.
        if (Shift == kShiftAlt || Shift == kShiftCtrlAlt) {
            c_.picCanvas->Tag = Shift == kShiftAlt ? kZoomIn : kZoomOut;
            ZoomCanvasAtCursor();
            return;
        }
        // Without both an edit layer and an element there are no handles, so the code is forced to
        // 0. A Ctrl press yields code 14 only in tween mode.
        const bool handles = inEditBounds_.EditLayer() && inEditBounds_.Element();
        std::int32_t code = 0;
        if (Shift == kShiftCtrl)
            code = tweenMode() && handles ? 14 : 0;
        else
            code = inEditBounds_.CkBounds(whole(X), whole(Y));
        if (!handles)
            code = 0;
        // DragStatus is also set when the code is 0; that clears any previous drag state.
        inEditBounds_.DragStatus(code);
        if (code != 0) {
            canvasCursor(code);
            inEditBounds_.InitDragPoint(X, Y);
            // The fixed-ratio flag is copied from the element at the start, so a change to it
            // during the drag has no effect until the next press.
            inEditBounds_.blFixedRatio(inEditBounds_.Element()->chkFixedRatio());
        } else if (Shift != 0 || edit_->nHitLayer == 0) {
            // A plain press on another layer's object starts nothing: the release selects it.
            inDragMove_.PolX(true);
            // These record the press point, the zoom and the current scroll values; DragMove later
            // computes new scroll values from them.
            inDragMove_.PolY(true);
            inDragMove_.CellcX(Zoom());
            inDragMove_.CellcY(Zoom());
            inDragMove_.DragX(whole(X));
            inDragMove_.DragY(whole(Y));
            inDragMove_.X(c_.hscCanvas ? c_.hscCanvas->value() : 0);
            inDragMove_.Y(c_.vscCanvas ? c_.vscCanvas->value() : 0);
        }
    });
}

void MainCanvas::picCanvas_MouseMove(int Button, int Shift, float X, float Y) {
    mouse_ = QPointF(X, Y);
    if (!c_.picCanvas)
        return;
    guarded(QStringLiteral("Private Sub picCanvas_MouseMove()"), [&] {
        // Any move without the left button is hover, including moves while other buttons are held.
        if (!(Button & kLeftButton)) {
            hover(Shift, X, Y);
            return;
        }
        if (inEditBounds_.DragStatus() != 0) {
            // The grid width is passed only when both the grid and its adsorption are checked; 0
            // means no snapping.
            const bool snap = c_.chkGrid && c_.chkGrid->isChecked() && c_.chkGridAdsorp &&
                              c_.chkGridAdsorp->isChecked();
            // The captured picture stays as it is; only the handles move.
            inEditBounds_.MoveDragPoint(X, Y, Zoom(), Shift, snap ? edit_->nGridWidth : 0);
            ShowEditSwf2();
            return;
        }
        // Panning needs a plain drag away from other layers' objects, or a Ctrl drag. The default
        // cursor is also required, so a press on a handle shown by hover never pans.
        const bool pans = (Shift == 0 && edit_->nHitLayer == 0) || Shift == kShiftCtrl;
        if (cursor_ != clsEditBounds::CursorDefault || !pans)
            return;
        std::int32_t h = c_.hscCanvas ? c_.hscCanvas->value() : 0;
        std::int32_t v = c_.vscCanvas ? c_.vscCanvas->value() : 0;
        // DragMove writes the new scroll values into h and v through their references.
        inDragMove_.DragMove(whole(X), whole(Y), h, v);
        // Both values first, then one redraw.
        settingRange_ = true;
        if (c_.hscCanvas)
            SetHScrollValue(*c_.hscCanvas, h);
        if (c_.vscCanvas)
            SetVScrollValue(*c_.vscCanvas, v);
        settingRange_ = false;
        ShowEditSwf();
    });
}

void MainCanvas::picCanvas_MouseUp(int Button, int Shift, float X, float Y) {
    mouse_ = QPointF(X, Y);
    // Only left-button releases are handled. The tag is cleared after guarded returns, so it is
    // cleared even when the handler fails.
    if (Button != kLeftButton || !c_.picCanvas)
        return;
    guarded(QStringLiteral("Private Sub picCanvas_MouseUp()"), [&] {
        if (inEditBounds_.DragStatus() != 0) {
            // The key frame changes only when CkUpDate reports a change. Then the element is
            // written back, the placement shown, the movie patched and one undo step recorded.
            if (inEditBounds_.CkUpDate()) {
                if (const auto element = keyElement()) {
                    inEditBounds_.ElementCopyTo(*element);
                    services_.ShowElementPlacement(*element);
                    ShowEditSWFBitmap2();
                    services_.AddUndoRedoData(1, QString());
                }
            }
            // The drag ends whether or not anything changed. Hover with no modifiers then restores
            // the cursor and status text for the release point.
            inEditBounds_.DragStatus(0);
            hover(0, X, Y);
        } else if (Shift == 0 && edit_->nHitLayer != 0 && HitTestCanvasObject(X, Y) != 0) {
            clickSelect();
        }
    });
    c_.picCanvas->Tag.clear();
}

// The chosen key frame is the first whose end frame is at or after the shown frame. For example,
// with key frames ending at 5, 12 and 20 and shown frame 8, index 2 is selected.
void MainCanvas::clickSelect() {
    const auto layers = services_.ColEditLayer();
    const std::int32_t row = edit_->nHitLayer;
    if (!layers || row < 1 || row > layers->Count())
        return;
    const auto& layer = layers->Item(row);
    std::int32_t shown = edit_->nSelFrame;
    // When the cursor frame is not displayed, the shown frame is the start of the edited layer's
    // selected key frame, not nSelFrame.
    if (!edit_->blCursorFrameDisp) {
        const auto edited = services_.EditLayer();
        if (const auto key = edited ? keyAt(*edited, edited->SelectIndex()) : nullptr)
            shown = key->StartFrame();
    }
    std::int32_t index = 0;
    for (std::int32_t i = 1; i <= layer->ObjectCount() && index == 0; ++i)
        if (layer->Object(i)->endFrame() >= shown)
            index = i;
    // A layer that ends before the shown frame has no key frame to select.
    if (index == 0)
        return;
    layer->SelectIndex(index);
    services_.SelectLayers(row, 0, 1);
    // nHitLayer is cleared, so the outline is gone after the selection.
    edit_->nHitLayer = 0;
    QScrollBar* table = services_.vscDataTbl();
    // The data table is scrolled only when the layer row expands. A row above the top is put at
    // the top. A row below the bottom is put at the bottom: with a page step of 10 and Row 25 the
    // value becomes 16, showing rows 16 to 25.
    if (!table || !layer->Expand(0))
        return;
    if (row < edit_->nTopLayer)
        table->setValue(layer->Row());
    else if (row > edit_->nBottomLayer)
        table->setValue(layer->Row() - table->pageStep() + 1);
}

// ---- Hovering

void MainCanvas::leaveCanvas() {
    // LostFocus drops the hit layer or local status with at most one redraw; code 0 then gives the
    // default cursor.
    picCanvas_LostFocus();
    canvasCursor(0);
    services_.SetStatusText(QString());
}

void MainCanvas::hover(int shift, float x, float y) {
    // A point outside the client rectangle, the right and bottom edges included, is handled as
    // leaving the canvas.
    const QRect client = c_.picCanvas->ClientRect();
    if (x < 0 || x >= client.width() || y < 0 || y >= client.height()) {
        leaveCanvas();
        return;
    }
    // The hit layer is cleared on every hover that stays inside, so the outline shows only if this
    // hover hits again. During a drag nothing else is done.
    edit_->nHitLayer = 0;
    if (inEditBounds_.DragStatus() != 0)
        return;
    // With Ctrl, Alt or Ctrl+Alt held, tween mode or an already default cursor leaves everything
    // as it is. Otherwise the cursor and status text are reset.
    if (shift == kShiftCtrl || shift == kShiftAlt || shift == kShiftCtrlAlt) {
        if (tweenMode() || cursor_ == clsEditBounds::CursorDefault)
            return;
        canvasCursor(0);
        services_.SetStatusText(QString());
        ShowEditSwf2();
        return;
    }
    const std::int32_t code = inEditBounds_.CkBounds(whole(x), whole(y));
    canvasCursor(code);
    // The status names the hit layer's row, with an empty name when nHitLayer is out of range.
    const auto hitText = [this] {
        const auto layers = services_.ColEditLayer();
        const std::int32_t row = edit_->nHitLayer;
        const QString name = layers && row >= 1 && row <= layers->Count()
                                 ? layers->Item(row)->LayerNameView()
                                 : QString();
        return QStringLiteral("選択：") + name + QStringLiteral(" (Ctrl：キャンバス移動)");
    };
    QString text;
    if (tweenMode()) {
        // The longer text with the double-click hint appears only when TweenNum names an existing
        // point. That is the same case in which a double-click with status 12 changes the point's
        // type.
        if (code == 12) {
            const auto& element = inEditBounds_.Element();
            const std::int32_t n = inEditBounds_.TweenNum();
            text = !element || n < 1 || n > element->tpCount()
                       ? QStringLiteral("移動")
                       : QStringLiteral("移動 (ダブルクリック：直線/曲線)");
        } else if (code == 13) {
            text = QStringLiteral("ダブルクリック：移動点追加");
        } else {
            if (code == 0)
                HitTestCanvasObject(x, y);
            text = edit_->nHitLayer != 0 ? hitText() : QStringLiteral("Ctrl：全体移動");
        }
    } else if (code == 0) {
        if (HitTestCanvasObject(x, y) != 0)
            text = hitText();
    } else if (code == 1) {
        text = QStringLiteral("移動 (Ctrl：キャンバス移動)");
    } else if (code == 10) {
        text = QStringLiteral("制御点移動");
    } else if (code == 11) {
        text = QStringLiteral("回転");
    } else if (code >= 2 && code <= 9) {
        text = QStringLiteral("拡大/縮小 (Alt：制御点基準)");
    }
    // The overlay is redrawn on every hover, so the outline and handles follow the mouse.
    services_.SetStatusText(text);
    ShowEditSwf2();
}

// Nothing is redrawn when there is no local status to drop.
void MainCanvas::resetHover() {
    if (inEditBounds_.LocalStatus() == 0)
        return;
    inEditBounds_.LocalStatus(0);
    canvasCursor(0);
    ShowEditSwf2();
}

void MainCanvas::picCanvas_KeyDown(int& KeyCode, int Shift) {
    if (inEditBounds_.DragStatus() != 0)
        return;
    // The Ctrl key's own press arrives with the Ctrl state. In tween mode it sets status 14, the
    // code a Ctrl press would give, so the cursor shows it before the press; it does so only once
    // while it is held.
    if (KeyCode == kKeyControl && Shift == kShiftCtrl) {
        if (!tweenMode()) {
            resetHover();
        } else if (inEditBounds_.EditLayer() && inEditBounds_.LocalStatus() != 14) {
            // A press now moves the element with all its tween points.
            inEditBounds_.LocalStatus(14);
            canvasCursor(14);
            ShowEditSwf2();
        }
    } else if ((Shift == kShiftAlt || Shift == kShiftCtrlAlt) &&
               (KeyCode == kKeyAlt || KeyCode == kKeyShift)) {
        // Pressing Alt or Shift while Alt is held drops the hover state.
        resetHover();
    }
}

void MainCanvas::picCanvas_KeyPress(int& KeyAscii) {
    // Esc does nothing outside a drag.
    if (KeyAscii != kKeyEsc || inEditBounds_.DragStatus() == 0)
        return;
    // The drag is dropped: the redraw loads the handles from the unchanged key frame.
    inEditBounds_.DragStatus(0);
    inEditBounds_.LocalStatus(0);
    ShowEditSwf();
}

void MainCanvas::picCanvas_LostFocus() {
    // When a hit layer is set, only it is cleared and the local status is kept; either way there
    // is a single redraw.
    if (edit_->nHitLayer != 0) {
        edit_->nHitLayer = 0;
        ShowEditSwf2();
    } else if (inEditBounds_.LocalStatus() != 0) {
        inEditBounds_.LocalStatus(0);
        ShowEditSwf2();
    }
}

// ---- Other layers' objects under the mouse

std::int32_t MainCanvas::HitTestCanvasObject(float x, float y) {
    const auto edited = services_.EditLayer();
    const auto layers = services_.ColEditLayer();
    // Without an edited layer, layers or mouse selection, nHitLayer is cleared. A miss in the loop
    // below leaves it unchanged.
    if (!edited || !layers || !edit_->blMouseSelect) {
        edit_->nHitLayer = 0;
        return 0;
    }
    const QPoint corner = StageCorner();
    const auto editedKey = keyAt(*edited, edited->SelectIndex());
    const float s = Zoom();
    // The placements are tested front to back, and the first quad that holds the point wins.
    for (const auto& place : colEditPlace_) {
        // The movie was built before the latest edits: rows and key frames may be gone.
        const std::int32_t row = place->LayerIndex();
        if (row < 1 || row > layers->Count())
            continue;
        const auto& layer = layers->Item(row);
        const auto key = keyAt(*layer, place->ObjIndex());
        if (!key)
            continue;
        // Same-key-frame selection keeps only key frames starting where the edited key frame
        // starts; with no edited key frame, none pass.
        if (edit_->blSameKeyFrameSelect &&
            (!editedKey || key->StartFrame() != editedKey->StartFrame()))
            continue;
        const auto& symbol = layer->SymbolData();
        // A kind with no placed size is tested as a 0 by 0 quad.
        const QSize size = PlacedSize(symbol).value_or(QSize(0, 0));
        float bx = 0;
        float by = 0;
        if (const clsPropertySprite* base = clsEditBounds::BaseSprite(symbol)) {
            bx = float(base->baseX());
            by = float(base->baseY());
        }
        std::array<PointF, 4> corners{};
        PointF origin;
        PointF handle;
        // Control point and translation are in twips, 20 per pixel, so TranslateX 200 is 10 stage
        // pixels. The sprite's base point is added to the control point. The corners come out in
        // canvas pixels at zoom s from the stage corner.
        mdlMain::GetTransformedCorners(
            float(size.width()), float(size.height()), place->ScaleX(), place->ScaleY(),
            place->Rotate(), place->SkewX(), place->SkewY(), float(place->CtrlX()) / 20.0f + bx,
            float(place->CtrlY()) / 20.0f + by, float(place->TranslateX()) / 20.0f,
            float(place->TranslateY()) / 20.0f, corners, origin, handle, s,
            POINT{corner.x(), corner.y()});
        const bool scaled = place->ScaleX() != 0 || place->ScaleY() != 0;
        if (mdlMain::IsPointInQuad(corners, x, y, scaled)) {
            HitQuad = corners;
            edit_->nHitLayer = row;
            return row;
        }
    }
    return 0;
}

// ---- Zoom at the cursor

void MainCanvas::ZoomCanvasAtCursor() {
    QComboBox* zoom = c_.cboCanvasScale;
    // Without a zoom choice, or at either end of the list, nothing changes.
    if (!zoom || !c_.picCanvas || zoom->currentIndex() < 0)
        return;
    const QString& tag = c_.picCanvas->Tag;
    const int index = zoom->currentIndex();
    int next = index;
    if (tag == kZoomIn && index + 1 < zoom->count())
        next = index + 1;
    else if (tag == kZoomOut && index > 0)
        next = index - 1;
    if (next == index)
        return;
    const double data = zoom->itemData(index).toInt();
    const double s = data / 100.0;
    const double s2 = zoom->itemData(next).toInt() / 100.0;
    const QRect client = c_.picCanvas->ClientRect();
    // The cursor's offset from the canvas centre in stage pixels.
    const std::int32_t dx = vb::CLng((mouse_.x() - client.width() / 2) * (100.0 / data));
    const std::int32_t dy = vb::CLng((mouse_.y() - client.height() / 2) * (100.0 / data));
    const float k = float((s2 - s) / s2);
    // Both values are set without redrawing. cboCanvasScale_Click then applies the new index and
    // draws once.
    settingRange_ = true;
    if (c_.hscCanvas)
        SetHScrollValue(*c_.hscCanvas,
                        vb::CLng(double(c_.hscCanvas->value()) + vb::CLng(double(k) * dx)));
    if (c_.vscCanvas)
        SetVScrollValue(*c_.vscCanvas,
                        vb::CLng(double(c_.vscCanvas->value()) + vb::CLng(double(k) * dy)));
    settingRange_ = false;
    zoom->setCurrentIndex(next);
    cboCanvasScale_Click();
}

// ---- Tween points

void MainCanvas::picCanvas_DblClick() {
    if (!c_.picCanvas)
        return;
    guarded(QStringLiteral("Private Sub picCanvas_DblClick()"), [this] {
        const auto layer = services_.EditLayer();
        const auto key = layer ? keyAt(*layer, layer->SelectIndex()) : nullptr;
        // The tween branch needs a selected key frame with a tween that is not the layer's last
        // key frame. A double-click there never zooms, even for statuses without a command.
        if (tweenMode() && key && key->blTween() && layer->SelectIndex() < layer->ObjectCount()) {
            const auto& element = inEditBounds_.Element();
            const std::int32_t n = inEditBounds_.TweenNum();
            switch (inEditBounds_.LocalStatus()) {
            case 12:
                if (element && n >= 1 && n <= element->tpCount())
                    mnuChangeTPType_Click();
                break;
            case 13:
                mnuAddTweenPoint_Click();
                break;
            case 0:
                // With status 0, a point is added only while the element has none.
                if (element && element->tpCount() == 0)
                    mnuAddTweenPoint_Click();
                break;
            default:
                break;
            }
            return;
        }
        QString& tag = c_.picCanvas->Tag;
        // Outside the tween branch a pending zoom tag zooms one more step and is then cleared.
        if (tag == kZoomIn || tag == kZoomOut) {
            ZoomCanvasAtCursor();
            tag.clear();
        }
    });
}

template <typename F>
void MainCanvas::tweenCommand(F&& command) {
    // The command runs on the key frame's element while the handles hold their own copy, and both
    // must exist. The overlay is redrawn after every run, but an undo step is recorded only when
    // the command reports a change.
    const auto element = keyElement();
    if (!element || !inEditBounds_.Element())
        return;
    const bool changed = command(*element);
    ShowEditSwf2();
    if (changed)
        services_.AddUndoRedoData(1, QString());
}

void MainCanvas::mnuAddTweenPoint_Click() {
    // AddTweenPoint receives the zoom box's percent, or 100 when nothing is chosen.
    const std::int32_t percent = c_.cboCanvasScale && c_.cboCanvasScale->currentIndex() >= 0
                                     ? c_.cboCanvasScale->currentData().toInt()
                                     : 100;
    tweenCommand([&](clsLayerObjElement& key) {
        return TweenPointCommands::AddTweenPoint(inEditBounds_, key, percent);
    });
}

void MainCanvas::mnuChangeTPType_Click() {
    tweenCommand([&](clsLayerObjElement& key) {
        return TweenPointCommands::ChangeTPType(inEditBounds_, key);
    });
}

void MainCanvas::mnuInputTweenPoint_Click() {
    tweenCommand([&](clsLayerObjElement& key) {
        // The input box starts with the position of the point TweenNum names.
        const auto& point = inEditBounds_.Element()->TweenPoint(inEditBounds_.TweenNum());
        const auto typed = services_.InputXY(PointF{point->X(), point->Y()});
        return TweenPointCommands::InputTweenPoint(inEditBounds_, key, typed);
    });
}

void MainCanvas::mnuRemoveTweenPoint_Click() {
    tweenCommand([&](clsLayerObjElement& key) {
        return TweenPointCommands::RemoveTweenPoint(inEditBounds_, key);
    });
}

void MainCanvas::mnuRemoveTPAll_Click() {
    // Without points nothing happens, not even a redraw.
    if (!inEditBounds_.Element() || inEditBounds_.Element()->tpCount() == 0)
        return;
    tweenCommand([&](clsLayerObjElement& key) {
        return TweenPointCommands::RemoveTPAll(inEditBounds_, key);
    });
}
