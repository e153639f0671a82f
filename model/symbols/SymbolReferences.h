#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <functional>
#include <memory>

class clsLayer;
class clsSymbolData;
class clsUndoRedo;
class PropertyObject;

// What the project reader, the writer and the undo history need of the kinds that own a timeline
// or refer to other symbols: a sprite's layers and own undo history, a vector's morph target and
// a button's state symbols. Text fitting and frame-by-frame pictures are answered by their own
// classes. The sprite, button and vector classes are reached through hooks installed here (the
// vector kind lives with vector import, above the model); a symbol whose kind has no hook
// answers none and ignores what is set.
namespace SymbolReferences {

using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

enum class Link { FitShape, Morph, HitTest, Down, Over, Up };

struct Hooks {
    // Sprite: the owned layer collection and the sprite's own undo history.
    std::function<std::shared_ptr<LayerCollection>(const PropertyObject&)> layers;
    std::function<void(PropertyObject&, std::shared_ptr<LayerCollection>)> setLayers;
    std::function<std::shared_ptr<clsUndoRedo>(const PropertyObject&)> history;
    std::function<void(PropertyObject&, std::shared_ptr<clsUndoRedo>)> setHistory;
    // Vector and button references (Morph, HitTest, Down, Over, Up).
    std::function<std::shared_ptr<clsSymbolData>(const PropertyObject&, Link)> linked;
    std::function<void(PropertyObject&, Link, std::shared_ptr<clsSymbolData>)> setLinked;
};

// Replaces the installed hooks; the previous ones are returned.
Hooks Install(Hooks hooks);

// A sprite's layers; none for other kinds or without a hook.
std::shared_ptr<LayerCollection> Layers(const clsSymbolData& sprite);
void Layers(clsSymbolData& sprite, std::shared_ptr<LayerCollection> layers);
std::shared_ptr<clsUndoRedo> History(const clsSymbolData& sprite);
void History(clsSymbolData& sprite, std::shared_ptr<clsUndoRedo> history);

// The symbol a text is fitted to, a vector morphs to or a button shows in a state.
std::shared_ptr<clsSymbolData> Linked(const clsSymbolData& symbol, Link link);
void Linked(clsSymbolData& symbol, Link link, std::shared_ptr<clsSymbolData> target);
// Its 1-based position in the symbol list; 0 for none.
std::int32_t LinkedIndex(const clsSymbolData& symbol, Link link);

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
