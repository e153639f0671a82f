#include "platform/player/OneThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace player {

void DrawOnOneThread(const std::function<void()>& draw) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    QSemaphore done;
    if (!pool->tryStart([&] {
            draw();
            done.release();
        })) {
        draw();
        return;
    }
    done.acquire(); // also makes what the pool thread wrote visible here
}

} // namespace player
