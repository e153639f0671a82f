// The layer commands of the table's context menu and the list operations beneath them: copying
// the selected rows with their folder members into a collection, pasting a collection at a row,
// removing rows or folder blocks and inserting one layer. Every operation keeps a folder's
// members directly after it, every enclosing folder's member count and the ParentFolder links
// consistent, and the background layer last.
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectImport.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/TimelineEditor.h"

#include <algorithm>
#include <vector>

namespace {

using LayerCollection = TimelineServices::LayerCollection;

bool isType(const clsLayer& layer, std::int32_t type) {
    return layer.SymbolData() && layer.SymbolData()->eType() == type;
}

clsLayerFolder* folderOf(const clsLayer& layer) {
    if (!isType(layer, SymbolType::LayerFolder))
        return nullptr;
    const auto first = layer.FastObject();
    return first ? dynamic_cast<clsLayerFolder*>(first->Object().get()) : nullptr;
}

// A folder's members; 0 for any other layer.
std::int32_t membersOf(const clsLayer& layer) {
    const clsLayerFolder* folder = folderOf(layer);
    return folder ? folder->LayerCount() : 0;
}

// What an operation may leave half done when it fails: the order, the member counts and the
// parent links of the list. Putting it back undoes the operation.
class ListState {
public:
    explicit ListState(const LayerCollection& layers) {
        for (const auto& layer : layers) {
            items_.push_back(layer);
            parents_.push_back(layer->ParentFolder());
            clsLayerFolder* folder = folderOf(*layer);
            counts_.push_back(folder ? folder->LayerCount() : 0);
        }
    }
    void Restore(LayerCollection& layers) const {
        layers.Clear();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            layers.Add(items_[i]);
            items_[i]->ParentFolder(parents_[i]);
            if (clsLayerFolder* folder = folderOf(*items_[i]))
                folder->LayerCount(counts_[i]);
        }
    }

private:
    std::vector<std::shared_ptr<clsLayer>> items_;
    std::vector<std::shared_ptr<clsLayer>> parents_;
    std::vector<std::int32_t> counts_;
};

} // namespace

bool TimelineEditor::CanCopyLayers() const {
    if (!editLayer_)
        return false;
    return !(edit_->nSelLayer == edit_->nSelLayerEnd && isType(*editLayer_, SymbolType::Background));
}

void TimelineEditor::CopyLayers(std::shared_ptr<LayerCollection>& c) {
    c = std::make_shared<LayerCollection>();
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    try {
        const std::int32_t first = std::min(edit_->nSelLayer, edit_->nSelLayerEnd);
        std::int32_t last = std::max(edit_->nSelLayer, edit_->nSelLayerEnd);
        if (last >= 1 && last <= layers->Count() &&
            isType(*layers->Item(last), SymbolType::Background))
            --last;
        for (std::int32_t i = first; i <= last;) {
            const auto& layer = layers->Item(i);
            const auto copy = layer->Copy();
            c->Add(copy);
            if (!folderOf(*layer)) {
                ++i;
                continue;
            }
            const std::int32_t n = membersOf(*layer);
            const std::int32_t at = c->Count();
            for (std::int32_t k = 1; k <= n; ++k)
                c->Add(layers->Item(i + k)->Copy());
            mdlMain::LinkLayerFolders(*c, at + 1, copy);
            i += n + 1;
        }
    } catch (const vb::VbError& e) {
        c->Clear();
        prompt::ShowError(QStringLiteral("Sub CopyLayers()"), e);
    }
}

std::int32_t TimelineEditor::PasteLayers(const LayerCollection& c, std::int32_t row, bool into,
                                         bool after) {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return 0;
    // A layer that would make the edited sprite contain itself is refused, as it is when added
    // by the layer dialog: nothing is pasted.
    TimelineLoop::Walk loops(layers);
    for (const auto& layer : c) {
        QString tree;
        if (layer && layer->SymbolData() && loops.Closes(*layer->SymbolData(), tree)) {
            TimelineLoop::ShowRefusal(services_.EditName(), tree);
            return 0;
        }
    }
    auto& list = *layers;
    const ListState before(list);
    try {
        const std::int32_t n = list.Count();
        const std::int32_t count = c.Count();
        if (row > n || n == 0) {
            row = n + 1;
            for (const auto& layer : c)
                list.Add(layer->Copy());
        } else {
            std::shared_ptr<clsLayer> p;
            if (into) {
                p = list(row);
                p->AddInFolder(count);
                after = true;
            } else {
                const auto& anchor = list(row);
                p = anchor->ParentFolder();
                // After the last member of a collapsed folder (a drop after the folder) the
                // layers go after the whole block: at the level around the outermost collapsed
                // folder that hides the anchor. Before a row they stay at its own level.
                if (after && !anchor->Expand(0)) {
                    std::shared_ptr<clsLayer> outermost;
                    for (auto f = anchor->ParentFolder(); f; f = f->ParentFolder())
                        if (const clsLayerFolder* folder = folderOf(*f); folder && !folder->Expand())
                            outermost = f;
                    if (outermost)
                        p = outermost->ParentFolder();
                }
                if (p)
                    p->AddInFolder(count);
            }
            for (std::int32_t k = 0; k < count; ++k) {
                if (after)
                    list.AddAfter(c(k + 1)->Copy(), row + k);
                else
                    list.AddBefore(c(k + 1)->Copy(), row + k);
            }
            // Members of a folder pasted with them are linked below; the others take p.
            const std::int32_t start = after ? row + 1 : row;
            for (std::int32_t k = 0; k < count;) {
                const auto& layer = list(start + k);
                layer->ParentFolder(p);
                k += 1 + (folderOf(*layer) ? membersOf(*layer) : 0);
            }
        }
        // Every pasted folder to the copies of its members; with `into` the walk starts at the
        // receiving folder, which links its old and new members.
        for (std::int32_t pos = row, end = row + count; pos < end && pos <= list.Count();) {
            const auto& layer = list(pos);
            if (folderOf(*layer))
                pos = mdlMain::LinkLayerFolders(list, pos + 1, layer) + 1;
            else
                ++pos;
        }
        return row;
    } catch (const vb::VbError& e) {
        before.Restore(list);
        prompt::ShowError(QStringLiteral("Sub PasteLayers()"), e);
        return 0;
    }
}

std::int32_t TimelineEditor::RemoveLayerAt(LayerCollection& layers, std::int32_t row) {
    const auto layer = layers.Item(row);
    const auto parent = layer->ParentFolder();
    if (folderOf(*layer)) {
        const std::int32_t n = membersOf(*layer);
        if (parent)
            parent->AddInFolder(-(n + 1));
        for (std::int32_t k = 0; k <= n; ++k)
            layers.Remove(row);
        return n + 1;
    }
    if (parent)
        parent->AddInFolder(-1);
    layers.Remove(row);
    return 1;
}

std::int32_t TimelineEditor::RemoveLayers() {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return 0;
    auto& list = *layers;
    const ListState before(list);
    try {
        const std::int32_t first = std::min(edit_->nSelLayer, edit_->nSelLayerEnd);
        std::int32_t last = std::max(edit_->nSelLayer, edit_->nSelLayerEnd);
        if (last >= 1 && last <= list.Count() && isType(*list(last), SymbolType::Background))
            --last;
        if (first > list.Count() || first < 1)
            return 0;
        for (std::int32_t c = last - first + 1; c > 0;)
            c -= RemoveLayerAt(list, first);
        return first;
    } catch (const vb::VbError& e) {
        // A folder whose members run past the list: nothing is removed.
        before.Restore(list);
        prompt::ShowError(QStringLiteral("Function RemoveLayers() As Long"), e);
        return 0;
    }
}

std::int32_t TimelineEditor::InsertLayerAt(LayerCollection& layers, std::int32_t row,
                                           const std::shared_ptr<clsLayer>& layer, bool into,
                                           bool after) {
    if (row > layers.Count() || layers.IsEmpty()) {
        layer->ParentFolder(nullptr);
        layers.Add(layer);
        return layers.Count();
    }
    // No row selected: the top of the list, so the background stays last.
    row = std::max(row, 1);
    const auto t = layers.Item(row);
    if (folderOf(*t) && into) {
        layer->ParentFolder(t);
        t->AddInFolder(1);
        after = true;
    } else {
        if (const clsLayerFolder* folder = folderOf(*t); folder && after && !folder->Expand())
            row += folder->LayerCount();
        const auto parent = t->ParentFolder();
        layer->ParentFolder(parent);
        if (parent)
            parent->AddInFolder(1);
    }
    if (after) {
        layers.AddAfter(layer, row);
        return row + 1;
    }
    layers.AddBefore(layer, row);
    return row;
}

bool TimelineEditor::MoveSelectedLayers(std::int32_t dropRow, std::int32_t rowAfter, bool into,
                                        bool after, bool copy) {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return false;
    auto& list = *layers;
    const std::int32_t n = list.Count();
    if (n <= 1)
        return false;
    const std::int32_t first = std::max(std::min(edit_->nSelLayer, edit_->nSelLayerEnd), 1);
    const std::int32_t last = std::min(std::max(edit_->nSelLayer, edit_->nSelLayerEnd), n);
    // The span of the selection with the whole blocks of its folders.
    std::int32_t i = first;
    while (i <= last && i <= n)
        i += 1 + membersOf(*list(i));
    std::int32_t s = std::min(i - 1, n);
    std::int32_t target = after ? rowAfter : dropRow;
    if (!copy) {
        if (first <= target && target <= s)
            return false;
    } else if ((first < target && target < s) || (dropRow == s && first != s && !after) ||
               (dropRow == first && dropRow != s && after)) {
        return false;
    }
    if (isType(*list(s), SymbolType::Background))
        --s;
    if (s < first)
        return false;
    const bool sameLevel = target <= n && target >= 1 &&
                           list(first)->FolderDepth() == list(target)->FolderDepth();
    if (sameLevel && !copy && !into &&
        ((after && target == first - 1) || (!after && target == first + 1)))
        return false;

    std::shared_ptr<LayerCollection> c;
    CopyLayers(c);
    if (c->IsEmpty())
        return false;
    // A removal or paste that fails puts the list back as it was: no rows are lost.
    const ListState before(list);
    if (!copy) {
        if (RemoveLayers() == 0) {
            before.Restore(list);
            return false;
        }
        if (first <= target)
            target -= c->Count();
    }
    const std::int32_t r = PasteLayers(*c, target, into, after);
    if (r == 0) {
        before.Restore(list);
        return false;
    }
    SelectLayers(r + (after ? 1 : 0) + (into ? 1 : 0), 0, c->Count());
    c->Clear();
    return true;
}

void TimelineEditor::RemoveSymbolFromLayerClip(const clsSymbolData& symbol) {
    // By object: a project file may give two symbols one ID.
    RemoveSymbolsFromLayerClip([&symbol](const clsSymbolData& s) { return &s == &symbol; });
}

void TimelineEditor::RemoveSymbolsFromLayerClip(
    const std::function<bool(const clsSymbolData&)>& removed) {
    ProjectImport::RemoveSymbolRefs(removed, {}, colLayerClip_);
}

void TimelineEditor::mnuAddLayerFolder_Click() {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    auto folder = std::make_shared<clsLayer>();
    folder->SymbolData(NewBuiltInSymbol(-4));
    folder->Add(1, nullptr);
    const std::int32_t r = InsertLayerAt(*layers, edit_->nSelLayer, folder, false, false);
    SelectLayers(r, 0, 1);
    services_.AddUndoRedoData(1, QString());
}

void TimelineEditor::mnuCutLayer_Click() {
    mnuCopyLayer_Click();
    mnuRemoveLayer_Click();
}

void TimelineEditor::mnuCopyLayer_Click() {
    CopyLayers(colLayerClip_);
}

void TimelineEditor::mnuPasteLayer_Click() {
    const std::int32_t first = std::min(edit_->nSelLayer, edit_->nSelLayerEnd);
    const std::int32_t r = PasteLayers(*colLayerClip_, first, false, false);
    // A failed paste changed nothing: no selection of row 0 and no step.
    if (r == 0)
        return;
    SelectLayers(r, 0, colLayerClip_->Count());
    services_.AddUndoRedoData(1, QString());
}

void TimelineEditor::mnuRemoveLayer_Click() {
    const std::int32_t r = RemoveLayers();
    if (r == 0)
        return;
    SelectLayers(r, 0, 1);
    services_.AddUndoRedoData(1, QString());
    const auto layers = services_.ColEditLayer();
    if (!layers || layers->IsEmpty()) {
        edit_->nSelFrame = 1;
        services_.SetSelFrame(1, 1);
    }
}
