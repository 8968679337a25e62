#pragma once
// The thread that owns the Store. The event loop hands it jobs; each job's
// result is posted back to the event loop, so game state is only ever
// touched there. Jobs run one at a time in the order given. Stopping runs
// every job already given, then joins.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <asio.hpp>

#include "store/Store.h"

namespace server {

class StoreThread {
  public:
    StoreThread(std::unique_ptr<Store> store, asio::io_context& loop);
    ~StoreThread();

    // Any thread. `work` runs on the store thread; `done` on the event loop.
    template <typename Result>
    void call(std::function<Result(Store&)> work, std::function<void(Result)> done) {
        push([this, work = std::move(work), done = std::move(done)](Store& s) mutable {
            Result r = work(s);
            asio::post(loop_, [done = std::move(done), r = std::move(r)]() mutable {
                done(std::move(r));
            });
        });
    }

    // As call(), but ahead of every ordinary job still waiting (in order
    // among themselves): the referee's journal writes, which hold moves'
    // echoes, do not queue behind a burst of results. Only for work that
    // may pass the ordinary jobs given before it.
    template <typename Result>
    void callFirst(std::function<Result(Store&)> work, std::function<void(Result)> done) {
        push(
            [this, work = std::move(work), done = std::move(done)](Store& s) mutable {
                Result r = work(s);
                asio::post(loop_, [done = std::move(done), r = std::move(r)]() mutable {
                    done(std::move(r));
                });
            },
            true);
    }

    void stop();

  private:
    void push(std::function<void(Store&)> job, bool first = false);
    void run();

    std::unique_ptr<Store> store_;
    asio::io_context& loop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(Store&)>> jobs_;
    std::deque<std::function<void(Store&)>> firstJobs_;  // run before jobs_
    // Jobs given and not yet taken, read without the lock while the thread
    // waits a moment for the next job before it sleeps.
    std::atomic<size_t> waiting_{0};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
