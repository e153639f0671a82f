#pragma once

#include <QString>

#include <cstdint>

class clsSymbolData;

// What the main window uses of the symbol list panel: the grid m_fgrdSymbol (its hidden column
// "INDEX" holds each row's position in colSymbol), its renumbering, the ID rules, the layers made
// from selected rows and the list's commands. Reading media into property objects when a project
// opens goes through ProjectServices, which the program installs at start-up.
class SymbolListPanel {
public:
    virtual ~SymbolListPanel() = default;

    // The grid's selection changed (the layout calls it too): preview, description and the play
    // and edit buttons of the selected symbol.
    virtual void m_fgrdSymbol_SelChange() = 0;
    // Rebuilds every row from colSymbol, renumbering each symbol's list position; keeps the
    // selection and the scroll position.
    virtual void RefreshSymbolGrid() = 0;
    // No symbol other than the one at `position` has `id`.
    virtual bool IsUniqueID(std::int32_t id, std::int32_t position) = 0;
    // The lowest ID from 1 to the number of symbols that none uses, else that number plus one.
    virtual std::int32_t GetFreeID() = 0;
    // The base text followed by the lowest number from 1 that no symbol of the type uses.
    virtual QString MakeUniqueName(std::int32_t typeCode, const QString& baseText) = 0;
    virtual bool IsFileSymbolSelected() = 0;
    // Bitmap, vector or FLV movie.
    virtual bool IsReloadableSymbolSelected() = 0;
    // One layer per symbol of the grid rows gridRow..gridRowSel (either order) at `row` of the
    // edited timeline, into the folder there or after it; the number of layers added.
    virtual std::int32_t AddSymbolsToLayers(std::int32_t row, std::int32_t gridRow,
                                            std::int32_t gridRowSel, bool into, bool after) = 0;
    // Removes the symbol's layers from every timeline and the layer clipboard (matched by
    // object), then the symbol itself from colSymbol.
    virtual void RemoveSymbolFromLayers(const clsSymbolData& symbol) = 0;

    // The list's context-menu commands.
    virtual void mnuAddToEvents_Click() = 0;
    virtual void mnuAddSymbolItem_File_Click() = 0;
    virtual void mnuAddSymbolItem_Text_Click() = 0;
    virtual void mnuAddSymbolItem_Sprite_Click() = 0;
    virtual void mnuAddSymbolItem_Button_Click() = 0;
    virtual void mnuAddSymbolItem_Koma_Click() = 0;
    virtual void mnuAddSymbolItem_LinkSymbol_Click() = 0;
    virtual void mnuAddSymbolItem_EmpMovie_Click() = 0;
    virtual void mnuAddSymbolItem_SymbolFolder_Click() = 0;
    virtual void mnuCopySymbolItem_Click() = 0;
    virtual void mnuRemoveSymbolItem_Click() = 0;
    virtual void mnuSymbolFileOpen_Click() = 0;
    virtual void mnuSymbolFileEdit_Click() = 0;
    virtual void mnuSymbolFileDir_Click() = 0;
    virtual void mnuSymbolReLoad_Click() = 0;
    // Index 0 ascending, 1 descending.
    virtual void mnuSortSymbolSelID_Click(std::int32_t index) = 0;
    virtual void mnuSortSymbolSelType_Click(std::int32_t index) = 0;
    virtual void mnuSymbolIDEdit_Click() = 0;
    virtual void mnuSymbolProperty_Click() = 0;
};
