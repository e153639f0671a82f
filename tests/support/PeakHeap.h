#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run-time (sanitizer/allocator_interface.h, which not every compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
using MallocHook = void (*)(const volatile void*, std::size_t);
using FreeHook = void (*)(const volatile void*);
extern "C" int __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
#endif

// The most heap the program held at once while a PeakHeap lived, above what it held when the
// PeakHeap was made, and how many allocations were made meanwhile. Counted at every allocation
// through AddressSanitizer's hooks; a build without it counts nothing (Counted() is false).
class PeakHeap {
public:
    PeakHeap() {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
        (void)installed;
        start_ = __sanitizer_get_current_allocated_bytes();
        peak().store(start_);
        allocations().store(0);
        active().store(true);
#endif
    }
    ~PeakHeap() {
        active().store(false);
    }
    PeakHeap(const PeakHeap&) = delete;
    PeakHeap& operator=(const PeakHeap&) = delete;

    static constexpr bool Counted() {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }
    // Bytes; 0 where nothing is counted.
    std::int64_t Rise() const {
        return static_cast<std::int64_t>(peak().load() - start_);
    }
    // Allocations made so far while it lives, by any thread; 0 where nothing is counted.
    std::int64_t Allocations() const {
        return allocations().load();
    }

private:
    static std::atomic<bool>& active() {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<std::size_t>& peak() {
        static std::atomic<std::size_t> most{0};
        return most;
    }
    static std::atomic<std::int64_t>& allocations() {
        static std::atomic<std::int64_t> made{0};
        return made;
    }
#if defined(__SANITIZE_ADDRESS__)
    static void onMalloc(const volatile void*, std::size_t) {
        if (!active().load(std::memory_order_relaxed))
            return;
        allocations().fetch_add(1, std::memory_order_relaxed);
        const std::size_t now = __sanitizer_get_current_allocated_bytes();
        std::size_t seen = peak().load(std::memory_order_relaxed);
        while (now > seen && !peak().compare_exchange_weak(seen, now)) {
        }
    }
    static void onFree(const volatile void*) {}
#endif
    std::size_t start_ = 0;
};
