#include "engine/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back(std::move(fn));
}

void drainMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        batch.swap(gQueue);
    }
    for (auto& fn : batch) fn();
}

void clearMainThreadQueue() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(gMutex);
    dropped.swap(gQueue);
}

}  // namespace engine
