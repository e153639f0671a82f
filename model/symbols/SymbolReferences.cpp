/*
 * Reads and sets the links between symbols by casting a symbol's property object to the class that
 * holds them; a failed cast gives null or does nothing. The morph link goes through one static
 * Hooks that Install swaps. Referenced is built on Linked, Layers and the koma property's
 * iteration. LetGoOfHistories walks Referenced and each history's Shown states, and clears the
 * histories of the sprites it reached only once the walk has ended.
 */
#include "model/symbols/SymbolReferences.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"

#include <unordered_set>

namespace SymbolReferences {

namespace {

// The std::function members stay empty until Install, so Linked tests each hook before calling it.
Hooks& installed() {
    static Hooks hooks;
    return hooks;
}

// A dynamic_cast of a null pointer yields null, so a symbol with no property object gives null
// here as well.
template <class Property>
Property* propertyOf(const clsSymbolData& symbol) {
    return dynamic_cast<Property*>(symbol.PropertyData().get());
}

} // namespace

Hooks Install(Hooks hooks) {
    // After the swap the parameter holds the old hooks, and returning it lets ScopedHooks restore
    // them.
    std::swap(installed(), hooks);
    return hooks;
}

std::shared_ptr<LayerCollection> Layers(const clsSymbolData& sprite) {
    const auto* p = propertyOf<clsPropertySprite>(sprite);
    return p ? p->colLayer() : nullptr;
}

void Layers(clsSymbolData& sprite, std::shared_ptr<LayerCollection> layers) {
    if (auto* p = propertyOf<clsPropertySprite>(sprite))
        p->colLayer(std::move(layers));
}

std::shared_ptr<clsUndoRedo> History(const clsSymbolData& sprite) {
    const auto* p = propertyOf<clsPropertySprite>(sprite);
    return p ? p->cUndoRedo() : nullptr;
}

void History(clsSymbolData& sprite, std::shared_ptr<clsUndoRedo> history) {
    if (auto* p = propertyOf<clsPropertySprite>(sprite))
        p->cUndoRedo(std::move(history));
}

std::shared_ptr<clsSymbolData> Linked(const clsSymbolData& symbol, Link link) {
    const auto& p = symbol.PropertyData();
    if (!p)
        return nullptr;
    // Only a text has a fit shape and only a vector a morph, so these two need no look at the
    // kind: a button answers neither.
    switch (link) {
    // The getter is called on the property object with no cast, while setting this link needs a
    // clsPropertyText.
    case Link::FitShape:
        return p->FitShapeSymbol();
    case Link::Morph:
        // With no morph hook installed, the morph target reads as none.
        return installed().morph ? installed().morph(*p) : nullptr;
    default:
        break;
    }
    // The remaining links are button states, and any other property class answers none.
    const auto* button = dynamic_cast<const clsPropertyButton*>(p.get());
    if (!button)
        return nullptr;
    switch (link) {
    case Link::HitTest:
        return button->HitTestSymbol();
    case Link::Down:
        return button->DownSymbol();
    case Link::Over:
        return button->OverSymbol();
    case Link::Up:
        return button->UpSymbol();
    default:
        return nullptr;
    }
}

void Linked(clsSymbolData& symbol, Link link, std::shared_ptr<clsSymbolData> target) {
    const auto& p = symbol.PropertyData();
    if (!p)
        return;
    // A button takes only its four state links: FitShape or Morph set on it is dropped, because
    // the return follows the switch.
    if (auto* button = dynamic_cast<clsPropertyButton*>(p.get())) {
        switch (link) {
        case Link::HitTest:
            button->HitTestSymbol(std::move(target));
            break;
        case Link::Down:
            button->DownSymbol(std::move(target));
            break;
        case Link::Over:
            button->OverSymbol(std::move(target));
            break;
        case Link::Up:
            button->UpSymbol(std::move(target));
            break;
        default:
            break;
        }
        return;
    }
    // For other kinds, FitShape reaches only a text and Morph only the installed hook; any other
    // pair is ignored.
    if (link == Link::FitShape) {
        if (auto* text = dynamic_cast<clsPropertyText*>(p.get()))
            text->FitShapeSymbol(std::move(target));
    } else if (link == Link::Morph && installed().setMorph) {
        installed().setMorph(*p, std::move(target));
    }
}

std::int32_t LinkedIndex(const clsSymbolData& symbol, Link link) {
    const auto target = Linked(symbol, link);
    // A missing target gives 0, and a present one gives its own Index unchanged.
    return target ? target->Index() : 0;
}

std::vector<std::shared_ptr<clsSymbolData>> Referenced(const clsSymbolData& symbol) {
    std::vector<std::shared_ptr<clsSymbolData>> out;
    // Null links are dropped. A target met twice, such as the same symbol in Up and Down, is kept
    // twice.
    const auto add = [&out](std::shared_ptr<clsSymbolData> target) {
        if (target)
            out.push_back(std::move(target));
    };
    // A symbol's property object is always of its kind's class: the kind says which to ask.
    switch (symbol.eType()) {
    case SymbolType::Button:
        // The states are listed in the order Up, Down, Over, HitTest.
        for (const Link link : {Link::Up, Link::Down, Link::Over, Link::HitTest})
            add(Linked(symbol, link));
        break;
    case SymbolType::Text:
        add(Linked(symbol, Link::FitShape));
        break;
    case SymbolType::Vector:
        add(Linked(symbol, Link::Morph));
        break;
    case SymbolType::Koma:
        if (const auto* koma = propertyOf<clsPropertyKoma>(symbol))
            for (const auto& picture : *koma)
                add(picture);
        break;
    case SymbolType::Sprite:
        if (const auto layers = Layers(symbol))
            for (const auto& layer : *layers)
                add(layer->SymbolData());
        break;
    // Kinds not listed, such as bitmap or sound, give an empty vector.
    default:
        break;
    }
    return out;
}

void LetGoOfHistories(std::vector<std::shared_ptr<clsSymbolData>> from) {
    // Every symbol reached is held here until all are walked: a history let go of may be the
    // last holder of symbols still to walk.
    std::vector<std::shared_ptr<clsSymbolData>> reached;
    // Symbols are keyed by raw pointer. The pointers stay valid because reached keeps each visited
    // symbol alive, and the set stops both cycles and repeated visits.
    std::unordered_set<const clsSymbolData*> seen;
    while (!from.empty()) {
        // `from` is taken by value and used as a stack, so the walk runs depth first.
        std::shared_ptr<clsSymbolData> s = std::move(from.back());
        from.pop_back();
        if (!s || !seen.insert(s.get()).second)
            continue;
        for (auto& shown : Referenced(*s))
            from.push_back(std::move(shown));
        // History is null for anything but a sprite with a history, so only those sprites add
        // their kept states.
        if (const auto history = History(*s))
            for (auto& shown : history->Shown())
                from.push_back(std::move(shown));
        reached.push_back(std::move(s));
    }
    // Clearing the histories only after the walk keeps every history's shown states reachable
    // while they are still being pushed.
    for (const auto& s : reached)
        History(*s, nullptr);
}

} // namespace SymbolReferences
