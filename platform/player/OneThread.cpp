#include "platform/player/OneThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

namespace player {

void DrawOnOneThread(const std::function<void()>& draw) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    QSemaphore done;
    std::exception_ptr failed;
    if (!pool->tryStart([&] {
            // An error leaving a pool thread ends the program, and the caller would wait for
            // good: it goes back to the caller instead.
            try {
                draw();
            } catch (...) {
                failed = std::current_exception();
            }
            done.release();
        })) {
        draw();
        return;
    }
    done.acquire(); // also makes what the pool thread wrote visible here
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace player
