#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsLayer;
class clsSymbolData;
class clsUndoRedo;
class PropertyObject;

// What the project reader, the writer and the undo history need of the kinds that own a timeline
// or refer to other symbols: a sprite's layers and own undo history, a vector's morph target, a
// button's state symbols and a text's fit shape. Sprites, buttons and texts answer through their
// own classes; the vector kind lives with vector import, above the model, and is reached through
// a hook installed here. A symbol of another kind answers none and ignores what is set.
namespace SymbolReferences {

using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

enum class Link { FitShape, Morph, HitTest, Down, Over, Up };

// The vector kind's morph target.
struct Hooks {
    std::function<std::shared_ptr<clsSymbolData>(const PropertyObject&)> morph;
    std::function<void(PropertyObject&, std::shared_ptr<clsSymbolData>)> setMorph;
};

// Replaces the installed hooks; the previous ones are returned.
Hooks Install(Hooks hooks);

// A sprite's layers; none for other kinds.
std::shared_ptr<LayerCollection> Layers(const clsSymbolData& sprite);
void Layers(clsSymbolData& sprite, std::shared_ptr<LayerCollection> layers);
// A sprite's own undo history; none for other kinds and before one was made.
std::shared_ptr<clsUndoRedo> History(const clsSymbolData& sprite);
void History(clsSymbolData& sprite, std::shared_ptr<clsUndoRedo> history);

// The symbol a text is fitted to, a vector morphs to or a button shows in a state.
std::shared_ptr<clsSymbolData> Linked(const clsSymbolData& symbol, Link link);
void Linked(clsSymbolData& symbol, Link link, std::shared_ptr<clsSymbolData> target);
// Its 1-based position in the symbol list; 0 for none.
std::int32_t LinkedIndex(const clsSymbolData& symbol, Link link);

// Every symbol the symbol refers to or shows, once per reference, none left out: a button's up,
// down, over and hit states, a text's fit shape, a vector's morph target, an animation's
// pictures in order and the symbols of a sprite's layers in row order (the built-in layer kinds
// included, which are in no list). Only these kinds refer to other symbols.
std::vector<std::shared_ptr<clsSymbolData>> Referenced(const clsSymbolData& symbol);

// A sprite's own history keeps the layers of its states before and after the current one,
// symbols removed since among them. When a symbol they show has come to show the sprite, the
// sprite, its history and that symbol hold one another, and would stay in memory once nothing
// else holds them. Every sprite reachable from `from`, through references and through the states
// each reached history keeps, lets go of its history. Called when a project goes.
void LetGoOfHistories(std::vector<std::shared_ptr<clsSymbolData>> from);

// Sets the hooks for the lifetime of the object.
class ScopedHooks {
public:
    explicit ScopedHooks(Hooks hooks) : previous_(Install(std::move(hooks))) {}
    ~ScopedHooks() { Install(std::move(previous_)); }
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    Hooks previous_;
};

} // namespace SymbolReferences
