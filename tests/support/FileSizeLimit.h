#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

// While it lives, no file of this process grows past `bytes` bytes: a write beyond fails with
// EFBIG ("File too large") as a write to a full disk fails, instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

// Runs `body` under a FileSizeLimit of `bytes` and gives back what it returns.
template <typename Body>
auto WithFileSizeLimit(rlim_t bytes, Body body) {
    FileSizeLimit limit(bytes);
    if (!limit.active())
        throw std::runtime_error("setrlimit failed");
    return body();
}
