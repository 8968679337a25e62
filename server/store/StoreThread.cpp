#include "store/StoreThread.h"

#include <chrono>

#include "core/ThreadPriority.h"

namespace server {
namespace {

// How long the thread stays awake for the next job before it sleeps.
constexpr std::chrono::microseconds kAwakeWait{200};

}  // namespace

StoreThread::StoreThread(std::unique_ptr<Store> store, asio::io_context& loop)
    : store_(std::move(store)), loop_(loop), thread_([this] { run(); }) {}

StoreThread::~StoreThread() {
    stop();
}

void StoreThread::push(std::function<void(Store&)> job, bool first) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        (first ? firstJobs_ : jobs_).push_back(std::move(job));
        waiting_.fetch_add(1, std::memory_order_release);
    }
    // Cheap when the thread is not asleep: no waiter, no system call.
    wake_.notify_one();
}

void StoreThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StoreThread::run() {
    // The referee's journal writes hold a move's echo until they are done.
    runJustBelowEventLoop();
    for (;;) {
        std::function<void(Store&)> job;
        // Under load the journal's next write follows within a few tens of
        // microseconds of the last one's answer: waiting for it awake spares
        // the event loop a wake-up of this thread (a system call and often
        // an interrupt of another core) for every write.
        const auto awakeUntil = std::chrono::steady_clock::now() + kAwakeWait;
        while (waiting_.load(std::memory_order_acquire) == 0 &&
               std::chrono::steady_clock::now() < awakeUntil)
            std::this_thread::yield();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !firstJobs_.empty(); });
            auto& from = firstJobs_.empty() ? jobs_ : firstJobs_;
            if (from.empty()) return;
            job = std::move(from.front());
            from.pop_front();
            waiting_.fetch_sub(1, std::memory_order_relaxed);
        }
        job(*store_);
    }
}

}  // namespace server
