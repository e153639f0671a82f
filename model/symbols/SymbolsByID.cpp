/*
 * Maps layer-row IDs to symbols. IDs of 0 or less get a fresh built-in-kind symbol. Positive IDs
 * live either in a vector indexed by ID or, above a bound, in a hash map, and Resolve checks them
 * in that order.
 */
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
    // Example: 10 symbols give a bound of 84 and a table of 85 slots, with slot 0 unused. The
    // int64 keeps the doubling from overflowing.
    const auto bound = 2 * static_cast<std::int64_t>(symbols.Count()) + 64;
    dense_.resize(static_cast<std::size_t>(bound) + 1);
    for (const auto& s : symbols) {
        if (!s || s->ID() <= 0)
            continue;
        // The first symbol of an ID stays.
        if (s->ID() <= bound) {
            auto& slot = dense_[static_cast<std::size_t>(s->ID())];
            if (!slot)
                slot = s;
        } else {
            byID_.try_emplace(s->ID(), s);
        }
    }
}

std::shared_ptr<clsSymbolData> SymbolsByID::Resolve(std::int32_t id) const {
    if (id <= 0)
        return NewBuiltInSymbol(id);
    // IDs up to the bound are only ever stored in dense_, so an empty slot returns null without
    // looking in byID_.
    if (static_cast<std::size_t>(id) < dense_.size())
        return dense_[static_cast<std::size_t>(id)];
    const auto found = byID_.find(id);
    return found == byID_.end() ? nullptr : found->second;
}
