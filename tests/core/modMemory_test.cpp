/*
 * Exercises the local memory handle functions: a handle from LocalMemory::Alloc is checked, sized,
 * locked to a raw address, unlocked and freed through modMemory. Invalid or already freed handles
 * must be answered with -1 or false rather than used.
 */
#include "core/modMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LocalMemoryHandles, LockUnlockAndSize) {
    modMemory::Handle h = LocalMemory::Alloc(0, 40);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(modMemory::IsLocalHandle(h));
    EXPECT_EQ(modMemory::GetLocalSize(h), 40);
    // Unlocking a handle that holds no lock returns -1, the same answer an invalid handle gets.
    EXPECT_EQ(modMemory::UnlockLocal(h), -1); // not locked
    const std::intptr_t address = modMemory::LockLocal(h);
    ASSERT_NE(address, -1);
    std::memset(reinterpret_cast<void*>(address), 7, 40);
    EXPECT_EQ(modMemory::LockLocal(h), address);
    // Two locks leave 2 in the low byte of the flags, and the two unlocks below count it down to 1
    // and then 0.
    EXPECT_EQ(LocalMemory::Flags(h) & 0xFF, 2u);
    EXPECT_EQ(modMemory::UnlockLocal(h), 1);
    EXPECT_EQ(modMemory::UnlockLocal(h), 0);
    EXPECT_TRUE(modMemory::FreeLocal(h));
    // FreeLocal takes the handle by reference and zeroes it, even when it refuses an invalid one.
    EXPECT_EQ(h, 0u);
}

TEST(LocalMemoryHandles, InvalidHandlesAreAnsweredNotTouched) {
    for (modMemory::Handle bad : {modMemory::Handle(0), modMemory::Handle(12345)}) {
        EXPECT_FALSE(modMemory::IsLocalHandle(bad));
        EXPECT_EQ(modMemory::LockLocal(bad), -1);
        EXPECT_EQ(modMemory::UnlockLocal(bad), -1);
        EXPECT_EQ(modMemory::GetLocalSize(bad), -1);
        modMemory::Handle h = bad;
        EXPECT_FALSE(modMemory::FreeLocal(h));
        EXPECT_EQ(h, 0u);
    }
    // A freed handle is invalid from then on.
    modMemory::Handle h = LocalMemory::Alloc(0, 4);
    const modMemory::Handle copy = h;
    ASSERT_TRUE(modMemory::FreeLocal(h));
    EXPECT_FALSE(modMemory::IsLocalHandle(copy));
    EXPECT_EQ(modMemory::GetLocalSize(copy), -1);
}

TEST(LocalMemoryHandles, FreeLocalUnlocksFullyThenFrees) {
    modMemory::Handle h = LocalMemory::Alloc(0, 16);
    const modMemory::Handle copy = h;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(modMemory::LockLocal(h), -1);
    // Three outstanding locks do not stop FreeLocal; the handle is freed regardless.
    EXPECT_TRUE(modMemory::FreeLocal(h));
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(modMemory::IsLocalHandle(copy));

    modMemory::Handle discardable = LocalMemory::Alloc(LocalMemory::LMEM_DISCARDABLE, 16);
    ASSERT_NE(modMemory::LockLocal(discardable), -1);
    EXPECT_TRUE(modMemory::FreeLocal(discardable));
    EXPECT_EQ(discardable, 0u);
}

TEST(LocalMemoryHandles, OversizedRequestsAreRefused) {
    // A request of 2^40 bytes yields the null handle instead of throwing.
    EXPECT_EQ(LocalMemory::Alloc(0, std::size_t(1) << 40), 0u);
}

} // namespace
