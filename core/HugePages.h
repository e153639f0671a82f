#pragma once

// Asks the system to back a large block that is about to be written with huge pages: the first
// write to each 4 KiB page costs a fault, which on some machines costs far more than clearing the
// page, and a 2 MiB page takes one fault for 512 of them. Only the whole huge pages inside the
// block are advised. Header only, so that the lowest libraries (the image decoders) use it
// without linking the core.
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

inline void AdviseHugePages([[maybe_unused]] const void* room, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (at + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}
