/*
 * Queues functions from any thread until drainMainThreadQueue runs them in order on the thread
 * that calls it.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::function<void()> gWakeHook;
}  // namespace

void performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gQueue.push_back(std::move(fn));
        wake = gWakeHook;
    }
    // Called after the lock is released, so the hook may itself use this queue.
    if (wake) wake();
}

bool hasMainThreadWork() {
    std::lock_guard<std::mutex> lock(gMutex);
    return !gQueue.empty();
}

void setMainThreadWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(gMutex);
    gWakeHook = std::move(hook);
}

void drainMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Functions queued while the batch runs wait for the next drain.
        batch.swap(gQueue);
    }
    for (auto& fn : batch) fn();
}

void clearMainThreadQueue() {
    // Declared before the lock and so destroyed after it is released; destructors of captured
    // objects may then queue work without a deadlock.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(gMutex);
    dropped.swap(gQueue);
}

}  // namespace engine
