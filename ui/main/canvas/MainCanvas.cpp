// The canvas: its controls and settings, the canvas size and the two builds of the edit movie.
// The view and the overlay drawn from the captured picture are in MainCanvasView.cpp.
#include "ui/main/canvas/MainCanvas.h"

#include "core/HandlerFailure.h"
#include "core/StageSize.h"
#include "core/WholeFile.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "generate/mdlSWFAuthoringLayers.h"
#include "generate/mdlSWFAuthoringPlace.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/filters/clsFilterData.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "platform/player/SwfReader.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "ui/main/CanvasServices.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <exception>

namespace {

// The zoom box's items: percent.
constexpr std::int32_t kZooms[] = {50, 100, 200, 300, 400, 500, 1000, 1500, 2000};
// Canvas back colours (red in the low byte): normal, and in tween-point mode.
constexpr std::uint32_t kBackColor = 0xE0E0E0;
constexpr std::uint32_t kTweenBackColor = 0xD0E0D0;
// How far the view's centre may move beyond half the stage, stage pixels.
constexpr std::int64_t kScrollReachX = 768;
constexpr std::int64_t kScrollReachY = 1024;

// Narrows a 64-bit result to the 32-bit range by clamping, so an extreme stage size saturates at
// the int limits instead of wrapping to a value of the opposite sign.
std::int32_t clampToInt(std::int64_t value) {
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// A range -(size \ 2) - reach .. size \ 2 + reach, set without redrawing.
void setScrollRange(QScrollBar* bar, std::int32_t size, std::int64_t reach) {
    if (!bar)
        return;
    // For example, a stage 550 wide with the reach 768 gives half 275 and a range of -1043..1043.
    const std::int64_t half = std::int64_t(size) / 2;
    bar->setRange(clampToInt(-half - reach), clampToInt(half + reach));
}

} // namespace

// The zoom box and the check boxes are filled with their signals blocked, and connectControls runs
// last. None of these initial values can reach a handler before the edit state and the controls
// are all set up.
MainCanvas::MainCanvas(const Controls& controls, std::shared_ptr<EditState> edit,
                       CanvasServices& services)
    : c_(controls), edit_(std::move(edit)), services_(services),
      context_(std::make_unique<QObject>()) {
    if (QComboBox* zoom = c_.cboCanvasScale) {
        const QSignalBlocker block(zoom);
        zoom->clear();
        for (const std::int32_t percent : kZooms)
            zoom->addItem(QString::number(percent) + u'%', percent);
        // Index 1 is the 100% entry of kZooms.
        zoom->setCurrentIndex(1);
    }
    if (c_.picCanvas) {
        c_.picCanvas->ScaleMode(PictureBox::ScaleModes::Pixels);
        c_.picCanvas->BackColor(kBackColor);
    }
    // What the settings say when none are stored; the load step reads them.
    const auto initial = [](QCheckBox* box, bool on) {
        if (box) {
            const QSignalBlocker block(box);
            box->setChecked(on);
        }
    };
    initial(c_.chkVisibleForwardLayer, true);
    initial(c_.chkVisibleBackLayer, true);
    initial(c_.chkGrid, false);
    initial(c_.chkGridAdsorp, false);
    initial(c_.chkEditTweenLine, false);
    // The flag is set before the menu tick below reads it back.
    inEditBounds_.blDrawAllLine(true);
    tick(c_.mnuMouseSelect, edit_->blMouseSelect);
    tick(c_.mnuDispAllLine, inEditBounds_.blDrawAllLine());
    tick(c_.mnuCurFrameDisp, edit_->blCursorFrameDisp);
    tick(c_.mnuCanvasBlank, edit_->nCanvasBlank != 0);
    connectControls();
}

MainCanvas::~MainCanvas() = default;

// Any item is made checkable here, so menu items need no checkable flag of their own; a null item
// is skipped.
void MainCanvas::tick(QAction* item, bool checked) {
    if (!item)
        return;
    item->setCheckable(true);
    item->setChecked(checked);
}

void MainCanvas::connectControls() {
    QObject* context = context_.get();
    for (QWidget* control : std::initializer_list<QWidget*>{
             c_.cboCanvasScale, c_.hscCanvas, c_.vscCanvas, c_.chkVisibleForwardLayer,
             c_.chkVisibleBackLayer, c_.chkGrid, c_.chkEditTweenLine})
        if (control)
            control->setEnabled(true);
    // Grid snapping can be ticked only while the grid is shown; chkGrid_Click keeps this after
    // each toggle.
    if (c_.chkGridAdsorp && c_.chkGrid)
        c_.chkGridAdsorp->setEnabled(c_.chkGrid->isChecked());
    if (c_.cboCanvasScale)
        QObject::connect(c_.cboCanvasScale, &QComboBox::activated, context,
                         [this] { cboCanvasScale_Click(); });
    // Both bars redraw the view on every value change. SetCanvasSize raises settingRange_ so that
    // a value clamped by a new range does not redraw.
    for (QScrollBar* bar : {c_.hscCanvas, c_.vscCanvas})
        if (bar) {
            bar->setPageStep(16);
            QObject::connect(bar, &QScrollBar::valueChanged, context, [this] { scrollCanvas(); });
        }
    for (QCheckBox* box : {c_.chkVisibleForwardLayer, c_.chkVisibleBackLayer})
        if (box)
            QObject::connect(box, &QCheckBox::toggled, context,
                             [this] { chkVisibleLayer_Click(); });
    if (c_.chkGrid)
        QObject::connect(c_.chkGrid, &QCheckBox::toggled, context, [this] { chkGrid_Click(); });
    if (c_.chkEditTweenLine)
        QObject::connect(c_.chkEditTweenLine, &QCheckBox::toggled, context,
                         [this] { chkEditTweenLine_Click(); });
    // Wires one menu item to a member handler. The item is enabled, and its trigger runs the
    // handler inside HandlerFailure::Guarded and guarded.
    const auto item = [this, context](QAction* action, void (MainCanvas::*handler)()) {
        if (!action)
            return;
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, context,
                         HandlerFailure::Guarded([this, action, handler] {
                             // A checkable item has ticked itself: the handler toggles from the
                             // state before.
                             if (action->isCheckable())
                                 action->setChecked(!action->isChecked());
                             // All four canvas menu items report under this one procedure name.
                             guarded(QStringLiteral("Private Sub mnuCanvasContect_Click()"),
                                     [this, handler] { (this->*handler)(); });
                         }));
    };
    item(c_.mnuMouseSelect, &MainCanvas::mnuMouseSelect_Click);
    item(c_.mnuDispAllLine, &MainCanvas::mnuDispAllLine_Click);
    item(c_.mnuCurFrameDisp, &MainCanvas::mnuCurFrameDisp_Click);
    item(c_.mnuCanvasBlank, &MainCanvas::mnuCanvasBlank_Click);
    connectMouse();
}

// Converts the standard exception into the VB error form tagged with the procedure, then shows it
// through the prompt module.
void MainCanvas::showError(const QString& procedure, const std::exception& error) {
    prompt::ShowError(procedure, vb::AsVbError(error, procedure));
}

// ---- Settings

void MainCanvas::LoadSettings() {
    // A stored scale that is not one of the zoom items falls back to the 100% item.
    if (QComboBox* zoom = c_.cboCanvasScale) {
        const int index = zoom->findData(mdlMain::GetCanvasScale());
        zoom->setCurrentIndex(index >= 0 ? index : zoom->findData(100));
    }
    // Signals are not blocked here, unlike in the constructor. Each box that changes runs its
    // handler, and those handlers draw only while services_.blLoading() is false.
    const auto set = [](QCheckBox* box, bool on) {
        if (box)
            box->setChecked(on);
    };
    set(c_.chkVisibleForwardLayer, mdlMain::GetFlgForwardLayerVisible());
    set(c_.chkVisibleBackLayer, mdlMain::GetFlgBackLayerVisible());
    set(c_.chkGrid, mdlMain::GetFlgGridVisible());
    set(c_.chkGridAdsorp, mdlMain::GetFlgGridAdsorp());
    set(c_.chkEditTweenLine, mdlMain::GetFlgEditTweenLine());
    inEditBounds_.blDrawAllLine(mdlMain::GetFlgDispAllTweenLine());
    tick(c_.mnuMouseSelect, mdlMain::GetFlgMouseSelect());
    tick(c_.mnuDispAllLine, inEditBounds_.blDrawAllLine());
    tick(c_.mnuCurFrameDisp, mdlMain::GetFlgCursorFrameDisp());
    tick(c_.mnuCanvasBlank, mdlMain::GetFlgCanvasBlank());
}

void MainCanvas::SaveSettings() const {
    // The scale is stored as the item's data, the percent, and only while an item is selected.
    if (c_.cboCanvasScale && c_.cboCanvasScale->currentIndex() >= 0)
        mdlMain::SaveCanvasScale(c_.cboCanvasScale->currentData().toInt());
    const auto checked = [](const QCheckBox* box) { return box && box->isChecked(); };
    mdlMain::SaveFlgForwardLayerVisible(checked(c_.chkVisibleForwardLayer));
    mdlMain::SaveFlgBackLayerVisible(checked(c_.chkVisibleBackLayer));
    mdlMain::SaveFlgGridVisible(checked(c_.chkGrid));
    mdlMain::SaveFlgGridAdsorp(checked(c_.chkGridAdsorp));
    mdlMain::SaveFlgEditTweenLine(checked(c_.chkEditTweenLine));
    mdlMain::SaveFlgDispAllTweenLine(inEditBounds_.blDrawAllLine());
    mdlMain::SaveFlgMouseSelect(edit_->blMouseSelect);
    mdlMain::SaveFlgCursorFrameDisp(edit_->blCursorFrameDisp);
    // The blank-margin flag is taken from the menu tick rather than from edit_->nCanvasBlank.
    if (c_.mnuCanvasBlank)
        mdlMain::SaveFlgCanvasBlank(c_.mnuCanvasBlank->isChecked());
}

// ---- Menu options and check boxes

void MainCanvas::mnuMouseSelect_Click() {
    // Each option toggle saves its setting at once instead of waiting for SaveSettings.
    edit_->blMouseSelect = !edit_->blMouseSelect;
    tick(c_.mnuMouseSelect, edit_->blMouseSelect);
    mdlMain::SaveFlgMouseSelect(edit_->blMouseSelect);
}

void MainCanvas::mnuDispAllLine_Click() {
    inEditBounds_.blDrawAllLine(!inEditBounds_.blDrawAllLine());
    tick(c_.mnuDispAllLine, inEditBounds_.blDrawAllLine());
    mdlMain::SaveFlgDispAllTweenLine(inEditBounds_.blDrawAllLine());
    ShowEditSwf2();
}

void MainCanvas::mnuCurFrameDisp_Click() {
    edit_->blCursorFrameDisp = !edit_->blCursorFrameDisp;
    tick(c_.mnuCurFrameDisp, edit_->blCursorFrameDisp);
    mdlMain::SaveFlgCursorFrameDisp(edit_->blCursorFrameDisp);
    // Frame 0 lets ShowEditSWFBitmap choose between the cursor frame and the selected key frame's
    // start, according to the flag just toggled.
    ShowEditSWFBitmap(0);
}

void MainCanvas::mnuCanvasBlank_Click() {
    // The new state is the opposite of the current tick, and a missing menu item counts as off.
    // When on, the margin comes from the settings; when off it is 0. SetCanvasSize then remakes
    // the picture and the SWF dimensions with that margin before the redraw.
    const bool on = !(c_.mnuCanvasBlank && c_.mnuCanvasBlank->isChecked());
    edit_->nCanvasBlank = on ? mdlMain::GetCanvasBlank() : 0;
    tick(c_.mnuCanvasBlank, on);
    mdlMain::SaveFlgCanvasBlank(on);
    SetCanvasSize(CanvasWidth_, CanvasHeight_);
    ShowEditSWFBitmap(0);
}

void MainCanvas::chkVisibleLayer_Click() {
    if (!services_.blLoading())
        guarded(QStringLiteral("Private Sub chkVisibleLayer_Click()"),
                [this] { ShowEditSWFBitmap(0); });
}

void MainCanvas::chkGrid_Click() {
    if (!services_.blLoading())
        ShowEditSwf2();
    if (c_.chkGridAdsorp && c_.chkGrid)
        c_.chkGridAdsorp->setEnabled(c_.chkGrid->isChecked());
}

void MainCanvas::chkEditTweenLine_Click() {
    const bool on = c_.chkEditTweenLine && c_.chkEditTweenLine->isChecked();
    // Mode 1 edits tween points and mode 0 is normal editing; the canvas background colour shows
    // which mode is active.
    inEditBounds_.mode(on ? 1 : 0);
    if (c_.picCanvas)
        c_.picCanvas->BackColor(on ? kTweenBackColor : kBackColor);
    if (!services_.blLoading())
        ShowEditSwf();
}

void MainCanvas::cboCanvasScale_Click() {
    if (services_.blLoading())
        return;
    // The hit layer is cleared before the view is redrawn at the new scale.
    edit_->nHitLayer = 0;
    ShowEditSwf();
}

void MainCanvas::scrollCanvas() {
    if (!settingRange_)
        ShowEditSwf();
}

// ---- Canvas size and the edit movie

void MainCanvas::SetCanvasSize(std::int32_t width, std::int32_t height) {
    // The order matters. The size is stored first, because makePicture reads it. The ranges are
    // then set with settingRange_ raised, so scrollCanvas does not redraw with a half-built state.
    // Finally a fresh SWF admin is made, so the frame rate, version and fonts are all taken from
    // the services at this moment.
    CanvasWidth_ = width;
    CanvasHeight_ = height;
    settingRange_ = true;
    setScrollRange(c_.hscCanvas, width, kScrollReachX);
    setScrollRange(c_.vscCanvas, height, kScrollReachY);
    settingRange_ = false;
    Quality(mdlMain::GetFlgCanvasAA() ? 1 : 0);
    const bool drawn = makePicture();
    inEditSWFAdmin_ = std::make_unique<clsSWFAdmin>();
    // When no picture could be made, the admin gets zero dimensions rather than the requested
    // size.
    if (drawn) {
        const QString source = QStringLiteral("frmMain.SetCanvasSize");
        inEditSWFAdmin_->SetDimension(0, StageSize::Twips(width, source), 0,
                                      StageSize::Twips(height, source),
                                      StageSize::Twips(edit_->nCanvasBlank, source));
    } else {
        inEditSWFAdmin_->SetDimension(0, 0, 0, 0, 0);
    }
    inEditSWFAdmin_->FrameRate(services_.ProjectFrameRate());
    inEditSWFAdmin_->Ver(services_.SWFVersion());
    inEditSWFAdmin_->FontAdmin(fontAdmin());
}

// The project's font admin is used whenever it exists. Otherwise one canvas-owned admin is created
// on the first call and reused on later calls.
std::shared_ptr<clsFontAdmin> MainCanvas::fontAdmin() {
    if (auto fonts = services_.inFontAdmin())
        return fonts;
    // Until the project's own exists texts draw from a cache of the canvas's.
    if (!ownFonts_)
        ownFonts_ = std::make_shared<clsFontAdmin>();
    return ownFonts_;
}

// The picture covers the stage plus the margin on every side. For example, 550 x 400 with a margin
// of 20 gives 590 x 440, which is 259,600 pixels to compare with the player's limit.
bool MainCanvas::makePicture() {
    // Sizes come from project and sprite files as they stand; the product is taken in 64 bits
    // and held to what the player draws in one picture.
    const std::int64_t margin = edit_->nCanvasBlank;
    const std::int64_t width = std::int64_t(CanvasWidth_) + 2 * margin;
    const std::int64_t height = std::int64_t(CanvasHeight_) + 2 * margin;
    // A zero or negative size, a negative margin, or too many pixels each unload the picture and
    // report failure.
    if (CanvasWidth_ <= 0 || CanvasHeight_ <= 0 || margin < 0 ||
        width * height > player::ReadLimits{}.maxBitmapPixels) {
        inCanvasPicture_.UnLoad();
        return false;
    }
    inCanvasPicture_.CreateDDB(std::int32_t(width), std::int32_t(height));
    return true;
}

void MainCanvas::Quality(std::int32_t value) {
    ShockwaveFlash1_.Quality(value);
}

QString MainCanvas::GetEditSwfFolder() const {
    mdlSWFAuthoring::PreviewMainWindow window;
    window.ProjectPath = services_.ProjectPath();
    window.ProgramFolder = services_.PreviewFolder();
    const QString folder = mdlSWFAuthoring::GetEditSwfFolder(window);
    // An empty folder stays empty. Any other folder becomes absolute with a trailing separator in
    // native form, so a file name can be appended directly.
    return folder.isEmpty() ? folder : QDir::toNativeSeparators(QDir(folder).absolutePath() + u'/');
}

// When the path differs from the one recorded in the services, the old movie file is deleted if it
// exists. The new path is then recorded, so only one edit movie is left on disk.
QString MainCanvas::editSwfPath() {
    const QString path = GetEditSwfFolder() + QStringLiteral("_edit.swf");
    const QString previous = services_.strEditSwfPath();
    if (!previous.isEmpty() && previous != path && QFileInfo(previous).isFile())
        QFile::remove(previous);
    services_.strEditSwfPath(path);
    return path;
}

// The movie is stopped right after loading, so it shows its first frame.
void MainCanvas::LoadEditSwf() {
    ShockwaveFlash1_.Movie(services_.strEditSwfPath());
    ShockwaveFlash1_.Stop();
}

// The colour is read as 0xRRGGBB; for example, 0x336699 gives red 0x33, green 0x66 and blue 0x99.
// A negative value means the picture is filled with white.
void MainCanvas::DrawFlashToPicture() {
    QImage* picture = inCanvasPicture_.hDC();
    if (!picture)
        return;
    // Without a movie the picture is the background colour.
    const std::int32_t colour = ShockwaveFlash1_.BackgroundColor();
    picture->fill(colour < 0 ? QColor(Qt::white)
                             : QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    QPainter painter(picture);
    ShockwaveFlash1_.OleDraw(painter, picture->rect());
}

void MainCanvas::setBackground() {
    // Only the main movie's timeline, marked by nEditSprite == -1, takes a background colour here;
    // sprites keep the current one.
    if (edit_->nEditSprite != -1)
        return;
    const auto layer = services_.EditLayer();
    // When the edited layer is itself the background symbol, the colour from the services' bars
    // takes precedence if it has one.
    if (layer && layer->SymbolData() && layer->SymbolData()->eType() == SymbolType::Background) {
        if (const auto bars = services_.BackGroundBarsColor()) {
            ShockwaveFlash1_.BackgroundColor(*bars);
            return;
        }
    }
    // The background layer is the last; a last layer of another kind, or one whose selection
    // lies past its key frames, keeps the colour shown.
    const auto layers = services_.ColEditLayer();
    if (!layers || layers->IsEmpty())
        return;
    // Layers are numbered from 1, so Item(Count()) is the bottom layer.
    const auto key = layers->Item(layers->Count())->SelectObject();
    const auto background =
        key ? std::dynamic_pointer_cast<clsObjBackGround>(key->Object()) : nullptr;
    if (background)
        ShockwaveFlash1_.BackgroundColor(background->BackColorRev());
}

// The SWF admin is created on first use. An empty timeline loads the name "Window" in place of a
// file and drops the kept placement and hits. In every case the picture and the view are redrawn.
void MainCanvas::ShowEditSWFBitmap(std::int32_t frame) {
    if (!inEditSWFAdmin_)
        SetCanvasSize(CanvasWidth_, CanvasHeight_);
    setBackground();
    const auto layers = services_.ColEditLayer();
    if (!layers || layers->IsEmpty()) {
        ShockwaveFlash1_.Movie(QStringLiteral("Window"));
        inEditPlace_.reset();
        colEditPlace_.Clear();
    } else {
        const std::int32_t row = edit_->nSelLayer;
        const bool front = c_.chkVisibleForwardLayer && c_.chkVisibleForwardLayer->isChecked();
        const bool back = c_.chkVisibleBackLayer && c_.chkVisibleBackLayer->isChecked();
        // The build covers layers first..last. For example, with 5 layers, layer 3 selected, front
        // layers hidden and back layers shown, the range is 3..5.
        const std::int32_t first = front ? 1 : row;
        const std::int32_t last = back ? layers->Count() : row;
        if (frame == 0) {
            const auto layer = services_.EditLayer();
            const auto key = layer ? layer->SelectObject() : nullptr;
            // For example, with a key frame starting at 10, the cursor at 14 and cursor-frame
            // display off, frame 10 is shown; with no selected key, frame 14 is shown.
            frame = edit_->blCursorFrameDisp || !key ? edit_->nSelFrame : key->StartFrame();
        }
        // The frame chosen here is recorded so that other code can tell which frame the picture
        // shows.
        edit_->nShownFrame = frame;
        const QString path = editSwfPath();
        // The project's glyphs may have been gathered anew since the size was set.
        inEditSWFAdmin_->FontAdmin(fontAdmin());
        // A failed build keeps the list it is given: the hits of an older movie, maybe of
        // other layers, must not outlive it.
        colEditPlace_.Clear();
        // The returned placement, which belongs to the edited element, is kept for
        // ShowEditSWFBitmap2. colEditPlace_ receives the hit list of the new movie.
        inEditPlace_ = mdlSWFAuthoring::MakeEditSWF(*inEditSWFAdmin_, services_.colSymbol(), layers,
                                                    row, frame, path, first, last, colEditPlace_);
        LoadEditSwf();
    }
    DrawFlashToPicture();
    ShowEditSwf();
}

// Updates the edited element in the movie already built, without rebuilding every layer. Its
// matrix, colour, blend, filters and clip depth are rewritten into the kept placement, and the
// movie is then saved and reloaded. Without a kept placement or an element, only the view is
// redrawn.
void MainCanvas::ShowEditSWFBitmap2() {
    // The canvas may show a frame inside a tween, which the kept placement does not describe.
    if (edit_->blCursorFrameDisp) {
        ShowEditSWFBitmap(0);
        return;
    }
    const auto layer = services_.EditLayer();
    const auto key = layer ? layer->SelectObject() : nullptr;
    const auto element = key ? key->Element() : nullptr;
    if (!inEditPlace_ || !element) {
        ShowEditSwf();
        return;
    }
    clsSWFTagPlaceObject& place = *inEditPlace_;
    mdlSWFAuthoring::SetElementMatrix(place, *element, POINT{0, 0});
    mdlSWFAuthoring::SetElementColor(place, *element);
    const auto filters = element->inFilter();
    // Blend modes and filters are applied only when the SWF version is 8 or higher.
    if (mdlSWFTag::CurrentSWFVersion >= 8) {
        place.eBlend(element->eBlend());
        const std::int32_t index = layer->SelectIndex();
        std::shared_ptr<clsFilterData> neighbour;
        bool next = false;
        // When the tween begins before this key frame, the previous key's filters are passed as
        // the neighbour. When it runs past this key's end, the next key's filters are passed with
        // next set. Otherwise no neighbour is passed.
        if (layer->tweenStartFrame(index) < key->StartFrame()) {
            if (const auto previous = layer->PreviousObject(); previous && previous->Element())
                neighbour = previous->Element()->inFilter();
        } else if (key->endFrame() < layer->tweenEndFrame(index)) {
            if (const auto following = layer->NextObject(); following && following->Element())
                neighbour = following->Element()->inFilter();
            next = true;
        }
        place.inFilter(filters ? filters->AuthoringCopy(neighbour, next) : nullptr);
    }
    if (const auto layers = services_.ColEditLayer())
        place.ClippingDepth(
            mdlSWFAuthoring::GetClipDepth(*layers, edit_->nSelLayer, layer->ClippingDepth()));
    // editSwfPath may pick a new folder and delete the old file before the save.
    inEditSWFAdmin_->Save(editSwfPath(), WholeFile::Sync::No);
    LoadEditSwf();
    DrawFlashToPicture();
    ShowEditSwf();
}
