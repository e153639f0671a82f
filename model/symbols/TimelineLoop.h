#pragma once

#include "core/vb/List.h"

#include <QString>

#include <memory>
#include <unordered_set>
#include <vector>

class clsLayer;
class clsSymbolData;

// The one loop check: of the commands that make a symbol refer to another (a layer of a
// timeline, a button's state, an animation's picture, an undo or redo that brings layers back, an
// import), and of the save and the reader. It follows what the save writes
// (SymbolReferences::Referenced: sprites' layers, buttons' states, animations' pictures, texts'
// fit shapes, at any depth) but a vector's morph target: a shape morphs into another without
// showing it, so two shapes may morph into each other. A walk that meets a loop already held
// below reports it too.
//
// The path of a loop is given as tree text, one line a sprite: the depth in full-width spaces,
// "└「", the sprite's name, " | " and the name of each button or animation the path passes from
// it, "」"; CR LF between lines. The symbol the loop closes on heads the refusal and is not
// repeated in the path, unless the path is that symbol alone.
namespace TimelineLoop {

using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;
// The symbols of a loop's path: from the symbol checked to the one where the loop closes (the
// place looked for, or a symbol met again on the path), both included.
using Chain = std::vector<const clsSymbolData*>;

// One walk for all the checks of one command against one place. What it has walked without
// meeting the place or a loop is not walked again, so that the checks of every layer and symbol
// of a command together cost one walk of the project. The command may add to the place between
// checks (the walk never goes past it) but must change nothing else the walked symbols show.
class Walk {
public:
    // The walk for layers of the timeline `layers`: it closes on the sprite whose timeline that
    // is. The main timeline (no sprite's) and none close no loop; a loop held below still counts.
    explicit Walk(const std::shared_ptr<LayerCollection>& layers);
    // The walk for a state, a picture or a layer of `container`.
    explicit Walk(const clsSymbolData& container);
    // The walk for loops held anywhere below: no place.
    Walk() = default;

    // True when the place showing `symbol` would make a symbol contain itself: `symbol` is the
    // place, shows it at any depth, or shows a loop held below. `tree` then holds the loop's path.
    bool Closes(const clsSymbolData& symbol, QString& tree);
    // The same with the path as symbols.
    bool Closes(const clsSymbolData& symbol, Chain& chain);

private:
    bool isPlace(const clsSymbolData& s) const;

    const LayerCollection* timeline_ = nullptr;
    const clsSymbolData* container_ = nullptr;
    // Symbols whose walk ended without meeting the place or a loop.
    std::unordered_set<const clsSymbolData*> walked_;
};

// The tree text of a loop's path.
QString TreeOf(const Chain& chain);

// A walk of its own for one symbol: true when a layer showing `symbol` in the timeline `layers`
// would make a symbol contain itself (see Walk).
bool Closes(const clsSymbolData& symbol, const std::shared_ptr<LayerCollection>& layers,
            QString& tree);
// The same for `container` (a button's state, an animation's picture, or a sprite's layer)
// showing `symbol`.
bool Closes(const clsSymbolData& symbol, const clsSymbolData& container, QString& tree);

// True when restoring `layers` as the timeline of `sprite` would make a symbol contain itself;
// `shown` is then the symbol of the first layer that does, and `tree` the loop's path from it.
// The main timeline (no sprite) is shown by nothing: its layers close no loop and are not walked.
bool Restores(const LayerCollection& layers, const std::shared_ptr<clsSymbolData>& sprite,
              std::shared_ptr<clsSymbolData>& shown, QString& tree);

// The circular-reference warning: `line` says what is not done, `name` (the timeline, button or
// animation where the loop would close) heads the loop `tree`.
void Refuse(const QString& line, const QString& name, const QString& tree);

// The warning that layers are not added to the timeline `name` because of the loop `tree`.
void ShowRefusal(const QString& name, const QString& tree);

// The warning that a layer's symbol in the timeline `name`, or the states or pictures of the
// button or animation `name`, are not set because of the loop `tree`.
void ShowSettingRefusal(const QString& name, const QString& tree);

// The warning that an undo (or a redo) is not done: it would bring back into the timeline
// `name` a layer whose symbol closes the loop `tree`.
void ShowStepRefusal(bool undo, const QString& name, const QString& tree);

} // namespace TimelineLoop
