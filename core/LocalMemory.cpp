/*
 * Each block lives in one function-local map keyed by its handle, so a handle is only ever looked
 * up, never turned into an address. Alloc adds an entry, Free erases it, and Lock and Unlock move
 * the block's lock count, which Flags reports. The address Lock returns points into the block's
 * own array, which stays put while the map rehashes, until Free erases that block.
 */
#include "core/LocalMemory.h"

#include <memory>
#include <new>
#include <unordered_map>

namespace LocalMemory {
namespace {

struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::uint32_t flags = 0;
    std::uint32_t locks = 0;
};

// Plug-ins hand over at most a picture and its header; a request beyond this is refused.
constexpr std::size_t kMaxBlock = std::size_t(1) << 31;

std::unordered_map<Handle, Block>& blocks() {
    static std::unordered_map<Handle, Block> all;
    return all;
}

Block* find(Handle h) {
    auto& all = blocks();
    const auto it = all.find(h);
    return it == all.end() ? nullptr : &it->second;
}

} // namespace

Handle Alloc(std::uint32_t flags, std::size_t size) {
    // The first handle given is 0x10004; handles then step by 4 and are never given twice.
    static Handle next = 0x10000;
    if (size > kMaxBlock)
        return 0;
    Block block;
    // A zero-size block still gets one byte, so Lock on it returns a non-null address; the
    // trailing () zero-fills the array.
    block.data.reset(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]());
    if (!block.data)
        return 0;
    block.size = size;
    block.flags = flags & LMEM_DISCARDABLE;
    next += 4;
    blocks().emplace(next, std::move(block));
    return next;
}

void* Lock(Handle h) {
    Block* block = find(h);
    if (!block)
        return nullptr;
    // The count stops at 0xFF so that it fits the low 8 bits of Flags, beside LMEM_DISCARDABLE's
    // 0x0F00. Locks past that still return the address but add nothing.
    if (block->locks < 0xFF)
        ++block->locks;
    return block->data.get();
}

bool Unlock(Handle h) {
    Block* block = find(h);
    if (!block || block->locks == 0)
        return false;
    --block->locks;
    return block->locks != 0;
}

std::uint32_t Flags(Handle h) {
    const Block* block = find(h);
    // A discardable block locked twice gives 0x0F02.
    return block ? block->flags | block->locks : LMEM_INVALID_HANDLE;
}

std::size_t Size(Handle h) {
    const Block* block = find(h);
    return block ? block->size : 0;
}

Handle Free(Handle h) {
    return blocks().erase(h) ? 0 : h;
}

} // namespace LocalMemory
