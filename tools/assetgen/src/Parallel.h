#pragma once
// Runs work(i) for i in 0..count-1 on up to `jobs` threads (the caller's
// thread is one of them) and gathers the failures. `work` returns a Status
// and must be safe to call from several threads at once.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Result.h"

namespace assetgen {

template <typename Work>
Status runInParallel(size_t count, int jobs, Work work) {
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::string errors;
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            const Status st = work(i);
            if (st.ok()) continue;
            std::lock_guard<std::mutex> guard(lock);
            errors += (errors.empty() ? "" : "\n") + st.error;
        }
    };
    const int threads = std::max(1, std::min(jobs, static_cast<int>(count)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    return errors.empty() ? Status::success() : Status::failure(errors);
}

}  // namespace assetgen
