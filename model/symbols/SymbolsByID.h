#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class clsSymbolData;

// A new symbol of the built-in layer kind that a layer row's ID of 0 or less names: -4 layer
// folder, -3 frame action, -2 frame label, any other value background. It is no library symbol.
std::shared_ptr<clsSymbolData> NewBuiltInSymbol(std::int32_t id);

// The symbols of a library by ID, so that the layer rows of a file and the commands resolve an
// ID in constant time. A snapshot: built from the list once, it does not follow later changes.
class SymbolsByID {
public:
    SymbolsByID() = default;
    explicit SymbolsByID(const vb::List<std::shared_ptr<clsSymbolData>>& symbols);

    // The symbol a layer row's ID names. An ID of 0 or less always names a new built-in symbol:
    // library symbols may carry such IDs too (a symbol folder keeps -1) but are never meant by
    // them. A positive ID names the first symbol of the list that has it; none when no symbol
    // has it.
    std::shared_ptr<clsSymbolData> Resolve(std::int32_t id) const;

private:
    // IDs are mostly numbered from 1 up: those up to a bound of the list's size lie at their
    // place in a table, without hashing; larger ones are hashed.
    std::vector<std::shared_ptr<clsSymbolData>> dense_;
    std::unordered_map<std::int32_t, std::shared_ptr<clsSymbolData>> byID_;
};
