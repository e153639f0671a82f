// The new-symbol commands of the symbol menu: texts, sprites, buttons, frame-by-frame
// animations, link symbols, empty movie clips and symbol folders.
#include "core/ShowingModal.h"
#include "core/prompt.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "model/project/ProjectServices.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/SymbolPropertyDialogs.h"
#include "ui/main/symbols/SymbolList.h"

#include <QFile>

namespace {

// Yields null when the property data is not a P. The callers in this file dereference the result
// without a check, so they rely on a symbol of each type carrying a property of the matching
// class.
template <class P>
P* propertyOf(const clsSymbolData& symbol) {
    return dynamic_cast<P*>(symbol.PropertyData().get());
}

} // namespace

// Builds a symbol with no file path and the given type, but does not put it in the list. Folders
// take no ID; every other kind takes the next free one, so a symbol that is later cancelled still
// took part in the free-ID search.
std::shared_ptr<clsSymbolData> SymbolList::newSymbol(std::int32_t type) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->FilePathName(QString());
    symbol->eType(type);
    if (type != SymbolType::SymbolFolder)
        symbol->ID(GetFreeID());
    return symbol;
}

// The current position when it is above 0, otherwise -1. For example, position 3 gives 3, and no
// current row (0) gives -1.
std::int32_t SymbolList::insertPosition() const {
    const std::int32_t p = currentPosition();
    return p > 0 ? p : -1;
}

// Adds a symbol that its dialog has already accepted. The project is marked modified directly
// because no undo step covers it, and the menu is rebuilt for the new list.
void SymbolList::addNewSymbol(const std::shared_ptr<clsSymbolData>& symbol) {
    AddSymbolRow(symbol, insertPosition());
    // New symbols record no undo step.
    services_.Project().MarkProjectModified();
    SetSymbolMenu();
}

// The symbol's own Index goes in with its ID. On a clash it warns once and moves the symbol, never
// the other holder, to a free ID.
void SymbolList::CheckClashID(clsSymbolData& symbol) {
    if (IsUniqueID(symbol.ID(), symbol.Index()))
        return;
    prompt::MsgBox(QStringLiteral("IDが重複しています。\n空いているIDへ変更します。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    symbol.ID(GetFreeID());
}

bool SymbolList::AddTextSymbol(const std::shared_ptr<clsSymbolData>& symbol) {
    // The guard lives to the end of the function, so it also covers the outline and size updates
    // after the dialog.
    const prompt::ShowingModal showing(services_.blShowModal());
    symbol->FilePathName(QString());
    // A free ID is set again here, so a text symbol passed in from elsewhere also enters the
    // dialog with an unused ID.
    symbol->ID(GetFreeID());
    bool cancel = false;
    // Without the text dialog the text counts as confirmed unchanged.
    if (SymbolPropertyDialogs* dialogs = services_.PropertyDialogs();
        dialogs && dialogs->HasPropertyDialog(SymbolType::Text)) {
        SymbolSelection selection;
        selection.SymbolData = symbol;
        // A true result means the dialog was cancelled, and the symbol is then left out.
        cancel = dialogs->frmPropertyText(colSymbol(), selection);
    }
    if (cancel)
        return false;
    // The ID may have been edited in the dialog, so the clash check has to come after it.
    CheckClashID(*symbol);
    // The outlines first: the size is measured from the glyphs.
    ProjectServices::Current().SetOutLine(*symbol);
    ProjectServices::Current().UpdateTextSymbolSize(*symbol);
    return true;
}

// The symbol reaches the list only when AddTextSymbol reports that it was confirmed.
void SymbolList::mnuAddSymbolItem_Text_Click() {
    const auto symbol = newSymbol(SymbolType::Text);
    if (AddTextSymbol(symbol))
        addNewSymbol(symbol);
}

// This is the shared flow for the dialog-based kinds. The show callback returns true on cancel.
// Without a dialogs object nothing is added.
void SymbolList::runNewSymbolDialog(const std::shared_ptr<clsSymbolData>& symbol, bool modal,
                                    const std::function<bool(SymbolPropertyDialogs&)>& show) {
    bool cancel = true;
    {
        // The inner block ends the modal guard before the ID check and the list update run.
        const prompt::ShowingModal showing(services_.blShowModal(), modal);
        SymbolPropertyDialogs* dialogs = services_.PropertyDialogs();
        if (!dialogs)
            return;
        cancel = show(*dialogs);
    }
    if (cancel)
        return;
    CheckClashID(*symbol);
    addNewSymbol(symbol);
    // When each sprite keeps its own undo history, a new sprite gets a fresh history seeded from
    // its layers and attached to it.
    if (symbol->eType() == SymbolType::Sprite && services_.blUndoRedoSprite()) {
        auto* sprite = propertyOf<clsPropertySprite>(*symbol);
        std::shared_ptr<clsUndoRedo> history;
        services_.AddUndoRedoData2(history, sprite->colLayer(), symbol, 1);
        sprite->cUndoRedo(history);
    }
}

void SymbolList::mnuAddSymbolItem_Sprite_Click() {
    const auto symbol = newSymbol(SymbolType::Sprite);
    // A new sprite starts at the project's main stage size.
    auto* sprite = propertyOf<clsPropertySprite>(*symbol);
    sprite->Width(services_.Project().MainWidth());
    sprite->height(services_.Project().MainHeight());
    sprite->SpriteName(MakeUniqueName(SymbolType::Sprite, QStringLiteral("スプライト")));
    // The dialog's 9-slice editor must not show the preview of another sprite.
    if (const QString folder = clsPropertyVector::PreviewFolder(); !folder.isEmpty())
        QFile::remove(SymbolPreviewFile(folder));
    // The lambda captures by reference, which holds because runNewSymbolDialog calls it before
    // returning.
    runNewSymbolDialog(symbol, true, [&](SymbolPropertyDialogs& d) {
        SymbolSelection selection;
        selection.SymbolData = symbol;
        return d.frmPropertySprite(colSymbol(), services_.inFontAdmin(), selection);
    });
}

void SymbolList::mnuAddSymbolItem_Button_Click() {
    const auto symbol = newSymbol(SymbolType::Button);
    // The default name is made unique among existing buttons.
    propertyOf<clsPropertyButton>(*symbol)->ButtonName(
        MakeUniqueName(SymbolType::Button, QStringLiteral("ボタン")));
    runNewSymbolDialog(symbol, true, [&](SymbolPropertyDialogs& d) {
        SymbolSelection selection;
        selection.SymbolData = symbol;
        return d.frmPropertyButton(colSymbol(), services_.inFontAdmin(), selection);
    });
}

void SymbolList::mnuAddSymbolItem_Koma_Click() {
    const auto symbol = newSymbol(SymbolType::Koma);
    // The default name is made unique among existing frame-by-frame animations.
    propertyOf<clsPropertyKoma>(*symbol)->KomaName(
        MakeUniqueName(SymbolType::Koma, QStringLiteral("コマ動画")));
    runNewSymbolDialog(symbol, true, [&](SymbolPropertyDialogs& d) {
        SymbolSelection selection;
        selection.SymbolData = symbol;
        return d.frmPropertyKoma(colSymbol(), selection);
    });
}

// A link symbol also starts at the main stage size, gets no generated name, and its dialog
// receives the symbol directly rather than a selection.
void SymbolList::mnuAddSymbolItem_LinkSymbol_Click() {
    const auto symbol = newSymbol(SymbolType::LinkSymbol);
    auto* link = propertyOf<clsPropertyLinkSymbol>(*symbol);
    link->Width(services_.Project().MainWidth());
    link->height(services_.Project().MainHeight());
    runNewSymbolDialog(symbol, true,
                       [&](SymbolPropertyDialogs& d) { return d.frmPropertyLinkSymbol(symbol); });
}

void SymbolList::mnuAddSymbolItem_EmpMovie_Click() {
    const auto symbol = newSymbol(SymbolType::MovieEmpty);
    auto* movie = propertyOf<clsPropertyMovieEmp>(*symbol);
    // An empty movie starts at a fixed 160 x 120 size, unlike the stage-sized kinds.
    movie->Width(160);
    movie->height(120);
    movie->MovieName(MakeUniqueName(SymbolType::MovieEmpty, QStringLiteral("空動画")));
    // This is the only kind that passes false as the guard's modal flag.
    runNewSymbolDialog(symbol, false, [&](SymbolPropertyDialogs& d) {
        SymbolSelection selection;
        selection.SymbolData = symbol;
        return d.frmPropertyEmpMovie(selection);
    });
}

// A folder gets no dialog: an input box supplies the name, and cancelling it, which returns an
// empty optional, adds nothing. There is no ID check because folders carry no ID.
void SymbolList::mnuAddSymbolItem_SymbolFolder_Click() {
    const auto symbol = newSymbol(SymbolType::SymbolFolder);
    const auto name = prompt::InputBox(
        QStringLiteral("フォルダ名を入力して下さい。"), QStringLiteral("フォルダ名入力"),
        MakeUniqueName(SymbolType::SymbolFolder, QStringLiteral("フォルダ")));
    if (!name)
        return;
    propertyOf<clsPropertySymbolFolder>(*symbol)->FolderName(*name);
    addNewSymbol(symbol);
}
