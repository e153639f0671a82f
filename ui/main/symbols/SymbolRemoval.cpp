// Removing symbols: the selected ones with their layers in every timeline and the layer
// clipboard, the references the remaining symbols hold to them, and the buttons and animations
// that are left empty. Every changed timeline is recorded into the history it belongs to.
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectImport.h"
#include "model/project/ProjectServices.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolCommandServices.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/symbols/SymbolCommands.h"
#include "ui/main/symbols/SymbolList.h"

#include <algorithm>

namespace {

using Link = SymbolReferences::Link;
using Symbol = std::shared_ptr<clsSymbolData>;
using Gone = std::unordered_set<const clsSymbolData*>;

bool isGone(const Gone& gone, const Symbol& s) {
    return s && gone.count(s.get()) > 0;
}

// An animation all of whose frames go (and that has one) goes too.
bool losesAllFrames(const clsSymbolData& s, const Gone& gone) {
    const auto* koma = dynamic_cast<const clsPropertyKoma*>(s.PropertyData().get());
    if (!koma || koma->colKomas()->IsEmpty())
        return false;
    return std::all_of(koma->begin(), koma->end(),
                       [&](const Symbol& picture) { return isGone(gone, picture); });
}

std::int32_t positionOf(const vb::List<Symbol>& list, const Symbol& symbol) {
    for (std::int32_t p = 1; p <= list.Count(); ++p)
        if (list.Item(p) == symbol)
            return p;
    return 0;
}

} // namespace

void SymbolCommands::mnuRemoveSymbolItem_Click() {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!list_.selectedRange(first, last))
        return;
    auto& list = colSymbol();
    const std::int32_t m = list.Count();
    const auto editLayer = services_->EditLayer();
    const Symbol shown = editLayer ? editLayer->SymbolData() : nullptr;
    bool editedShown = false;
    bool spriteRemoved = false;
    bool textRemoved = false;
    std::vector<Symbol> refit;
    try {
        // The range with the whole block of every folder in it.
        Gone gone;
        for (std::int32_t p = first, end = last; p <= end && p <= m; ++p) {
            const auto& s = list.Item(p);
            gone.insert(s.get());
            if (s->eType() == SymbolType::SymbolFolder)
                end = std::max(end, p + s->PropertyData()->LayerCount());
        }
        // Buttons whose up state goes and animations whose every frame goes follow them; they
        // keep their own references, which undo brings back with them. Texts fitted to a shape
        // that goes are measured again as plain texts.
        std::vector<Symbol> cascade;
        for (const auto& s : list) {
            if (isGone(gone, s))
                continue;
            if ((s->eType() == SymbolType::Button &&
                 isGone(gone, SymbolReferences::Linked(*s, Link::Up))) ||
                (s->eType() == SymbolType::Koma && losesAllFrames(*s, gone)))
                cascade.push_back(s);
            else if (s->eType() == SymbolType::Text &&
                     isGone(gone, SymbolReferences::Linked(*s, Link::FitShape)))
                refit.push_back(s);
        }
        for (const auto& s : cascade)
            gone.insert(s.get());
        beginRemoval();
        spriteRemoved = isGone(gone, removal_->editedSprite);
        editedShown = !spriteRemoved && isGone(gone, shown);

        do {
            const auto S = list.Item(first);
            if (S->eType() == SymbolType::Text)
                textRemoved = true;
            if (S->eType() == SymbolType::SymbolFolder)
                last -= S->PropertyData()->LayerCount();
            removeSymbolAt(first);
            --last;
        } while (last >= first && first <= list.Count());
        for (auto it = cascade.rbegin(); it != cascade.rend(); ++it) {
            if (*it == shown)
                editedShown = true;
            if (const std::int32_t p = positionOf(list, *it))
                removeSymbolAt(p);
        }
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub mnuRemoveSymbolItem_Click()"), e);
    }
    bool pendingAgain = false;
    if (removal_) {
        pendingAgain = removal_->otherRecorded;
        // The references to what went, in one walk; after a failure to what went before it, so
        // that a save writes no reference to a symbol the list no longer has.
        const auto& removed = removal_->removed;
        ProjectImport::RemoveSymbolRefs(
            [&removed](const clsSymbolData& s) { return removed.count(&s) > 0; }, list, nullptr);
        removal_.reset();
        try {
            for (const auto& text : refit)
                ProjectServices::Current().UpdateTextSymbolSize(*text);
            // A text removed as a folder's member leaves its outlines until the next rebuild.
            if (textRemoved)
                RefreshFontAdmin();
        } catch (const vb::VbError& e) {
            prompt::ShowError(QStringLiteral("Sub mnuRemoveSymbolItem_Click()"), e);
        }
    }
    // Also when the removal stopped half-way: positions and the grid follow the list again.
    if (list.Count() != m)
        listServices_.Project().MarkProjectModified();
    list_.RefreshSymbolGrid();
    list_.m_fgrdSymbol_SelChange();
    if (editedShown) {
        services_->SelectLayers(edit_->nSelLayer, 0, 1);
    } else if (spriteRemoved) {
        std::int32_t row = 1;
        std::int32_t key = 0;
        listServices_.SetLayers(-1, row, key);
        pendingAgain = true;
    } else {
        listServices_.DispLayers();
        services_->ShowEditSWFBitmap(0);
    }
    // One history, after another timeline's step or a switch: the edited timeline's state is
    // the pending one again, so that its next step can be undone to it.
    if (pendingAgain && !listServices_.blUndoRedoSprite())
        listServices_.AddUndoRedoData(2, QString());
}

void SymbolCommands::beginRemoval() {
    auto& list = colSymbol();
    removal_ = std::make_unique<Removal>();
    removal_->editedLayers = services_->ColEditLayer();
    if (edit_->nEditSprite > 0 && edit_->nEditSprite <= list.Count() &&
        list.Item(edit_->nEditSprite)->eType() == SymbolType::Sprite)
        removal_->editedSprite = list.Item(edit_->nEditSprite);
    removal_->history = services_->m_cUndoRedo();
    for (const auto& s : list)
        if (s->eType() == SymbolType::Sprite)
            removal_->sprites.push_back(s);
}

void SymbolCommands::removeSymbolAt(std::int32_t position) {
    auto& list = colSymbol();
    const auto T = list.Item(position);
    std::int32_t n = 0;
    if (T->eType() == SymbolType::SymbolFolder)
        n = std::clamp(T->PropertyData()->LayerCount(), 0, list.Count() - position);
    if (const auto parent = T->ParentFolder())
        parent->AddInFolder(-(n + 1));
    for (std::int32_t k = 0; k <= n; ++k)
        RemoveSymbolFromLayers(position);
}

void SymbolCommands::RemoveSymbolFromLayers(std::int32_t position) {
    auto& list = colSymbol();
    const auto S = list.Item(position);
    // Called on its own: the removal of this one symbol, dropped again at the end.
    const bool own = !removal_;
    if (own)
        beginRemoval();
    struct Release {
        std::unique_ptr<Removal>* removal;
        ~Release() {
            if (removal)
                removal->reset();
        }
    } release{own ? &removal_ : nullptr};

    recordChange({listServices_.Project().colMainLayer(), nullptr}, S);
    // Every other sprite still in the list.
    for (const auto& T : removal_->sprites)
        if (T != S && !removal_->removed.count(T.get()))
            recordChange({SymbolReferences::Layers(*T), T}, S);
    services_->RemoveSymbolFromLayerClip(*S);
    // The command clears the references once all its symbols went.
    if (own)
        ProjectImport::RemoveSymbolRefs(S, list, nullptr);
    if (S->eType() == SymbolType::Sprite && !listServices_.blUndoRedoSprite()) {
        // The removed sprite's own timeline, so that the history can bring it back.
        auto history = removal_->history;
        services_->AddUndoRedoData2(history, SymbolReferences::Layers(*S), S, 1);
        removal_->otherRecorded = true;
    }
    list.Remove(position);
    removal_->removed.insert(S.get());
}

void SymbolCommands::recordChange(const Timeline& timeline, const Symbol& symbol) {
    if (!timeline.layers)
        return;
    auto& layers = *timeline.layers;
    std::vector<std::int32_t> rows;
    for (std::int32_t r = 1; r <= layers.Count(); ++r)
        if (layers.Item(r)->SymbolData() == symbol)
            rows.push_back(r);
    if (rows.empty())
        return;
    const auto remove = [&] {
        ProjectImport::RemoveSymbolRefs(symbol, SymbolCollection(), timeline.layers);
    };
    if (timeline.layers == removal_->editedLayers) {
        // The edited timeline: its selected rows move up with the rows above them. The active
        // history's current state is its state before, unless another timeline was recorded
        // since: then that state becomes the pending one first.
        if (removal_->otherRecorded && removal_->history) {
            auto history = removal_->history;
            services_->AddUndoRedoData2(history, timeline.layers, timeline.sprite, 2);
        }
        remove();
        const auto lower = [&](std::int32_t& row) {
            row -= std::int32_t(
                std::count_if(rows.begin(), rows.end(), [row](std::int32_t r) { return r < row; }));
            row = std::min(row, layers.Count());
        };
        lower(edit_->nSelLayer);
        lower(edit_->nSelLayerEnd);
        clsUndoRedoData state;
        state.ColEditLayer(timeline.layers);
        state.inSprite(timeline.sprite);
        state.SelIndex = edit_->nSelLayer;
        state.ObjIndex = edit_->nSelLayer >= 1 && edit_->nSelLayer <= layers.Count()
                             ? layers.Item(edit_->nSelLayer)->SelectIndex()
                             : 0;
        if (removal_->history)
            clsProject::AddUndoRedoData(*removal_->history, 1, QString(), state);
        removal_->otherRecorded = false;
        return;
    }
    if (!listServices_.blUndoRedoSprite()) {
        // One history: the timeline's state before becomes the pending one, then the step.
        auto history = removal_->history;
        services_->AddUndoRedoData2(history, timeline.layers, timeline.sprite, 2);
        remove();
        services_->AddUndoRedoData2(history, timeline.layers, timeline.sprite, 1);
        removal_->otherRecorded = true;
        return;
    }
    std::shared_ptr<clsUndoRedo> history = timeline.sprite
                                               ? SymbolReferences::History(*timeline.sprite)
                                               : listServices_.Project().inMainUndoRedo();
    if (!history) {
        // A sprite never edited yet: its history starts with its state before, so that undo
        // brings the removed layers back.
        services_->AddUndoRedoData2(history, timeline.layers, timeline.sprite, 1);
        SymbolReferences::History(*timeline.sprite, history);
    }
    remove();
    services_->AddUndoRedoData2(history, timeline.layers, timeline.sprite, 1);
}
