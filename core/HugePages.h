#pragma once

// Asks the system to back a large block that is about to be written with huge pages: the first
// write to each 4 KiB page costs a fault, which on some machines costs far more than clearing the
// page, and a 2 MiB page takes one fault for 512 of them. The whole huge pages inside the block
// are advised, and the one it begins in when only its allocation's headers (less than a page) lie
// before it there: that one has been written already, a page of it at least, so it is made a huge
// page at once (otherwise its other 511 pages would each take a fault). Header only, so that the
// lowest libraries (the image decoders) use it without linking the core.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

inline void AdviseHugePages([[maybe_unused]] const void* room, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t first = at & ~(kHuge - 1);
    const bool headed = at - first < kPage;
    const std::uintptr_t begin = headed ? first : (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (at + bytes) & ~(kHuge - 1);
    if (end <= begin)
        return;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    if (headed) {
        // Fails, changing nothing, where the system cannot (an older one, or the huge page would
        // reach over the block's mapping).
        constexpr int kCollapse = 25; // MADV_COLLAPSE
        madvise(reinterpret_cast<void*>(begin), kHuge, kCollapse);
    }
#endif
}

// The elements to ask for, at least `elements` of `size` bytes each, so that a large block takes
// whole huge pages from its start: the system places a fresh mapping whose length is a multiple
// of 2 MiB on a 2 MiB boundary, and the heap maps a large block with its header and the
// container's (less than a page) in front. Otherwise the block's first and last huge pages hang
// over its ends and are taken 4 KiB at a time, the first ones being the first written.
inline std::size_t HugeRoomElements(std::size_t elements, std::size_t size) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    constexpr std::size_t kHeaders = 4096;
    const std::size_t bytes = elements * size;
    if (bytes < kHuge)
        return elements;
    return ((bytes + kHeaders + kHuge - 1) / kHuge * kHuge - kHeaders) / size;
}

// Rooms (a QString, a QByteArray, a std::vector) that grow as they are written: room for `size`
// elements, grown geometrically. A small room grows as its container grows it, mostly in memory
// the heap has used before. A large one is replaced by one twice as large, advised for huge pages
// before what it held is copied in, so that neither the copy nor the writes after it stop at every
// fresh 4 KiB page: left to the container, the copy would fault page by page into a fresh block.
constexpr std::size_t kLargeRoom = std::size_t{1} << 20; // bytes

template <typename Room>
[[gnu::noinline]] void GrowRoomTo(Room& room, std::size_t size) {
    using Size = decltype(room.capacity());
    std::size_t capacity =
        std::max({size, static_cast<std::size_t>(room.capacity()) * 2, std::size_t{64}});
    if (capacity * sizeof(*room.data()) < kLargeRoom) {
        room.reserve(static_cast<Size>(capacity));
        return;
    }
    capacity = HugeRoomElements(capacity, sizeof(*room.data()));
    Room fresh;
    fresh.reserve(static_cast<Size>(capacity));
    AdviseHugePages(fresh.data(), capacity * sizeof(*room.data()));
    const auto& old = room;
    if constexpr (requires { fresh.append(old.data(), old.size()); })
        fresh.append(old.data(), old.size());
    else
        fresh.insert(fresh.end(), room.begin(), room.end());
    room.swap(fresh);
}

template <typename Room>
inline void RoomFor(Room& room, std::size_t size) {
    if (size > static_cast<std::size_t>(room.capacity())) [[unlikely]]
        GrowRoomTo(room, size);
}

// A room that is empty now and will hold about `size` elements, taken at once and advised.
template <typename Room>
inline void ReserveRoom(Room& room, std::size_t size) {
    room.reserve(
        static_cast<decltype(room.capacity())>(HugeRoomElements(size, sizeof(*room.data()))));
    AdviseHugePages(room.data(), static_cast<std::size_t>(room.capacity()) * sizeof(*room.data()));
}

// Bytes held in rooms that are mappings of their own, outside the heap, which counts them not.
inline std::atomic<std::int64_t> MappedRoomBytes{0};
