// Removing symbols: the selected ones with their layers in every timeline and the layer
// clipboard, the references the remaining symbols hold to them, and the buttons and animations
// that are left empty. Every changed timeline is recorded into the history it belongs to.
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/FolderDepth.h"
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
#include <unordered_map>
#include <unordered_set>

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

// Asks before symbols the user did not select go with the selection. The history holds
// timelines only, so undo brings back just the symbols its snapshots' layers show, with the
// symbols those refer to.
bool removeAlso(const std::vector<Symbol>& taken) {
    constexpr std::size_t named = 10;
    QString text = QStringLiteral("次のシンボルも一緒に削除されます。\n");
    for (std::size_t i = 0; i < std::min(taken.size(), named); ++i) {
        const clsSymbolData& s = *taken[i];
        text += QStringLiteral("\n　") + s.TypeTextEx() + QStringLiteral("：") + s.Value() +
                QStringLiteral("（ID ") + QString::number(s.ID()) + QStringLiteral("）");
    }
    if (taken.size() > named)
        text += QStringLiteral("\n　ほか %1 個").arg(taken.size() - named);
    text += QStringLiteral("\n\nレイヤーに置かれていないシンボルは元に戻せません。\n削除しますか？");
    return prompt::MsgBox(text, prompt::Buttons::YesNo, prompt::Icon::Exclamation, QString(), 2) ==
           prompt::Answer::Yes;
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
        // The range with the whole block of every folder in it. A text of the range itself
        // rebuilds the fonts; one inside a removed folder does not.
        Gone gone;
        std::vector<Symbol> order;
        for (std::int32_t p = first, end = last, block = 0; p <= end && p <= m; ++p) {
            const auto& s = list.Item(p);
            gone.insert(s.get());
            order.push_back(s);
            if (p > block && s->eType() == SymbolType::Text)
                textRemoved = true;
            if (s->eType() == SymbolType::SymbolFolder) {
                const std::int32_t blockEnd = p + s->PropertyData()->LayerCount();
                if (p > block)
                    block = blockEnd;
                end = std::max(end, blockEnd);
            }
        }
        // Buttons whose up state goes and animations whose every frame goes follow them, once
        // the user agrees: they keep their own references, but undo brings one back only while
        // a layer of a recorded timeline shows it. Texts fitted to a shape that goes are
        // measured again as plain texts.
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
        if (!cascade.empty() && !removeAlso(cascade))
            return;
        for (const auto& s : cascade)
            gone.insert(s.get());
        order.insert(order.end(), cascade.begin(), cascade.end());
        beginRemoval();
        spriteRemoved = isGone(gone, removal_->editedSprite);
        editedShown = (!spriteRemoved && isGone(gone, shown)) ||
                      (shown && std::find(cascade.begin(), cascade.end(), shown) != cascade.end());
        // The folders around each removed symbol that stay lose it from their counts.
        std::unordered_map<clsSymbolData*, std::int32_t> lower;
        for (const auto& s : order) {
            auto parent = s->ParentFolder();
            for (std::int32_t depth = 0;
                 parent && gone.count(parent.get()) && depth < MaxFolderDepth; ++depth)
                parent = parent->ParentFolder();
            if (parent && !gone.count(parent.get()))
                ++lower[parent.get()];
        }
        for (const auto& [folder, n] : lower)
            folder->AddInFolder(-n);
        removal_->order = std::move(order);
        removal_->removed = std::move(gone);
        removeAll();
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub mnuRemoveSymbolItem_Click()"), e);
    }
    bool pendingAgain = false;
    if (removal_) {
        pendingAgain = removal_->otherRecorded;
        try {
            // After a failed record too: a save writes no reference to a symbol the list no
            // longer has.
            clearReferences();
            removal_.reset();
            for (const auto& text : refit)
                ProjectServices::Current().UpdateTextSymbolSize(*text);
            // A text removed as a folder's member leaves its outlines until the next rebuild.
            if (textRemoved)
                RefreshFontAdmin();
        } catch (const vb::VbError& e) {
            prompt::ShowError(QStringLiteral("Sub mnuRemoveSymbolItem_Click()"), e);
        }
        removal_.reset();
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

void SymbolCommands::RemoveSymbolFromLayers(std::int32_t position) {
    const auto S = colSymbol().Item(position);
    beginRemoval();
    struct Release {
        std::unique_ptr<Removal>& removal;
        ~Release() { removal.reset(); }
    } release{removal_};
    removal_->order.push_back(S);
    removal_->removed.insert(S.get());
    removeAll();
    clearReferences();
}

void SymbolCommands::removeAll() {
    auto& list = colSymbol();
    SymbolCollection kept;
    kept.Reserve(list.Count());
    for (const auto& s : list)
        if (!removal_->isRemoved(*s))
            kept.Add(s);
    list = std::move(kept);
    removeFromTimelines();
    if (listServices_.blUndoRedoSprite())
        return;
    // The removed sprites' own timelines, so that the history can bring them back.
    for (const auto& S : removal_->order) {
        if (S->eType() != SymbolType::Sprite)
            continue;
        auto history = removal_->history;
        services_->AddUndoRedoData2(history, SymbolReferences::Layers(*S), S, 1);
        removal_->otherRecorded = true;
    }
}

void SymbolCommands::clearReferences() {
    removal_->recording = false;
    removeFromTimelines();
    const Removal& removal = *removal_;
    const auto removed = [&removal](const clsSymbolData& s) { return removal.isRemoved(s); };
    ProjectImport::RemoveSymbolRefs(removed, colSymbol(), nullptr);
    services_->RemoveSymbolsFromLayerClip(removed);
}

void SymbolCommands::removeFromTimelines() {
    removeLayers({listServices_.Project().colMainLayer(), nullptr});
    for (const auto& T : removal_->sprites)
        if (!removal_->isRemoved(*T))
            removeLayers({SymbolReferences::Layers(*T), T});
}

void SymbolCommands::removeLayers(const Timeline& timeline) {
    if (!timeline.layers)
        return;
    auto& layers = *timeline.layers;
    std::vector<std::int32_t> rows;
    for (std::int32_t r = 1; r <= layers.Count(); ++r) {
        const auto& symbol = layers.Item(r)->SymbolData();
        if (symbol && removal_->isRemoved(*symbol))
            rows.push_back(r);
    }
    if (rows.empty())
        return;
    const bool record = removal_->recording;
    const auto remove = [&] {
        const Removal& removal = *removal_;
        ProjectImport::RemoveSymbolRefs(
            [&removal](const clsSymbolData& s) { return removal.isRemoved(s); }, SymbolCollection(),
            timeline.layers);
    };
    if (timeline.layers == removal_->editedLayers) {
        // The edited timeline: its selected rows move up with the rows above them. The active
        // history's current state is its state before, unless another timeline was recorded
        // since: then that state becomes the pending one first.
        if (record && removal_->otherRecorded && removal_->history) {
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
        if (!record)
            return;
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
    if (!record) {
        remove();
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
