#pragma once

#include "ui/main/TimelineServices.h"

#include <memory>

class TimelineEditor;
class frmMain;

// The main window's side of the timeline editor: builds the editor on the window's placed
// controls and the shared editing state, and answers its requests with the window's own steps
// and those of the canvas and the key-frame panels while they are installed.
class MainTimeline : public TimelineServices {
public:
    explicit MainTimeline(frmMain& window);
    ~MainTimeline() override;

    TimelineEditor& Editor() const { return *editor_; }
    // Redraws the table and the timeline for the window's edited timeline and layer; `top`
    // scrolls back to the first row and frame 1.
    void Refresh(bool top);

    std::shared_ptr<LayerCollection> ColEditLayer() override;
    float ProjectFrameRate() const override;
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override;
    void SetSelFrame(std::int32_t which, std::int32_t frame) override;
    void FocusActiveForm() override;
    void ShowEditSWFBitmap(std::int32_t frame) override;
    void ShowEditSwf() override;
    void ShowEditFrame() override;
    void LayoutTimeLineArea() override;
    bool VisibleBackLayer() const override;
    bool VisibleForwardLayer() const override;
    void LineScaleButtonTracking() override;
    std::int32_t AddSymbolsToLayers(std::int32_t row, bool into, bool after) override;
    void mnuLayerProperty_Click() override;
    QString EditName() const override;
    void blShowModal(bool value) override;
    ToolTipWindow* hToolTip() override;
    bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) override;
    ScriptEditing* ScriptEditor() override;
    ScriptTarget* FramePanelScript(FramePanel panel) override;
    bool picFraScriptEditorVisible() const override;
    void HideScriptEditorDock() override;
    void ShowSoundPlay(const SoundPart& part) override;

private:
    frmMain& window_;
    std::unique_ptr<TimelineEditor> editor_;
};
