/*
 * Connects the timeline editor to the main window. The constructor looks up the window's placed
 * controls by object name, builds a TimelineEditor on them and the window's editing state, and
 * loads the row pictures into the editor's row context. The editor then calls back through the
 * TimelineServices overrides, most of which forward to frmMain or to the canvas, panels, symbols
 * and script seams. Each seam may be missing, so every call checks it and falls back to doing
 * nothing, returning 0, false or nullptr, or keeping a minimal state. The layer properties dialog
 * gets its own narrow target that lives only while the dialog runs.
 */
#include "app/MainTimeline.h"

#include "app/frmMain.h"
#include "app/frmMainLayout.h"

#include "core/ShowingModal.h"
#include "core/vb/VbError.h"
#include "model/symbols/SymbolType.h"
#include "ui/dialogs/frmLayerProperty.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QSignalBlocker>

MainTimeline::MainTimeline(frmMain& window) : window_(window) {
    TimelineEditor::Controls controls;
    // findChild returns nullptr for any control the window has no child of that name for, so the
    // editor can receive null controls.
    controls.picDataTbl = window.findChild<PictureBox*>(QStringLiteral("picDataTbl"));
    controls.picTimeLine = window.findChild<PictureBox*>(QStringLiteral("picTimeLine"));
    controls.vscDataTbl = window.findChild<QScrollBar*>(QStringLiteral("vscDataTbl"));
    controls.hscTimeLine = window.findChild<QScrollBar*>(QStringLiteral("hscTimeLine"));
    controls.picLineScale = window.findChild<PictureBox*>(QStringLiteral("picLineScale"));
    controls.picLScLineScale = window.findChild<PictureBox*>(QStringLiteral("picLScLineScale"));
    editor_ = std::make_unique<TimelineEditor>(controls, window.Edit(), *this);
    // The rows' check boxes, folders and type icons; a picture that is missing draws nothing.
    for (const std::int32_t id :
         {101, 102, 104, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121}) {
        try {
            // A picture that fails to load throws vb::VbError, and the error is swallowed. That id
            // then gets no entry in ResBitmaps, rather than an empty one.
            editor_->RowContext().ResBitmaps[id] = window.LoadToolPicture(id);
        } catch (const vb::VbError&) {
        }
    }
}

MainTimeline::~MainTimeline() = default;

void MainTimeline::Refresh(bool top) {
    if (top) {
        // Another timeline starts at its first layer and frame 1. The redraw below follows the
        // new position; the bars' notifications must not redraw too.
        const QSignalBlocker blockRows(&editor_->vscDataTbl());
        // The rows bar is reset without a check, because its blocked signal means nothing else
        // redraws on this change.
        editor_->vscDataTbl().setValue(editor_->vscDataTbl().minimum());
        QScrollBar& frames = editor_->hscTimeLine();
        // The frames bar is only touched when it has moved. Since its signal is blocked, the line
        // scale is redrawn here explicitly; without that, the scale would keep showing the old
        // offset.
        if (frames.value() != frames.minimum()) {
            {
                const QSignalBlocker blockFrames(&frames);
                frames.setValue(frames.minimum());
            }
            editor_->DrawTimeLineScale(true);
        }
    }
    // The editor takes the window's edited layer before DispLayers, so the table is drawn with the
    // current layer selected.
    editor_->EditLayer(window_.EditLayer());
    editor_->DispLayers();
}

std::shared_ptr<TimelineServices::LayerCollection> MainTimeline::ColEditLayer() {
    return window_.ColEditLayer();
}

float MainTimeline::ProjectFrameRate() const {
    return window_.Project().ProjectFrameRate();
}

void MainTimeline::AddUndoRedoData(std::int32_t stage, const QString& tag) {
    // The step records the layer the table selected.
    window_.EditLayer(editor_->EditLayer());
    window_.AddUndoRedoData(stage, tag);
}

void MainTimeline::SetSelFrame(std::int32_t which, std::int32_t frame) {
    window_.SetSelFrame(which, frame);
}

void MainTimeline::FocusActiveForm() {
    window_.FocusActiveForm();
}

void MainTimeline::ShowEditSWFBitmap(std::int32_t frame) {
    // With a canvas, the canvas both draws the frame and tracks it.
    if (const auto& canvas = window_.Seams().canvas) {
        canvas->ShowEditSWFBitmap(frame);
        return;
    }
    // Without a canvas only the shown frame is kept: the one asked for, else the cursor.
    window_.Edit()->nShownFrame = frame != 0 ? frame : window_.Edit()->nSelFrame;
}

void MainTimeline::ShowEditSwf() {
    if (const auto& canvas = window_.Seams().canvas)
        canvas->ShowEditSwf();
}

void MainTimeline::ShowEditFrame() {
    // The panels show the key frame of the layer the table selected.
    window_.EditLayer(editor_->EditLayer());
    window_.ShowEditFrame();
}

void MainTimeline::LayoutTimeLineArea() {
    window_.LayoutTimeLineArea();
}

bool MainTimeline::VisibleBackLayer() const {
    const auto* box = window_.findChild<QCheckBox*>(QStringLiteral("chkVisibleBackLayer"));
    // A missing check box counts as unchecked, so the back layers are not shown.
    return box && box->isChecked();
}

bool MainTimeline::VisibleForwardLayer() const {
    const auto* box = window_.findChild<QCheckBox*>(QStringLiteral("chkVisibleForwardLayer"));
    return box && box->isChecked();
}

void MainTimeline::LineScaleButtonTracking() {
    window_.LineScaleButtonTracking();
}

std::int32_t MainTimeline::AddSymbolsToLayers(std::int32_t row, bool into, bool after) {
    const auto& symbols = window_.Seams().symbols;
    clsFlexGrid* grid = window_.m_fgrdSymbol();
    // Returns 0 when the symbols seam or the symbol grid is missing, so nothing is added.
    if (!symbols || !grid)
        return 0;
    // The grid's Row and RowSel are passed as the two ends of the selected symbol range, and `row`
    // is the target row in the timeline table.
    return symbols->AddSymbolsToLayers(row, grid->Row(), grid->RowSel(), into, after);
}

namespace {

// The layer properties command's view of the window.
class PropertyTarget : public LayerPropertyTarget {
public:
    PropertyTarget(frmMain& window, TimelineEditor& editor) : window_(window), editor_(editor) {}

    std::shared_ptr<clsLayer> EditLayer() const override { return editor_.EditLayer(); }
    const frmLayerProperty::SymbolCollection& colSymbol() const override {
        return window_.Project().colSymbol();
    }
    std::shared_ptr<frmLayerProperty::LayerCollection> ColEditLayer() const override {
        return window_.ColEditLayer();
    }
    QString EditName() const override { return window_.EditName(); }
    void blShowModal(bool value) override { window_.blShowModal = value; }
    // Reselects the layer the window records as selected, so the table follows the dialog's
    // changes.
    void ReselectEditLayer() override { editor_.SelectLayers(window_.Edit()->nSelLayer, 0, 1); }
    void DispEditData() override { editor_.DispEditData(); }
    void ShowEditSWFBitmap(std::int32_t frame) override {
        if (const auto& canvas = window_.Seams().canvas)
            canvas->ShowEditSWFBitmap(frame);
    }
    void ShowEditSWFBitmap2() override {
        if (const auto& canvas = window_.Seams().canvas)
            canvas->ShowEditSWFBitmap2();
    }
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override {
        // As in MainTimeline::AddUndoRedoData, the editor's layer is stored into the window before
        // the step is recorded.
        window_.EditLayer(editor_.EditLayer());
        window_.AddUndoRedoData(stage, tag);
    }
    void FrameCaption(std::int32_t layerType, const QString& text) override {
        const auto& panels = window_.Seams().panels;
        if (!panels)
            return;
        // Frame labels, sounds and frame actions each have their own panel. Every other layer
        // type, including any new one, writes its caption to the bitmap panel.
        switch (layerType) {
        case SymbolType::FrameLabel:
            panels->FrameCaption(FramePanel::Label, text);
            break;
        case SymbolType::Sound:
            panels->FrameCaption(FramePanel::Sound, text);
            break;
        case SymbolType::FrameAction:
            panels->FrameCaption(FramePanel::Action, text);
            break;
        default:
            panels->FrameCaption(FramePanel::Bitmap, text);
            break;
        }
    }

private:
    frmMain& window_;
    TimelineEditor& editor_;
};

} // namespace

void MainTimeline::mnuLayerProperty_Click() {
    // The target lives on the stack, so it is valid only until Run returns.
    PropertyTarget target(window_, *editor_);
    LayerProperty::Run(target, &window_);
}

QString MainTimeline::EditName() const {
    return window_.EditName();
}

void MainTimeline::blShowModal(bool value) {
    window_.blShowModal = value;
}

ToolTipWindow* MainTimeline::hToolTip() {
    return window_.hToolTip();
}

bool MainTimeline::NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) {
    const auto& panels = window_.Seams().panels;
    // Without panels, validation fails, returning false.
    return panels && panels->NumTextBox_Validate(panel, box);
}

ScriptEditing* MainTimeline::ScriptEditor() {
    return window_.Seams().script.get();
}

ScriptTarget* MainTimeline::FramePanelScript(FramePanel panel) {
    const auto& panels = window_.Seams().panels;
    // Returns nullptr when the panels seam is missing.
    return panels ? panels->PanelScript(panel) : nullptr;
}

bool MainTimeline::picFraScriptEditorVisible() const {
    const frmMain::Layout* layout = window_.PaneLayout();
    // Visible only when a layout exists and it has a script editor frame.
    return layout && layout->fraScriptEditor && layout->fraScriptEditor->Visible();
}

void MainTimeline::HideScriptEditorDock() {
    frmMain::Layout* layout = window_.PaneLayout();
    if (!layout || !layout->fraScriptEditor)
        return;
    layout->fraScriptEditor->Visible(false);
    // After the dock is hidden, the canvas is resized so it takes over the freed area.
    window_.MovefraCanvasSize();
}

void MainTimeline::ShowSoundPlay(const SoundPart& part) {
    // Holds the window's modal flag for the lifetime of this scope, which covers the blocking exec
    // below.
    const prompt::ShowingModal showing(window_.blShowModal);
    frmSoundPlay play(ProjectFrameRate(), &window_);
    // The part's sample rate, format and start and stop points are copied one by one, before exec,
    // so the dialog plays that slice of the sound.
    play.sampleRate(part.sampleRate);
    play.StartFrame(part.StartFrame);
    play.eFormat(part.eFormat);
    play.StartTime(part.StartTime);
    play.StartSample(part.StartSample);
    play.StopTime(part.StopTime);
    play.StopSample(part.StopSample);
    play.exec();
}
