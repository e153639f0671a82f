#include "app/PropertyDialogsWindow.h"

#include "app/StartUp.h"
#include "app/frmMain.h"
#include "model/symbols/SymbolType.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/dialogs/frmSymbolID.h"

namespace {

class PropertyDialogsWindow : public SymbolPropertyDialogs, public SymbolDialogTarget {
public:
    explicit PropertyDialogsWindow(frmMain& window) : w_(window) {}

    QString PreviewFolder() const override { return mdlMain::PreviewFolder(); }
    std::int32_t CanvasBackgroundColor() const override {
        return w_.Seams().canvas ? w_.Seams().canvas->BackgroundColor() : 0xFFFFFF;
    }
    void blShowModal(bool value) override { w_.blShowModal = value; }

    // Not offered yet: answers "cancelled".
    bool frmFreeTransformation(clsPropertyVector&) override { return true; }
    bool HasFreeTransformation() const override { return false; }
    // The kinds below whose dialog answers "cancelled" are not offered.
    bool HasPropertyDialog(std::int32_t eType) const override {
        return eType == SymbolType::MovieEmpty || eType == SymbolType::Koma ||
               eType == SymbolType::LinkSymbol;
    }
    bool frmPropertyBmp(const SymbolSelection&) override { return true; }
    bool frmPropertyButton(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>&,
                           const SymbolSelection&) override {
        return true;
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
    bool frmPropertyMovie(const SymbolSelection&) override { return true; }
    bool frmPropertySound(const SymbolSelection&) override { return true; }
    bool frmPropertySprite(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>&,
                           const SymbolSelection&) override {
        return true;
    }
    bool frmPropertyText(const SymbolCollection&, const SymbolSelection&) override { return true; }
    bool frmPropertyVector(float, std::int32_t, const SymbolCollection&,
                           const SymbolSelection&) override {
        return true;
    }
    bool frmSymbolID(std::int32_t MinID, std::int32_t MaxID, std::int32_t IDCount,
                     std::int32_t& IDMode, std::int32_t& IDNum) override {
        ::frmSymbolID dialog(&w_);
        dialog.MinID(MinID);
        dialog.MaxID(MaxID);
        dialog.IDCount(IDCount);
        const bool cancelled = run(dialog);
        if (!cancelled) {
            IDMode = dialog.IDMode();
            IDNum = dialog.IDNum();
        }
        return cancelled;
    }

private:
    static void bind(SymbolPropertyDialog& dialog, const SymbolSelection& symbols) {
        if (symbols.colEditSymbol.Count() > 1)
            dialog.colEditSymbol(symbols.colEditSymbol);
        else if (symbols.SymbolData)
            dialog.SymbolData(symbols.SymbolData);
        else if (symbols.colEditSymbol.Count() == 1)
            dialog.SymbolData(symbols.colEditSymbol.Item(1));
    }

    bool run(NumberBoxDialog& dialog) {
        blShowModal(true);
        dialog.exec();
        blShowModal(false);
        return dialog.blCancel();
    }

    frmMain& w_;
};

} // namespace

std::shared_ptr<SymbolPropertyDialogs> MakePropertyDialogs(frmMain& window) {
    return std::make_shared<PropertyDialogsWindow>(window);
}
