#pragma once

#include "core/HugePages.h"

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run-time (sanitizer/allocator_interface.h, which not every compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The bytes the program holds allocated on the heap now, with the rooms it maps of its own.
inline std::int64_t HeapBytesInUse() {
    const std::int64_t mapped = MappedRoomBytes.load();
#if defined(__SANITIZE_ADDRESS__)
    return mapped + static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return mapped + static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}
