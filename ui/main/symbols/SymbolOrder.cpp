// Reordering the list and renumbering the selected symbols' IDs.
#include "core/ShowingModal.h"
#include "core/prompt.h"
#include "model/project/ProjectImport.h"
#include "model/project/clsProject.h"
#include "model/symbols/IDUse.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/SymbolPropertyDialogs.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/main/symbols/SymbolSort.h"

#include <algorithm>

// Takes the new order by value and moves it over the whole list, then redraws the grid from it.
void SymbolList::replaceList(SymbolCollection order) {
    colSymbol() = std::move(order);
    RefreshSymbolGrid();
    // No undo step records a new order: closing must still ask to save it.
    services_.Project().MarkProjectModified();
}

// Sorts every position from 1 to Count by ID. Menu index 1 sets SortRuns' final flag.
void SymbolList::mnuSortSymbolID_Click(std::int32_t index) {
    replaceList(
        SymbolSort::SortRuns(colSymbol(), 1, colSymbol().Count(), SymbolSort::Key::ID, index == 1));
}

void SymbolList::mnuSortSymbolType_Click(std::int32_t index) {
    replaceList(SymbolSort::SortRuns(colSymbol(), 1, colSymbol().Count(), SymbolSort::Key::Kind,
                                     index == 1));
}

// Here the flag is set by menu index 0, not 1.
void SymbolList::mnuSortSymbolFolder_Click(std::int32_t index) {
    replaceList(SymbolSort::GatherFolders(colSymbol(), index == 0));
}

// Works only on a selection of at least two positions. A single row or no selection returns with
// the order unchanged.
void SymbolList::mnuSortSymbolSelID_Click(std::int32_t index) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!selectedRange(first, last) || first == last)
        return;
    replaceList(SymbolSort::SortRuns(colSymbol(), first, last, SymbolSort::Key::ID, index == 1));
}

void SymbolList::mnuSortSymbolSelType_Click(std::int32_t index) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!selectedRange(first, last) || first == last)
        return;
    replaceList(SymbolSort::SortRuns(colSymbol(), first, last, SymbolSort::Key::Kind, index == 1));
}

void SymbolList::mnuSymbolIDEdit_Click() {
    SymbolPropertyDialogs* dialogs = services_.PropertyDialogs();
    auto& list = colSymbol();
    if (!dialogs || list.Count() == 0 || !grid_ || grid_->Rows() == 0)
        return;
    const prompt::ShowingModal showing(services_.blShowModal());
    const std::int32_t row = grid_->Row();
    const std::int32_t rowSel = grid_->RowSel();
    // Row and RowSel can be in either order, so min and max give the top and bottom. A 0 from
    // positionOfRow at either end stops the command.
    std::int32_t first = positionOfRow(std::min(row, rowSel));
    std::int32_t last = positionOfRow(std::max(row, rowSel));
    if (first == 0 || last == 0)
        return;
    // A folder at the bottom brings its members along, capped at the list's end. For example, last
    // 5 with LayerCount 3 and Count 7 gives min(8, 7) = 7.
    if (list.Item(last)->eType() == SymbolType::SymbolFolder)
        last = std::min(last + list.Item(last)->PropertyData()->LayerCount(), list.Count());
    std::int32_t count = 0;
    // The starting extremes keep maxID at least 1 and minID at most 9999. IDs 3 and 7 give min 3
    // and max 7.
    std::int32_t maxID = 1;
    std::int32_t minID = 9999;
    for (std::int32_t p = first; p <= last; ++p) {
        const clsSymbolData& s = *list.Item(p);
        if (s.eType() == SymbolType::SymbolFolder)
            continue;
        ++count;
        maxID = std::max(maxID, s.ID());
        minID = std::min(minID, s.ID());
    }
    std::int32_t mode = 0;
    std::int32_t number = 0;
    // The dialog runs only when the range holds a non-folder symbol, and a false result means it
    // was confirmed.
    if (count > 0 && !dialogs->frmSymbolID(minID, maxID, count, mode, number)) {
        std::int32_t next = number;
        for (std::int32_t p = first; p <= last; ++p) {
            clsSymbolData& s = *list.Item(p);
            if (s.eType() == SymbolType::SymbolFolder)
                continue;
            // Mode 1 shifts each ID by number; any other mode numbers them in order from number.
            // For example, number 10 over three symbols gives 10, 11, 12, and mode 1 with 5 turns
            // 3 and 7 into 8 and 12.
            s.ID(mode == 1 ? s.ID() + number : next++);
        }
        // The range keeps the numbers chosen; symbols elsewhere that now clash move to free IDs.
        bool told = false;
        // Checks only symbols outside the edited range and shows the warning once for all moves.
        // Symbols without their own ID are skipped.
        const auto repair = [&](std::int32_t from, std::int32_t to) {
            for (std::int32_t p = from; p <= to; ++p) {
                clsSymbolData& s = *list.Item(p);
                if (!CarriesOwnID(s) || ProjectImport::IsUniqueID(list, s.ID(), s.Index()))
                    continue;
                if (!told)
                    prompt::MsgBox(QStringLiteral("重複しているIDを、\n空いているIDへ変更します。"),
                                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
                told = true;
                s.ID(ProjectImport::GetFreeID(list));
            }
        };
        repair(1, first - 1);
        repair(last + 1, list.Count());
        // The caption and layers are redrawn as well, since they can show the changed IDs.
        RefreshSymbolGrid();
        services_.ShowEditCaption();
        services_.DispLayers();
        services_.Project().MarkProjectModified();
    }
}
