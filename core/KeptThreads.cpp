#include "core/KeptThreads.h"

#include <QtGlobal>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace kept {

// One kept thread: it runs one piece of work at a time, and sleeps between them.
class Worker {
public:
    // Starts `work` where the thread is idle; its ticket, or 0 while it runs other work.
    std::uint64_t TryStart(std::function<void()>& work) {
        std::unique_lock lock(mutex_);
        if (finished_ != started_)
            return 0;
        work_ = std::move(work);
        const std::uint64_t ticket = ++started_;
        awayFromCaller();
        lock.unlock();
        wake_.notify_one();
        return ticket;
    }

    void Wait(std::uint64_t ticket) {
        // Work that waited for itself would never end.
        if (std::this_thread::get_id() == id_)
            return;
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this, ticket] { return finished_ >= ticket; });
    }

    // Starts the thread, which then runs for good.
    void Begin() {
        std::thread thread([this] { run(); });
        id_ = thread.get_id();
#if defined(__linux__)
        handle_ = thread.native_handle();
#endif
        thread.detach();
    }

private:
    [[noreturn]] void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return finished_ != started_; });
            std::function<void()> work = std::move(work_);
            work_ = nullptr;
            backToAll();
            lock.unlock();
            runContained(work);
            work = nullptr; // what the work holds goes before it is seen to have ended
            lock.lock();
            finished_ = started_;
            done_.notify_all();
        }
    }

    // Work that raises anyway ends there: an error leaving the thread would end the program, and
    // the waiting caller would wait for good. The work's own results tell its caller it failed.
    static void runContained(const std::function<void()>& work) noexcept {
        try {
            work();
        } catch (const std::exception& e) {
            qWarning("Quillo: work on a kept thread failed: %s", e.what());
        } catch (...) {
            qWarning("Quillo: work on a kept thread failed");
        }
    }

    // The system tends to wake a thread on the processor of the thread that wakes it, even with
    // others idle; the work then waits there until one of the two is moved, often for a
    // millisecond or more. So the thread is kept off the caller's processor until it wakes.
    // Under the lock.
    void awayFromCaller() {
#if defined(__linux__)
        cpu_set_t allowed;
        const int cpu = sched_getcpu();
        if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
            !CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2)
            return;
        cpu_set_t others = allowed;
        CPU_CLR(cpu, &others);
        if (pthread_setaffinity_np(handle_, sizeof others, &others) == 0) {
            allowed_ = allowed;
            away_ = true;
        }
#endif
    }

    // Once woken, the thread may run anywhere the caller may. Under the lock.
    void backToAll() {
#if defined(__linux__)
        if (away_)
            pthread_setaffinity_np(pthread_self(), sizeof allowed_, &allowed_);
        away_ = false;
#endif
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> work_;
    std::uint64_t started_ = 0;
    std::uint64_t finished_ = 0;
    std::thread::id id_;
#if defined(__linux__)
    pthread_t handle_{};
    cpu_set_t allowed_{};
    bool away_ = false;
#endif
};

namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<Worker>> workers;
};

Pool& pool() {
    static auto* kept = new Pool; // never ends: work may still run at exit
    return *kept;
}

} // namespace

void Job::Wait() const {
    if (worker_)
        worker_->Wait(ticket_);
}

Job Run(std::function<void()> work) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    for (const auto& worker : p.workers)
        if (const std::uint64_t ticket = worker->TryStart(work))
            return {worker.get(), ticket};
    auto worker = std::make_unique<Worker>();
    worker->Begin();
    p.workers.push_back(std::move(worker));
    Worker* w = p.workers.back().get();
    return {w, w->TryStart(work)};
}

Job TryRun(std::function<void()> work) {
    try {
        return Run(std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace kept
