#include "model/symbols/SymbolsByID.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"

std::shared_ptr<clsSymbolData> NewBuiltInSymbol(std::int32_t id) {
    auto builtIn = std::make_shared<clsSymbolData>();
    builtIn->eType(id == -4   ? SymbolType::LayerFolder
                   : id == -3 ? SymbolType::FrameAction
                   : id == -2 ? SymbolType::FrameLabel
                              : SymbolType::Background);
    return builtIn;
}

SymbolsByID::SymbolsByID(const vb::List<std::shared_ptr<clsSymbolData>>& symbols) {
    byID_.reserve(static_cast<std::size_t>(symbols.Count()));
    for (const auto& s : symbols)
        if (s && s->ID() > 0)
            byID_.try_emplace(s->ID(), s); // the first symbol of an ID stays
}

std::shared_ptr<clsSymbolData> SymbolsByID::Resolve(std::int32_t id) const {
    if (id <= 0)
        return NewBuiltInSymbol(id);
    const auto found = byID_.find(id);
    return found == byID_.end() ? nullptr : found->second;
}
