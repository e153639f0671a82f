#include "core/KeptThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace {

using namespace std::chrono_literals;

// Spins until `done` holds or a generous bound passes; whether it held.
template <typename Done>
bool within(Done done, std::chrono::seconds bound = 10s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(KeptThreads, RunsWorkOnAnotherThreadAndWaitsForItsEnd) {
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    const kept::Job job = kept::Run([&] {
        ranOn = std::this_thread::get_id();
        while (!release.load())
            std::this_thread::yield();
        ended = true;
    });
    ASSERT_TRUE(job);
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(ended.load());
    release = true;
    job.Wait();
    EXPECT_TRUE(ended.load());
    EXPECT_NE(ranOn, caller);
    job.Wait(); // a job waited for again returns at once
    kept::Job().Wait();
}

// Work is never queued behind other work: pieces that wait for each other all run at once, and a
// thread that has finished its piece takes the next.
TEST(KeptThreads, PiecesOfWorkThatWaitForEachOtherRunTogether) {
    constexpr int kPieces = 6;
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> arrived{0};
        std::vector<kept::Job> jobs;
        for (int i = 0; i < kPieces; ++i)
            jobs.push_back(kept::Run([&arrived] {
                ++arrived;
                within([&] { return arrived.load() == kPieces; });
            }));
        ASSERT_TRUE(within([&] { return arrived.load() == kPieces; })) << "round " << round;
        for (const auto& job : jobs)
            job.Wait();
    }
}

TEST(KeptThreads, WorkThatWaitsForItselfGoesOn) {
    std::atomic<bool> ended{false};
    kept::Job self;
    std::atomic<bool> handed{false};
    const kept::Job job = kept::Run([&] {
        within([&] { return handed.load(); });
        self.Wait();
        ended = true;
    });
    self = job;
    handed = true;
    EXPECT_TRUE(within([&] { return ended.load(); }));
    job.Wait();
}

// Work that raises all the same ends there: the program goes on, its waiter is released, and the
// thread takes the next work.
TEST(KeptThreads, WorkThatRaisesEndsWithoutEndingTheProgram) {
    std::thread::id failedOn;
    const kept::Job failing = kept::Run([&failedOn] {
        failedOn = std::this_thread::get_id();
        throw std::runtime_error("no room");
    });
    failing.Wait();
    // Idle again: the next work goes to a kept thread, this one or another.
    std::thread::id next;
    kept::Run([&next] { next = std::this_thread::get_id(); }).Wait();
    EXPECT_NE(failedOn, std::thread::id());
    EXPECT_NE(next, std::thread::id());
    EXPECT_NE(next, std::this_thread::get_id());
}

#if defined(__linux__)
// The system would often wake the thread on the caller's processor, where the work waits for the
// caller; it is woken on another one the caller may use.
TEST(KeptThreads, WorkStartsOffTheCallersProcessor) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    if (CPU_COUNT(&mine) < 2)
        GTEST_SKIP() << "one processor";
    // The caller is held to two processors, so that the work has one left.
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof two, &two), 0);
    int compared = 0;
    for (int round = 0; round < 20; ++round) {
        const int before = sched_getcpu();
        std::atomic<int> workCpu{-1};
        const kept::Job job = kept::Run([&workCpu] { workCpu = sched_getcpu(); });
        // The caller keeps its processor busy, as a reader waiting for rows does.
        within([&] { return workCpu.load() >= 0; });
        const int after = sched_getcpu();
        job.Wait();
        if (before != after)
            continue; // the caller moved meanwhile
        ++compared;
        EXPECT_NE(workCpu.load(), before) << "round " << round;
        EXPECT_TRUE(CPU_ISSET(workCpu.load(), &two)) << "round " << round;
    }
    pthread_setaffinity_np(pthread_self(), sizeof mine, &mine);
    EXPECT_GT(compared, 0);
}
#endif

} // namespace
