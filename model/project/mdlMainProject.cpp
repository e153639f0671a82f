#include "model/project/mdlMainProject.h"

#include "core/vb/VbError.h"
#include "model/FolderDepth.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"

#include <limits>
#include <optional>
#include <vector>

namespace mdlMain {

std::optional<std::int32_t> LayerFolderCount(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::LayerFolder)
        return std::nullopt;
    const auto first = layer.FastObject();
    const auto* folder = first ? dynamic_cast<clsLayerFolder*>(first->Object().get()) : nullptr;
    return folder ? folder->LayerCount() : 0;
}

namespace {

std::optional<std::int32_t> memberCount(const clsSymbolData& symbol) {
    if (symbol.eType() != SymbolType::SymbolFolder || !symbol.PropertyData())
        return std::nullopt;
    return symbol.PropertyData()->LayerCount();
}

std::optional<std::int32_t> memberCount(const clsLayer& layer) {
    return LayerFolderCount(layer);
}

// The last position of a folder's members from its count; a negative count, or a block that
// runs past the block of the folder around it, raises the subscript error 9 like a count past
// the list: every walk over the blocks relies on each lying inside its folder's.
std::int64_t blockEnd(std::int64_t first, std::int32_t count, std::int64_t enclosingLast) {
    const std::int64_t last = first + count - 1;
    if (count < 0 || last > enclosingLast)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("LinkFolders"));
    return last;
}

// Walks the members without recursion: the counts come from files, and a deep nest must not
// exhaust the stack. Each pending folder keeps the last position of its own members. An item
// inside more than MaxFolderDepth folders raises the overflow error 6.
template <typename Item>
std::int32_t linkFolders(const vb::List<std::shared_ptr<Item>>& items, std::int32_t first,
                         const std::shared_ptr<Item>& folder) {
    struct Open {
        std::shared_ptr<Item> folder;
        std::int64_t last;
    };
    std::vector<Open> open{{folder, blockEnd(first, memberCount(*folder).value_or(0),
                                             std::numeric_limits<std::int64_t>::max())}};
    std::int64_t i = first;
    for (;;) {
        if (i > open.back().last) {
            open.pop_back();
            if (open.empty())
                return static_cast<std::int32_t>(i - 1);
            continue;
        }
        // Positions past the list raise the subscript error.
        const auto& item = items(static_cast<std::int32_t>(i));
        if (open.size() > static_cast<std::size_t>(MaxFolderDepth))
            vb::raise(vb::err::Overflow, QStringLiteral("LinkFolders"));
        item->ParentFolder(open.back().folder);
        ++i;
        if (const auto count = memberCount(*item))
            open.push_back({item, blockEnd(i, *count, open.back().last)});
    }
}

template <typename Item>
void linkAll(const vb::List<std::shared_ptr<Item>>& items) {
    for (std::int32_t i = 1; i <= items.Count(); ++i) {
        if (memberCount(*items(i)))
            i = linkFolders(items, i + 1, items(i));
    }
}

} // namespace

std::shared_ptr<clsSymbolData> GetSymbolByID(const SymbolCollection& symbols, std::int32_t id) {
    return id <= 0 ? NewBuiltInSymbol(id) : SymbolsByID(symbols).Resolve(id);
}

std::int32_t LinkSymbolFolders(const SymbolCollection& symbols, std::int32_t first,
                               const std::shared_ptr<clsSymbolData>& folder) {
    return linkFolders(symbols, first, folder);
}

std::int32_t LinkLayerFolders(const LayerCollection& layers, std::int32_t first,
                              const std::shared_ptr<clsLayer>& folder) {
    return linkFolders(layers, first, folder);
}

void LinkAllSymbolFolders(const SymbolCollection& symbols) {
    linkAll(symbols);
}

void LinkAllLayerFolders(const LayerCollection& layers) {
    linkAll(layers);
}

} // namespace mdlMain
