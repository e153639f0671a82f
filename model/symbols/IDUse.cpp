/*
 * Counts how many symbols carry each ID in a hash map, so checks over a list need no rescans. The
 * constructor counts the list, Add and Change keep the counts in step, and FreeID scans upward
 * from a cursor that Change moves back when an ID of 1 or more falls out of use.
 */
#include "model/symbols/IDUse.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"

#include <algorithm>

bool CarriesOwnID(const clsSymbolData& symbol) {
    if (symbol.eType() == SymbolType::SymbolFolder)
        return false;
    return symbol.eType() != 0 || symbol.ID() > 0;
}

IDUse::IDUse(const vb::List<std::shared_ptr<clsSymbolData>>& symbols) : count_(symbols.Count()) {
    uses_.reserve(static_cast<std::size_t>(symbols.Count()));
    for (const auto& s : symbols)
        ++uses_[s->ID()];
}

std::int32_t IDUse::Uses(std::int32_t id) const {
    const auto found = uses_.find(id);
    return found == uses_.end() ? 0 : found->second;
}

void IDUse::Add(std::int32_t id) {
    ++uses_[id];
    ++count_;
}

void IDUse::Change(std::int32_t from, std::int32_t to) {
    if (--uses_[from] == 0) {
        uses_.erase(from);
        if (from >= 1)
            next_ = std::min(next_, from);
    }
    ++uses_[to];
}

std::int32_t IDUse::FreeID() {
    // next_ never passes an unused ID, so it stops at most one past the number of symbols.
    while (uses_.contains(next_))
        ++next_;
    // With IDs 1, 2, 2 and three symbols the scan stops at 3, which is returned; with IDs 1, 2, 3
    // it stops at 4, equal to count_ + 1.
    return std::min(next_, count_ + 1);
}
