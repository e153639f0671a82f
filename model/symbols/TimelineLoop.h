#pragma once

#include "model/symbols/LoopCheck.h"

#include <QString>

#include <memory>

class clsSymbolData;

// The one loop check of the commands that make a symbol refer to another: a layer of a
// timeline, a button's state, an animation's picture, and an undo or redo that brings layers
// back. It follows what the save's check follows (SymbolReferences::Referenced: sprites'
// layers, buttons' states, animations' pictures, texts' fit shapes, at any depth), so what a
// command lets in the save can write; a vector's morph target is left out, as it shows no
// symbol and no chain of them leads back to one that does. A walk that meets a loop already
// held below reports it too.
//
// The path of a loop is given as tree text, one line a sprite: the depth in full-width spaces,
// "└「", the sprite's name, " | " and the name of each button or animation the path passes from
// it, "」"; CR LF between lines. The symbol the loop closes on is not repeated at the end.
namespace TimelineLoop {

using LayerCollection = LoopCheck::LayerCollection;

// True when a layer showing `symbol` in the timeline `layers` would make a symbol contain
// itself: `symbol` is the sprite whose timeline that is, or a symbol that shows it at any depth.
// `tree` then holds the loop's path. The main timeline (no sprite's) closes no loop; neither
// does a timeline of none.
bool Closes(const clsSymbolData& symbol, const std::shared_ptr<LayerCollection>& layers,
            QString& tree);

// The same for `container` (a button's state, an animation's picture, or a sprite's layer)
// showing `symbol`.
bool Closes(const clsSymbolData& symbol, const clsSymbolData& container, QString& tree);

// True when restoring `layers` as the timeline of `sprite` (none: the main timeline) would
// make a symbol contain itself; `shown` is then the symbol of the first layer that does, and
// `tree` the loop's path from it.
bool Restores(const LayerCollection& layers, const std::shared_ptr<clsSymbolData>& sprite,
              std::shared_ptr<clsSymbolData>& shown, QString& tree);

// The circular-reference warning: `line` says what is not done, `name` heads the loop `tree`.
void Refuse(const QString& line, const QString& name, const QString& tree);

// The warning that a layer showing `symbol` is not added because of the loop `tree`.
void ShowRefusal(const clsSymbolData& symbol, const QString& tree);
// The same warning headed by `name` (the symbol list's names the edited timeline).
void ShowRefusal(const QString& name, const QString& tree);

// The warning that `name`'s states or pictures are not set because of the loop `tree`.
void ShowSettingRefusal(const QString& name, const QString& tree);

// The warning that an undo (or a redo) is not done: it would bring back into the timeline
// `name` a layer whose symbol closes the loop `tree`.
void ShowStepRefusal(bool undo, const QString& name, const QString& tree);

} // namespace TimelineLoop
