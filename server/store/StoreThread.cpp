#include "store/StoreThread.h"

#include "core/ThreadPriority.h"

namespace server {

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
    }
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
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !firstJobs_.empty(); });
            auto& from = firstJobs_.empty() ? jobs_ : firstJobs_;
            if (from.empty()) return;
            job = std::move(from.front());
            from.pop_front();
        }
        job(*store_);
    }
}

}  // namespace server
