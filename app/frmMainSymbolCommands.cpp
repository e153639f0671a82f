// The symbol list's item commands in the main window: what they ask of the window.
#include "app/MainTimeline.h"
#include "app/SymbolCommandsWindow.h"
#include "app/frmMain.h"
#include "ui/main/SymbolCommandServices.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolCommands.h"

namespace {

// Adapts frmMain to SymbolCommandServices by forwarding each request to the window or its timeline
// editor; it holds only a reference, so the window must outlive it.
class WindowSymbolCommandServices : public SymbolCommandServices {
public:
    explicit WindowSymbolCommandServices(frmMain& window) : w_(window) {}

    std::shared_ptr<LayerCollection> ColEditLayer() override { return w_.ColEditLayer(); }
    std::shared_ptr<clsLayer> EditLayer() override { return w_.EditLayer(); }
    std::shared_ptr<clsUndoRedo> m_cUndoRedo() override { return w_.m_cUndoRedo(); }
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                          const std::shared_ptr<LayerCollection>& layers,
                          const std::shared_ptr<clsSymbolData>& sprite,
                          std::int32_t stage) override {
        w_.AddUndoRedoData2(history, layers, sprite, stage);
    }
    void
    RemoveSymbolsFromLayerClip(const std::function<bool(const clsSymbolData&)>& removed) override {
        w_.Timeline().Editor().RemoveSymbolsFromLayerClip(removed);
    }
    // Selects in the timeline editor first, then copies the editor's resulting edit layer into the
    // window, so that both agree on the layer the commands act on.
    void SelectLayers(std::int32_t row, std::int32_t key, std::int32_t count) override {
        TimelineEditor& editor = w_.Timeline().Editor();
        editor.SelectLayers(row, key, count);
        w_.EditLayer(editor.EditLayer());
    }
    void ShowEditFrame() override { w_.ShowEditFrame(); }
    // Does nothing when the window's seams hold no canvas.
    void SetCanvasSize(std::int32_t width, std::int32_t height) override {
        if (const auto& canvas = w_.Seams().canvas)
            canvas->SetCanvasSize(width, height);
    }
    void ShowEditSWFBitmap(std::int32_t frame) override { w_.Timeline().ShowEditSWFBitmap(frame); }
    // Sets the caption only when the window has the label; a null label skips it.
    void lblEditName(const QString& caption) override {
        if (QLabel* label = w_.lblEditName())
            label->setText(caption);
    }

private:
    frmMain& w_;
};

} // namespace

// Returns the services as an owned pointer over the window reference; the window must stay alive
// for as long as they do.
std::unique_ptr<SymbolCommandServices> MakeSymbolCommandServices(frmMain& window) {
    return std::make_unique<WindowSymbolCommandServices>(window);
}

// Builds the commands over the list, the window's edit state and the list services, handing them
// the window services built here so that the commands own them.
std::shared_ptr<SymbolCommands> MakeSymbolCommands(frmMain& window, SymbolList& list,
                                                   SymbolListServices& listServices) {
    return std::make_shared<SymbolCommands>(list, window.Edit(), listServices,
                                            MakeSymbolCommandServices(window));
}
