// Placing symbols on layers: one layer per selected symbol at the timeline cursor, a layer
// folder per symbol folder holding its members' layers, nested as the symbol folders are.
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

const clsLayerFolder* layerFolderOf(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::LayerFolder)
        return nullptr;
    const auto first = layer.FastObject();
    return first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
}

} // namespace

std::int32_t SymbolList::AddSymbolsToLayers(std::int32_t row, std::int32_t gridRow,
                                            std::int32_t gridRowSel, bool into, bool after) {
    const auto layers = services_.ColEditLayer();
    if (!layers || !grid_)
        return 0;
    auto& L = *layers;
    auto& list = colSymbol();
    std::int32_t first = positionOfRow(std::min(gridRow, gridRowSel));
    std::int32_t last = positionOfRow(std::max(gridRow, gridRowSel));
    if (first == 0 || last == 0)
        return 0;
    // Whole blocks: a folder at the end with its members, a member with the rest of its folder
    // when the folder starts inside the selection.
    if (const auto& s = list.Item(last); s->eType() == SymbolType::SymbolFolder) {
        last += s->PropertyData()->LayerCount();
    } else if (const auto parent = s->ParentFolder(); parent && parent->Index() >= first) {
        last = parent->Index() + parent->PropertyData()->LayerCount();
    }
    last = std::min(last, list.Count());
    const std::int32_t before = L.Count();

    std::int32_t p = row;
    std::shared_ptr<clsLayer> parent;
    if (row <= 0) {
        p = 1;
        into = after = false;
    } else if (row > L.Count()) {
        into = after = false;
    } else {
        const auto& at = L.Item(row);
        if (layerFolderOf(*at) && into) {
            parent = at;
            after = true;
        } else {
            parent = at->ParentFolder();
            // New layers never go into a collapsed folder.
            for (auto f = parent; f; f = f->ParentFolder()) {
                const clsLayerFolder* folder = layerFolderOf(*f);
                if (folder && !folder->Expand()) {
                    parent = f->ParentFolder();
                    break;
                }
            }
        }
    }

    // The layer folder made for each symbol folder of the selection: a member goes at the end
    // of its folder's block, so the layers nest exactly as the symbols do.
    std::map<const clsSymbolData*, std::shared_ptr<clsLayer>> made;
    std::vector<std::pair<std::shared_ptr<clsSymbolData>, std::shared_ptr<clsLayer>>> madeInOrder;
    const auto indexOf = [&L](const std::shared_ptr<clsLayer>& layer) {
        for (std::int32_t i = 1; i <= L.Count(); ++i)
            if (L.Item(i) == layer)
                return i;
        return 0;
    };
    // One walk for the whole selection: what one symbol's check walked, the next one's skips.
    TimelineLoop::Walk loops(layers);
    for (std::int32_t i = first; i <= last; ++i) {
        const auto& symbol = list.Item(i);
        // A symbol that shows the edited sprite, or is it, is refused before its layer is made;
        // the rest of the selection is still added.
        if (QString tree;
            symbol->eType() != SymbolType::SymbolFolder && loops.Closes(*symbol, tree)) {
            TimelineLoop::ShowRefusal(services_.EditName(), tree);
            continue;
        }
        auto layer = std::make_shared<clsLayer>();
        if (symbol->eType() == SymbolType::SymbolFolder) {
            layer->SymbolData(NewBuiltInSymbol(-4));
            layer->LayerName(
                dynamic_cast<clsPropertySymbolFolder*>(symbol->PropertyData().get())->FolderName());
            layer->Add(1, nullptr);
        } else {
            layer->SymbolData(symbol);
            layer->Add(edit_->nSelFrame, nullptr);
        }
        const auto owner = symbol->ParentFolder();
        const auto home = owner ? made.find(owner.get()) : made.end();
        if (home == made.end()) {
            layer->ParentFolder(parent);
            if (parent)
                parent->AddInFolder(1);
            if (p > L.Count()) {
                L.Add(layer);
                p = L.Count();
            } else if (after) {
                L.AddAfter(layer, p);
                ++p;
            } else {
                L.AddBefore(layer, p);
            }
        } else {
            const auto& folder = home->second;
            p = indexOf(folder) + layerFolderOf(*folder)->LayerCount();
            layer->ParentFolder(folder);
            folder->AddInFolder(1);
            if (p >= L.Count()) {
                L.Add(layer);
                p = L.Count();
            } else {
                L.AddAfter(layer, p);
                ++p;
            }
        }
        if (symbol->eType() == SymbolType::SymbolFolder) {
            made[symbol.get()] = layer;
            madeInOrder.emplace_back(symbol, layer);
        }
        into = after = true;
    }
    // A symbol folder whose members were all refused leaves no empty layer folder behind, so a
    // refusal changes nothing. Inner folders come later in the list: they go first.
    for (auto it = madeInOrder.rbegin(); it != madeInOrder.rend(); ++it) {
        const auto& [symbolFolder, folder] = *it;
        if (layerFolderOf(*folder)->LayerCount() != 0 ||
            symbolFolder->PropertyData()->LayerCount() == 0)
            continue;
        if (const auto up = folder->ParentFolder())
            up->AddInFolder(-1);
        L.Remove(indexOf(folder));
    }
    if (L.Count() != before)
        services_.SelectLayers(std::clamp(p, 1, L.Count()), 0, 1);
    return L.Count() - before;
}

void SymbolList::mnuAddToEvents_Click() {
    if (!grid_)
        return;
    const std::int32_t row = std::min(edit_->nSelLayer, edit_->nSelLayerEnd);
    if (AddSymbolsToLayers(row, grid_->Row(), grid_->RowSel(), false, false) != 0)
        services_.AddUndoRedoData(1, QString());
}
