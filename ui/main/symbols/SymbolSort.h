#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

class clsSymbolData;

// Reordering the symbol list without breaking a folder's block apart. Each function returns the
// new order and leaves the given list as it is.
namespace SymbolSort {

using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

enum class Key { ID, Kind };

// Sorts each run of positions first..last (1-based, both included): consecutive symbols that
// are no folder and share their parent folder. Folder rows and the runs stay in place; equal
// keys keep their order. Kind keys are the type text with its option signs, compared as
// Japanese text ignoring case.
SymbolCollection SortRuns(const SymbolCollection& symbols, std::int32_t first, std::int32_t last,
                          Key key, bool descending);

// Folders with their members before the loose symbols (`foldersFirst`), or after them; each
// group keeps its order.
SymbolCollection GatherFolders(const SymbolCollection& symbols, bool foldersFirst);

} // namespace SymbolSort
