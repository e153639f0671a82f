#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>
#include <optional>

class clsLayer;
class clsSymbolData;

// The main module's routines around symbol and layer lists that the project reader, the undo
// history and the clipboards share.
namespace mdlMain {

using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

// The symbol of a layer row's ID: for 0 or less a new built-in symbol (-4 layer folder, -3 frame
// action, -2 frame label, anything else background), whatever the list holds; for a positive ID
// the first symbol with it, none when there is none. For one ID: readers of many rows resolve
// them through SymbolsByID.
std::shared_ptr<clsSymbolData> GetSymbolByID(const SymbolCollection& symbols, std::int32_t id);

// Gives the members of the folder at first - 1 (its member count of items from first on, nested
// members included) their ParentFolder, nested folders their own members. Returns the last
// position handled (first - 1 for an empty folder). A count that runs past the end of the list,
// a negative count and a nested block that runs past its enclosing folder's raise the subscript
// error 9, an item inside more than MaxFolderDepth folders the overflow error 6.
std::int32_t LinkSymbolFolders(const SymbolCollection& symbols, std::int32_t first,
                               const std::shared_ptr<clsSymbolData>& folder);
std::int32_t LinkLayerFolders(const LayerCollection& layers, std::int32_t first,
                              const std::shared_ptr<clsLayer>& folder);

// The member count of a folder layer (its nested members included); none for other layers. A
// layer folder without its key frame holds no members.
std::optional<std::int32_t> LayerFolderCount(const clsLayer& layer);

// Links every top-level folder of the list and the members below it.
void LinkAllSymbolFolders(const SymbolCollection& symbols);
void LinkAllLayerFolders(const LayerCollection& layers);

} // namespace mdlMain
