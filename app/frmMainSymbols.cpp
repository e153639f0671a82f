// The symbol list in the main window: what it asks of the window, and its install.
#include "app/MainTimeline.h"
#include "app/ShellProjectServices.h"
#include "app/SymbolCommandsWindow.h"
#include "app/frmMain.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/PictureBox.h"

#include <QLabel>

namespace {

// Answers the symbol list's requests by forwarding to frmMain, its timeline editor and the
// installed project services; it holds a reference to the window, which must outlive it.
class WindowSymbolServices : public SymbolListServices {
public:
    explicit WindowSymbolServices(frmMain& window) : w_(window) {}

    clsProject& Project() override { return w_.Project(); }
    void SetLayers(std::int32_t sprite, std::int32_t& row, std::int32_t& key) override {
        w_.SetLayers(sprite, row, key);
    }
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override {
        w_.AddUndoRedoData(stage, tag);
    }
    bool blUndoRedoSprite() const override { return w_.blUndoRedoSprite; }
    // Refreshes only when the window has a TimelineRefresh callback set, and passes false to it.
    void DispLayers() override {
        if (w_.TimelineRefresh)
            w_.TimelineRefresh(false);
    }
    prompt::ModalFlag& blShowModal() override { return w_.blShowModal; }
    SymbolPropertyDialogs* PropertyDialogs() override { return w_.Seams().propertyDialogs.get(); }
    // Yields null when no ShellProjectServices is installed, so callers must cope with a missing
    // font admin.
    std::shared_ptr<clsFontAdmin> inFontAdmin() override {
        const ShellProjectServices* services = ShellProjectServices::Installed();
        return services ? services->inFontAdmin() : nullptr;
    }
    ToolTipWindow* hToolTip() override { return w_.hToolTip(); }
    // Builds a player at the project's frame rate, parented to the window, copies the format,
    // sample rate and start and stop times and samples from play, and runs it with exec; the
    // player is local, so it lives only for this call.
    void ShowSoundPlay(const SoundPlay& play) override {
        frmSoundPlay player(w_.Project().ProjectFrameRate(), &w_);
        player.eFormat(play.eFormat);
        player.sampleRate(play.sampleRate);
        player.StartTime(play.StartTime);
        player.StopTime(play.StopTime);
        player.StartSample(play.StartSample);
        player.StopSample(play.StopSample);
        player.exec();
    }
    void SetStatusText(const QString& text) override { w_.SetStatusText(text); }
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                          const std::shared_ptr<LayerCollection>& layers,
                          const std::shared_ptr<clsSymbolData>& sprite,
                          std::int32_t stage) override {
        w_.AddUndoRedoData2(history, layers, sprite, stage);
    }
    std::shared_ptr<LayerCollection> ColEditLayer() override { return w_.ColEditLayer(); }
    // As in the command services, the editor selects first and the window then takes the editor's
    // edit layer.
    void SelectLayers(std::int32_t first, std::int32_t keyFrame, std::int32_t count) override {
        TimelineEditor& editor = w_.Timeline().Editor();
        editor.SelectLayers(first, keyFrame, count);
        w_.EditLayer(editor.EditLayer());
    }
    QString EditName() override { return w_.EditName(); }
    void ShowEditCaption() override { w_.ShowEditCaption(); }
    // Points into the timeline editor's own drag item, so it stays valid only as long as the
    // editor does.
    DragItem* lblDragItem() override { return &w_.Timeline().Editor().lblDragItem(); }

private:
    frmMain& w_;
};

} // namespace

// Order matters: the services must exist before the list that references them, and the list before
// the commands built over it; the list is then published through seams_.symbols.
void frmMain::connectSymbolList() {
    symbolServices_ = std::make_unique<WindowSymbolServices>(*this);
    SymbolList::Controls controls;
    // findChild returns null when no child has that name, and the list receives that pointer as it
    // is.
    controls.picSymbol = findChild<PictureBox*>(QStringLiteral("picSymbol"));
    controls.lblSymbolComment = findChild<QLabel*>(QStringLiteral("lblSymbolComment"));
    controls.mnuSymbol = PopupMenu(QStringLiteral("mnuSymbol"));
    controls.MenuItem = [this](const QString& name) { return MenuItem(name); };
    symbolList_ = std::make_shared<SymbolList>(controls, edit_, *symbolServices_);
    symbolList_->Commands(MakeSymbolCommands(*this, *symbolList_, *symbolServices_));
    seams_.symbols = symbolList_;
}
