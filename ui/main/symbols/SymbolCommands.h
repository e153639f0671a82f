#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class SymbolCommandServices;
class SymbolList;
class SymbolListServices;
class clsLayer;
class clsSymbolData;
class clsUndoRedo;
struct EditState;

// The item commands of the symbol list on existing symbols: duplicating, the property dialogs
// (a folder's name through an input box), reading a bitmap, vector or FLV movie again, opening
// the source file or its folder, and removing symbols with their layers and every reference to
// them. Each command reads the selected position range from the grid's INDEX cells.
class SymbolCommands {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    SymbolCommands(SymbolList& list, std::shared_ptr<EditState> edit,
                   SymbolListServices& listServices,
                   std::unique_ptr<SymbolCommandServices> services);
    ~SymbolCommands();

    // Appends copies of the selected symbols (a folder with its whole block) with free IDs and
    // selects them.
    void mnuCopySymbolItem_Click();
    // The property dialog of the current row's kind for it, or for every symbol of that kind in
    // the selected range; a folder is renamed.
    void mnuSymbolProperty_Click();
    // Whether the properties command serves the symbol at `position`: a folder always, another
    // kind once its dialog is installed.
    bool CanEditProperties(std::int32_t position) const;
    void mnuSymbolReLoad_Click();
    void mnuSymbolFileOpen_Click() { OpenSymbolFileWith(QStringLiteral("Open")); }
    void mnuSymbolFileEdit_Click() { OpenSymbolFileWith(QStringLiteral("Edit")); }
    // Opens the current symbol's source file with the desktop; when that fails, with a program
    // the user chooses, which gets the file's path as its one argument.
    void OpenSymbolFileWith(const QString& verb);
    // Opens the folder of the current symbol's source file when it holds a file.
    void mnuSymbolFileDir_Click();
    // A new font administrator with the outlines of every text symbol, in list order.
    void RefreshFontAdmin();

    // Removes the selected symbols (folders with their descendants), their layers in every
    // timeline and the layer clipboard, and the references the remaining symbols hold to them;
    // buttons left without up state and animations left without frames go too. Each changed
    // timeline is recorded once, into its own history.
    void mnuRemoveSymbolItem_Click();
    // Removes the symbol at `position` from colSymbol and the layers that show it everywhere,
    // recording each changed timeline into its own history.
    void RemoveSymbolFromLayers(std::int32_t position);

private:
    SymbolCollection& colSymbol();
    struct Timeline {
        std::shared_ptr<LayerCollection> layers;
        std::shared_ptr<clsSymbolData> sprite; // none for the main timeline
    };
    // Takes the layers of the removed symbols out of the timeline and, while recording, records
    // the change once into the history it belongs to, pending state first where needed.
    void removeLayers(const Timeline& timeline);
    // removeLayers for the main timeline and every sprite still listed, in list order.
    void removeFromTimelines();
    // Takes the removed symbols out of the list in one pass, then their layers out of every
    // timeline; with one history a removed sprite's own timeline is recorded. Throws what a
    // record throws, the list already without them.
    void removeAll();
    // Once the records are done or one failed: the layers of the timelines not reached yet, the
    // clipboard's layers and the links of the remaining symbols, unrecorded.
    void clearReferences();
    // Rewrites the grid row of the symbol at `position` after its properties changed.
    void rewriteRow(std::int32_t position);
    // Reads a bitmap again after its settings changed; false with the read error shown.
    bool reloadBitmap(clsSymbolData& symbol);

    SymbolList& list_;
    std::shared_ptr<EditState> edit_;
    SymbolListServices& listServices_;
    std::unique_ptr<SymbolCommandServices> services_;

    // While a removal runs: the edited timeline and sprite as objects (positions go stale as
    // symbols leave), the history of one-history mode, the sprites whose layers are searched
    // (the removed ones are left as they are, for undo to bring back) and the removed symbols.
    struct Removal {
        std::shared_ptr<LayerCollection> editedLayers;
        std::shared_ptr<clsSymbolData> editedSprite;
        std::shared_ptr<clsUndoRedo> history;
        std::vector<std::shared_ptr<clsSymbolData>> sprites;
        // In list order, and as a set.
        std::vector<std::shared_ptr<clsSymbolData>> order;
        std::unordered_set<const clsSymbolData*> removed;
        // One history: a timeline other than the edited one was recorded last.
        bool otherRecorded = false;
        // Cleared once the records are done or one failed.
        bool recording = true;
        bool isRemoved(const clsSymbolData& s) const { return removed.count(&s) > 0; }
    };
    void beginRemoval();
    std::unique_ptr<Removal> removal_;
};
