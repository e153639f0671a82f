#include "platform/player/OneThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

using player::DrawOnOneThread;

namespace {

bool OnPoolThread() {
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// Large fills split over the pool unless drawn on one of its threads: the drawing goes there.
TEST(DrawOnOneThread, DrawsOnAPoolThreadAndWaitsForIt) {
    ASSERT_FALSE(OnPoolThread());
    bool onPool = false;
    int drawn = 0;
    DrawOnOneThread([&] {
        onPool = OnPoolThread();
        ++drawn;
    });
    EXPECT_TRUE(onPool);
    EXPECT_EQ(drawn, 1);
}

TEST(DrawOnOneThread, DrawsInlineOnAPoolThreadOrWithNoThreadFree) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // Called from a pool thread: no second hand-over.
    QThread* caller = nullptr;
    QThread* drawer = nullptr;
    QSemaphore finished;
    pool->start([&] {
        caller = QThread::currentThread();
        DrawOnOneThread([&] { drawer = QThread::currentThread(); });
        finished.release();
    });
    finished.acquire();
    EXPECT_EQ(drawer, caller);

    // Every thread busy: the caller draws rather than queueing behind them.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore started, release;
    pool->start([&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    drawer = nullptr;
    DrawOnOneThread([&] { drawer = QThread::currentThread(); });
    release.release();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(drawer, QThread::currentThread());
}

// A drawing that raises on the pool thread raises in the caller, where its handlers are; the
// pool thread goes on drawing.
TEST(DrawOnOneThread, WhatTheDrawingRaisesReachesTheCaller) {
    bool onPool = false;
    EXPECT_THROW(DrawOnOneThread([&] {
                     onPool = OnPoolThread();
                     throw std::runtime_error("broken shape");
                 }),
                 std::runtime_error);
    EXPECT_TRUE(onPool);
    int drawn = 0;
    DrawOnOneThread([&] { ++drawn; });
    EXPECT_EQ(drawn, 1);
}

} // namespace
