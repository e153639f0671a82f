#pragma once

#include <cstddef>
#include <cstdint>

// Our stand-in for the platform's local memory heap, through which image plug-ins hand decoded
// pictures over: movable blocks named by handles, with a lock count and flags. Handles are
// numbers, never addresses; a handle that names no block is answered as invalid, never
// dereferenced.
namespace LocalMemory {

using Handle = std::uintptr_t;

inline constexpr std::uint32_t LMEM_DISCARDABLE = 0x0F00;
inline constexpr std::uint32_t LMEM_INVALID_HANDLE = 0x8000;

// A zero-filled block of `size` bytes; 0 when it cannot be had. Of the flags only
// LMEM_DISCARDABLE is kept.
Handle Alloc(std::uint32_t flags, std::size_t size);

// Locks the block and gives its address; nullptr for an invalid handle.
void* Lock(Handle h);

// Takes one lock away. True while the block stays locked; False when it is now unlocked, was not
// locked or the handle is invalid.
bool Unlock(Handle h);

// The lock count (low 8 bits) with LMEM_DISCARDABLE; LMEM_INVALID_HANDLE for an invalid handle.
std::uint32_t Flags(Handle h);

// The block's size in bytes; 0 for an invalid handle.
std::size_t Size(Handle h);

// Releases the block: 0 on success, the handle itself when it names no block.
Handle Free(Handle h);

} // namespace LocalMemory
