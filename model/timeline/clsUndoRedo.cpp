/*
 * Keeps a bounded list of timeline snapshots, with the newest at index 1 and nPosition_ pointing
 * at the state shown now. Undo moves the position to older, higher indices; redo moves it back
 * toward 1. Change drops any redo entries before adding a new state, first inserting a staged
 * pre-edit snapshot if one is waiting. Record chooses between starting, changing, staging and
 * merging. Each stored copy gets a serial number, and Modified compares the live serial with the
 * saved one. Restoring copies the snapshot's layers and puts back any symbol they show that has
 * left the symbol list.
 */
#include "model/timeline/clsUndoRedo.h"

#include "core/vb/VbError.h"
#include "core/vb/wrap.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

namespace {

// Values this large are stored unchanged, because adding 1 to 2147483647 would overflow.
constexpr std::int32_t kNoLimit = 2147483646;

// Restoring follows references between symbols (button states, fit shapes, morph targets,
// animation frames, sprites' layers); symbols brought back carry Index 0, so a loop ends, but a
// chain must not recurse without end.
constexpr std::int32_t kMaxRestoreDepth = 256;

} // namespace

// The copy's serial_ keeps its default value; keep assigns each stored copy a fresh serial.
std::shared_ptr<clsUndoRedoData> clsUndoRedoData::Copy() const {
    auto copy = std::make_shared<clsUndoRedoData>();
    copy->inSprite_ = inSprite();
    copy->SelIndex = SelIndex;
    copy->ObjIndex = ObjIndex;
    copy->ColEditLayer_->Reserve(ColEditLayer_->Count());
    for (const auto& layer : *ColEditLayer_)
        copy->ColEditLayer_->Add(layer->Copy());
    return copy;
}

std::int32_t clsUndoRedo::MaxHistory() const {
    // One entry holds the current state, so the history limit is one less than the number of
    // entries.
    return nMaxEntries_ - 1;
}

void clsUndoRedo::MaxHistory(std::int32_t value) {
    // For example, MaxHistory(10) allows 11 entries: the current state plus 10 undo steps.
    nMaxEntries_ = value >= kNoLimit ? value : value + 1;
    if (!colHistory_)
        return;
    // Entries are removed from the end of the list, where the oldest states are.
    while (colHistory_->Count() > nMaxEntries_ && colHistory_->Count() > 0)
        colHistory_->Remove(colHistory_->Count());
    // The current state may have been among the oldest.
    if (nPosition_ > colHistory_->Count())
        nPosition_ = std::max(colHistory_->Count(), 1);
}

bool clsUndoRedo::Modified() const {
    if (!colHistory_ || colHistory_->IsEmpty())
        return false;
    // Serials are compared, not contents. Undoing back to the saved state clears Modified, but an
    // edit that happens to recreate the saved content still counts as a change.
    return live_ != saved_;
}

void clsUndoRedo::SetSaved() {
    saved_ = live_;
}

void clsUndoRedo::raise(const std::function<void(bool)>& event, bool value) const {
    if (event)
        event(value);
}

clsUndoRedo::History& clsUndoRedo::history() {
    // Using the history before Init raises a subscript error.
    if (!colHistory_)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsUndoRedo"));
    return *colHistory_;
}

void clsUndoRedo::RaiseOnUndoRedo() {
    if (!colHistory_) {
        raise(OnUndo, false);
        raise(OnRedo, false);
        return;
    }
    // Undo is available while an older entry lies beyond the position, and redo while the position
    // is above 1.
    raise(OnUndo, nPosition_ < colHistory_->Count());
    raise(OnRedo, nPosition_ > 1);
}

std::shared_ptr<clsUndoRedoData> clsUndoRedo::keep(const clsUndoRedoData& state) {
    auto copy = state.Copy();
    copy->serial_ = ++lastSerial_;
    if (const auto owner = owner_.lock(); owner && copy->inSprite() == owner)
        copy->inSpriteOwner(owner);
    return copy;
}

void clsUndoRedo::SetUndoRedoData(const clsUndoRedoData& cUndoRedoData) {
    // Stages the state from before an edit. The next Change with index 0 inserts it below the new
    // state if both share the same sprite, and discards it otherwise.
    pending_ = keep(cUndoRedoData);
}

void clsUndoRedo::Change(const clsUndoRedoData& cUndoRedoData, std::int32_t SetIndex) {
    History& items = history();
    if (SetIndex != 0) {
        // A merge: the state at SetIndex is replaced by a copy of the live one. After an undo
        // that is not the current state, yet the live timeline now matches it.
        pending_ = keep(cUndoRedoData);
        // Inserting after SetIndex and then removing SetIndex leaves the new copy at SetIndex
        // without shifting the other entries.
        items.AddAfter(pending_, SetIndex);
        items.Remove(SetIndex);
        live_ = pending_->serial_;
        pending_.reset();
        return;
    }
    // TotalHistory_ rises on each change and redo and falls on each undo; the arithmetic wraps
    // instead of overflowing.
    TotalHistory_ = vb::AddWrap(TotalHistory_, 1);
    // Entries above the position are redo states, which a new change discards. From position 3,
    // entries 1 and 2 are removed.
    while (nPosition_ > 1) {
        items.Remove(1);
        --nPosition_;
    }
    if (pending_) {
        if (pending_->inSprite() == cUndoRedoData.inSprite()) {
            if (items.IsEmpty())
                items.Add(pending_);
            else
                items.AddBefore(pending_, 1);
            TotalHistory_ = vb::AddWrap(TotalHistory_, 1);
        }
        pending_.reset();
    }
    // The check uses >= so that the count is at most nMaxEntries_ after the new state is added.
    // With a limit of 11 and 11 entries, the oldest entry is dropped first.
    while (items.Count() >= nMaxEntries_ && !items.IsEmpty())
        items.Remove(items.Count());
    const bool hadItems = !items.IsEmpty();
    auto kept = keep(cUndoRedoData);
    live_ = kept->serial_;
    if (hadItems)
        items.AddBefore(std::move(kept), 1);
    else
        items.Add(std::move(kept));
    // Undo becomes available only if an older state remains; with a limit of 1 entry, the trim
    // above empties the list, so undo stays off.
    raise(OnUndo, hadItems);
    raise(OnRedo, false);
}

void clsUndoRedo::RestoreSymbol(SymbolCollection& colSymbol,
                                const std::shared_ptr<clsSymbolData>& symbol, std::int32_t depth) {
    colSymbol.Add(symbol);
    // Index 0 makes EnsureSymbol skip this symbol from now on, which ends loops between symbols
    // that refer to each other.
    symbol->Index(0);
    symbol->ParentFolder(nullptr);
    // Every symbol it refers to or shows that the list no longer has comes back with it,
    // whatever removed it since: removing a symbol clears the references of the symbols still
    // listed only, so one removed earlier may name symbols removed after it.
    for (const auto& referenced : SymbolReferences::Referenced(*symbol))
        EnsureSymbol(colSymbol, referenced, depth);
}

void clsUndoRedo::EnsureSymbol(SymbolCollection& colSymbol,
                               const std::shared_ptr<clsSymbolData>& symbol, std::int32_t depth) {
    if (!symbol || symbol->Index() < 1)
        return;
    const std::int32_t index = symbol->Index();
    // A symbol counts as listed when the list entry at its own Index is that same object.
    if (colSymbol.Count() >= index && colSymbol(index) == symbol)
        return;
    // When a chain gets this deep, the rest of it is not restored.
    if (depth >= kMaxRestoreDepth)
        return;
    RestoreSymbol(colSymbol, symbol, depth + 1);
}

void clsUndoRedo::RestoreCurrent(std::shared_ptr<clsUndoRedoData>& cUndoData,
                                 SymbolCollection& colSymbol) {
    const auto& stored = history()(nPosition_);
    // The restored entry becomes the live state, so Modified reflects it.
    live_ = stored->serial_;
    auto result = std::make_shared<clsUndoRedoData>();
    auto& layers = *result->ColEditLayer();
    layers.Reserve(stored->ColEditLayer()->Count());
    for (const auto& layer : *stored->ColEditLayer()) {
        layers.Add(layer->Copy());
        // Each layer is copied so that edits leave the stored state unchanged, and the symbol it
        // shows is put back if it was removed.
        EnsureSymbol(colSymbol, layer->SymbolData(), 0);
    }
    mdlMain::LinkAllLayerFolders(layers);
    if (const auto sprite = stored->inSprite()) {
        SymbolReferences::Layers(*sprite, result->ColEditLayer());
        EnsureSymbol(colSymbol, sprite, 0);
    }
    // The selection is clamped to the layer count; for example, a stored 5 with 3 layers gives 3.
    // A value of 0 or less leaves EditLayer unset.
    result->SelIndex = std::min(stored->SelIndex, layers.Count());
    result->ObjIndex = stored->ObjIndex;
    result->inSprite(stored->inSprite());
    if (result->SelIndex >= 1)
        result->EditLayer = layers(result->SelIndex);
    cUndoData = std::move(result);
}

bool clsUndoRedo::Undo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol,
                       std::shared_ptr<clsSymbolData>& inSpriteSymbol, std::int32_t& SelIndex,
                       std::int32_t& ObjIndex) {
    History& items = history();
    // A position at the last entry means there is no older state to go to.
    if (nPosition_ >= items.Count())
        return false;
    const auto& leaving = items(nPosition_);
    // The outputs first describe the state being left: the sprite and selection where the edit
    // happened.
    inSpriteSymbol = leaving->inSprite();
    SelIndex = leaving->SelIndex;
    ObjIndex = leaving->ObjIndex;
    ++nPosition_;
    TotalHistory_ = vb::SubWrap(TotalHistory_, 1);
    RestoreCurrent(cUndoData, colSymbol);
    // If the restored state belongs to another sprite, the outputs take the restored state's
    // sprite and selection instead.
    if (inSpriteSymbol != cUndoData->inSprite()) {
        inSpriteSymbol = cUndoData->inSprite();
        SelIndex = cUndoData->SelIndex;
        ObjIndex = cUndoData->ObjIndex;
    }
    raise(OnRedo, true);
    if (nPosition_ == items.Count())
        raise(OnUndo, false);
    return true;
}

bool clsUndoRedo::Redo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol,
                       std::shared_ptr<clsSymbolData>& inSpriteSymbol, std::int32_t& SelIndex,
                       std::int32_t& ObjIndex) {
    // Called only for its check that Init has run.
    history();
    if (nPosition_ <= 1)
        return false;
    --nPosition_;
    TotalHistory_ = vb::AddWrap(TotalHistory_, 1);
    RestoreCurrent(cUndoData, colSymbol);
    // Unlike Undo, Redo always reports the restored state's sprite and selection.
    inSpriteSymbol = cUndoData->inSprite();
    SelIndex = cUndoData->SelIndex;
    ObjIndex = cUndoData->ObjIndex;
    raise(OnUndo, true);
    if (nPosition_ == 1)
        raise(OnRedo, false);
    return true;
}

std::shared_ptr<const clsUndoRedoData> clsUndoRedo::Next(bool undo) const {
    if (!colHistory_)
        return nullptr;
    // Returns the state that an undo (position + 1) or a redo (position - 1) would restore without
    // moving, or null when there is none.
    const std::int32_t position = undo ? nPosition_ + 1 : nPosition_ - 1;
    if (position < 1 || position > colHistory_->Count())
        return nullptr;
    return (*colHistory_)(position);
}

std::vector<std::shared_ptr<clsSymbolData>> clsUndoRedo::Shown() const {
    std::vector<std::shared_ptr<clsSymbolData>> out;
    // Collects each sprite and layer symbol held by the staged snapshot and by every history
    // entry; a symbol may appear more than once.
    const auto add = [&out](const std::shared_ptr<clsUndoRedoData>& state) {
        if (!state)
            return;
        if (auto sprite = state->inSprite())
            out.push_back(std::move(sprite));
        for (const auto& layer : *state->ColEditLayer())
            if (auto shown = layer->SymbolData())
                out.push_back(std::move(shown));
    };
    add(pending_);
    if (colHistory_)
        for (const auto& state : *colHistory_)
            add(state);
    return out;
}

bool clsUndoRedo::Ondo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol) {
    // Restores the current entry again without moving. A position below 1 means there is nothing
    // to restore.
    if (nPosition_ < 1)
        return false;
    RestoreCurrent(cUndoData, colSymbol);
    return true;
}

void clsUndoRedo::Init(const clsUndoRedoData* cUndoRedoData) {
    const clsUndoRedoData empty;
    pending_.reset();
    colHistory_ = std::make_shared<History>();
    nPosition_ = 1;
    // Starts at -1 so that the Change below brings the count to 0.
    TotalHistory_ = -1;
    Change(cUndoRedoData ? *cUndoRedoData : empty, 0);
    // The first state counts as saved, so Modified starts out false.
    SetSaved();
}

void clsUndoRedo::Record(std::int32_t stage, const QString& tag, const clsUndoRedoData& state) {
    // A repeated non-empty tag turns any stage into a merge at index 1, so consecutive calls with
    // one tag replace the newest entry. An empty tag is still stored, which stops the next call
    // from merging.
    if (!tag.isEmpty() && tag == Tag_)
        stage = 3;
    Tag_ = tag;
    // Stage 0 starts a new history, 1 records a change, 2 stages the pre-edit state and 3 replaces
    // the newest entry; any other value only updates the tag.
    switch (stage) {
    case 0:
        Init(&state);
        break;
    case 1:
        Change(state, 0);
        break;
    case 2:
        SetUndoRedoData(state);
        break;
    case 3:
        Change(state, 1);
        break;
    default:
        break;
    }
}
