/*
 * Runs functions on detached threads and counts them, so that a caller can wait for the count to
 * reach zero.
 */
#include "engine/WorkerThreads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {
std::mutex gMutex;
std::condition_variable gIdle;
int gActive = 0;
}  // namespace

void startWorkerThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Counted before the thread starts, so a wait right afterwards cannot miss it.
        ++gActive;
    }
    std::thread([fn = std::move(fn)] {
        fn();
        std::lock_guard<std::mutex> lock(gMutex);
        if (--gActive == 0) gIdle.notify_all();
    }).detach();
}

int activeWorkerThreads() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gActive;
}

bool waitForWorkerThreads(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(gMutex);
    // Returns at once when idle, false on timeout.
    return gIdle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [] { return gActive == 0; });
}

}  // namespace engine
