#pragma once

// Counts the heap a benchmark holds through operator new: include it in exactly one source file
// of a benchmark executable, since it replaces the global operators. gLive is the bytes held
// now, gPeak the most held since a benchmark last set it.
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace heapcounter {
std::size_t gLive = 0;
std::size_t gPeak = 0;

void* allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    gLive += malloc_usable_size(p);
    gPeak = std::max(gPeak, gLive);
    return p;
}

void release(void* p) noexcept {
    if (!p)
        return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}
} // namespace heapcounter
using heapcounter::gLive;
using heapcounter::gPeak;

void* operator new(std::size_t size) {
    return heapcounter::allocate(size);
}
void* operator new[](std::size_t size) {
    return heapcounter::allocate(size);
}
void operator delete(void* p) noexcept {
    heapcounter::release(p);
}
void operator delete[](void* p) noexcept {
    heapcounter::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    heapcounter::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    heapcounter::release(p);
}
