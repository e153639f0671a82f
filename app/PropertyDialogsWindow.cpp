/*
 * Runs the symbol property dialogs for the main window. One object serves two roles: as
 * SymbolPropertyDialogs it opens each dialog, and as SymbolDialogTarget it answers the questions
 * some of those dialogs ask back, such as the preview folder, the canvas color, the main size and
 * the frame rate. Every dialog follows the same path: it is built as a child of the window, filled
 * with its inputs and the chosen symbols through bind, then run modally through run. Each dialog
 * method returns the dialog's cancel flag, so true means the user cancelled.
 */
#include "app/PropertyDialogsWindow.h"

#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ShowingModal.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/dialogs/frmPropertySound.h"
#include "ui/dialogs/frmPropertySprite.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmPropertyVector.h"
#include "ui/dialogs/frmSymbolID.h"

namespace {

class PropertyDialogsWindow : public SymbolPropertyDialogs, public SymbolDialogTarget {
public:
    // Holds only a reference to the window, so the object must not outlive it.
    explicit PropertyDialogsWindow(frmMain& window) : w_(window) {}

    QString PreviewFolder() const override { return mdlMain::PreviewFolder(); }
    std::int32_t CanvasBackgroundColor() const override {
        // Without a canvas, a fixed color is returned.
        return w_.Seams().canvas ? w_.Seams().canvas->BackgroundColor() : 0xFFFFFF;
    }
    void blShowModal(bool value) override { w_.blShowModal = value; }
    QSize MainSize() const override {
        // The project's main width and height, as a QSize.
        return {w_.Project().MainWidth(), w_.Project().MainHeight()};
    }
    float ProjectFrameRate() const override { return w_.Project().ProjectFrameRate(); }
    void PreView(QWidget* owner, const QString& path, QSize size) override {
        ShellWindows::PlayModalPreView(owner, path, size);
    }

    bool frmFreeTransformation(clsPropertyVector& inPropertyVector) override {
        ::frmFreeTransformation dialog(&w_);
        dialog.inPropertyVector(inPropertyVector);
        return run(dialog);
    }
    bool frmPropertyBmp(const SymbolSelection& symbols) override {
        ::frmPropertyBmp dialog(&w_);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyButton(const SymbolCollection& colSymbol,
                           const std::shared_ptr<clsFontAdmin>& FontAdmin,
                           const SymbolSelection& symbols) override {
        ::frmPropertyButton dialog(*this, &w_);
        dialog.colSymbol(colSymbol);
        dialog.FontAdmin(FontAdmin);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyEmpMovie(const SymbolSelection& symbols) override {
        ::frmPropertyEmpMovie dialog(&w_);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyKoma(const SymbolCollection& colSymbol,
                         const SymbolSelection& symbols) override {
        ::frmPropertyKoma dialog(&w_);
        dialog.colSymbol(colSymbol);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyLinkSymbol(const std::shared_ptr<clsSymbolData>& SymbolData) override {
        ::frmPropertyLinkSymbol dialog(&w_);
        dialog.SymbolData(SymbolData);
        return run(dialog);
    }
    bool frmPropertyMovie(const SymbolSelection& symbols) override {
        ::frmPropertyMovie dialog(*this, &w_);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertySound(const SymbolSelection& symbols) override {
        ::frmPropertySound dialog(&w_);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertySprite(const SymbolCollection& colSymbol,
                           const std::shared_ptr<clsFontAdmin>& FontAdmin,
                           const SymbolSelection& symbols) override {
        ::frmPropertySprite dialog(&w_);
        dialog.colSymbol(colSymbol);
        dialog.FontAdmin(FontAdmin);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyText(const SymbolCollection& colSymbol,
                         const SymbolSelection& symbols) override {
        ::frmPropertyText dialog(*this, &w_);
        dialog.colSymbol(colSymbol);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmPropertyVector(float MorphFPS, std::int32_t Index, const SymbolCollection& colSymbol,
                           const SymbolSelection& symbols) override {
        ::frmPropertyVector dialog(&w_);
        // The vector dialog receives the target through a setter instead of its constructor.
        dialog.Target(this);
        dialog.MorphFPS(MorphFPS);
        dialog.Index(Index);
        dialog.colSymbol(colSymbol);
        bind(dialog, symbols);
        return run(dialog);
    }
    bool frmSymbolID(std::int32_t MinID, std::int32_t MaxID, std::int32_t IDCount,
                     std::int32_t& IDMode, std::int32_t& IDNum) override {
        ::frmSymbolID dialog(&w_);
        dialog.MinID(MinID);
        dialog.MaxID(MaxID);
        dialog.IDCount(IDCount);
        // run returns the cancel flag, so `cancelled` is true when the user backed out.
        const bool cancelled = run(dialog);
        if (!cancelled) {
            // IDMode and IDNum are written only on confirm, so the caller's values are left
            // untouched when the user cancels.
            IDMode = dialog.IDMode();
            IDNum = dialog.IDNum();
        }
        return cancelled;
    }

private:
    // Picks the single input a property dialog edits. With more than one symbol it gets the whole
    // collection, even if SymbolData is also set. Otherwise an explicit SymbolData wins. Otherwise
    // a lone collection item is used, through Item(1), which is one-based. An empty selection with
    // a null SymbolData binds nothing.
    static void bind(SymbolPropertyDialog& dialog, const SymbolSelection& symbols) {
        if (symbols.colEditSymbol.Count() > 1)
            dialog.colEditSymbol(symbols.colEditSymbol);
        else if (symbols.SymbolData)
            dialog.SymbolData(symbols.SymbolData);
        else if (symbols.colEditSymbol.Count() == 1)
            dialog.SymbolData(symbols.colEditSymbol.Item(1));
    }

    bool run(NumberBoxDialog& dialog) {
        // The window's modal flag is held for the whole blocking exec.
        const prompt::ShowingModal showing(w_.blShowModal);
        dialog.exec();
        // The dialog's own cancel flag is returned, not exec's result code.
        return dialog.blCancel();
    }

    frmMain& w_;
};

} // namespace

std::shared_ptr<SymbolPropertyDialogs> MakePropertyDialogs(frmMain& window) {
    // Each call makes a new object that references the same window.
    return std::make_shared<PropertyDialogsWindow>(window);
}
