#pragma once
// Hand-over of work from other threads to the main thread. Worker threads
// (HTTP replies, network messages, finished searches) post a function; the
// scheduler runs everything posted once per frame, in posting order.

#include <functional>

namespace engine {

// Thread-safe. The function runs on the main thread during a later frame.
void performFunctionInMainThread(std::function<void()> fn);
// Main thread only: runs and removes everything posted so far. Functions
// posted while draining wait for the next call.
void drainMainThreadQueue();
// Drops everything still queued (used when the director shuts down).
void clearMainThreadQueue();
// Whether something is waiting to run.
bool hasMainThreadWork();
// Called (on the posting thread) after each post: a host that sleeps while
// idle wakes up with it. Null for none.
void setMainThreadWakeHook(std::function<void()> hook);

}  // namespace engine
