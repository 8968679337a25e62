#include "store/StoreThread.h"

#include "core/ThreadPriority.h"

namespace server {

StoreThread::StoreThread(std::unique_ptr<Store> store, asio::io_context& loop)
    : store_(std::move(store)), loop_(loop), thread_([this] { run(); }) {}

StoreThread::~StoreThread() {
    stop();
}

void StoreThread::push(std::function<void(Store&)> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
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
    runBelowEventLoop();
    for (;;) {
        std::function<void(Store&)> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(*store_);
    }
}

}  // namespace server
