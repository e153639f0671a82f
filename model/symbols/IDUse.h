#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class clsSymbolData;

// Whether the symbol has an ID of its own, which layer rows name it by and the ID rules keep
// unique and positive. A symbol folder shares -1 with every other folder, and a symbol of a kind
// this version does not read is read with that -1 too: neither names anything, and neither is
// given an ID.
bool CarriesOwnID(const clsSymbolData& symbol);

// How many symbols of a list carry each ID, kept up to date while symbols are appended and given
// new IDs, so that the ID rules of a whole list take constant time per symbol.
class IDUse {
public:
    explicit IDUse(const vb::List<std::shared_ptr<clsSymbolData>>& symbols);

    std::int32_t Uses(std::int32_t id) const;

    // A symbol with the ID was appended to the list.
    void Add(std::int32_t id);

    // A symbol of the list changed its ID.
    void Change(std::int32_t from, std::int32_t to);

    // The lowest ID from 1 to the number of symbols that no symbol uses, else that number + 1.
    std::int32_t FreeID();

private:
    std::unordered_map<std::int32_t, std::int32_t> uses_;
    std::int32_t count_;
    std::int32_t next_ = 1;
};
