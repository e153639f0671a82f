#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

// Runs `body` as on a full disk: no file may grow past `bytes`, and a write beyond that fails
// (EFBIG) instead of ending the process. The limit is lifted again afterwards.
template <typename Body>
auto WithFileSizeLimit(rlim_t bytes, Body body) {
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        throw std::runtime_error("getrlimit failed");
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("setrlimit failed");
    struct Restore {
        rlimit saved;
        void (*previous)(int);
        ~Restore() {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
    } restore{saved, previous};
    return body();
}
