// The main window's settings dialogs: project properties, HTML settings and options. What they
// change is applied through the main window's seams; a seam not installed yet is skipped.

#include "app/MainTimeline.h"
#include "app/ShellProjectServices.h"
#include "app/frmMain.h"
#include "core/ShowingModal.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsFontAdmin.h"
#include "ui/dialogs/frmHTMLEditor.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/clsFlexGrid.h"

// The edited timeline's size in pixels: the movie's, or the edited sprite's own.
QSize editedCanvasSize(frmMain& window) {
    // Picks the size of the edited timeline. nEditSprite is a 1-based position in the symbol list,
    // and -1 or 0 falls through to the movie's size. For example, with 5 symbols and nEditSprite
    // 3, whose property data is a clsPropertySprite, the result is that sprite's width and height.
    clsProject& project = window.Project();
    const std::int32_t sprite = window.Edit()->nEditSprite;
    // A position outside 1..Count, such as one left over after symbols were removed, is never used
    // as an index and falls back to the movie's size.
    if (sprite > 0 && sprite <= project.colSymbol().Count()) {
        // A symbol at that position whose property data is not a clsPropertySprite makes the cast
        // yield null, so it too gets the movie's size.
        if (const auto* property = dynamic_cast<const clsPropertySprite*>(
                project.colSymbol().Item(sprite)->PropertyData().get()))
            return QSize(property->Width(), property->height());
    }
    return QSize(project.MainWidth(), project.MainHeight());
}

namespace {

// A canvas seam not installed yet is skipped, so this is harmless before the load step has built
// the canvas.
void setCanvasSize(frmMain& window) {
    if (!window.Seams().canvas)
        return;
    const QSize size = editedCanvasSize(window);
    window.Seams().canvas->SetCanvasSize(size.width(), size.height());
}

// Like setCanvasSize, this does nothing while the canvas seam is missing.
void showEditSWFBitmap(frmMain& window, std::int32_t frame) {
    if (window.Seams().canvas)
        window.Seams().canvas->ShowEditSWFBitmap(frame);
}

// Makes the item checkable before setting its check mark, so the mark shows on an item built
// without one. A command name with no menu item changes nothing.
void tick(frmMain& window, const char* item, bool checked) {
    if (QAction* action = window.MenuItem(QString::fromLatin1(item))) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

// Adapter that lets the project properties dialog read and write the window's project, its edit
// state and the timeline editor. Each click builds one on the stack, so it lives only while the
// dialog runs and keeps only a reference to the window.
class PrjPropertyWindow : public PrjPropertyTarget {
public:
    explicit PrjPropertyWindow(frmMain& window) : w_(window) {}

    std::int32_t MainWidth() const override { return w_.Project().MainWidth(); }
    void MainWidth(std::int32_t value) override { w_.Project().MainWidth(value); }
    std::int32_t MainHeight() const override { return w_.Project().MainHeight(); }
    void MainHeight(std::int32_t value) override { w_.Project().MainHeight(value); }
    float ProjectFPS() const override { return w_.Project().ProjectFrameRate(); }
    void ProjectFPS(float value) override { w_.Project().ProjectFrameRate(value); }
    std::int32_t SWFVersion() const override { return w_.Project().SWFVersion(); }
    void SWFVersion(std::int32_t value) override { w_.Project().SWFVersion(value); }
    // The Shift-JIS flag reaches the font admin only when shell services are installed and hold
    // one; otherwise the value is dropped.
    void FontAdminSJis(bool value) override {
        if (const ShellProjectServices* services = ShellProjectServices::Installed())
            if (services->inFontAdmin())
                services->inFontAdmin()->blSJis(value);
    }
    void blShowModal(bool value) override { w_.blShowModal = value; }
    bool blWaveDisp() const override { return ProjectServices::Current().blWaveDisp(); }
    void ReDrawTimeLineRows() override { w_.Timeline().Editor().ReDrawTimeLineRows(); }
    void ShowMainCaption() override { w_.ShowMainCaption(); }
    std::int32_t nEditSprite() const override { return w_.Edit()->nEditSprite; }
    void SetCanvasSize() override { setCanvasSize(w_); }
    void ShowEditSWFBitmap(std::int32_t mode) override { showEditSWFBitmap(w_, mode); }
    // Reads the symbol grid's Text(0) as a 1-based symbol position. It is false on an empty grid,
    // on text that is not a number, or on a position out of range. For example, "4" with 3 symbols
    // gives false, and "2" is true only when symbol 2's extended type is Movie.
    bool CurrentSymbolIsFLV() const override {
        clsFlexGrid* grid = w_.m_fgrdSymbol();
        if (!grid || grid->Rows() == 0)
            return false;
        bool ok = false;
        const int index = grid->Text(0).toInt(&ok);
        const auto& symbols = w_.Project().colSymbol();
        return ok && index >= 1 && index <= symbols.Count() &&
               symbols.Item(index)->eTypeEx() == SymbolType::Movie;
    }
    // Re-runs the symbol list's selection handler so its preview reflects the changed properties.
    // Nothing happens while the symbols seam is missing.
    void RefreshSymbolPreview() override {
        if (w_.Seams().symbols)
            w_.Seams().symbols->m_fgrdSymbol_SelChange();
    }
    bool TimeMode() const override { return w_.Timeline().Editor().chkTimeMode().isChecked(); }
    void DrawTimeLineScale(bool redraw) override {
        w_.Timeline().Editor().DrawTimeLineScale(redraw);
    }
    void DispLayers() override { w_.Timeline().Editor().DispLayers(); }
    void MarkProjectModified() override { w_.Project().MarkProjectModified(); }

private:
    frmMain& w_;
};

// Adapter for the options dialog. It writes straight into the shared EditState, so every panel
// holding that same copy sees the new values without being told.
class OptionWindow : public OptionTarget {
public:
    explicit OptionWindow(frmMain& window) : w_(window) {}

    void blShowModal(bool value) override { w_.blShowModal = value; }
    // Ticks the matching menu item as well, so the menu and the option stay in step.
    void blMouseSelect(bool value) override {
        w_.Edit()->blMouseSelect = value;
        tick(w_, "mnuMouseSelect", value);
    }
    void nHitLayer(std::int32_t value) override { w_.Edit()->nHitLayer = value; }
    void blSameKeyFrameSelect(bool value) override { w_.Edit()->blSameKeyFrameSelect = value; }
    bool blWaveDisp() const override { return ProjectServices::Current().blWaveDisp(); }
    // Writes go through the installed shell services, while reads go through
    // ProjectServices::Current. Without shell services installed, a write is lost.
    void blWaveDisp(bool value) override {
        if (ShellProjectServices* services = ShellProjectServices::Installed())
            services->blWaveDisp(value);
    }
    const vb::List<std::shared_ptr<clsSymbolData>>& colSymbol() const override {
        return w_.Project().colSymbol();
    }
    void MakeWaveDisplayData(clsSymbolData& symbol) override {
        ProjectServices::Current().MakeWaveDisplayData(symbol);
    }
    void ReDrawTimeLineRows() override { w_.Timeline().Editor().ReDrawTimeLineRows(); }
    std::int32_t nGridWidth() const override { return w_.Edit()->nGridWidth; }
    void nGridWidth(std::int32_t value) override { w_.Edit()->nGridWidth = value; }
    std::int32_t nCanvasBlank() const override { return w_.Edit()->nCanvasBlank; }
    void nCanvasBlank(std::int32_t value) override { w_.Edit()->nCanvasBlank = value; }
    void mnuCanvasBlank(bool checked) override { tick(w_, "mnuCanvasBlank", checked); }
    void SetCanvasSize() override { setCanvasSize(w_); }
    void ShowEditSWFBitmap(std::int32_t frame) override { showEditSWFBitmap(w_, frame); }
    void Quality(std::int32_t value) override {
        if (w_.Seams().canvas)
            w_.Seams().canvas->Quality(value);
    }
    void LoadEditSwf() override {
        if (w_.Seams().canvas)
            w_.Seams().canvas->LoadEditSwf();
    }
    void DrawFlashToPicture() override {
        if (w_.Seams().canvas)
            w_.Seams().canvas->DrawFlashToPicture();
    }
    void ShowEditSwf() override {
        if (w_.Seams().canvas)
            w_.Seams().canvas->ShowEditSwf();
    }
    void chkGrid_Click() override {
        if (w_.Seams().canvas)
            w_.Seams().canvas->chkGrid_Click();
    }
    // False while the script seam is not installed. The editor colour and font members below use
    // the seam unchecked and rely on this check being made first.
    bool ScriptEditorLoaded() const override {
        return w_.Seams().script && w_.Seams().script->IsLoaded();
    }
    // Read and written only while the editor is loaded.
    std::int32_t EditorBackColor() const override { return w_.Seams().script->EditorBackColor(); }
    void EditorBackColor(std::int32_t value) override { w_.Seams().script->EditorBackColor(value); }
    std::int32_t EditorForeColor() const override { return w_.Seams().script->EditorForeColor(); }
    QString rtxtScriptFontName() const override { return w_.Seams().script->rtxtScriptFontName(); }
    void ReflashRTF(const QString& fontName, float fontSize) override {
        w_.Seams().script->ReflashRTF(fontName, fontSize);
    }
    void ChangeColor() override { w_.Seams().script->ChangeColor(); }

private:
    frmMain& w_;
};

} // namespace

// Each settings menu item gets a handler that runs its dialog. Project properties and options
// build a fresh target per click and pass it in.
void frmMain::connectSettingsDialogs() {
    connectItem(QStringLiteral("mnuPrjProperty"), [this] {
        PrjPropertyWindow target(*this);
        PrjProperty::Run(target, this);
    });
    connectItem(QStringLiteral("mnuEditHTML"), [this] {
        // The HTML editor gets no target through which to set blShowModal, so a ShowingModal
        // scoped to this call takes it instead. The other two dialogs reach the flag through their
        // targets' blShowModal.
        const prompt::ShowingModal showing(blShowModal);
        HTMLEditor::Run(project_.MainWidth(), project_.MainHeight(), this);
    });
    connectItem(QStringLiteral("mnuOption"), [this] {
        OptionWindow target(*this);
        Option::Run(target, this);
    });
}
