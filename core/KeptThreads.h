#pragma once

// Threads kept for work that runs beside the thread that hands it over: the parse of a table that
// is read while it fills, the second half of a large parse, freeing a large table. Starting a
// thread for each piece of work costs the start each time; a kept thread sleeps between pieces of
// work and is woken on another processor than the caller's.
#include <cstdint>
#include <functional>

namespace kept {

class Worker;

// Work handed to a kept thread, to wait for.
class Job {
public:
    Job() = default;
    // Until the work has ended; at once for an empty job, and on the job's own thread. May be
    // called more than once, from any thread.
    void Wait() const;
    explicit operator bool() const { return worker_ != nullptr; }

private:
    friend Job Run(std::function<void()> work);
    Job(Worker* worker, std::uint64_t ticket) : worker_(worker), ticket_(ticket) {}
    Worker* worker_ = nullptr;
    std::uint64_t ticket_ = 0;
};

// Runs `work`, which raises nothing, on a kept thread that is idle, or on a new one, kept from then
// on. Work that raises all the same ends where it raised, the error written to the log; the
// thread goes on and its waiters are released. Raises std::system_error where no thread can be
// started.
Job Run(std::function<void()> work);
// Run, for work that can be done some other way: an empty job, with nothing run, where no thread
// can be started.
Job TryRun(std::function<void()> work);

} // namespace kept
