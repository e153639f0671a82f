#include "model/symbols/SymbolReferences.h"

#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"

namespace SymbolReferences {

namespace {

Hooks& installed() {
    static Hooks hooks;
    return hooks;
}

} // namespace

Hooks Install(Hooks hooks) {
    std::swap(installed(), hooks);
    return hooks;
}

std::shared_ptr<LayerCollection> Layers(const clsSymbolData& sprite) {
    const auto& p = sprite.PropertyData();
    return p && installed().layers ? installed().layers(*p) : nullptr;
}

void Layers(clsSymbolData& sprite, std::shared_ptr<LayerCollection> layers) {
    const auto& p = sprite.PropertyData();
    if (p && installed().setLayers)
        installed().setLayers(*p, std::move(layers));
}

std::shared_ptr<clsUndoRedo> History(const clsSymbolData& sprite) {
    const auto& p = sprite.PropertyData();
    return p && installed().history ? installed().history(*p) : nullptr;
}

void History(clsSymbolData& sprite, std::shared_ptr<clsUndoRedo> history) {
    const auto& p = sprite.PropertyData();
    if (p && installed().setHistory)
        installed().setHistory(*p, std::move(history));
}

std::shared_ptr<clsSymbolData> Linked(const clsSymbolData& symbol, Link link) {
    const auto& p = symbol.PropertyData();
    if (!p)
        return nullptr;
    if (link == Link::FitShape)
        return p->FitShapeSymbol();
    return installed().linked ? installed().linked(*p, link) : nullptr;
}

void Linked(clsSymbolData& symbol, Link link, std::shared_ptr<clsSymbolData> target) {
    const auto& p = symbol.PropertyData();
    if (!p)
        return;
    if (link == Link::FitShape) {
        if (auto* text = dynamic_cast<clsPropertyText*>(p.get()))
            text->FitShapeSymbol(std::move(target));
        return;
    }
    if (installed().setLinked)
        installed().setLinked(*p, link, std::move(target));
}

std::int32_t LinkedIndex(const clsSymbolData& symbol, Link link) {
    const auto target = Linked(symbol, link);
    return target ? target->Index() : 0;
}

} // namespace SymbolReferences
