#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsLayer;
class clsSymbolData;

// One state of an edited timeline: its layers, the sprite they belong to (none for the main
// movie) and the selected row and key frame.
class clsUndoRedoData {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    // 1-based row in ColEditLayer.
    std::int32_t SelIndex = 1;
    // The selected key frame of that row (its SelectIndex).
    std::int32_t ObjIndex = 0;
    // The layer at SelIndex; set only in the states the history hands back.
    std::shared_ptr<clsLayer> EditLayer;

    const std::shared_ptr<LayerCollection>& ColEditLayer() const { return ColEditLayer_; }
    void ColEditLayer(std::shared_ptr<LayerCollection> value) { ColEditLayer_ = std::move(value); }
    // The sprite symbol whose timeline this is; none for the main movie.
    std::shared_ptr<clsSymbolData> inSprite() const {
        return inSprite_ ? inSprite_ : inSpriteOwner_.lock();
    }
    void inSprite(std::shared_ptr<clsSymbolData> value) {
        inSprite_ = std::move(value);
        inSpriteOwner_.reset();
    }
    // The same, without keeping the sprite alive: for states kept by the sprite's own history,
    // which the sprite owns.
    void inSpriteOwner(const std::shared_ptr<clsSymbolData>& value) {
        inSprite_.reset();
        inSpriteOwner_ = value;
    }

    // Same sprite and selection, a copy of every layer (symbols shared); no EditLayer.
    std::shared_ptr<clsUndoRedoData> Copy() const;

private:
    std::shared_ptr<LayerCollection> ColEditLayer_ = std::make_shared<LayerCollection>();
    std::shared_ptr<clsSymbolData> inSprite_;
    std::weak_ptr<clsSymbolData> inSpriteOwner_;
    // Set by the history that keeps this state: unique among the states it ever kept.
    std::uint64_t serial_ = 0;
    friend class clsUndoRedo;
};

// The undo history of one edited timeline: whole copies of its states, newest first. Stored
// states are never handed out; undo and redo give fresh copies. Symbols that were removed from
// the library since a state was stored come back at the end of the symbol list with Index 0.
class clsUndoRedo {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    // Whether an older (OnUndo) or newer (OnRedo) state exists.
    std::function<void(bool)> OnUndo;
    std::function<void(bool)> OnRedo;

    // The most states kept, less one.
    std::int32_t MaxHistory() const;
    // Drops the oldest states beyond the new limit at once.
    void MaxHistory(std::int32_t value);

    // Net count of changes since it was last set: +1 per recorded step or redo, -1 per undo.
    std::int32_t TotalHistory() const { return TotalHistory_; }
    void TotalHistory(std::int32_t value) { TotalHistory_ = value; }

    // Tag of the last recorded edit; a following edit with the same tag replaces its state.
    const QString& Tag() const { return Tag_; }
    void Tag(const QString& value) { Tag_ = value; }

    // The project has changed since the live state was marked saved. Unlike TotalHistory this
    // is not a net count: an edit after a save (merged or not, into whichever step) always
    // counts, and undoing back to the saved state counts as unchanged only when that very state
    // is still kept.
    bool Modified() const;
    // Marks the live state as the saved one.
    void SetSaved();

    void RaiseOnUndoRedo();
    // Keeps a copy of the state as the one before the next recorded step.
    void SetUndoRedoData(const clsUndoRedoData& cUndoRedoData);
    // SetIndex 0 records a new step; k replaces the state at k.
    void Change(const clsUndoRedoData& cUndoRedoData, std::int32_t SetIndex);
    bool Undo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol,
              std::shared_ptr<clsSymbolData>& inSpriteSymbol, std::int32_t& SelIndex,
              std::int32_t& ObjIndex);
    bool Redo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol,
              std::shared_ptr<clsSymbolData>& inSpriteSymbol, std::int32_t& SelIndex,
              std::int32_t& ObjIndex);
    // The kept state an undo (or a redo) would restore, without moving; none at either end.
    // Its layers are the history's own: read them, never change them.
    std::shared_ptr<const clsUndoRedoData> Next(bool undo) const;
    // The symbols that the layers of every state it keeps show (the one kept for the next step
    // included) and the sprites those states belong to, once per reference: what it holds alive.
    std::vector<std::shared_ptr<clsSymbolData>> Shown() const;
    // A fresh copy of the current state, without moving.
    bool Ondo(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol);
    // Starts over with a copy of the state (an empty one when none is given) as the only one,
    // unmodified.
    void Init(const clsUndoRedoData* cUndoRedoData);

    // How the main window records an edit of the live state: a non-empty tag equal to Tag turns
    // the stage into 3; the tag is kept; then stage 0 Init, 1 a new step, 2 the pending state,
    // 3 a merge into the newest state.
    void Record(std::int32_t stage, const QString& tag, const clsUndoRedoData& state);

    // The sprite whose own history this is: kept states refer to it without owning it.
    void Owner(const std::shared_ptr<clsSymbolData>& sprite) { owner_ = sprite; }

    // States kept and the index of the current one (1 = newest); 0 and 1 before Init.
    std::int32_t Count() const { return colHistory_ ? colHistory_->Count() : 0; }
    std::int32_t Position() const { return nPosition_; }

private:
    using History = vb::List<std::shared_ptr<clsUndoRedoData>>;

    void RestoreSymbol(SymbolCollection& colSymbol, const std::shared_ptr<clsSymbolData>& symbol,
                       std::int32_t depth);
    void EnsureSymbol(SymbolCollection& colSymbol, const std::shared_ptr<clsSymbolData>& symbol,
                      std::int32_t depth);
    void RestoreCurrent(std::shared_ptr<clsUndoRedoData>& cUndoData, SymbolCollection& colSymbol);
    void raise(const std::function<void(bool)>& event, bool value) const;
    // A copy of the state to keep, with a new serial.
    std::shared_ptr<clsUndoRedoData> keep(const clsUndoRedoData& state);
    History& history();

    std::shared_ptr<clsUndoRedoData> pending_;
    std::shared_ptr<History> colHistory_;
    std::int32_t nPosition_ = 1;
    std::int32_t nMaxEntries_ = 2147483646;
    std::int32_t TotalHistory_ = 0;
    QString Tag_;
    // The last serial given to a kept state.
    std::uint64_t lastSerial_ = 0;
    // The kept state the live timeline matches: the current one, or the one the last edit was
    // merged into (after an undo that is not the current one). It may have been dropped since.
    std::uint64_t live_ = 0;
    // The value of live_ when the project was last saved (or the history started).
    std::uint64_t saved_ = 0;
    std::weak_ptr<clsSymbolData> owner_;
};
