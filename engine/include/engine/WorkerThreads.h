#pragma once
// Detached worker threads that the engine and the game start (searches, HTTP
// requests, connection attempts). They are counted so that a script or a test
// can wait until the game has nothing running in the background.

#include <functional>

namespace engine {

// Starts fn on a new detached thread and counts it until fn returns.
void startWorkerThread(std::function<void()> fn);
// Number of counted workers still running.
int activeWorkerThreads();
// Blocks until no counted worker runs or the timeout passes; true when idle.
bool waitForWorkerThreads(double timeoutSeconds);

}  // namespace engine
