// The symbol list's item commands on existing symbols: duplicate, properties, reload and the
// source file. Removal lives in SymbolRemoval.cpp.
#include "ui/main/symbols/SymbolCommands.h"

#include "core/CommonDialog.h"
#include "core/HandlerFailure.h"
#include "core/MdlFileOperation.h"
#include "core/ShowingModal.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectServices.h"
#include "model/project/clsProject.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolCommandServices.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/SymbolPropertyDialogs.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

namespace {

// Shows one critical, OK-only message box with a fixed text and title; reloadBitmap, the vector
// reread and movieReadError all report a failed read through it.
void readError() {
    prompt::MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Critical, QStringLiteral("読み込みエラー"));
}

// The messages of the add command for a movie's read result (0 read).
void movieReadError(std::int32_t code) {
    // Callers pass only non-zero read results. Code 1 gets its own message, about the file not
    // opening while it is in use, and every other code gets the general read error.
    if (code != 1) {
        readError();
        return;
    }
    prompt::MsgBox(QStringLiteral("ファイルのオープンに失敗しました。\nファイルが使用中の場合は、"
                                  "閉じてから読み込んで下さい。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Critical,
                   QStringLiteral("読み込みエラー"));
}

// The native path of an existing ordinary file the symbol was read from; "" for none.
QString existingSource(const clsSymbolData& symbol) {
    // A symbol with no stored path returns "" before any conversion, so OpenSymbolFileWith stops
    // quietly for symbols that were never read from a file.
    if (symbol.FilePathName().isEmpty())
        return QString();
    const QFileInfo info(StoredPath::ToNative(symbol.FilePathName()));
    // A directory or a missing path also gives "", so the result is either empty or the absolute
    // path of a file that exists right now.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace

// ---- The list's side: the commands run once installed.

void SymbolList::Commands(std::shared_ptr<SymbolCommands> commands) {
    // The commands are stored even when there is no menu hook, so the forwarding handlers and
    // PropertiesOffered still work with no menu items wired.
    commands_ = std::move(commands);
    if (!commands_ || !c_.MenuItem)
        return;
    // Looks up a menu action by name and connects it through HandlerFailure::Guarded; a name with
    // no action is skipped and left out of connected_.
    const auto item = [this](const char* name, void (SymbolList::*run)()) {
        QAction* action = c_.MenuItem(QString::fromLatin1(name));
        if (!action)
            return;
        connected_.insert(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                HandlerFailure::Guarded([this, run] { (this->*run)(); }));
    };
    item("mnuCopySymbolItem", &SymbolList::mnuCopySymbolItem_Click);
    item("mnuRemoveSymbolItem", &SymbolList::mnuRemoveSymbolItem_Click);
    item("mnuSymbolFileOpen", &SymbolList::mnuSymbolFileOpen_Click);
    item("mnuSymbolFileEdit", &SymbolList::mnuSymbolFileEdit_Click);
    item("mnuSymbolFileDir", &SymbolList::mnuSymbolFileDir_Click);
    item("mnuSymbolReLoad", &SymbolList::mnuSymbolReLoad_Click);
    item("mnuSymbolProperty", &SymbolList::mnuSymbolProperty_Click);
    // Runs only after every available action is connected.
    SetSymbolMenu();
}

// False until commands are installed, and false for any position CanEditProperties rejects.
bool SymbolList::PropertiesOffered() const {
    return commands_ && commands_->CanEditProperties(currentPosition());
}

void SymbolList::RemoveSymbolFromLayers(const clsSymbolData& symbol) {
    if (!commands_)
        return;
    const auto& list = colSymbol();
    // Finds the 1-based position by pointer identity, not by ID; a symbol not in the list does
    // nothing, and only the first match is removed.
    for (std::int32_t p = 1; p <= list.Count(); ++p)
        if (list.Item(p).get() == &symbol) {
            commands_->RemoveSymbolFromLayers(p);
            return;
        }
}

// Each menu handler becomes a forwarder that does nothing while no commands are installed.
#define QUILLO_FORWARD(name)                                                                       \
    void SymbolList::name() {                                                                      \
        if (commands_)                                                                             \
            commands_->name();                                                                     \
    }
QUILLO_FORWARD(mnuCopySymbolItem_Click)
QUILLO_FORWARD(mnuRemoveSymbolItem_Click)
QUILLO_FORWARD(mnuSymbolFileOpen_Click)
QUILLO_FORWARD(mnuSymbolFileEdit_Click)
QUILLO_FORWARD(mnuSymbolFileDir_Click)
QUILLO_FORWARD(mnuSymbolReLoad_Click)
QUILLO_FORWARD(mnuSymbolProperty_Click)
#undef QUILLO_FORWARD

// ---- The commands.

SymbolCommands::SymbolCommands(SymbolList& list, std::shared_ptr<EditState> edit,
                               SymbolListServices& listServices,
                               std::unique_ptr<SymbolCommandServices> services)
    : list_(list), edit_(std::move(edit)), listServices_(listServices),
      services_(std::move(services)) {}

// Defaulted here, where SymbolCommandServices is a complete type, as destroying the unique_ptr
// member requires; the header only forward-declares it.
SymbolCommands::~SymbolCommands() = default;

SymbolCommands::SymbolCollection& SymbolCommands::colSymbol() {
    return listServices_.Project().colSymbol();
}

void SymbolCommands::mnuCopySymbolItem_Click() {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!list_.selectedRange(first, last))
        return;
    auto& list = colSymbol();
    // m is the count before copying. Copies are appended, so positions first..last still name
    // originals during the loop, and positions m+1..Count are exactly the new copies.
    const std::int32_t m = list.Count();
    try {
        for (std::int32_t i = first; i <= last; ++i) {
            const auto S = list.Item(i);
            std::shared_ptr<clsSymbolData> copy;
            // A folder copy is a new symbol that carries over only the folder name and the layer
            // count.
            if (S->eType() == SymbolType::SymbolFolder) {
                const auto& source =
                    dynamic_cast<const clsPropertySymbolFolder&>(*S->PropertyData());
                copy = std::make_shared<clsSymbolData>();
                copy->eType(SymbolType::SymbolFolder);
                auto& folder = dynamic_cast<clsPropertySymbolFolder&>(*copy->PropertyData());
                folder.FolderName(source.FolderName());
                folder.LayerCount(source.LayerCount());
                // The whole block goes with the folder, hidden members included.
                last = std::max(last, i + source.LayerCount());
            } else {
                copy = S->Copy();
                copy->ID(list_.GetFreeID());
                // When sprite undo is enabled, a copied sprite gets its own fresh history, built
                // from the copy's layers and then attached to the copy.
                if (copy->eType() == SymbolType::Sprite && listServices_.blUndoRedoSprite()) {
                    std::shared_ptr<clsUndoRedo> history;
                    services_->AddUndoRedoData2(history, SymbolReferences::Layers(*copy), copy, 1);
                    SymbolReferences::History(*copy, history);
                }
            }
            list.Add(copy);
        }
        // The copied folders take the copies after them as their members.
        for (std::int32_t p = m + 1; p <= list.Count(); ++p) {
            const auto& s = list.Item(p);
            if (s->eType() == SymbolType::SymbolFolder)
                p = mdlMain::LinkSymbolFolders(list, p + 1, s);
        }
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub mnuCopySymbolItem_Click()"), e);
    }
    // Nothing appended, for example when the first copy fails, leaves the project unmarked and the
    // grid untouched.
    if (list.Count() == m)
        return;
    // The list changed without an undo step.
    listServices_.Project().MarkProjectModified();
    list_.RefreshSymbolGrid();
    clsFlexGrid* grid = list_.Grid();
    if (!grid)
        return;
    // Redraw is suspended while rows m through the last row are selected and the view scrolls to
    // the bottom, so the copies come into sight in one repaint.
    grid->blUpdate(false);
    grid->Row(m);
    grid->RowSel(grid->Rows() - 1);
    if (QScrollBar* bar = grid->VScrollBar())
        bar->setValue(bar->maximum());
    grid->blUpdate(true);
}

bool SymbolCommands::CanEditProperties(std::int32_t position) const {
    auto& list = listServices_.Project().colSymbol();
    // Position 0, meaning no current row, or any position past the end gives false. A folder is
    // always editable; other kinds need their dialog installed.
    if (position < 1 || position > list.Count())
        return false;
    const std::int32_t t = list.Item(position)->eType();
    if (t == SymbolType::SymbolFolder)
        return true;
    const SymbolPropertyDialogs* dialogs = listServices_.PropertyDialogs();
    return dialogs && dialogs->HasPropertyDialog(t);
}

void SymbolCommands::mnuSymbolProperty_Click() {
    clsFlexGrid* grid = list_.Grid();
    const std::int32_t p = list_.currentPosition();
    if (!grid || !CanEditProperties(p))
        return;
    auto& list = colSymbol();
    try {
        const auto S = list.Item(p);
        const std::int32_t t = S->eType();
        if (t == SymbolType::SymbolFolder) {
            auto& folder = dynamic_cast<clsPropertySymbolFolder&>(*S->PropertyData());
            // Cancelling the input box returns an empty optional, and the folder keeps its name.
            const auto name =
                prompt::InputBox(QStringLiteral("フォルダ名を入力して下さい。"),
                                 QStringLiteral("フォルダ名入力"), folder.FolderName());
            if (!name)
                return;
            folder.FolderName(*name);
            // Only the name cell, column 6 of the current row, is rewritten instead of refreshing
            // the whole grid.
            grid->TextMatrix(grid->Row(), 6, *name);
            listServices_.Project().MarkProjectModified();
            return;
        }
        // One symbol, or every symbol of its kind in the selected range (link symbols alone).
        SymbolSelection E;
        // other is 0 when the selection-end row has no symbol position. That case, a single row or
        // a link symbol edits just S.
        const std::int32_t other = list_.positionOfRow(grid->RowSel());
        if (grid->Row() == grid->RowSel() || t == SymbolType::LinkSymbol || other == 0) {
            E.colEditSymbol.Add(S);
        } else {
            // The range can run either way. Example: p=7 and other=3 collect the symbols of t's
            // kind among positions 3 to 7, in list order.
            for (std::int32_t i = std::min(p, other); i <= std::max(p, other); ++i)
                if (list.Item(i)->eType() == t)
                    E.colEditSymbol.Add(list.Item(i));
        }
        const bool one = E.colEditSymbol.Count() == 1;
        // SymbolData is set only for a single-symbol edit.
        if (one)
            E.SymbolData = S;
        SymbolPropertyDialogs& dialogs = *listServices_.PropertyDialogs();
        const auto fonts = listServices_.inFontAdmin();
        // Starts as true, so a kind with no case here ends the command without marking anything
        // modified.
        bool cancelled = true;
        {
            // The modal state lasts only for the dialog call and ends at the closing brace, before
            // the follow-up work.
            const prompt::ShowingModal showing(listServices_.blShowModal());
            switch (t) {
            case SymbolType::Bitmap:
                cancelled = dialogs.frmPropertyBmp(E);
                break;
            case SymbolType::Text:
                cancelled = dialogs.frmPropertyText(list, E);
                break;
            case SymbolType::Sound:
                cancelled = dialogs.frmPropertySound(E);
                break;
            case SymbolType::Vector:
                cancelled = dialogs.frmPropertyVector(listServices_.Project().ProjectFrameRate(),
                                                      one ? p : -1, list, E);
                break;
            case SymbolType::Sprite:
                cancelled = dialogs.frmPropertySprite(list, fonts, E);
                break;
            case SymbolType::Movie:
                cancelled = dialogs.frmPropertyMovie(E);
                break;
            case SymbolType::MovieEmpty:
                cancelled = dialogs.frmPropertyEmpMovie(E);
                break;
            case SymbolType::Button:
                cancelled = dialogs.frmPropertyButton(list, fonts, E);
                break;
            case SymbolType::Koma:
                cancelled = dialogs.frmPropertyKoma(list, E);
                break;
            case SymbolType::LinkSymbol:
                cancelled = dialogs.frmPropertyLinkSymbol(S);
                break;
            default:
                break;
            }
        }
        if (cancelled)
            return;
        // The dialog changed the symbols; nothing of it is undone, so the project counts as
        // modified from here on, whatever follows fails.
        listServices_.Project().MarkProjectModified();
        // The duplicate-ID check runs only for a single edit, because a multi-symbol dialog leaves
        // each ID to its own symbol.
        if (one && !list_.IsUniqueID(S->ID(), p)) {
            prompt::MsgBox(QStringLiteral("IDが重複しています。\n空いているIDへ変更します。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            S->ID(list_.GetFreeID());
        }
        switch (t) {
        case SymbolType::Sprite:
            for (const auto& s : E.colEditSymbol) {
                // Only the sprite open in the editor, matched by Index against nEditSprite,
                // resizes the canvas and relabels the editor; the loop stops at the first match.
                if (s->Index() != edit_->nEditSprite)
                    continue;
                const auto& sprite = dynamic_cast<const clsPropertySprite&>(*s->PropertyData());
                services_->SetCanvasSize(sprite.Width(), sprite.height());
                services_->lblEditName(sprite.SpriteName() + QStringLiteral(" (ID：") +
                                       QString::number(s->ID()) + u')');
                break;
            }
            break;
        case SymbolType::Bitmap:
            // Each bitmap is read again; a failure shows the read error but the loop continues.
            for (const auto& s : E.colEditSymbol)
                reloadBitmap(*s);
            break;
        case SymbolType::Text: {
            // The font administrator is rebuilt before the text sizes are recomputed.
            RefreshFontAdmin();
            for (const auto& s : E.colEditSymbol)
                ProjectServices::Current().UpdateTextSymbolSize(*s);
            const auto layer = services_->EditLayer();
            // The edit frame is shown again only when the edited layer shows S itself.
            if (layer && layer->SymbolData() == S)
                services_->ShowEditFrame();
            break;
        }
        default:
            break;
        }
        // A single edit rewrites only the current row; a multi-symbol edit rebuilds the grid,
        // since several rows may have changed.
        if (one) {
            list_.m_fgrdSymbol_SelChange();
            rewriteRow(p);
        } else {
            list_.RefreshSymbolGrid();
            list_.m_fgrdSymbol_SelChange();
        }
        listServices_.DispLayers();
        services_->ShowEditSWFBitmap(0);
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub mnuSymbolProperty_Click()"), e);
    }
}

void SymbolCommands::rewriteRow(std::int32_t position) {
    clsFlexGrid* grid = list_.Grid();
    const std::int32_t row = grid->Row();
    // Writes into the grid's current row, not a row looked up from position, and keeps that row's
    // column-4 text; callers must have checked that the grid exists.
    grid->Clip(row, list_.rowText(*colSymbol().Item(position), position, grid->TextMatrix(row, 4)));
}

bool SymbolCommands::reloadBitmap(clsSymbolData& symbol) {
    if (ProjectServices::Current().LoadSymbolBitmap(symbol))
        return true;
    readError();
    return false;
}

void SymbolCommands::mnuSymbolReLoad_Click() {
    const std::int32_t p = list_.currentPosition();
    // Position 0 means there is no current row.
    if (p == 0)
        return;
    clsSymbolData& S = *colSymbol().Item(p);
    ProjectServices& services = ProjectServices::Current();
    // Only bitmaps, vectors and movies are read again; every kind still refreshes the selection
    // and the preview below.
    switch (S.eType()) {
    case SymbolType::Bitmap:
        reloadBitmap(S);
        break;
    case SymbolType::Vector:
        if (!services.LoadSymbolVector(S))
            readError();
        break;
    case SymbolType::Movie:
        // A movie that cannot be read keeps the one read before.
        if (const std::int32_t code = services.LoadSymbolMovie(S); code != 0)
            movieReadError(code);
        break;
    default:
        break;
    }
    list_.m_fgrdSymbol_SelChange();
    services_->ShowEditSWFBitmap(0);
}

void SymbolCommands::OpenSymbolFileWith(const QString& verb) {
    const std::int32_t p = list_.currentPosition();
    if (p == 0)
        return;
    const clsSymbolData& S = *colSymbol().Item(p);
    const QString path = existingSource(S);
    if (path.isEmpty())
        return;
    // The desktop knows one handler per file: "Edit" opens the file as "Open" does.
    if (mdlMain::OpenWithShell(0, verb, S.FilePathName(), QString(), QString(), 1))
        return;
    CommonDialog dialog;
    // The chooser starts with no file name, and cancelling it returns an empty program, which ends
    // the command.
    dialog.FileName = QString();
    dialog.DialogTitle = QStringLiteral("アプリケーション選択");
    const QString program = mdlMain::ShowProgramDialog(dialog);
    if (program.isEmpty())
        return;
    // The path is one argument, blanks and all.
    mdlMain::StartProgram(StoredPath::ToNative(program), {path});
}

void SymbolCommands::mnuSymbolFileDir_Click() {
    const std::int32_t p = list_.currentPosition();
    if (p == 0)
        return;
    // Uses the stored path directly; existingSource is not consulted here.
    const QString path = colSymbol().Item(p)->FilePathName();
    if (path.isEmpty())
        return;
    const QString folder = MdlFileOperation::GetFolderPath(path);
    const QString native = StoredPath::ToNative(folder);
    // A folder that is missing or that holds only subfolders makes the command do nothing, because
    // entryList then lists no files.
    if (native.isEmpty() || QDir(native).entryList(QDir::Files | QDir::Hidden).isEmpty())
        return;
    // The folder is passed without its trailing separator.
    mdlMain::OpenWithShell(0, QString(), MdlFileOperation::RemovePathSep(folder), QString(),
                           QString(), 1);
}

void SymbolCommands::RefreshFontAdmin() {
    // The canvas and the previews take the installed administrator at every build.
    ProjectServices& services = ProjectServices::Current();
    // The new administrator is built with the flag set when the project's SWF version is below 5;
    // the text outlines are then added one by one in list order.
    services.NewFontAdmin(listServices_.Project().SWFVersion() < 5);
    for (const auto& s : colSymbol())
        if (s->eType() == SymbolType::Text)
            services.SetOutLine(*s);
}
